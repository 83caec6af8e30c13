// The program's side of the SSU header on any file: the SSU check before a file is opened or
// sent, the header parse, and a compose of what was parsed, which must parse back the same.
#include <cstdint>

#include "dbcodec.h"
#include "flash/ssu_header.h"
#include "fuzz_core_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzzScratchPath("ssuhdr", "in.ssu");
    QuietPrompter prompter;
    vantor::routeLibraryMessages(&prompter);
    writeInput(path, data, size);
    vantor::SsuHeader checked;
    vantor::checkSsuFile(path, checked, prompter);

    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vantor::SsuHeader h;
    int pos = 0;
    if (!vantor::parseSsuHeader(bytes, pos, h, prompter))
        return 0;
    QByteArray out;
    pos = 0;
    if (!vantor::composeSsuHeader(h, out, pos))
        return 0;
    vantor::SsuHeader back;
    pos = 0;
    if (!vantor::parseSsuHeader(out, pos, back, prompter) || back.fileLen != h.fileLen ||
        back.startAddr != h.startAddr || back.fileType != h.fileType || back.flags != h.flags)
        __builtin_trap();
    QByteArray patched = bytes;
    vantor::setSsuLengthAndCrc(patched, prompter);
    return 0;
}
