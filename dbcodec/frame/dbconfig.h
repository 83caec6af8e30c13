// A user database configuration as handed in by the program (56 packed bytes each).
#pragma once

#include <cstddef>
#include <cstdint>

namespace krx {

constexpr unsigned kMaxDBConfigs = 20;
constexpr size_t kDBConfigRecordSize = 56;

struct DBConfig {
    uint32_t DBBankNum = 0;
    uint32_t BankMagic = 0;
    uint32_t DBVersion = 0;
    uint32_t SatNum = 0;
    uint32_t TpNum = 0;
    uint32_t SrvNum = 0;
    uint32_t NvmDBTableOffset = 0;
    char NvmVersion[16] = {};
    uint32_t GroupNum = 0;
    uint32_t ConnectNum = 0;
    uint32_t LNBNum = 0;
};

// Packed layout: little-endian 32-bit fields whatever the box's byte order.
DBConfig unpackDBConfig(const unsigned char *rec);
void packDBConfig(const DBConfig &cfg, unsigned char *rec);

} // namespace krx
