// The database file entry points behind the exports: open, save, new, configuration check.
#pragma once

namespace krx::userdb {

int parseDbFile(void *owner, const char *srcPath, const char *recordBufferPath);
int writeToDbFile(void *owner, const unsigned char *header80, const char *recordBufferPath,
                  const char *dbPath, int dataBanks, int backupBanks);
int createDbFile(void *owner, const unsigned char *header80, const char *dbPath, int dataBanks,
                 int backupBanks);
int checkUserDBCfg(void *owner, int bankNum);
int dbRoom(const unsigned char *header80, int dataBanks, int kind);

} // namespace krx::userdb
