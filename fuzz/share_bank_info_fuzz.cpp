// The program's reader of the share-bank info file ("info.bin") on any file.
#include <cstdint>

#include "flash/share_bank_info.h"
#include "flash/ssu_header.h"
#include "fuzz_core_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzzScratchPath("sbinfo", "info.bin");
    writeInput(path, data, size);
    vantor::ShareBankInfo info;
    if (vantor::readShareBankInfo(path, info) &&
        (info.header.size() != vantor::kSsuHeaderSize || size < vantor::kShareBankInfoSize))
        __builtin_trap();
    return 0;
}
