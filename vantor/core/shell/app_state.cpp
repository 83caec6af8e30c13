/*
 * Reads and writes the CONNECT and Favorite sections of the settings file, finds the application
 * folder and the file to open from the command line, seeds a folder with default files, and holds
 * the AppState lifecycle. The kConnectKeys table of member pointers drives both reading and
 * writing, so keys, order and types come from one place. The AppState constructor registers the
 * default-database editor with the share bank and copies the working tables whenever the document
 * loads a database. setAppFolder must run before the paths, scratchFile or the destructor's
 * clean-up mean anything.
 */
#include "app_state.h"

#include "../database/default_db_sub_file.h"
#include "../database/working_db.h"
#include "../review/opened_tables.h"
#include "folder_lock.h"
#include "ini_file.h"
#include "scratch_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantor {

namespace {
// The keys of section CONNECT in their fixed order; each is a number or a text.
struct ConnectKey {
    const char *key;
    // Exactly one of number and text is set in each entry; it chooses whether the key is read and
    // written as a number or as text.
    int16_t ConnectSettings::*number;
    QString ConnectSettings::*text;
};
const ConnectKey kConnectKeys[] = {
    {"CommPort", &ConnectSettings::commPort, nullptr},
    {"Settings", nullptr, &ConnectSettings::settings},
    {"Handshaking", &ConnectSettings::handshaking, nullptr},
    {"DeviceName", nullptr, &ConnectSettings::deviceName},
    {"HostAddress", nullptr, &ConnectSettings::hostAddress},
    {"PorNumber", &ConnectSettings::porNumber, nullptr},
    {"ConnectDevice", &ConnectSettings::connectDevice, nullptr},
};
const QString kFavorite = QStringLiteral("Favorite");

QString withSlash(QString p) {
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

ConnectSettings readConnectSettings(const QString &iniFile) {
    IniFile ini(iniFile);
    ini.load();
    // Missing keys take the values of a default-constructed ConnectSettings, for example CommPort
    // 1; numbers are cut to int16_t by the cast.
    const ConnectSettings d;
    ConnectSettings s;
    const QString section = QLatin1String(kConnectSection);
    for (const ConnectKey &k : kConnectKeys) {
        const QString key = QLatin1String(k.key);
        if (k.number)
            s.*k.number = static_cast<int16_t>(ini.readInt(section, key, d.*k.number));
        else
            s.*k.text = ini.readString(section, key, d.*k.text);
    }
    return s;
}

bool writeConnectSettings(const QString &iniFile, const ConnectSettings &s) {
    IniFile ini(iniFile);
    // Loaded first so that the other sections and keys of the file survive the save; the result is
    // only whether the save succeeded.
    ini.load();
    const QString section = QLatin1String(kConnectSection);
    for (const ConnectKey &k : kConnectKeys)
        ini.setValue(section, QLatin1String(k.key),
                     k.number ? QString::number(s.*k.number) : s.*k.text);
    return ini.save();
}

QStringList readFavoriteNames(const QString &iniFile, int count) {
    IniFile ini(iniFile);
    ini.load();
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        // Each name falls back to "FAV<i>", so count 3 with no section gives "FAV1", "FAV2",
        // "FAV3".
        names << ini.readString(kFavorite, QStringLiteral("FAV_") + n, QStringLiteral("FAV") + n)
                     .trimmed();
    }
    return names;
}

void ensureFolder(const QString &path) {
    QDir dir(path);
    if (!dir.exists()) {
        // mkpath also makes missing parents; a new folder has no "*.tmp" files, so it returns at
        // once.
        QDir().mkpath(path);
        return;
    }
    // QDir::Hidden is included so that hidden "*.tmp" files are deleted too.
    const auto tmps = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &f : tmps)
        QFile::remove(dir.filePath(f));
}

AppState::AppState() : defaultDb_(std::make_unique<DefaultDbSubFile>(db)) {
    // The default-database editor is registered when the state is built, before any file is
    // loaded.
    document.shareBank().setEditor(SubFile::DefaultDb, defaultDb_.get());
    // The tables as opened, for the review of changes; taken before any page reacts.
    QObject::connect(&document, &Document::databaseLoaded, [this] {
        if (db)
            keepOpenedTables(*db);
    });
}
AppState::~AppState() {
    // This process's scratch folder goes with it when nothing in it is left in use (while the
    // folder's lock is still held).
    if (!scratchPath.isEmpty())
        QDir().rmdir(scratchPath);
}

void AppState::setAppFolder(const QString &folder) {
    // cleanPath and the trailing '/' let every derived path be built by plain concatenation, for
    // example "/home/u/vt/" gives "/home/u/vt/Temp/vaz32.mdb".
    appPath = withSlash(QDir::cleanPath(QDir(folder).absolutePath()));
    tempPath = appPath + QStringLiteral("Temp/");
    configPath = appPath + QStringLiteral("Config/");
    dbFile = tempPath + QStringLiteral("vaz32.mdb");
    iniFile = appPath + QStringLiteral("vaz32.ini");
    imageShareFile = tempPath + QStringLiteral("imageShare.ssu");
    // Derived from tempPath, so scratchFile before setAppFolder has no folder to use.
    scratchPath = processScratchFolder(tempPath);
    document.setImageShareFile(imageShareFile);
}

QString AppState::scratchFile(const QString &name) const {
    QDir().mkpath(scratchPath);
    return scratchPath + name;
}

void AppState::resetLinkState() {
    flashLayout.reset();
    document.setHeader({});
    productConfigFile.clear();
    connected = false;
}

QString resolveAppFolder(const QStringList &arguments, const QString &shareFolder) {
    QString folder;
    // The first --app-dir found wins; a trailing "--app-dir" with no value is ignored, and
    // "--app-dir=" with an empty value is the current directory.
    for (qsizetype i = 0; i < arguments.size() && folder.isEmpty(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--app-dir") && i + 1 < arguments.size())
            folder = QDir(arguments[i + 1]).absolutePath();
        else if (a.startsWith(QLatin1String("--app-dir=")))
            folder = QDir(a.mid(10)).absolutePath();
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Any application folder, a chosen one too, gets the default files it lacks.
    if (!shareFolder.isEmpty())
        seedFolder(shareFolder, folder);
    return folder;
}

QString fileArgument(const QStringList &arguments) {
    // Index 0 is the program's name. "--app-dir=DIR" begins with '-' and is skipped as an option,
    // while "--app-dir DIR" also skips DIR; for example "vt --app-dir /a -v f.ssu" gives "f.ssu"
    // made absolute.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--app-dir")) {
            ++i;
            continue;
        }
        if (a == QLatin1String("--")) {
            // After "--" the next argument is taken even when it begins with '-'.
            if (i + 1 < arguments.size())
                return QDir(arguments[i + 1]).absolutePath();
            return {};
        }
        if (!a.startsWith(QLatin1Char('-')))
            return QDir(a).absolutePath();
    }
    return {};
}

QString installedShareFolder() {
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VANTOR_BIN_TO_SHARE)));
}

void seedFolder(const QString &from, const QString &to) {
    const QDir src(from);
    if (!src.exists())
        return;
    // Only files are visited: folders are made with mkpath as files need them, so empty subfolders
    // are not reproduced.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(src.relativeFilePath(file));
        // An existing target is kept, so files the user has changed are never overwritten.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(file, target))
            QFile::setPermissions(target, QFileInfo(file).permissions() | QFileDevice::WriteOwner);
    }
}

} // namespace vantor
