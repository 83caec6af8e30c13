/*
 * Holds the single LibState, created on the first call to state(), and answers the maximum item
 * counts per table kind. dbMaxNum tries these in order: a fixed count for favourite lists, the
 * configuration stored for the data bank count, the active mode's count, then the built-in
 * defaults.
 */
#include "state.h"

#include "dbcodec.h"

namespace krx {
namespace {

// Built-in maximum counts of kinds 0 .. 6 when neither a configuration nor a mode says.
constexpr int kDefaultMaxNum[] = {200, 3550, 5090, 8, 9, 87, 32};
constexpr int kFavoriteLists = 8;

int configuredMaxNum(const DBConfig &cfg, int kind) {
    switch (kind) {
    case KRX_MAX_NETWORKS:
        return static_cast<int>(cfg.satNum);
    case KRX_MAX_TRANSPONDERS:
        return static_cast<int>(cfg.tpNum);
    case KRX_MAX_SERVICES:
        return static_cast<int>(cfg.srvNum);
    case KRX_MAX_GROUPS:
        return static_cast<int>(cfg.groupNum);
    case KRX_MAX_CONNECTIONS:
        return static_cast<int>(cfg.connectNum);
    case KRX_MAX_LNBS:
        return static_cast<int>(cfg.lnbNum);
    default:
        return -1;
    }
}

} // namespace

LibState &state() {
    static LibState s;
    return s;
}

const DBConfig *findDBConfig(unsigned bankNum) {
    const LibState &s = state();
    // Only the first userDBConfigCount entries are searched, and the first match wins. A later
    // entry with the same bank count is never returned.
    for (uint32_t i = 0; i < s.userDBConfigCount; ++i) {
        if (s.userDBConfigs[i].dbBankNum == bankNum)
            return &s.userDBConfigs[i];
    }
    return nullptr;
}

} // namespace krx

namespace krx {

int dbMaxNum(int kind, unsigned dataBankNum, const std::function<int(int kind)> &modeItemCount) {
    // Only the low byte selects the kind, so 0x102 is treated as 0x02.
    kind &= 0xFF;
    if (kind == KRX_MAX_FAVORITE_LISTS)
        return kFavoriteLists;
    if (const DBConfig *cfg = findDBConfig(dataBankNum)) {
        const int n = configuredMaxNum(*cfg, kind);
        // A configured 0 is returned as 0; only kinds without a configuration field (-1) fall
        // through.
        if (n >= 0)
            return n;
    }
    if (modeItemCount && kind <= KRX_MAX_LNBS) {
        const int n = modeItemCount(kind);
        if (n >= 0)
            return n;
    }
    return kind <= KRX_MAX_LNBS ? kDefaultMaxNum[kind] : 0;
}

} // namespace krx
