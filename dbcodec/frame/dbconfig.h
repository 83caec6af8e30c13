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
    uint32_t DBBankNum = 0;
    uint32_t BankMagic = 0;
    uint32_t DBVersion = 0;
    uint32_t SatNum = 0;
    uint32_t TpNum = 0;
    uint32_t SrvNum = 0;
    uint32_t NvmDBTableOffset = 0;
    char NvmVersion[formats::dbconfig::kNvmVersionSize] = {};
    uint32_t GroupNum = 0;
    uint32_t ConnectNum = 0;
    uint32_t LNBNum = 0;
};

DBConfig unpackDBConfig(const unsigned char *rec);
void packDBConfig(const DBConfig &cfg, unsigned char *rec);

} // namespace krx
