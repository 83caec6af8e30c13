// The "DB Configuration" dialog without its window: the list of user database
// configurations by bank number, the fields of the one being edited, their typing rule, the
// pending-change question, Add Config, Delete Current Config and the ordered checks of
// Apply. Applying rewrites "dbconfig.cfg" and hands the records to the codec library again.
#pragma once

#include "dbconfig_file.h"

#include "editing/edit_form.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace vantor {

class AppState;
class Prompter;

// Rewrites the configuration file (deleted when none is left) and re-sends the records to
// the library, as at start-up; the application keeps them. False when the file could not
// be written.
bool storeDBConfigs(AppState &app, const QList<DBConfigEntry> &configs);

class DBConfigEditor {
  public:
    enum Field {
        kBankNum,
        kBankMagic,
        kSatNum,
        kTpNum,
        kSrvNum,
        kNvmOffset,
        kGroupNum,
        kConnectNum,
        kLnbNum
    };
    static constexpr int kFieldCount = 9;

    // `store` keeps the configurations after a change (storeDBConfigs in the program).
    DBConfigEditor(QList<DBConfigEntry> configs, Prompter &prompter,
                   std::function<bool(const QList<DBConfigEntry> &)> store);

    // The list: each configuration's bank number in decimal, in ascending order.
    QStringList entries() const;
    int selected() const; // list position of the configuration being edited, -1: none
    QString text(Field f) const { return texts_.value(f); }
    bool applyEnabled() const { return applyEnabled_; }
    const QList<DBConfigEntry> &configs() const { return configs_; }

    // The file key that names a field ("SatNum" ...), for the command line.
    static const char *key(Field f);
    static std::optional<Field> fieldOfKey(const QString &key);

    // A keystroke changed the field from `before` to `after`: an empty text passes, a number
    // passes and enables Apply ("0X" on its way to a hexadecimal number passes too);
    // anything else keeps `before`. The bank number takes at most 2 characters.
    QString type(Field f, const QString &before, const QString &after);
    // Leaving the bank number runs its check (false after its warning).
    bool leaveBankNum();

    // Chooses the configuration at list position `position`; a pending change is asked
    // about first (false: Cancel, or Yes and Apply failed).
    bool select(int position);
    // Add Config: a new configuration in the fields, with the defaults; Apply enabled.
    bool addConfig();
    // Delete Current Config (asks first); the rest is stored.
    bool deleteConfig();
    // Apply (and OK while Apply is enabled): the ordered checks, then the change stored.
    // Each failed check shows its warning, leaves everything unchanged and names the field.
    bool apply();
    std::optional<Field> failedField() const { return failed_; }

  private:
    void fill(); // the fields of the selection, or the defaults
    bool askPending();
    bool checkBankNum(Field focus);
    bool fail(Field f, const QString &message);
    // Hands the list to the store; a failed write is said, not passed over.
    bool stored();
    int bankOfPosition(int position) const;

    QList<DBConfigEntry> configs_;
    Prompter &prompter_;
    std::function<bool(const QList<DBConfigEntry> &)> store_;
    int editing_ = 0; // bank number of the configuration being edited; 0: a new one
    QMap<int, QString> texts_;
    bool applyEnabled_ = false;
    std::optional<Field> failed_;
};

} // namespace vantor
