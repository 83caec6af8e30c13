// The 1024-byte product information block the box sends when the program connects.
#pragma once

#include "line.h"
#include "options.h"

namespace stbsim {

Bytes buildProductInfo(const BoxIdentity &box);
uint8_t endianByteOf(const BoxIdentity &box);

} // namespace stbsim
