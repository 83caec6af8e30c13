// Application-wide state, one instance owned by the shell: folders, settings read at
// start-up, the box's flash layout, the headers under edit and the modified flags.
#pragma once

#include "../flash/flash_layout.h"
#include "../flash/ssu_header.h"
#include "dbconfig_file.h"
#include "document.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace vantor {

class DefaultDbSubFile;
class FolderLock;
class WorkingDatabase;

// The application title: boxes without a title of their own show it.
inline constexpr const char *kAppTitle = "Vantor Tool";

// Section CONNECT of "vaz32.ini".
inline constexpr const char *kConnectSection = "CONNECT";
struct ConnectSettings {
    int16_t commPort = 1;
    QString settings = QStringLiteral("115200,n,8,1");
    int16_t handshaking = 0;
    QString deviceName = QStringLiteral("DeviceName");
    QString hostAddress = QStringLiteral("127.0.0.1");
    int16_t porNumber = 0;
    int16_t connectDevice = 0; // 0 RS232, 1 USB, 2 Ethernet
};

ConnectSettings readConnectSettings(const QString &iniFile);
// All seven keys, in their fixed order.
bool writeConnectSettings(const QString &iniFile, const ConnectSettings &s);

// Section Favorite: FAV_1 .. FAV_n, default "FAV<i>". Element 0 is list 1.
QStringList readFavoriteNames(const QString &iniFile, int count);

// Creates the folder when it is missing; otherwise deletes every "*.tmp" file in it.
// Errors are ignored.
void ensureFolder(const QString &path);

class AppState {
  public:
    AppState();
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    // Sets the application folder and every path derived from it (folders not created).
    void setAppFolder(const QString &folder);

    // The link and file-under-edit part of the start-up state: layout reset, header
    // cleared, no configuration file, not connected.
    void resetLinkState();

    // Paths, each folder ending in '/'.
    QString appPath;        // application folder
    QString tempPath;       // appPath + "Temp/"
    QString configPath;     // appPath + "Config/"
    QString dbFile;         // tempPath + "vaz32.mdb"
    QString iniFile;        // appPath + "vaz32.ini"
    QString imageShareFile; // tempPath + "imageShare.ssu"
    QString scratchPath;    // this process's scratch folder, tempPath + "scratch-<pid>/"
    QString dbConfigFile() const { return configPath + QStringLiteral("dbconfig.cfg"); }
    QString tempFile(const QString &name) const { return tempPath + name; }
    // A scratch file of this process (its folder made when missing).
    QString scratchFile(const QString &name) const;
    QString configFile(const QString &name) const { return configPath + name; }

    // The application folder's lock, held from start-up for the state's lifetime (declared
    // before the working database so it is let go only after the database is closed).
    std::shared_ptr<FolderLock> folderLock;
    std::unique_ptr<WorkingDatabase> db; // the open working database, or none
    bool connected = false;
    QString productConfigFile; // product configuration file of the connected box
    FlashLayout flashLayout;
    SsuHeader workSsuHeader;     // wizard result and last checked file
    SsuHeader downloadSsuHeader; // file about to be sent
    // The file under edit; its default database is the working database.
    Document document;
    bool idle = true;
    bool exiting = false;
    QList<DBConfigEntry> dbConfigs; // at most kMaxDBConfigs
    QStringList favNames;           // element 0 is list 1
    ConnectSettings connect;

  private:
    std::unique_ptr<DefaultDbSubFile> defaultDb_;
};

// The application folder: the value of "--app-dir DIR" (or "--app-dir=DIR") when given,
// otherwise the per-user data folder; either is seeded with the files of `shareFolder` it
// lacks (nothing is overwritten).
QString resolveAppFolder(const QStringList &arguments, const QString &shareFolder);

// The file to open after start-up: the first argument after the program's name that is
// neither an option nor the value of "--app-dir"; "" when there is none.
QString fileArgument(const QStringList &arguments);
// The installed default Config files that seed a new application folder, found from the
// running program's folder (the layout the build installs).
QString installedShareFolder();

// Copies every file of `from` (recursively) that `to` lacks; nothing is overwritten.
void seedFolder(const QString &from, const QString &to);

} // namespace vantor
