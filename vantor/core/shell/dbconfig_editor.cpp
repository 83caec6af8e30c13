/*
 * Backs the database configuration dialog. DBConfigEditor keeps a working copy of the entries, the
 * bank number being edited (0 for a new, unsaved entry), the text of each field and whether Apply
 * is enabled. Selecting, adding and deleting first ask whether to save pending edits; fill reloads
 * the texts from the edited entry or from the presets. apply checks the texts in kFields order,
 * writes them into the matching entry, creating one when needed, and passes the whole list to the
 * store callback; storeDBConfigs is such a store, updating AppState, the file and the library. A
 * failed check shows a warning and records the field that failed.
 */
#include "dbconfig_editor.h"

#include "app_state.h"
#include "number_text.h"
#include "prompter.h"

#include <algorithm>

namespace vantor {

namespace {

// Two digits are enough for the bank range 1 .. 99 that checkBankNum enforces.
constexpr int kMaxBankDigits = 2;
constexpr int kFirstBank = 1, kLastBank = 99;

struct FieldInfo {
    const char *key;
    int32_t DBConfigEntry::*member;
    const char *name;   // in the messages: "<name> can not be null!"
    const char *preset; // a new configuration's text
    bool maximum;       // a count that is never negative
};

// In the order Apply checks them.
constexpr FieldInfo kFields[DBConfigEditor::kFieldCount] = {
    {"DBBankNum", &DBConfigEntry::dbBankNum, "UserDB BankNum", "", false},
    {"BankMagic", &DBConfigEntry::bankMagic, "UserDB BankMagic", "0X89ABCDEF", false},
    {"SatNum", &DBConfigEntry::satNum, "Sat max number", "", true},
    {"TpNum", &DBConfigEntry::tpNum, "TP max number", "", true},
    {"SrvNum", &DBConfigEntry::srvNum, "SRV max number", "", true},
    {"NvmDBTableOffset", &DBConfigEntry::nvmDbTableOffset, "DB table offset", "760", false},
    {"GroupNum", &DBConfigEntry::groupNum, "Group max number", "1", true},
    {"ConnectNum", &DBConfigEntry::connectNum, "Connect max number", "200", true},
    {"LNBNum", &DBConfigEntry::lnbNum, "LNB max number", "32", true},
};

QString magicText(int32_t v) {
    // The cast to uint32_t prints a negative value as 8 hex digits rather than with a sign:
    // 0x89ABCDEF gives "0X89ABCDEF", 255 gives "0X000000FF".
    return QStringLiteral("0X") +
           QStringLiteral("%1").arg(static_cast<uint32_t>(v), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool storeDBConfigs(AppState &app, const QList<DBConfigEntry> &configs) {
    // AppState and the library get the list even when the file write fails; only the file's result
    // is returned.
    app.dbConfigs = configs;
    const bool written = writeDBConfigFile(app.dbConfigFile(), configs);
    sendDBConfigsToLibrary(configs);
    return written;
}

DBConfigEditor::DBConfigEditor(QList<DBConfigEntry> configs, Prompter &prompter,
                               std::function<bool(const QList<DBConfigEntry> &)> store)
    : configs_(std::move(configs)), prompter_(prompter), store_(std::move(store)) {
    const QStringList list = entries();
    // entries() is sorted, so editing starts on the smallest bank; with no configurations it is 0
    // and fill shows the presets.
    editing_ = list.isEmpty() ? 0 : list.first().toInt();
    fill();
}

const char *DBConfigEditor::key(Field f) {
    return kFields[f].key;
}

std::optional<DBConfigEditor::Field> DBConfigEditor::fieldOfKey(const QString &key) {
    for (int i = 0; i < kFieldCount; ++i)
        if (key.compare(QLatin1String(kFields[i].key), Qt::CaseInsensitive) == 0)
            return static_cast<Field>(i);
    return std::nullopt;
}

QStringList DBConfigEditor::entries() const {
    QList<int> banks;
    for (const DBConfigEntry &e : configs_)
        banks << e.dbBankNum;
    // Sorted as numbers before becoming text, so banks 10 and 2 are listed "2", "10" and positions
    // follow that order.
    std::sort(banks.begin(), banks.end());
    QStringList out;
    for (int b : banks)
        out << QString::number(b);
    return out;
}

int DBConfigEditor::selected() const {
    // A new entry (bank 0) has no position and gives -1.
    return editing_ == 0 ? -1 : static_cast<int>(entries().indexOf(QString::number(editing_)));
}

int DBConfigEditor::bankOfPosition(int position) const {
    const QStringList list = entries();
    // A position outside the list gives 0, which every caller treats as a new entry.
    return position >= 0 && position < list.size() ? list[position].toInt() : 0;
}

void DBConfigEditor::fill() {
    texts_.clear();
    const auto it = std::find_if(configs_.begin(), configs_.end(), [this](const DBConfigEntry &e) {
        return e.dbBankNum == editing_;
    });
    for (int i = 0; i < kFieldCount; ++i) {
        // A new entry, or a bank no longer in the list, shows the presets; BankMagic is shown in
        // hex and every other field in decimal.
        if (editing_ == 0 || it == configs_.end())
            texts_[i] = QLatin1String(kFields[i].preset);
        else if (i == kBankMagic)
            texts_[i] = magicText((*it).*kFields[i].member);
        else
            texts_[i] = QString::number((*it).*kFields[i].member);
    }
    // fill always disables Apply, so a caller that wants it enabled must set it afterwards, as
    // addConfig does.
    applyEnabled_ = false;
}

// Returns the text the field should hold: "before" rejects the keystroke.
QString DBConfigEditor::type(Field f, const QString &before, const QString &after) {
    // An empty field is accepted and stored but does not enable Apply; apply later reports it.
    if (after.isEmpty()) {
        texts_[f] = after;
        return after;
    }
    const QString upper = after.trimmed().toUpper();
    const bool number = parseNumberText(after).has_value();
    const bool hexStart = upper == QLatin1String("0X");
    // A lone "0X" is let through so that a hex number can be typed; only text that parses enables
    // Apply. The bank length is checked on the untrimmed text.
    if ((!number && !hexStart) || (f == kBankNum && after.size() > kMaxBankDigits)) {
        return before;
    }
    texts_[f] = after;
    if (number)
        applyEnabled_ = true;
    return after;
}

bool DBConfigEditor::fail(Field f, const QString &message) {
    prompter_.warn(message);
    // The failed field is recorded so that the dialog can return focus to it; always false so
    // callers can return it directly.
    failed_ = f;
    return false;
}

bool DBConfigEditor::checkBankNum(Field focus) {
    const auto n = parseNumberText(text(kBankNum));
    // Bank counts the library can lay out: 1 .. 99.
    if (!n || *n < kFirstBank || *n > kLastBank)
        return fail(focus, QStringLiteral("Error: The bank number be Wrong!"));
    // The entry being edited is skipped, so applying it again under its own bank is no duplicate;
    // a new entry (0) clashes with any existing bank.
    for (const DBConfigEntry &e : configs_)
        if (e.dbBankNum == *n && e.dbBankNum != editing_)
            return fail(focus, QStringLiteral("Error: The config(bank number=") +
                                   QString::number(*n) + QStringLiteral(") already exists!"));
    return true;
}

bool DBConfigEditor::leaveBankNum() {
    // Clears the previous failure before the check runs.
    failed_.reset();
    return checkBankNum(kBankNum);
}

bool DBConfigEditor::askPending() {
    if (!applyEnabled_)
        return true;
    switch (prompter_.ask(QStringLiteral("Do you want to save current modify?"), {},
                          PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        // When the user chooses to save and apply fails, the switch is refused and the edits stay.
        return apply();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool DBConfigEditor::select(int position) {
    const int bank = bankOfPosition(position);
    // Choosing the bank already shown does nothing; bank 0 is always reloaded, after the
    // pending-edit question.
    if (bank == editing_ && bank != 0)
        return true;
    if (!askPending())
        return false;
    editing_ = bank;
    fill();
    return true;
}

bool DBConfigEditor::addConfig() {
    if (configs_.size() >= kMaxDBConfigs) {
        // The limit is 20; the message has always said 10.
        prompter_.tell(QStringLiteral("The system supports configuration Maximum=10"),
                       QStringLiteral("WARNING"), PromptIcon::Warning);
        return false;
    }
    if (!askPending())
        return false;
    editing_ = 0;
    fill();
    // Set after fill, which clears it, so that the new entry counts as pending from the start.
    applyEnabled_ = true;
    return true;
}

bool DBConfigEditor::deleteConfig() {
    // Nothing saved to delete: the fields go back to the presets without asking or storing.
    if (configs_.isEmpty() || editing_ == 0) {
        editing_ = 0;
        fill();
        return true;
    }
    if (prompter_.ask(QStringLiteral("Are you sure to delete the current configuration?"), {},
                      PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return false;
    configs_.erase(
        std::remove_if(configs_.begin(), configs_.end(),
                       [this](const DBConfigEntry &e) { return e.dbBankNum == editing_; }),
        configs_.end());
    // After deleting, the smallest remaining bank is shown, or a new entry when none remain.
    editing_ = bankOfPosition(0);
    fill();
    return stored();
}

bool DBConfigEditor::stored() {
    // The list stays as edited, so a second Apply can retry once the folder is writable.
    if (!store_ || store_(configs_))
        return true;
    prompter_.warn(QStringLiteral("Save \"dbconfig.cfg\" failed!"),
                   QStringLiteral("DB Configuration"));
    return false;
}

bool DBConfigEditor::apply() {
    failed_.reset();
    if (text(kBankNum).isEmpty())
        return fail(kBankNum, QStringLiteral("Error: UserDB BankNum can not be null!"));
    // An empty BankMagic takes its preset; that is why the empty-field loop starts at kSatNum and
    // never reports BankMagic.
    if (text(kBankMagic).isEmpty())
        texts_[kBankMagic] = QLatin1String(kFields[kBankMagic].preset);
    for (int i = kSatNum; i < kFieldCount; ++i)
        if (text(static_cast<Field>(i)).isEmpty())
            return fail(static_cast<Field>(i), QStringLiteral("Error: ") +
                                                   QLatin1String(kFields[i].name) +
                                                   QStringLiteral(" can not be null!"));
    // Range and duplicate checks come before any parsing of the other fields.
    if (!checkBankNum(kBankNum))
        return false;
    QList<int32_t> values;
    for (int i = 0; i < kFieldCount; ++i) {
        const auto v = parseNumberText(text(static_cast<Field>(i)));
        if (!v)
            return fail(static_cast<Field>(i), QStringLiteral("Error: ") +
                                                   QLatin1String(kFields[i].name) +
                                                   QStringLiteral(" be Wrong!"));
        // A negative maximum would reach the library as a huge unsigned count.
        if (kFields[i].maximum && *v < 0)
            return fail(static_cast<Field>(i), QStringLiteral("Error: ") +
                                                   QLatin1String(kFields[i].name) +
                                                   QStringLiteral(" can not be negative!"));
        values << *v;
    }
    // Matched by the bank that was being edited, so changing the bank number rewrites that entry
    // instead of adding another.
    auto it = std::find_if(configs_.begin(), configs_.end(),
                           [this](const DBConfigEntry &e) { return e.dbBankNum == editing_; });
    if (editing_ == 0 || it == configs_.end()) {
        configs_.push_back(DBConfigEntry{});
        it = configs_.end() - 1;
    }
    // Only the shown fields change: DBVersion and NvmVersion stay as they were.
    for (int i = 0; i < kFieldCount; ++i)
        (*it).*kFields[i].member = values[i];
    // Editing follows the new bank number, so fill and the list selection move to the stored
    // entry.
    editing_ = values[kBankNum];
    fill();
    return stored();
}

} // namespace vantor
