#include "dbconfig.h"

#include <cstring>

namespace krx {
namespace {

namespace cfg = formats::dbconfig;

struct NumberMember {
    const cfg::NumberField &field;
    uint32_t DBConfig::*member;
};

constexpr NumberMember kNumbers[] = {
    {cfg::kDbBankNum, &DBConfig::DBBankNum},
    {cfg::kBankMagic, &DBConfig::BankMagic},
    {cfg::kDbVersion, &DBConfig::DBVersion},
    {cfg::kSatNum, &DBConfig::SatNum},
    {cfg::kTpNum, &DBConfig::TpNum},
    {cfg::kSrvNum, &DBConfig::SrvNum},
    {cfg::kNvmDbTableOffset, &DBConfig::NvmDBTableOffset},
    {cfg::kGroupNum, &DBConfig::GroupNum},
    {cfg::kConnectNum, &DBConfig::ConnectNum},
    {cfg::kLnbNum, &DBConfig::LNBNum},
};

} // namespace

DBConfig unpackDBConfig(const unsigned char *rec) {
    DBConfig c;
    for (const NumberMember &n : kNumbers)
        c.*n.member = cfg::number(rec, n.field);
    std::memcpy(c.NvmVersion, rec + cfg::kNvmVersionOffset, sizeof c.NvmVersion);
    return c;
}

void packDBConfig(const DBConfig &c, unsigned char *rec) {
    for (const NumberMember &n : kNumbers)
        cfg::setNumber(rec, n.field, c.*n.member);
    std::memcpy(rec + cfg::kNvmVersionOffset, c.NvmVersion, sizeof c.NvmVersion);
}

} // namespace krx
