// Logo sub-files on any input: the first byte picks the byte order, the rest is loaded as a
// logo sub-file (no preview: no outside tool runs) and written back. A loaded logo must come
// back with its picture bytes unchanged behind a 7-byte head.
#include <cstddef>
#include <cstdint>

#include "fuzz_core_support.h"
#include "logos/logos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace vantor;
    if (size < 1)
        return 0;
    const bool bigEndian = data[0] & 1;
    const QString in = fuzzScratchPath("logos", "tvlogo.bin");
    const QString out = fuzzScratchPath("logos", "again.bin");
    writeInput(in, data + 1, size - 1);
    QuietPrompter prompter;
    Logos logos(LogoTools{});
    logos.setPreviewOnLoad(false);
    if (!logos.load(LogoSlot::Tv, in, bigEndian, prompter))
        return 0;
    const int64_t written = logos.save(LogoSlot::Tv, out, 1, !bigEndian, prompter);
    const Logo &l = logos.logo(LogoSlot::Tv);
    if (!l.present()) {
        if (written != 0)
            __builtin_trap();
        return 0;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        __builtin_trap();
    const QByteArray again = f.readAll();
    const QByteArray picture(reinterpret_cast<const char *>(data + 1 + 7),
                             static_cast<qsizetype>(size - 1 - 7));
    if (written != again.size() || again.mid(7) != picture)
        __builtin_trap();
    return 0;
}
