// Logo measurements of a share bank and the decoder picture (PPM) to BMP transform.
#pragma once

namespace krx {

int getLogoSize(void *owner, const char *ssuPath, unsigned int *headerOverhead,
                unsigned int *logoSize, unsigned int *nonLogoSize);
int transformPpmToBmp(const char *ppmPath, const char *bmpPath);

} // namespace krx
