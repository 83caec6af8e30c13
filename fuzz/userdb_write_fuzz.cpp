// Feeds KRXWriteToDbFile arbitrary record buffers. The first byte picks bank count, family
// and byte order; with bit 5 set the next 56 bytes are a user configuration for that bank
// count (so computed layouts get fuzzed too); the rest is the record buffer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "dbcodec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("userdbw");
    static int owner;
    if (size < 1)
        return 0;
    KRXSetMessageHandler(&quietMessages);
    KRXSetProgramFolder(dir.c_str());

    const uint8_t mode = data[0];
    const uint32_t banks = mode % 8;
    const bool little = mode & 0x80, family1 = mode & 0x40;
    size_t at = 1;
    KRXSetDBConfigInfo(nullptr, 0);
    if ((mode & 0x20) && size >= at + 56) {
        unsigned char cfg[56];
        std::copy_n(data + at, 56, cfg);
        cfg[0] = static_cast<unsigned char>(banks), cfg[1] = cfg[2] = cfg[3] = 0;
        KRXSetDBConfigInfo(cfg, 1);
        KRXCheckUserDBCfg(&owner, 0);
        at += 56;
    }
    unsigned char header[80] = {};
    std::copy_n(family1 ? "STB580" : "STB540", 6, header + 16);
    const uint32_t fileLen = banks * 0x10000 + 84;
    for (int i = 0; i < 4; ++i)
        header[64 + (little ? i : 3 - i)] = static_cast<unsigned char>(fileLen >> (8 * i));
    header[little ? 76 : 77] = 4;
    header[79] = little ? 0x80 : 0x00;

    const std::string buffer = dir + "/db.bin", out = dir + "/out.ssu";
    writeInput(buffer, data + at, size - at);
    KRXWriteToDbFile(&owner, header, buffer.c_str(), out.c_str(), mode & 0x10 ? int(banks) : 0, 0);
    return 0;
}
