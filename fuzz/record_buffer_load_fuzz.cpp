// The record buffer load into the working tables on any buffer. The first byte sets the
// library's byte order (bit 0) and the bank counts; the rest is the record buffer file.
#include <cstdint>
#include <memory>

#include "database/record_bridge.h"
#include "database/working_db.h"
#include "dbcodec.h"
#include "fuzz_core_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QuietPrompter prompter;
    static const QString buffer = fuzzScratchPath("recordbuf", "db.bin");
    static const std::unique_ptr<vantor::WorkingDatabase> db =
        vantor::WorkingDatabase::create(fuzzScratchPath("recordbuf", "vaz32.mdb"), prompter);
    if (!db)
        __builtin_trap();
    // Each run empties and fills the tables: no need to wait for the disk meanwhile.
    static const bool fast = [] {
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        return true;
    }();
    (void)fast;
    if (size < 1)
        return 0;
    KRXSetEndian(data[0] & 1);
    KRXSetDBBankNum((data[0] >> 1) & 7, (data[0] >> 4) & 3);
    writeInput(buffer, data + 1, size - 1);
    db->clearDatabaseTables();
    vantor::loadRecordBuffer(buffer, *db, prompter);
    return 0;
}
