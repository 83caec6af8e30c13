// A user database configuration as handed in by the program; the packed record is declared
// in formats/dbconfig_record.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/dbconfig_record.h"

namespace krx {

constexpr unsigned kMaxDBConfigs = formats::dbconfig::kMaxConfigs;
constexpr size_t kDBConfigRecordSize = formats::dbconfig::kRecordSize;

struct DBConfig {
    uint32_t dbBankNum = 0;
    uint32_t bankMagic = 0;
    uint32_t dbVersion = 0;
    uint32_t satNum = 0;
    uint32_t tpNum = 0;
    uint32_t srvNum = 0;
    uint32_t nvmDbTableOffset = 0;
    char nvmVersion[formats::dbconfig::kNvmVersionSize] = {};
    uint32_t groupNum = 0;
    uint32_t connectNum = 0;
    uint32_t lnbNum = 0;
};

DBConfig unpackDBConfig(const unsigned char *rec);
void packDBConfig(const DBConfig &cfg, unsigned char *rec);

} // namespace krx
