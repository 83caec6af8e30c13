// The product configuration file (--layout, "Config/<model>.ini") on any file. A layout that
// reads must write and read back as the same layout.
#include <cstdint>

#include "flash/product_config.h"
#include "fuzz_core_support.h"

namespace {
bool sameLayout(const vantor::FlashLayout &a, const vantor::FlashLayout &b) {
    return a.VenderName == b.VenderName && a.ProductModel == b.ProductModel &&
           a.ChipType == b.ChipType && a.FlashSize == b.FlashSize && a.DBStart == b.DBStart &&
           a.DBSize == b.DBSize && a.ShareSize == b.ShareSize && a.ShareVersion == b.ShareVersion &&
           a.BigEndian == b.BigEndian && a.EndianByte == b.EndianByte &&
           a.PrivateStart == b.PrivateStart;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzzScratchPath("product", "VT5600.ini");
    static const QString copy = fuzzScratchPath("product", "copy.ini");
    QuietPrompter prompter;
    writeInput(path, data, size);
    vantor::FlashLayout layout;
    if (!vantor::readProductConfig(path, layout, prompter))
        return 0;
    QFile::remove(copy);
    if (!vantor::KRXCreateINI(copy) || !vantor::writeProductConfig(copy, layout))
        return 0;
    vantor::FlashLayout again;
    if (!vantor::readProductConfig(copy, again, prompter) || !sameLayout(layout, again))
        __builtin_trap();
    return 0;
}
