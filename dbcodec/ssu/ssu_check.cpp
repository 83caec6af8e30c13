/*
 * Checks an SSU file's outer CRC. It reads the header for FileLen and compares that with the size
 * on disk, then reads FileLen bytes and checks the CRC stored big-endian in their last 4 bytes.
 */
#include <cstdio>

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../frame/message.h"
#include "../frame/state.h"
#include "ssu_header.h"
#include "ssu_ops.h"

namespace krx {

int checkSsuFileCrc(void *owner, const char *path) {
    if (!path) {
        ownedError(owner, "The SSU file has broken!");
        return 0;
    }
    const auto head = readFileHead(path, kSsuHeaderSize);
    if (!head || head->size() < kSsuHeaderSize) {
        ownedError(owner, "The SSU file has broken!");
        return 0;
    }
    setEndianFromFlags((*head)[ssu::kFlags.offset]);
    const uint32_t fileLen = ssuNumber(head->data(), ssu::kFileLen);
    // A size that cannot be read counts as 0, so any nonzero FileLen fails the next check.
    const uint64_t realLen = fileSize(path).value_or(0);
    // Bytes past FileLen are allowed and ignored; only a file shorter than FileLen fails.
    if (fileLen > realLen) {
        ownedError(owner, "SSU file Header Length > file Length!!");
        char text[96];
        std::snprintf(text, sizeof text, "SSU file Header Length(%x) > file Length(%llx)!!",
                      fileLen, static_cast<unsigned long long>(realLen));
        ownedError(owner, text);
        return 0;
    }
    if (fileLen < kSsuMinFileLen) {
        ownedError(owner, "SSU file length error!");
        return 0;
    }
    const auto data = readFileHead(path, fileLen);
    if (!data || data->size() < fileLen) {
        ownedError(owner, "SSU file length error!");
        return 0;
    }
    const size_t body = fileLen - kSsuCrcSize;
    // A CRC mismatch returns 0 without any message, unlike the other failures.
    return crc32Mpeg2(data->data(), body) == readU32(data->data() + body, true) ? 1 : 0;
}

} // namespace krx
