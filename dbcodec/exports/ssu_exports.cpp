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
        // Recorded in the global state before dispatch, so it is set even when the operation is
        // then rejected.
        state().dbFileType = static_cast<uint8_t>(fileType);
        // Split and build accept only share banks. Create accepts a share bank, made empty from
        // header80, or one of five raw file types wrapped with header80. Conversion and probing
        // ignore fileType. Everything else reaches the File Type error below and returns 0,
        // unknown operations included.
        switch (operation) {
        case KRX_SSU_SPLIT:
        case KRX_SSU_BUILD:
            if (fileType == KRX_FILE_SHARE_BANK)
                return operation == KRX_SSU_SPLIT ? splitShareBank(owner, srcPath, dstPath)
                                                  : buildShareBank(owner, srcPath, dstPath);
            break;
        case KRX_SSU_CREATE:
            if (fileType == KRX_FILE_SHARE_BANK)
                return writeEmptyShareBank(owner, header80, dstPath);
            if (fileType == KRX_FILE_LOADER || fileType == KRX_FILE_APPLICATION ||
                fileType == KRX_FILE_OTA || fileType == KRX_FILE_PRIVATE_DATA ||
                fileType == KRX_FILE_CUSTOMIZE)
                return wrapRawFile(owner, header80, srcPath, dstPath);
            break;
        case KRX_SSU_TO_SUPER:
            return convertToSuperSsu(owner, srcPath, dstPath);
        case KRX_SSU_PROBE:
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
