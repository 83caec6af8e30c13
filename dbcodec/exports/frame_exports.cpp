// Exports of the library frame: messages, bit fields, byte order, CRC, counts, configurations.
#include <algorithm>
#include <string>

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../frame/message.h"
#include "../frame/state.h"
#include "dbcodec.h"
#include "guard.h"

using namespace krx;

namespace {

// The fixed count that KRXGetMaximumFavorites reports; it does not depend on the bank
// configuration.
constexpr int kFavoriteLists = 8;

} // namespace

extern "C" {

void KRXSetMessageHandler(KRXMessageHandler handler) {
    setMessageHandler(handler);
}

void KRXSetProgramFolder(const char *folder) {
    guarded(nullptr, [&] {
        // A null folder is stored as an empty string.
        state().programFolder = folder ? folder : "";
        return 0;
    });
}

unsigned int KRXInBits(const unsigned char *buf, short bitPos, short bitWidth) {
    // Field layout follows the byte order set last through KRXSetEndian.
    return inBits(buf, bitPos, bitWidth, isBigEndian());
}

void KRXWriteBits(unsigned char *buf, short bitPos, short bitWidth, unsigned int value) {
    writeBits(buf, bitPos, bitWidth, value, isBigEndian());
}

void KRXSetEndian(int flag) {
    // Only the low byte of the flag is kept.
    state().bigEndian = static_cast<uint8_t>(flag & 0xFF);
}

unsigned char KRXGetEndian(void) {
    return state().bigEndian;
}

unsigned int KRXGetCRC32(int, const unsigned char *data, unsigned int length) {
    // The first argument is ignored, and null data gives the CRC of zero bytes.
    return data ? crc32Mpeg2(data, length) : crc32Mpeg2(nullptr, 0);
}

int KRXGetDBMaxNum(int kind, int) {
    const LibState &s = state();
    // Per-mode item counts are used only when a user database file is active and counts have been
    // set; otherwise dbMaxNum gets null.
    const bool modeAsked = s.dbFileType == KRX_FILE_USER_DB && s.activeModeItemCount;
    return guarded(nullptr, [&] {
        return dbMaxNum(kind, s.dataBankNum, modeAsked ? s.activeModeItemCount : nullptr);
    });
}

int KRXGetMaximumFavorites(void) {
    return kFavoriteLists;
}

int KRXGetMaximumNetworks(int) {
    // Reports two fewer than the limit for the current bank count: a limit of 200 gives 198.
    return KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0) - 2;
}

int KRXGetMaximumTransports(int) {
    return KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0) - 1;
}

unsigned char KRXGetDbDataBankNum(void) {
    return state().dataBankNum;
}

unsigned char KRXGetDbBackupBankNum(void) {
    return state().backupBankNum;
}

void KRXSetDBBankNum(int dataBanks, int backupBanks) {
    state().dataBankNum = static_cast<uint8_t>(dataBanks & 0xFF);
    state().backupBankNum = static_cast<uint8_t>(backupBanks & 0xFF);
}

void KRXSetDBConfigInfo(const unsigned char *records, unsigned int count) {
    LibState &s = state();
    // Counts above kMaxDBConfigs are clamped, and null records set the count to 0, which empties
    // the stored configurations.
    const unsigned n = records ? std::min(count, kMaxDBConfigs) : 0;
    for (unsigned i = 0; i < n; ++i)
        s.userDBConfigs[i] = unpackDBConfig(records + i * kDBConfigRecordSize);
    s.userDBConfigCount = n;
}

} // extern "C"
