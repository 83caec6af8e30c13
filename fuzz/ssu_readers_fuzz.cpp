// Feeds arbitrary bytes as an SSU file to the check, the Super SSU conversion and the probe.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "dbcodec.h"

namespace {
int quiet(void *, const char *, const char *, unsigned) {
    return KRX_ID_OK;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/fuzz-ssu-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    static int owner;
    KRXSetMessageHandler(&quiet);
    KRXSetProgramFolder(dir.c_str());
    const std::string in = dir + "/in.ssu";
    const std::string out = dir + "/out.ssu";
    if (std::FILE *f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    KRXCheckSSUFileCRC32(&owner, in.c_str());
    KRXSSUFile(&owner, 0, 3, nullptr, in.c_str(), out.c_str());
    KRXSSUFile(&owner, 0, 4, nullptr, in.c_str(), nullptr);
    if (size >= 80) {
        unsigned char header[80];
        std::copy(data, data + 80, header);
        KRXSSUFile(&owner, 0, 2, header, in.c_str(), out.c_str());
    }
    return 0;
}
