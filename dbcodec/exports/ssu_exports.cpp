// Exports of the SSU container: the multi-purpose file operation and the CRC check.
#include "../frame/message.h"
#include "../frame/state.h"
#include "../sharebank/sharebank_ops.h"
#include "../ssu/ssu_header.h"
#include "../ssu/ssu_ops.h"
#include "dbcodec.h"
#include "guard.h"

using namespace krx;

extern "C" {

int KRXSSUFile(void *owner, int fileType, int operation, unsigned char *header80,
               const char *srcPath, const char *dstPath) {
    return guarded(owner, [&]() -> int {
        state().dbFileType = static_cast<uint8_t>(fileType);
        switch (operation) {
        case 0:
        case 1:
            if (fileType == EN_SSU_SHARE_BANK)
                return operation == 0 ? splitShareBank(owner, srcPath, dstPath)
                                      : buildShareBank(owner, srcPath, dstPath);
            break;
        case 2:
            if (fileType == EN_SSU_SHARE_BANK)
                return writeEmptyShareBank(owner, header80, dstPath);
            if (fileType == EN_SSU_LOADER || fileType == EN_SSU_APP1 || fileType == EN_SSU_APP2 ||
                fileType == EN_SSU_CA || fileType == EN_SSU_CUSTOMIZE)
                return wrapRawFile(owner, header80, srcPath, dstPath);
            break;
        case 3:
            return convertToSuperSsu(owner, srcPath, dstPath);
        case 4:
            return probeSsuHeader(owner, header80, srcPath);
        default:
            break;
        }
        ownedError(owner, "File Type error !");
        return 0;
    });
}

int KRXCheckSSUFileCRC32(void *owner, const char *path) {
    return guarded(owner, [&] { return checkSsuFileCrc(owner, path); });
}

} // extern "C"
