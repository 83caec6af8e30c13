// "A&uto SSU" and "Check File CRC" with scripted dialogs and answers.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "flash/flash_commands.h"
#include "ssu_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vantor;
using namespace vantor::gui;

namespace {
// Builds an SSU file whose header marks it as a loader, with a payload of 100 bytes of 0x5A; when
// goodCrc is false every bit of the last byte is flipped, so the stored CRC no longer matches the
// content. The path is returned so it can be passed straight to dialogs.queue.
QString makeSsu(const QString &path, bool goodCrc) {
    SsuFields f;
    f.fileType = KRX_FILE_LOADER;
    ByteVec bytes = makeSsuFile(f, ByteVec(100, 0x5A));
    if (!goodCrc)
        bytes.back() ^= 0xFF;
    writeBytes(path.toStdString(), bytes);
    return path;
}

// An unreadable or missing file gives an empty array, so a comparison fails on its content instead
// of stopping the test.
QByteArray fileText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class FlashCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void autoSsuCopiesAndWritesRst();
    void autoSsuAsksBeforeReplacing();
    void autoSsuStopsWithoutName();
    void checkFileCrc();
};

// The first queued answer picks the SSU file and the second gives the RST save path. The RST then
// holds the SSU's name in upper case and a CRLF, for example "LOADER.SSU\r\n". A byte-identical
// copy of the SSU lands in the RST's folder under its original lower-case name.
void FlashCommandsTest::autoSsuCopiesAndWritesRst() {
    GuiFixture f;
    FlashCommands cmds(*f.window);
    const QString ssu = makeSsu(f.path("loader.ssu"), true);
    QDir().mkpath(f.path("usb"));
    const QString rst = f.path("usb/DEFAULT.RST");
    f.dialogs.queue(ssu);
    f.dialogs.queue(rst);
    f.window->entry("mnuFile_AutoSSU")->trigger();
    QCOMPARE(f.dialogs.requests().size(), 2);
    QCOMPARE(f.dialogs.requests()[1].filter, QStringLiteral("DEFAULT File (*.RST)|*.RST"));
    QCOMPARE(f.dialogs.requests()[1].defaultName, QStringLiteral("DEFAULT.RST"));
    QCOMPARE(fileText(rst), QByteArray("LOADER.SSU\r\n"));
    QCOMPARE(fileText(f.path("usb/loader.ssu")), fileText(ssu));
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Auto SSU OK!!"));
    QCOMPARE(f.prompter.shown().last().title, QStringLiteral("Auto SSU"));
}

// Each autoSsu call takes two dialog answers. Because DEFAULT.RST already exists, it also takes
// one prompt answer, which decides whether the file is overwritten.
void FlashCommandsTest::autoSsuAsksBeforeReplacing() {
    GuiFixture f;
    FlashCommands cmds(*f.window);
    const QString ssu = makeSsu(f.path("app.ssu"), true);
    const QString rst = f.path("DEFAULT.RST");
    writeBytes(rst.toStdString(), ByteVec{'O', 'L', 'D'});
    // No keeps the old file.
    f.dialogs.queue(ssu);
    f.dialogs.queue(rst);
    f.prompter.queue(PromptAnswer::No);
    cmds.autoSsu();
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("File:") + rst + QStringLiteral("exist,Are you sure to remove?"));
    QCOMPARE(f.prompter.shown().last().title, QStringLiteral("remove file"));
    QCOMPARE(fileText(rst), QByteArray("OLD"));
    // Yes replaces it.
    f.dialogs.queue(ssu);
    f.dialogs.queue(rst);
    f.prompter.queue(PromptAnswer::Yes);
    cmds.autoSsu();
    QCOMPARE(fileText(rst), QByteArray("APP.SSU\r\n"));
}

// Neither an empty answer nor the bare default name writes DEFAULT.RST into the fixture folder or
// shows any message. Each call still takes both queued dialog answers.
void FlashCommandsTest::autoSsuStopsWithoutName() {
    GuiFixture f;
    FlashCommands cmds(*f.window);
    const QString ssu = makeSsu(f.path("app.ssu"), true);
    f.dialogs.queue(ssu);
    f.dialogs.queue(QString()); // cancelled
    cmds.autoSsu();
    f.dialogs.queue(ssu);
    f.dialogs.queue(QStringLiteral("DEFAULT.RST")); // the default name left as it was
    cmds.autoSsu();
    QVERIFY(f.prompter.texts().isEmpty());
    QVERIFY(!QFile::exists(f.path("DEFAULT.RST")));
}

// The menu entry and a direct call both run the check, so the prompter records both results. The
// good file gives "Check CRC OK!", and the corrupted one ends with "Check CRC Failed!" shown with
// the error icon.
void FlashCommandsTest::checkFileCrc() {
    GuiFixture f;
    FlashCommands cmds(*f.window);
    f.dialogs.queue(makeSsu(f.path("good.ssu"), true));
    f.window->entry("mnuTest_CheckCRC")->trigger();
    f.dialogs.queue(makeSsu(f.path("bad.ssu"), false));
    cmds.checkFileCrc();
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Check CRC Failed!"));
    QCOMPARE(f.prompter.shown().last().icon, PromptIcon::Error);
    QVERIFY(f.prompter.texts().contains(QStringLiteral("Check CRC OK!")));
    QCOMPARE(f.prompter.shown().last().title, QStringLiteral("TEST"));
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(FlashCommandsTest)
#include "flash_commands_test.moc"
