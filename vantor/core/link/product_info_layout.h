// The product information of a connected box as the program's flash layout record.
#pragma once

#include <QString>

#include "flash/flash_layout.h"
#include "proto/product_info.h"

namespace vantor {

FlashLayout flashLayoutFromProductInfo(const link::ProductInfo &info);

// The caption's text after the base caption for a connected box ("DVB-S " & vendor, ...).
QString captionSuffix(const FlashLayout &layout);

} // namespace vantor
