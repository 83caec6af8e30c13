/*
 * Wraps a raw file into an SSU image: the given header, the raw bytes right after it, 0xFF padding
 * up to FileLen, and the outer CRC.
 */
#include <algorithm>

#include "../frame/message.h"
#include "../frame/state.h"
#include "ssu_header.h"
#include "ssu_ops.h"

namespace krx {

int wrapRawFile(void *owner, unsigned char *header80, const char *srcPath, const char *dstPath) {
    if (!srcPath || !dstPath || !header80) {
        ownedError(owner, "Write file input parameter error!");
        return 0;
    }
    const auto srcLen = fileSize(srcPath);
    if (!srcLen) {
        ownedError(owner, "open file failure!");
        return 0;
    }
    if (*srcLen == 0) {
        ownedError(owner, "The file size = 0!");
        return 0;
    }
    setEndianFromFlags(header80[ssu::kFlags.offset]);
    // Held in 64 bits so adding the source length below cannot wrap.
    uint64_t fileLen = ssuNumber(header80, ssu::kFileLen);
    if (fileLen > kSsuMaxFileLen) {
        ownedError(owner, "File error!");
        return 0;
    }
    // FileLen 0 means size the image to fit: 1000 raw bytes give 1000 + kSsuMinFileLen, and that
    // length is also written back into the caller's header.
    if (fileLen == 0) {
        fileLen = *srcLen + kSsuMinFileLen;
        // A source too large for any SSU file cannot be wrapped either.
        if (fileLen > kSsuMaxFileLen) {
            ownedError(owner, "File error!");
            return 0;
        }
        setSsuNumber(header80, ssu::kFileLen, static_cast<uint32_t>(fileLen));
    } else if (fileLen < *srcLen + kSsuMinFileLen) {
        ownedError(owner, "SSU Lenght error { Create SSU File }!");
        return 0;
    }
    // A FileLen larger than needed leaves more 0xFF padding between the raw bytes and the CRC.
    Bytes image(fileLen, 0xFF);
    std::copy(header80, header80 + kSsuHeaderSize, image.begin());
    const auto src = readFileHead(srcPath, *srcLen);
    if (!src || src->size() < *srcLen) {
        ownedError(owner, "File length is not correctly!");
        return 0;
    }
    // The raw bytes start right after the 80-byte header.
    std::copy(src->begin(), src->end(), image.begin() + kSsuHeaderSize);
    sealSsuImage(image);
    if (!writeSsuImage(dstPath, image)) {
        ownedError(owner, withFileReason("open file failure!", kWriteFailure));
        return 0;
    }
    return 1;
}

} // namespace krx
