// Readers of outside input survive damaged files: record buffers (a share bank's default
// database is one) and INI files. Deterministic mutations; run under the sanitizers too.
#include "core_fixture.h"
#include "database/record_bridge.h"
#include "database/working_db.h"
#include "record_buffer_builder.h"
#include "shell/ini_file.h"

#include "dbcodec.h"

#include <QDir>
#include <random>

using namespace vantor;

namespace {

// CoreTest supplies the folder, the prompter and the file helpers; no state is added.
class DamagedInputTest : public CoreTest {};

// Built from both network kinds, with extreme field values (255, 0xFFFF, 0xFFFFFF) and non-ASCII
// name bytes. This gives the mutations many kinds of fields to damage.
QByteArray sample() {
    RecordBufferBuilder::Service s;
    s.name24 = "\x11\xC4\xE3 name";
    s.favMask = 0xFF;
    RecordBufferBuilder b(false);
    b.header(3, 7, 2, 2, 1, 2, 2, 2)
        .group(1)
        .group(5)
        .connectA(9, 40, 1)
        .connectA(255, 32, 1)
        .lnb(1, 2, 3, 15, 1)
        .connectB(7, 3, 31, 3, 63, 3, 31, 3, 3)
        .connectB(0, 0, 0, 0, 0, 0, 0, 0, 0)
        .network(0, "N", 1, 0xFFFF)
        .satTransponder(1, 2, 1, 1, 3, 4, 5, 1)
        .service(s)
        .network(1, "\xFF\xFE\xFD", 1, 1)
        .terTransponder(0xFFFFFF, 15, 15, 3, 7, 7, 7, 3, 7, 255, 1, 2, 3, 1)
        .service(s);
    return b.bytes();
}

// Each load must take the whole buffer or nothing. The fixed seed repeats the same 150 damaged
// buffers on every run.
TEST_F(DamagedInputTest, RecordBuffersNeverReadPastTheirEnd) {
    QDir().mkpath(app.tempPath);
    auto db = WorkingDatabase::create(app.dbFile, prompter);
    ASSERT_TRUE(db);
    // Any question the loader asks about a damaged buffer is answered Yes, so loading goes on
    // instead of stopping at the prompt.
    prompter.setDefaultQuestionAnswer(PromptAnswer::Yes);
    KRXSetEndian(0);
    std::mt19937 rng(12345);
    const QByteArray base = sample();
    for (int round = 0; round < 150; ++round) {
        QByteArray b = base;
        // Between 1 and 6 random bytes are overwritten, and about one round in four also cuts the
        // buffer short.
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e)
            b[static_cast<qsizetype>(rng() % b.size())] = static_cast<char>(rng());
        if (rng() % 4 == 0)
            b.truncate(static_cast<qsizetype>(rng() % b.size()));
        writeFile("Temp/db.bin", b);
        // The tables are emptied so each round loads into a clean database and a failed round
        // cannot carry over.
        db->clearDatabaseTables();
        const int64_t n = loadRecordBuffer(app.tempFile("db.bin"), *db, prompter);
        EXPECT_TRUE(n == 0 || n == b.size());
        // Whatever was loaded saves again.
        EXPECT_TRUE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
    }
}

TEST_F(DamagedInputTest, IniFilesOfAnyBytesReadAndWrite) {
    std::mt19937 rng(777);
    // The explicit length 21 keeps the NUL at the end of the literal, which would otherwise end
    // the array. Together with 0xFF it puts bytes outside INI syntax into the mix.
    const QByteArray alphabet("[]= \t\r\n;\"'abcK0x9-\xFF\x00", 21);
    for (int round = 0; round < 300; ++round) {
        QByteArray b;
        const int n = static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i)
            b += alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
        writeFile("t.ini", b);
        IniFile ini(path("t.ini"));
        // Loading may fail on any of these inputs. Only the reads, the edit and the save after it
        // are required to work.
        ini.load();
        for (const QString &s : ini.sections())
            for (const QString &k : ini.keys(s)) {
                ini.readString(s, k, "d");
                ini.readInt(s, k, 1);
            }
        ini.setValue("a", "K", "v");
        ini.removeSection("b");
        ASSERT_TRUE(ini.save());
        // Whatever the earlier content was, the key written above must read back through a
        // separate reader of the saved file.
        EXPECT_EQ(readIniString("a", "K", "", path("t.ini")), "v") << b.toHex().toStdString();
    }
}

} // namespace
