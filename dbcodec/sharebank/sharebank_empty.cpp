#include <algorithm>

#include "../frame/message.h"
#include "../frame/state.h"
#include "../ssu/ssu_header.h"
#include "sharebank_ops.h"
#include "sharebank_writer.h"

namespace krx {

namespace {
constexpr uint32_t kEmptyFileLen = 65536 + kSsuMinFileLen;
}

int writeEmptyShareBank(void *owner, unsigned char *header80, const char *ssuPath) {
    if (!header80 || !ssuPath) {
        ownedError(owner, "Create Share bank file input parameter error!");
        return 0;
    }
    setEndianFromFlags(header80[ssu::kFlags.offset]);
    setSsuNumber(header80, ssu::kFileLen, kEmptyFileLen);
    // The image always sits right behind the header, so the file's own header says
    // DataOffset 0; otherwise its split would look for the image elsewhere.
    Bytes header(header80, header80 + kSsuHeaderSize);
    setSsuNumber(header.data(), ssu::kDataOffset, 0);
    const auto file = makeShareBankFile(header.data(), {}, {}, 0);
    if (!writeSsuImage(ssuPath, *file)) {
        ownedError(owner, withFileReason("open file failure!", kWriteFailure));
        return 0;
    }
    return 1;
}

} // namespace krx
