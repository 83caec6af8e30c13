/*
 * Sets the global byte order from an SSU header's Flags byte, taken from the given header or else
 * from the first header bytes of the file.
 */
#include "../frame/message.h"
#include "../frame/state.h"
#include "ssu_header.h"
#include "ssu_ops.h"

namespace krx {

int probeSsuHeader(void *owner, const unsigned char *header80, const char *srcPath) {
    // A given header takes priority; the path is then not looked at at all.
    if (header80) {
        setEndianFromFlags(header80[ssu::kFlags.offset]);
        return 1;
    }
    if (!srcPath) {
        ownedError(owner, "Get file type input parameter error!");
        return 0;
    }
    const auto head = readFileHead(srcPath, kSsuHeaderSize);
    if (!head) {
        ownedError(owner, "open file failure at GetFileTypeByStr!");
        return 0;
    }
    // A file shorter than the header is refused rather than read for its flags.
    if (head->size() < kSsuHeaderSize) {
        ownedError(owner, "File length is not correctly!");
        return 0;
    }
    setEndianFromFlags((*head)[ssu::kFlags.offset]);
    return 1;
}

} // namespace krx
