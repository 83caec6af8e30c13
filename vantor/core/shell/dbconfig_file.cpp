#include "dbconfig_file.h"

#include "ansi_text.h"
#include "file_replace.h"
#include "ini_file.h"

#include "dbcodec.h"

#include <QFile>

namespace vantor {

namespace {

struct IntKey {
    const char *key;
    int32_t DBConfigEntry::*field;
    int offset; // in the packed record
};

// The integer keys in file order; NvmVersion sits between NvmDBTableOffset and GroupNum.
constexpr IntKey kKeysBefore[] = {
    {"DBBankNum", &DBConfigEntry::DBBankNum, 0},
    {"BankMagic", &DBConfigEntry::BankMagic, 4},
    {"DBVersion", &DBConfigEntry::DBVersion, 8},
    {"SatNum", &DBConfigEntry::SatNum, 12},
    {"TpNum", &DBConfigEntry::TpNum, 16},
    {"SrvNum", &DBConfigEntry::SrvNum, 20},
    {"NvmDBTableOffset", &DBConfigEntry::NvmDBTableOffset, 24},
};
constexpr const char *kNvmVersionKey = "NvmVersion";
constexpr int kNvmVersionOffset = 28;
constexpr int kNvmVersionSize = 16;
constexpr IntKey kKeysAfter[] = {
    {"GroupNum", &DBConfigEntry::GroupNum, 44},
    {"ConnectNum", &DBConfigEntry::ConnectNum, 48},
    {"LNBNum", &DBConfigEntry::LNBNum, 52},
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
    const int n = num < kMaxDBConfigs ? num : kMaxDBConfigs;
    for (int i = 1; i <= n; ++i) {
        const QString s = sectionName(i);
        DBConfigEntry e;
        for (const IntKey &k : kKeysBefore)
            e.*k.field = ini.readInt(s, QLatin1String(k.key), 0);
        e.NvmVersion = ini.readString(s, QLatin1String(kNvmVersionKey), QStringLiteral("0"));
        for (const IntKey &k : kKeysAfter)
            e.*k.field = ini.readInt(s, QLatin1String(k.key), 0);
        if (e.DBBankNum != 0)
            out.push_back(e);
    }
    return out;
}

bool writeDBConfigFile(const QString &path, const QList<DBConfigEntry> &entries) {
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
            ini.setValue(s, QLatin1String(k.key), QString::number(e.*k.field));
        ini.setValue(s, QLatin1String(kNvmVersionKey), e.NvmVersion);
        for (const IntKey &k : kKeysAfter)
            ini.setValue(s, QLatin1String(k.key), QString::number(e.*k.field));
    }
    return ini.save();
}

QByteArray packDBConfigs(const QList<DBConfigEntry> &entries) {
    QByteArray out(entries.size() * kDBConfigRecordSize, '\0');
    auto put = [&out](qsizetype at, int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b)
            out[at + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qsizetype base = i * kDBConfigRecordSize;
        const DBConfigEntry &e = entries[i];
        for (const IntKey &k : kKeysBefore)
            put(base + k.offset, e.*k.field);
        const QByteArray text = AnsiCodePage::encode(e.NvmVersion.trimmed()).left(kNvmVersionSize);
        for (qsizetype b = 0; b < text.size(); ++b)
            out[base + kNvmVersionOffset + b] = text[b];
        for (const IntKey &k : kKeysAfter)
            put(base + k.offset, e.*k.field);
    }
    return out;
}

void sendDBConfigsToLibrary(const QList<DBConfigEntry> &entries) {
    const unsigned char saved = KRXGetEndian();
    KRXSetEndian(0);
    const QByteArray records = packDBConfigs(entries);
    KRXSetEndian(saved);
    static const unsigned char empty[kDBConfigRecordSize] = {};
    KRXSetDBConfigInfo(
        records.isEmpty() ? empty : reinterpret_cast<const unsigned char *>(records.constData()),
        static_cast<unsigned>(entries.size()));
}

} // namespace vantor
