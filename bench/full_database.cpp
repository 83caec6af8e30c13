/*
 * Builds a full-capacity database as a big-endian record buffer and gives the benchmarks a working
 * database to load it into. fullRecordBuffer feeds RecordBufferBuilder in its fixed order: header,
 * groups, first connection halves, LNBs, second connection halves, then each network followed by
 * its transponders, each followed by its services. FullDatabase writes that buffer once, beside a
 * fresh working database in its temporary folder, and load() clears the tables and reads the
 * buffer back before each run. addFavoriteMembers adds favourite rows on top of a loaded database.
 */
#include "full_database.h"

#include "record_buffer_builder.h"

#include "database/record_bridge.h"

#include "dbcodec.h"

#include <QFile>

QByteArray fullRecordBuffer(int networks) {
    RecordBufferBuilder b(true);
    b.header(0, 0, 9, 87, 32, networks, kTransponders, kServices);
    for (int g = 0; g < 9; ++g)
        b.group(g < 6 ? 10 : 9);
    for (int c = 0; c < 87; ++c)
        b.connectA(c % 150, c % 32, 1);
    for (int l = 0; l < 32; ++l)
        b.lnb(9750, 10600, 11700, 2, 0);
    for (int c = 0; c < 87; ++c)
        b.connectB(1, 0, c % 16, 1, 0, 1, 0, 0, 1);
    int tp = 0, srv = 0;
    for (int n = 0; n < networks; ++n) {
        const int sys = n < 150 ? 0 : 1;
        // Spreads the remainder over the first networks: with 200 networks, 3450/200 = 17 and
        // 3450%200 = 50, so networks 0..49 get 18 and the other 150 get 17 (900 + 2550 = 3450).
        const int tps = kTransponders / networks + (n < kTransponders % networks ? 1 : 0);
        b.network(sys, "Network " + QByteArray::number(n), tps, static_cast<uint16_t>(n * 10));
        for (int t = 0; t < tps; ++t, ++tp) {
            // Same split on the running transponder index: 5090/3450 = 1 and 5090%3450 = 1640, so
            // the first 1640 transponders carry 2 services and the remaining 1810 carry 1, for
            // 5090 in all.
            const int srvs = kServices / kTransponders + (tp < kServices % kTransponders ? 1 : 0);
            if (sys == 0)
                b.satTransponder(10700 + tp, 27500, tp & 1, 0, 1, tp, 1, srvs);
            else
                b.terTransponder(474000 + tp, 1, 0, 2, 2, 4, 3, 1, 0, 80, 1, tp, 1, srvs);
            for (int s = 0; s < srvs; ++s, ++srv) {
                RecordBufferBuilder::Service v;
                v.name24 = "Service number " + QByteArray::number(srv);
                v.serviceId = srv;
                v.lcn = srv + 1;
                v.serviceType = srv % 5 == 0 ? 1 : 0;
                v.favMask = srv % 3 == 0 ? 0x03 : 0;
                v.vid = 100 + s;
                v.aud = 200 + s;
                b.service(v);
            }
        }
    }
    return b.bytes();
}

// buffer_ is built from dir_, which works because dir_ is declared before buffer_ and so is
// constructed first.
FullDatabase::FullDatabase(int networks) : buffer_(dir_.filePath(QStringLiteral("db.bin"))) {
    // Every question is answered Yes, so no run stops at a prompt.
    prompter_.setDefaultQuestionAnswer(vantor::PromptAnswer::Yes);
    vantor::routeLibraryMessages(&prompter_);
    if (!dir_.isValid())
        return;
    db_ = vantor::WorkingDatabase::create(dir_.filePath(QStringLiteral("vaz32.mdb")), prompter_);
    // Byte order set to big-endian to match the buffer that RecordBufferBuilder(true) writes.
    KRXSetEndian(1);
    QFile f(buffer_);
    // ok_ stays false when the database, the file open or the write fails.
    ok_ = db_ && f.open(QIODevice::WriteOnly) && f.write(fullRecordBuffer(networks)) >= 0;
}

FullDatabase::~FullDatabase() {
    // Unroutes the codec's messages, since the prompter they went to is destroyed with this
    // object.
    vantor::routeLibraryMessages(nullptr);
}

void FullDatabase::load() {
    db_->clearDatabaseTables();
    vantor::loadRecordBuffer(buffer_, *db_, prompter_);
}

void addFavoriteMembers(vantor::WorkingDatabase &db) {
    // Numbers i = 0..799: ListNo = i/100 + 1 gives lists 1..8 of 100 each, and ChannelNo =
    // (i%100)*7 + 1 gives channels 1, 8, ..., 694. For example, i = 250 gives list 3, channel 351.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 799) INSERT "
        "INTO FavoriteListMember (ListNo, ServiceType, ChannelNo, SysType) SELECT i / 100 + "
        "1, 0, (i % 100) * 7 + 1, 0 FROM n"));
}
