// Feeds arbitrary bytes as a decoder picture to both bitmap transforms: the codec's and the
// older one of the bitmap library.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "dbcodec.h"
#include "legacy_transform.h"

namespace {
int quiet(void *, const char *, const char *, unsigned) {
    return KRX_ID_OK;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/fuzz-ppm-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    KRXSetMessageHandler(&quiet);
    const std::string in = dir + "/rec0.ppm";
    const std::string out = dir + "/Save.bmp";
    if (std::FILE *f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    KRXTransformBmpData(in.c_str(), out.c_str());
    bmpconv::legacyTransform(in.c_str(), out.c_str());
    return 0;
}
