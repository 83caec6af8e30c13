// The product information reader on any bytes a box could send.
#include <cstddef>
#include <cstdint>

#include "proto/product_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto info = vantor::link::parseProductInfo(data, size);
    // Texts never exceed their 16-byte fields.
    if (info.venderName.size() > 16 || info.nimType.size() > 16) {
        __builtin_trap();
    }
    return 0;
}
