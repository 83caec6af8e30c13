// Share-bank operations of KRXSSUFile (file type 6).
#pragma once

namespace krx {

// Operation 0: sub-files into the info file's folder, then the info file.
int splitShareBank(void *owner, const char *ssuPath, const char *infoPath);
// Operation 1: the SSU file from the info file and the sub-files beside it.
int buildShareBank(void *owner, const char *infoPath, const char *ssuPath);
// Operation 2: an image without sub-files in one 64 KiB block; sets FileLen in the header.
int writeEmptyShareBank(void *owner, unsigned char *header80, const char *ssuPath);

} // namespace krx
