// Exports of the logo side of the share bank: logo sizes and the decoder picture transform.
#include "../logo/logo_ops.h"
#include "dbcodec.h"
#include "guard.h"

using namespace krx;

extern "C" {

int KRXGetLogoSize(void *owner, const char *ssuPath, unsigned int *headerOverhead,
                   unsigned int *logoSize, unsigned int *nonLogoSize) {
    return guarded(
        owner, [&] { return getLogoSize(owner, ssuPath, headerOverhead, logoSize, nonLogoSize); });
}

int KRXTransformBmpData(const char *ppmPath, const char *bmpPath) {
    return guarded(nullptr, [&] { return transformPpmToBmp(ppmPath, bmpPath); });
}

} // extern "C"
