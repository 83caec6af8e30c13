// A user database configuration as the program hands it to the codec library
// (KRXSetDBConfigInfo): 56 packed bytes a record, every number 32-bit little-endian whatever
// the box's byte order, NvmVersion 16 bytes of text. The numbers are named by their keys in
// "dbconfig.cfg" and listed in that file's order; NvmVersion sits between NvmDBTableOffset
// and GroupNum.
#pragma once

#include <cstdint>

namespace formats::dbconfig {

constexpr unsigned kMaxConfigs = 20;
constexpr unsigned kRecordSize = 56;

struct NumberField {
    const char *key;
    unsigned offset;
};

constexpr NumberField kDbBankNum{"DBBankNum", 0};
constexpr NumberField kBankMagic{"BankMagic", 4};
constexpr NumberField kDbVersion{"DBVersion", 8};
constexpr NumberField kSatNum{"SatNum", 12};
constexpr NumberField kTpNum{"TpNum", 16};
constexpr NumberField kSrvNum{"SrvNum", 20};
constexpr NumberField kNvmDbTableOffset{"NvmDBTableOffset", 24};
constexpr const char *kNvmVersionKey = "NvmVersion";
constexpr unsigned kNvmVersionOffset = 28;
constexpr unsigned kNvmVersionSize = 16;
constexpr NumberField kGroupNum{"GroupNum", 44};
constexpr NumberField kConnectNum{"ConnectNum", 48};
constexpr NumberField kLnbNum{"LNBNum", 52};

inline uint32_t number(const unsigned char *record, const NumberField &f) {
    const unsigned char *p = record + f.offset;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void setNumber(unsigned char *record, const NumberField &f, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i)
        record[f.offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace formats::dbconfig
