// SSU operations of the library: check, wrap, Super SSU conversion, header probe.
#pragma once

namespace krx {

int checkSsuFileCrc(void *owner, const char *path);
int wrapRawFile(void *owner, unsigned char *header80, const char *srcPath, const char *dstPath);
int convertToSuperSsu(void *owner, const char *srcPath, const char *dstPath);
int probeSsuHeader(void *owner, const unsigned char *header80, const char *srcPath);

} // namespace krx
