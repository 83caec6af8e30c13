// Feeds arbitrary bytes to the share-bank split, the logo size walk and a build from what the
// split left behind. Most inputs get correct CRCs wrapped around them, so that the fuzzer
// reaches the directory walk instead of stopping at the checksums.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "dbcodec.h"
#include "fuzz_support.h"

namespace {

void putU32(std::vector<uint8_t> &b, size_t off, uint32_t v, bool little) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<uint8_t>(v >> (little ? 8 * i : 8 * (3 - i)));
}

uint32_t getU32(const std::vector<uint8_t> &b, size_t off, bool little) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[off + i]) << (little ? 8 * i : 8 * (3 - i));
    return v;
}

// A share-bank SSU file around the image bytes, with both CRCs right where the image says.
std::vector<uint8_t> wrap(const uint8_t *data, size_t size) {
    const bool little = (data[0] & 0x80) != 0;
    std::vector<uint8_t> image(data + 1, data + size);
    if (image.size() >= 13) {
        const uint32_t len = getU32(image, 9, little);
        if (len >= 4 && len <= image.size())
            putU32(image, len - 4, KRXGetCRC32(0, image.data(), len - 4), false);
    }
    const size_t total = 80 + image.size() + 4;
    std::vector<uint8_t> file(80, 0);
    file[79] = data[0];
    putU32(file, 64, static_cast<uint32_t>(total), little);
    file.insert(file.end(), image.begin(), image.end());
    file.resize(total);
    putU32(file, total - 4, KRXGetCRC32(0, file.data(), static_cast<unsigned>(total - 4)), false);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("sharebank");
    static int owner;
    if (size < 2)
        return 0;
    KRXSetMessageHandler(&quietMessages);
    KRXSetProgramFolder(dir.c_str());
    const std::string ssu = dir + "/bank.ssu";
    const std::string info = dir + "/info.bin";
    const std::string rebuilt = dir + "/rebuilt.ssu";
    const std::vector<uint8_t> file =
        (data[0] & 1) ? std::vector<uint8_t>(data + 1, data + size) : wrap(data + 1, size - 1);
    writeInput(ssu, file.data(), file.size());
    unsigned overhead = 0, logos = 0, others = 0;
    KRXGetLogoSize(&owner, ssu.c_str(), &overhead, &logos, &others);
    if (KRXSSUFile(&owner, KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(),
                   info.c_str()) == 1)
        KRXSSUFile(&owner, KRX_FILE_SHARE_BANK, KRX_SSU_BUILD, nullptr, info.c_str(),
                   rebuilt.c_str());
    return 0;
}
