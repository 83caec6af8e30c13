// The CRC log "CRCtemp.bin" as any earlier run (or anything else) may have left it: the
// first four bytes are the CRC to record, the rest is the log. A recorded CRC is found.
#include <cstdint>
#include <string>

#include "dbcodec.h"
#include "frame/crclog.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("crclog");
    if (size < 4)
        return 0;
    KRXSetMessageHandler(&quietMessages);
    KRXSetProgramFolder(dir.c_str());
    writeInput(krx::crcLogPath(), data + 4, size - 4);
    krx::crcLogContains(data);
    krx::crcLogRecord(data);
    if (!krx::crcLogContains(data))
        __builtin_trap();
    return 0;
}
