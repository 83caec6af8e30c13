/* dbcodec: the set-top box flash formats (user database, SSU files, share bank).
 * Plain C interface; every function reports failures through the message handler
 * and returns 0. No exception ever leaves the library. */
#ifndef DBCODEC_H
#define DBCODEC_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KRX_API __attribute__((visibility("default")))
#else
#define KRX_API
#endif

/* Message box styles (classic values). */
#define KRX_MB_OK 0x00u
#define KRX_MB_OKCANCEL 0x01u
#define KRX_MB_YESNOCANCEL 0x03u
#define KRX_MB_YESNO 0x04u
#define KRX_MB_ICONERROR 0x10u
#define KRX_MB_ICONQUESTION 0x20u
#define KRX_MB_ICONWARNING 0x30u
#define KRX_MB_ICONINFORMATION 0x40u

/* Answers of a message handler. */
#define KRX_ID_OK 1
#define KRX_ID_CANCEL 2
#define KRX_ID_YES 6
#define KRX_ID_NO 7

/* File types: the FileType field of an SSU header and the file type of KRXSSUFile. */
#define KRX_FILE_LOADER 0
#define KRX_FILE_APPLICATION 1
#define KRX_FILE_OTA 2 /* second application */
#define KRX_FILE_PRIVATE_DATA 3
#define KRX_FILE_USER_DB 4
#define KRX_FILE_BACKUP_DB 5
#define KRX_FILE_SHARE_BANK 6
#define KRX_FILE_WHOLE_FLASH 7
#define KRX_FILE_CUSTOMIZE 8
#define KRX_FILE_NONE 9
#define KRX_FILE_DEFAULT_DB 10

/* Operations of KRXSSUFile. */
#define KRX_SSU_SPLIT 0    /* share bank (6) into sub-files and the info file */
#define KRX_SSU_BUILD 1    /* share bank (6) from the info file and sub-files */
#define KRX_SSU_CREATE 2   /* empty share bank (6), or wrap a raw file (0, 1, 2, 3, 8) */
#define KRX_SSU_TO_SUPER 3 /* Super SSU file, any type */
#define KRX_SSU_PROBE 4    /* 80-byte header from the pointer or the file, any type */

/* Kinds of KRXGetDBMaxNum. */
#define KRX_MAX_NETWORKS 0
#define KRX_MAX_TRANSPONDERS 1
#define KRX_MAX_SERVICES 2
#define KRX_MAX_FAVORITE_LISTS 3
#define KRX_MAX_GROUPS 4
#define KRX_MAX_CONNECTIONS 5
#define KRX_MAX_LNBS 6

typedef int (*KRXMessageHandler)(void *owner, const char *text, const char *title,
                                 unsigned int style);
KRX_API void KRXSetMessageHandler(KRXMessageHandler handler);
KRX_API void KRXSetProgramFolder(const char *folder);

KRX_API int KRXParseDbFile(void *owner, const char *srcPath, const char *recordBufferPath);
KRX_API int KRXWriteToDbFile(void *owner, const unsigned char *header80,
                             const char *recordBufferPath, const char *dbPath, int dataBanks,
                             int backupBanks);
KRX_API int KRXCreateDbFile(void *owner, const unsigned char *header80, const char *dbPath,
                            int dataBanks, int backupBanks);

KRX_API unsigned int KRXInBits(const unsigned char *buf, short bitPos, short bitWidth);
KRX_API void KRXWriteBits(unsigned char *buf, short bitPos, short bitWidth, unsigned int value);
KRX_API void KRXSetEndian(int flag);
KRX_API unsigned char KRXGetEndian(void);
KRX_API unsigned int KRXGetCRC32(int ignored, const unsigned char *data, unsigned int length);

KRX_API int KRXGetDBMaxNum(int kind, int ignored);
/* The room of a kind (as KRXGetDBMaxNum's kinds) in a user database saved under header80
 * by KRXWriteToDbFile with dataBanks: the most items the saved file keeps and a parse gives
 * back (count maxima, table slots, NVM sub-tables inside the NVM block, one header byte per
 * installation count). -1 when the header names no layout a save could use without asking.
 * Changes no state and shows nothing. */
KRX_API int KRXGetDBRoom(const unsigned char *header80, int dataBanks, int kind);
KRX_API int KRXGetMaximumFavorites(void);
KRX_API int KRXGetMaximumNetworks(int ignored);
KRX_API int KRXGetMaximumTransports(int ignored);
KRX_API unsigned char KRXGetDbDataBankNum(void);
KRX_API unsigned char KRXGetDbBackupBankNum(void);
KRX_API void KRXSetDBBankNum(int dataBanks, int backupBanks);
KRX_API void KRXSetDBConfigInfo(const unsigned char *records, unsigned int count);
KRX_API int KRXCheckUserDBCfg(void *owner, int bankNum);

KRX_API int KRXSSUFile(void *owner, int fileType, int operation, unsigned char *header80,
                       const char *srcPath, const char *dstPath);
KRX_API int KRXCheckSSUFileCRC32(void *owner, const char *path);
KRX_API int KRXGetLogoSize(void *owner, const char *ssuPath, unsigned int *headerOverhead,
                           unsigned int *logoSize, unsigned int *nonLogoSize);
KRX_API int KRXTransformBmpData(const char *ppmPath, const char *bmpPath);

#ifdef __cplusplus
}
#endif

#endif
