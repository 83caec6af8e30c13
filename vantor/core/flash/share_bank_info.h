// The share-bank info file ("info.bin"): the 80-byte header of the share-bank file and
// thirteen 32-bit words (sub-file count, total size, a reserved word, ten sub-file sizes),
// in the byte order of the header's Flags bit 7.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace vantor {

inline constexpr int kShareBankSubFileCount = 10;
inline constexpr int kShareBankInfoSize = 132;

// The sub-file names in directory order.
inline constexpr std::array<const char *, kShareBankSubFileCount> kShareBankSubFiles = {
    "defdbs.bin", "syspara.bin", "cuspara.bin", "irkey.bin",  "fpkey.bin",
    "rekey.bin",  "spkey.bin",   "pologo.bin",  "tvlogo.bin", "ralogo.bin"};

struct ShareBankInfo {
    QByteArray header; // 80 bytes
    uint32_t count = 0;
    uint32_t totalSize = 0;
    std::array<uint32_t, kShareBankSubFileCount> sizes{};
};

// False when the file cannot be read or is shorter than 132 bytes.
bool readShareBankInfo(const QString &path, ShareBankInfo &info);

} // namespace vantor
