// The library's one export. No exception may cross the C interface.
#include "bmpconv.h"
#include "legacy_transform.h"

extern "C" int KRXTransformBmpData(const char *ppmPath, const char *bmpPath) {
    try {
        return bmpconv::legacyTransform(ppmPath, bmpPath);
    } catch (...) {
        return 0;
    }
}
