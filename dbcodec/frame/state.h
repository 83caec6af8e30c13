// The library's global state: one instance per loaded library, all zero at load.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dbconfig.h"

namespace krx {

struct LibState {
    uint8_t bigEndian = 0;     // 0 little-endian, non-zero big-endian
    uint8_t dataBankNum = 0;   // banks of the user database last handled
    uint8_t backupBankNum = 0; // its backup banks
    uint8_t dbFileType = 0;    // current SSU file type; 4 while a user database is handled
    std::array<DBConfig, kMaxDBConfigs> userDBConfigs{};
    uint32_t userDBConfigCount = 0;
    std::string programFolder; // holds the CRC log; empty = folder of the executable

    // Item count of a table kind (0 networks .. 6 LNBs) from the active database mode;
    // set by the user-database codec while a mode is active, returns < 0 when unknown.
    std::function<int(int kind)> activeModeItemCount;
};

LibState &state();

// Looks up the first configuration for a bank count; null when there is none.
const DBConfig *findDBConfig(unsigned bankNum);

// KRXGetDBMaxNum for a data bank count and a mode's item counts (null: no mode active):
// the configuration for the bank count, else the mode's tables, else the built-in defaults.
int dbMaxNum(int kind, unsigned dataBankNum, const std::function<int(int kind)> &modeItemCount);

inline bool isBigEndian() {
    return state().bigEndian != 0;
}
// Byte order of an SSU header's Flags byte: bit 7 set means little-endian.
inline void setEndianFromFlags(uint8_t flags) {
    state().bigEndian = (flags & 0x80) ? 0 : 1;
}

} // namespace krx
