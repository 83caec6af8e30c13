/*
 * Gives each test its own application folder. The constructor resets the codec library, points the
 * application state at the temporary folder and routes library messages to the scripted prompter.
 * The destructor undoes both in reverse order. The helpers resolve paths inside that folder.
 */
#include "core_fixture.h"

#include "dbcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CoreTest::CoreTest() {
    resetCodecState();
    app.setAppFolder(QString::fromStdString(dir.path().string()));
    vantor::routeLibraryMessages(&prompter);
}

CoreTest::~CoreTest() {
    vantor::routeLibraryMessages(nullptr);
    resetCodecState();
}

QString CoreTest::path(const QString &relative) const {
    return app.appPath + relative;
}

void CoreTest::writeFile(const QString &relative, const QByteArray &bytes) const {
    const QString p = path(relative);
    // Creates any missing parent folders first, so nested paths such as Config/dbconfig.cfg can be
    // written in one call.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray CoreTest::readFile(const QString &relative) const {
    QFile f(path(relative));
    // A missing or unreadable file gives an empty array rather than a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void resetCodecState() {
    KRXSetEndian(0);
    KRXSetDBBankNum(0, 0);
    KRXSetDBConfigInfo(nullptr, 0);
}
