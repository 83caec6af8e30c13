// A box layout that passes every layout check: 8 MiB flash, partitions back to back.
#pragma once

#include "flash/flash_layout.h"

namespace vantor {
FlashLayout sampleFlashLayout();
}
