// The program's start in a temporary application folder: a first start with defaults, a
// working database that cannot be replaced, which ends the program with two messages, and a
// folder another program holds, which the window is told of and leaves alone.
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include "shell/app_state.h"
#include "shell/prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vantor;
using namespace vantor::gui;

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    void firstStartTakesDefaults();
    void workingDatabaseFailureEndsProgram();
    void anotherProgramsFolderIsLeftAlone();
};

void StartupTest::firstStartTakesDefaults() {
    QTemporaryDir dir;
    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    auto w = startProgram(app, prompter, dialogs, {"vantor", "--app-dir", dir.path()}, {});
    QVERIFY(w);
    QVERIFY(prompter.shown().isEmpty());
    QCOMPARE(app.appPath, QDir(dir.path()).absolutePath() + "/");
    QVERIFY(QDir(dir.filePath("Temp")).exists());
    QVERIFY(QDir(dir.filePath("Config")).exists());
    QVERIFY(QFile::exists(dir.filePath("Temp/vaz32.mdb")));
    QCOMPARE(app.connect.commPort, int16_t(1));
    QCOMPARE(app.connect.settings, QStringLiteral("115200,n,8,1"));
    QCOMPARE(app.connect.handshaking, int16_t(0));
    QCOMPARE(app.connect.connectDevice, int16_t(0));
    QVERIFY(!app.favNames.isEmpty());
    QCOMPARE(app.favNames.first(), QStringLiteral("FAV1"));
    QCOMPARE(app.favNames.last(), QStringLiteral("FAV%1").arg(app.favNames.size()));
    QCOMPARE(w->windowTitle(), MainWindow::baseCaption());
    QCOMPARE(app.document.imageShareFile(), app.tempPath + "imageShare.ssu");
    QVERIFY(app.idle);
    QVERIFY(!app.connected);
}

void StartupTest::workingDatabaseFailureEndsProgram() {
    QTemporaryDir dir;
    // A folder where the working database file should be cannot be deleted as a file.
    QVERIFY(QDir().mkpath(dir.filePath("Temp/vaz32.mdb/busy")));
    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    auto w = startProgram(app, prompter, dialogs, {"vantor", "--app-dir=" + dir.path()}, {});
    QVERIFY(!w);
    const QString db = app.tempPath + "vaz32.mdb";
    QCOMPARE(prompter.texts(),
             (QStringList{"DBEOpenDatabase file error " + db, "DBEOpenDatabase  error " + db}));
}

void StartupTest::anotherProgramsFolderIsLeftAlone() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Temp")));
    QFile db(dir.filePath("Temp/vaz32.mdb"));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("vantor-cli's working database");
    db.close();
    // vantor-cli holding the folder: its lock on another open file description, its line.
    const int fd = ::open(QFile::encodeName(dir.filePath("Temp/vantor.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(::write(fd, "777 vantor-cli\n", 15), ssize_t(15));
    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    auto w = startProgram(app, prompter, dialogs, {"vantor", "--app-dir", dir.path()}, {});
    ::close(fd);
    QVERIFY(!w);
    QCOMPARE(prompter.texts(),
             QStringList{"The application folder " + dir.path() +
                         "/ is in use by vantor-cli (process 777); close it and try again."});
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(db.readAll(), QByteArray("vantor-cli's working database"));
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
