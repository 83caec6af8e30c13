// Feeds KRXParseDbFile user databases with a correct SSU frame and CRC, so that the input
// reaches the mode choice, the bank order, the relation, item and NVM tables. The first
// byte picks bank count, family, byte order and signature; the rest are patches
// (3-byte offset, 1-byte length, bytes) over a formatted, empty image.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "dbcodec.h"
#include "fuzz_support.h"

namespace {

uint32_t crc32(const std::vector<unsigned char> &b, size_t n) {
    return KRXGetCRC32(0, b.data(), static_cast<unsigned>(n));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("userdb");
    static int owner;
    if (size < 1)
        return 0;
    KRXSetMessageHandler(&quietMessages);
    KRXSetProgramFolder(dir.c_str());

    const uint8_t mode = data[0];
    const size_t banks = mode % 8; // 0 gives a file without banks
    const bool little = mode & 0x80, family1 = mode & 0x40;
    const size_t imageSize = banks * 0x10000;
    std::vector<unsigned char> file(80 + imageSize + 4, 0xFF);
    std::fill_n(file.begin(), 80, 0);
    const char *model = family1 ? "STB580" : "STB540";
    std::copy_n(model, 6, file.begin() + 16);
    const uint32_t fileLen = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i)
        file[64 + (little ? i : 3 - i)] = static_cast<unsigned char>(fileLen >> (8 * i));
    file[little ? 76 : 77] = 4;
    file[79] = little ? 0x80 : 0x00;
    for (size_t b = 0; b < banks; ++b) {
        unsigned char *bank = file.data() + 80 + b * 0x10000;
        const unsigned char sig[4] = {0xEF, 0xCD, 0xAB, 0x89};
        std::copy_n(sig, 4, bank);
        bank[0xFF7C] = little ? 0x12 : 0x20;
        bank[0xFF7D] = little ? 0x20 : 0x12;
        bank[family1 ? 0xFF7E : 0xFF7F] = static_cast<unsigned char>(b + 1);
    }
    if (mode & 0x20 && banks > 0)
        std::fill_n(file.begin() + 80, 4, 0);
    for (size_t i = 1; i + 4 <= size && imageSize > 0;) {
        const size_t off =
            (size_t(data[i]) << 16 | size_t(data[i + 1]) << 8 | data[i + 2]) % imageSize;
        const size_t len = std::min<size_t>({data[i + 3], size - (i + 4), imageSize - off});
        std::copy_n(data + i + 4, len, file.begin() + 80 + long(off));
        i += 4 + len;
    }
    const uint32_t crc = crc32(file, file.size() - 4);
    for (int i = 0; i < 4; ++i)
        file[file.size() - 4 + size_t(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));

    const std::string in = dir + "/in.ssu", out = dir + "/db.bin";
    writeInput(in, file.data(), file.size());
    KRXParseDbFile(&owner, in.c_str(), out.c_str());
    return 0;
}
