// The product configuration file (--layout, "Config/<model>.ini") on any file. A layout that
// reads must write and read back as the same layout (line breaks inside a text become blanks).
#include <cstdint>

#include "flash/product_config.h"
#include "fuzz_core_support.h"

namespace {
// A line break inside a value is written as a blank (a value stays on its line).
QString asWritten(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

bool sameLayout(const vantor::FlashLayout &a, const vantor::FlashLayout &b) {
    return asWritten(a.venderName) == b.venderName && asWritten(a.productModel) == b.productModel &&
           asWritten(a.chipType) == b.chipType && a.flashSize == b.flashSize &&
           a.dbStart == b.dbStart && a.dbSize == b.dbSize && a.shareSize == b.shareSize &&
           a.shareVersion == b.shareVersion && a.bigEndian == b.bigEndian &&
           a.endianByte == b.endianByte && a.privateStart == b.privateStart;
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
