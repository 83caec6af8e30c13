// The service and connection exchange files on any input. The first byte picks the reader:
// bit 0 set, the connection file, imported whole; else the service file, loaded (the
// repeated-name report answered OK) and the network that bits 1 to 3 name among its networks
// imported, after the overwrite question. The tables start each run from one DVB-S and one
// DVB-T network, an LNB and a connection; an import that fails must leave them as they were.
#include <cstdint>
#include <memory>

#include "database/working_db.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/service_file.h"
#include "editing/edit_command.h"
#include "fuzz_core_support.h"

#include <QSqlRecord>

namespace {

// Every row of the tables an import touches, as one text.
QString tables(vantor::WorkingDatabase &db) {
    QString out;
    for (const char *t : {"SatNetwork", "SatTransponder", "SatService", "FavoriteListMember",
                          "SatLNB", "SatConnect"}) {
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(t) +
                               QStringLiteral(" ORDER BY rowid"));
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                out += q.value(c).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace vantor;
    static QuietPrompter prompter;
    static const QString file = fuzzScratchPath("exchange", "in.csv");
    static const std::unique_ptr<WorkingDatabase> db =
        WorkingDatabase::create(fuzzScratchPath("exchange", "vaz32.mdb"), prompter);
    if (!db)
        __builtin_trap();
    static const bool fast = [] {
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        return true;
    }();
    (void)fast;
    if (size < 1)
        return 0;
    writeInput(file, data + 1, size - 1);
    db->clearDatabaseTables();
    db->exec(QStringLiteral(
        "INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES (1,1,'E',-30.5,0,0,0,0,0),(1,2,'T',0,0,1,0,0,0)"));
    db->exec(QStringLiteral("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,"
                            "CircularLNBType) VALUES (1,9750,10600,11700,2,0)"));
    db->exec(QStringLiteral("INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used) "
                            "VALUES (1,0,1,'E',1,1)"));
    const QString before = tables(*db);
    EditContext ctx{*db, prompter, {}};
    bool ok = false;
    if (data[0] & 1) {
        ok = importConnect(ctx, file);
    } else {
        const QList<FileNetwork> networks = loadServiceFile(file, prompter);
        if (networks.isEmpty())
            return 0;
        const FileNetwork &n = networks[((data[0] >> 1) & 7) % networks.size()];
        if (checkImportNetwork(*db, n, prompter) != ImportChoice::Take)
            return 0;
        ok = importServices(ctx, file, {n.key});
    }
    // Refused whole: nothing of the file stays.
    if (!ok && tables(*db) != before)
        __builtin_trap();
    return 0;
}
