// Exports of the user-database codec: open, save, new database, configuration check.
#include "../userdb/entry/db_entry.h"
#include "dbcodec.h"
#include "guard.h"

using namespace krx;

extern "C" {

// Each export passes its arguments unchanged to the userdb function of the same name, run inside
// guarded with the caller's owner.
int KRXParseDbFile(void *owner, const char *srcPath, const char *recordBufferPath) {
    return guarded(owner, [&] { return userdb::parseDbFile(owner, srcPath, recordBufferPath); });
}

// dataBanks and backupBanks go to the codec as given; no range check is made here.
int KRXWriteToDbFile(void *owner, const unsigned char *header80, const char *recordBufferPath,
                     const char *dbPath, int dataBanks, int backupBanks) {
    return guarded(owner, [&] {
        return userdb::writeToDbFile(owner, header80, recordBufferPath, dbPath, dataBanks,
                                     backupBanks);
    });
}

int KRXCreateDbFile(void *owner, const unsigned char *header80, const char *dbPath, int dataBanks,
                    int backupBanks) {
    return guarded(owner, [&] {
        return userdb::createDbFile(owner, header80, dbPath, dataBanks, backupBanks);
    });
}

int KRXCheckUserDBCfg(void *owner, int bankNum) {
    return guarded(owner, [&] { return userdb::checkUserDBCfg(owner, bankNum); });
}

// Takes no owner, so guarded gets null.
int KRXGetDBRoom(const unsigned char *header80, int dataBanks, int kind) {
    return guarded(nullptr, [&] { return userdb::dbRoom(header80, dataBanks, kind); });
}

} // extern "C"
