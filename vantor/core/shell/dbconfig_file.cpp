/*
 * Reads and writes the bank configurations as an INI file and packs them into fixed-size records
 * for the codec library. The two key tables drive all three paths in the same order, with the
 * NvmVersion text between them. So adding a key to a table changes the file sections, the read
 * defaults and the packed record together.
 */
#include "dbconfig_file.h"

#include "ansi_text.h"
#include "file_replace.h"
#include "ini_file.h"

#include "dbcodec.h"
#include "formats/dbconfig_record.h"

#include <QFile>
#include <algorithm>

namespace vantor {

namespace {

namespace cfg = formats::dbconfig;

// Ties a record field descriptor (its file key and place in the packed record) to the entry member
// it fills, so one loop serves reading, writing and packing.
struct IntKey {
    const cfg::NumberField &field;
    int32_t DBConfigEntry::*member;
};

// The integer keys in file order, each with its place in the packed record.
constexpr IntKey kKeysBefore[] = {
    {cfg::kDbBankNum, &DBConfigEntry::dbBankNum},
    {cfg::kBankMagic, &DBConfigEntry::bankMagic},
    {cfg::kDbVersion, &DBConfigEntry::dbVersion},
    {cfg::kSatNum, &DBConfigEntry::satNum},
    {cfg::kTpNum, &DBConfigEntry::tpNum},
    {cfg::kSrvNum, &DBConfigEntry::srvNum},
    {cfg::kNvmDbTableOffset, &DBConfigEntry::nvmDbTableOffset},
};
// The keys that follow NvmVersion; they are kept apart from kKeysBefore because the text field
// sits between the two groups.
constexpr IntKey kKeysAfter[] = {
    {cfg::kGroupNum, &DBConfigEntry::groupNum},
    {cfg::kConnectNum, &DBConfigEntry::connectNum},
    {cfg::kLnbNum, &DBConfigEntry::lnbNum},
};

QString sectionName(int i) {
    return QStringLiteral("BANK-") + QString::number(i);
}

} // namespace

QList<DBConfigEntry> readDBConfigFile(const QString &path) {
    IniFile ini(path);
    ini.load();
    QList<DBConfigEntry> out;
    const int32_t num = ini.readInt(QStringLiteral("CONFIGNUM"), QStringLiteral("num"), 0);
    // The count is capped at kMaxDBConfigs, so a num of 25 reads only sections 1 to 20; a zero or
    // negative num runs the loop zero times and yields an empty list.
    const int n = num < kMaxDBConfigs ? num : kMaxDBConfigs;
    for (int i = 1; i <= n; ++i) {
        const QString s = sectionName(i);
        DBConfigEntry e;
        for (const IntKey &k : kKeysBefore)
            e.*k.member = ini.readInt(s, QLatin1String(k.field.key), 0);
        // A missing NvmVersion reads as "0", the same value a default-constructed entry holds.
        e.nvmVersion = ini.readString(s, QLatin1String(cfg::kNvmVersionKey), QStringLiteral("0"));
        for (const IntKey &k : kKeysAfter)
            e.*k.member = ini.readInt(s, QLatin1String(k.field.key), 0);
        // Sections with bank number 0 are dropped, so the list can be shorter than n; the next
        // write renumbers the kept ones from BANK-1.
        if (e.dbBankNum != 0)
            out.push_back(e);
    }
    return out;
}

bool writeDBConfigFile(const QString &path, const QList<DBConfigEntry> &entries) {
    // No entries means no file: the result is whether the removal succeeded.
    if (entries.isEmpty())
        return removeFileForce(path);
    // Built whole and written in one replacement, so a failed write keeps the earlier file.
    IniFile ini(path);
    ini.setValue(QStringLiteral("CONFIGNUM"), QStringLiteral("num"),
                 QString::number(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString s = sectionName(static_cast<int>(i + 1));
        const DBConfigEntry &e = entries[i];
        for (const IntKey &k : kKeysBefore)
            ini.setValue(s, QLatin1String(k.field.key), QString::number(e.*k.member));
        ini.setValue(s, QLatin1String(cfg::kNvmVersionKey), e.nvmVersion);
        for (const IntKey &k : kKeysAfter)
            ini.setValue(s, QLatin1String(k.field.key), QString::number(e.*k.member));
    }
    return ini.save();
}

QByteArray packDBConfigs(const QList<DBConfigEntry> &entries) {
    // The buffer starts zero-filled, so bytes that setNumber and the text copy leave untouched
    // stay zero, including the tail of a short NvmVersion.
    QByteArray out(entries.size() * kDBConfigRecordSize, '\0');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto *rec = reinterpret_cast<unsigned char *>(out.data()) + i * kDBConfigRecordSize;
        const DBConfigEntry &e = entries[i];
        for (const IntKey &k : kKeysBefore)
            cfg::setNumber(rec, k.field, static_cast<uint32_t>(e.*k.member));
        const QByteArray text =
            AnsiCodePage::encode(e.nvmVersion.trimmed()).left(cfg::kNvmVersionSize);
        std::copy(text.begin(), text.end(), rec + cfg::kNvmVersionOffset);
        for (const IntKey &k : kKeysAfter)
            cfg::setNumber(rec, k.field, static_cast<uint32_t>(e.*k.member));
    }
    return out;
}

void sendDBConfigsToLibrary(const QList<DBConfigEntry> &entries) {
    const QByteArray records = packDBConfigs(entries);
    // With no entries, a static zeroed record stands in, so the library still gets a readable
    // pointer alongside the count 0.
    static const unsigned char kEmpty[kDBConfigRecordSize] = {};
    KRXSetDBConfigInfo(
        records.isEmpty() ? kEmpty : reinterpret_cast<const unsigned char *>(records.constData()),
        static_cast<unsigned>(entries.size()));
}

} // namespace vantor
