// Feeds arbitrary bytes as an SSU file to the check, the Super SSU conversion and the probe.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "dbcodec.h"
#include "fuzz_support.h"

// Writes each input to one scratch file and passes that path to each library call in turn, after
// routing messages to the quiet handler and setting the program folder to the scratch directory.
// Inputs of 80 bytes or more also reach the create operation, with their first 80 bytes as its
// header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("ssu");
    static int owner;
    KRXSetMessageHandler(&quietMessages);
    KRXSetProgramFolder(dir.c_str());
    const std::string in = dir + "/in.ssu";
    const std::string out = dir + "/out.ssu";
    writeInput(in, data, size);
    KRXCheckSSUFileCRC32(&owner, in.c_str());
    KRXSSUFile(&owner, KRX_FILE_LOADER, KRX_SSU_TO_SUPER, nullptr, in.c_str(), out.c_str());
    KRXSSUFile(&owner, KRX_FILE_LOADER, KRX_SSU_PROBE, nullptr, in.c_str(), nullptr);
    if (size >= 80) {
        unsigned char header[80];
        std::copy(data, data + 80, header);
        KRXSSUFile(&owner, KRX_FILE_LOADER, KRX_SSU_CREATE, header, in.c_str(), out.c_str());
    }
    return 0;
}
