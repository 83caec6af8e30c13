// Feeds arbitrary bytes as a decoder picture to both bitmap transforms: the codec's and the
// older one of the bitmap library.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "dbcodec.h"
#include "fuzz_support.h"
#include "legacy_transform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("ppm");
    KRXSetMessageHandler(&quietMessages);
    const std::string in = dir + "/rec0.ppm";
    const std::string out = dir + "/Save.bmp";
    writeInput(in, data, size);
    KRXTransformBmpData(in.c_str(), out.c_str());
    bmpconv::legacyTransform(in.c_str(), out.c_str());
    return 0;
}
