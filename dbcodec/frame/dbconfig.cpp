#include "dbconfig.h"

#include <cstring>

namespace krx {
namespace {

struct U32Field {
    size_t offset;
    uint32_t DBConfig::*member;
};

// The packed record, declared once for both directions.
constexpr U32Field kU32Fields[] = {
    {0, &DBConfig::DBBankNum},         {4, &DBConfig::BankMagic}, {8, &DBConfig::DBVersion},
    {12, &DBConfig::SatNum},           {16, &DBConfig::TpNum},    {20, &DBConfig::SrvNum},
    {24, &DBConfig::NvmDBTableOffset}, {44, &DBConfig::GroupNum}, {48, &DBConfig::ConnectNum},
    {52, &DBConfig::LNBNum},
};
constexpr size_t kNvmVersionOffset = 28;

} // namespace

DBConfig unpackDBConfig(const unsigned char *rec) {
    DBConfig cfg;
    for (const U32Field &f : kU32Fields) {
        const unsigned char *p = rec + f.offset;
        cfg.*f.member =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    std::memcpy(cfg.NvmVersion, rec + kNvmVersionOffset, sizeof cfg.NvmVersion);
    return cfg;
}

void packDBConfig(const DBConfig &cfg, unsigned char *rec) {
    for (const U32Field &f : kU32Fields) {
        const uint32_t v = cfg.*f.member;
        for (int i = 0; i < 4; ++i)
            rec[f.offset + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    std::memcpy(rec + kNvmVersionOffset, cfg.NvmVersion, sizeof cfg.NvmVersion);
}

} // namespace krx
