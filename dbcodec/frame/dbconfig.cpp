/*
 * Converts between a packed configuration record and DBConfig. Both directions walk the one table
 * kNumbers, which pairs each record field with the member it fills. A number added to the table is
 * therefore read and written alike. nvmVersion is copied as raw bytes outside the table.
 */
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
    {cfg::kDbBankNum, &DBConfig::dbBankNum},
    {cfg::kBankMagic, &DBConfig::bankMagic},
    {cfg::kDbVersion, &DBConfig::dbVersion},
    {cfg::kSatNum, &DBConfig::satNum},
    {cfg::kTpNum, &DBConfig::tpNum},
    {cfg::kSrvNum, &DBConfig::srvNum},
    {cfg::kNvmDbTableOffset, &DBConfig::nvmDbTableOffset},
    {cfg::kGroupNum, &DBConfig::groupNum},
    {cfg::kConnectNum, &DBConfig::connectNum},
    {cfg::kLnbNum, &DBConfig::lnbNum},
};

} // namespace

DBConfig unpackDBConfig(const unsigned char *rec) {
    DBConfig c;
    for (const NumberMember &n : kNumbers)
        c.*n.member = cfg::number(rec, n.field);
    // Copies exactly sizeof nvmVersion bytes, with no terminator added or required.
    std::memcpy(c.nvmVersion, rec + cfg::kNvmVersionOffset, sizeof c.nvmVersion);
    return c;
}

void packDBConfig(const DBConfig &c, unsigned char *rec) {
    for (const NumberMember &n : kNumbers)
        cfg::setNumber(rec, n.field, c.*n.member);
    std::memcpy(rec + cfg::kNvmVersionOffset, c.nvmVersion, sizeof c.nvmVersion);
}

} // namespace krx
