// "Config/dbconfig.cfg": the user database configurations, and the packed records that
// hand them to the codec library.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "formats/dbconfig_record.h"

namespace vantor {

constexpr int kMaxDBConfigs = static_cast<int>(formats::dbconfig::kMaxConfigs);
constexpr int kDBConfigRecordSize = static_cast<int>(formats::dbconfig::kRecordSize);

struct DBConfigEntry {
    int32_t dbBankNum = 0;
    int32_t bankMagic = 0;
    int32_t dbVersion = 0;
    int32_t satNum = 0;
    int32_t tpNum = 0;
    int32_t srvNum = 0;
    int32_t nvmDbTableOffset = 0;
    QString nvmVersion = QStringLiteral("0");
    int32_t groupNum = 0;
    int32_t connectNum = 0;
    int32_t lnbNum = 0;
};

// Sections "BANK-1" .. "BANK-n", n = min(CONFIGNUM num, 20); a section whose DBBankNum is
// 0 is skipped. A missing file reads as no configuration.
QList<DBConfigEntry> readDBConfigFile(const QString &path);
// Deletes the file (clearing a read-only mark), then writes `num` and every section with
// all keys in order; with no entries nothing is written. False when it cannot be written.
bool writeDBConfigFile(const QString &path, const QList<DBConfigEntry> &entries);

// The packed records (formats/dbconfig_record.h), back to back, little-endian whatever the
// box's byte order; NvmVersion as the trimmed text's characters, one byte each, cut or
// zero-filled to 16.
QByteArray packDBConfigs(const QList<DBConfigEntry> &entries);

// Start-up step: packs the entries and hands them to KRXSetDBConfigInfo; the library's byte
// order is neither used nor changed.
void sendDBConfigsToLibrary(const QList<DBConfigEntry> &entries);

} // namespace vantor
