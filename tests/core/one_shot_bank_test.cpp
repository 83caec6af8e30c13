// A share bank opened and saved in one go works in a scratch folder: the application's Temp
// folder, working database and default-database editor are as they were afterwards.
#include "core_fixture.h"

#include "sharebank_fixture.h"
#include "shell/one_shot_bank.h"

#include <QDir>

namespace {

using namespace vantor;

// Copies the byte vector into a QByteArray so it can be written with the fixture's file helpers.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

class OneShotBankTest : public CoreTest {
  protected:
    // Writes an SSU file of the given file type whose image holds one packed sub-file, 0xB1, with
    // the bytes "CU"; by the tests below, type 6 opens as a share bank and type 4 does not.
    void writeSsu(const char *name, uint16_t type) {
        SsuFields f;
        f.fileType = type;
        const ByteVec cus = {'C', 'U'};
        writeFile(name,
                  toQ(makeSbSsuFile(f, makeSbImage(packSubFiles({{0xB1, {{}, cus}}}, false)))));
    }
};

// The three Temp files stand for an open session, and a one-shot bank must leave them as they are.
TEST_F(OneShotBankTest, WorksInAScratchFolderAndPutsTheApplicationBack) {
    writeSsu("bank.ssu", 6);
    const QByteArray before = readFile("bank.ssu");
    // What an open session keeps in Temp.
    writeFile("Temp/info.bin", "session info");
    writeFile("Temp/cuspara.bin", "session parameters");
    writeFile("Temp/vaz32.mdb", "session database");
    const QString temp = app.tempPath, db = app.dbFile;
    SubFileEditor *defaultDb = app.document.shareBank().editor(SubFile::DefaultDb);
    {
        // For the lifetime of the bank object, the application's temp path and database file point
        // into a scratch folder; its destructor puts the originals back.
        OneShotBank bank(app);
        EXPECT_NE(app.tempPath, temp);
        EXPECT_NE(app.dbFile, db);
        // A folder of this process's scratch folder in the application folder's Temp.
        EXPECT_TRUE(app.tempPath.startsWith(temp + QStringLiteral("scratch-")))
            << app.tempPath.toStdString();
        // The second argument is the text shown when the file is not a share bank.
        ASSERT_TRUE(bank.open(path("bank.ssu"), "not a bank", prompter))
            << prompter.texts().join('|').toStdString();
        // The sub-file's "CU" bytes show up as the share bank's kept CusPara bytes.
        EXPECT_EQ(app.document.shareBank().keptBytes(SubFile::CusPara), "CU");
        ASSERT_TRUE(bank.save(prompter)) << prompter.texts().join('|').toStdString();
    }
    // Opening and saving without edits gives back the file byte for byte.
    EXPECT_EQ(readFile("bank.ssu"), before);
    EXPECT_EQ(app.tempPath, temp);
    EXPECT_EQ(app.dbFile, db);
    // The default-database editor is the same object as before, not a new one.
    EXPECT_EQ(app.document.shareBank().editor(SubFile::DefaultDb), defaultDb);
    EXPECT_FALSE(app.document.isShareBank());
    EXPECT_EQ(readFile("Temp/info.bin"), "session info");
    EXPECT_EQ(readFile("Temp/cuspara.bin"), "session parameters");
    EXPECT_EQ(readFile("Temp/vaz32.mdb"), "session database");
    // Nothing is left behind in the scratch folder.
    EXPECT_TRUE(QDir(app.scratchPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(OneShotBankTest, RefusesAFileThatIsNotAShareBank) {
    writeSsu("db.ssu", 4);
    OneShotBank bank(app);
    EXPECT_FALSE(bank.open(path("db.ssu"), "not a bank", prompter));
    ASSERT_FALSE(prompter.texts().isEmpty());
    // The caller's message is the last prompt shown, and the document does not switch into
    // share-bank mode.
    EXPECT_EQ(prompter.texts().last(), "not a bank");
    EXPECT_FALSE(app.document.isShareBank());
}

} // namespace
