// The room of a database file: how many items of a kind a save under a header keeps.
#include <algorithm>

#include "../layout/bank.h"
#include "../nvm/nvm_block.h"
#include "../tables/image_slots.h"
#include "db_entry.h"
#include "db_manager.h"
#include "dbcodec.h"
#include "frame/message.h"
#include "frame/state.h"
#include "ssu/ssu_header.h"

namespace krx::userdb {

int dbRoom(const unsigned char *header80, int dataBanks, int kind) {
    if (!header80 || kind < KRX_MAX_NETWORKS || kind > KRX_MAX_LNBS)
        return -1;
    // The checks a save makes of the header; a header it refuses keeps nothing to measure.
    const uint32_t fileLen = ssuNumber(header80, ssu::kFileLen);
    if (fileLen <= kSsuMinFileLen)
        return -1;
    const int64_t banks = fileLen / kBankSize;
    const int64_t imageLen = int64_t(fileLen) - int64_t(kSsuMinFileLen);
    if (banks < 1 || banks > 255 || imageLen != banks * kBankSize)
        return -1;
    const int index = DbManager::instance().saveModeIndex(header80, banks);
    if (index < 0)
        return -1;
    // The layout is built only to be measured: its checks are the save's to report.
    const QuietMessages quiet;
    const DbMode mode(index, ssu::isBigEndian(header80), nullptr);
    // The maxima the save's count check applies (the save handles a user database).
    const int64_t max = dbMaxNum(kind, static_cast<unsigned>(dataBanks & 0xFF),
                                 [&mode](int k) { return mode.maxItems(k); });
    const size_t image = static_cast<size_t>(imageLen);
    int64_t room = 0;
    switch (kind) {
    case KRX_MAX_NETWORKS:
    case KRX_MAX_TRANSPONDERS:
    case KRX_MAX_SERVICES: {
        static constexpr int kRel[] = {kNetRel, kTpRel, kSrvRel};
        static constexpr int kTable[] = {kNetTable, kTpTable, kSrvTable};
        const int rel = kRel[kind], table = kTable[kind];
        // The count check keeps one network in reserve; the table walk stops at the last
        // item index or slot.
        room = std::min({max - (kind == KRX_MAX_NETWORKS ? 1 : 0), mode.items(rel),
                         mode.items(table), int64_t(0x10000), usableSlots(mode, rel, image),
                         usableSlots(mode, table, image)});
        break;
    }
    case KRX_MAX_FAVORITE_LISTS:
        room = max;
        break;
    default: {
        const InstallRoom nvm = nvmRoom(mode, image);
        room = std::min(max, kind == KRX_MAX_GROUPS        ? nvm.groups
                             : kind == KRX_MAX_CONNECTIONS ? nvm.connections
                                                           : nvm.lnbs);
        break;
    }
    }
    return static_cast<int>(std::clamp<int64_t>(room, 0, INT32_MAX));
}

} // namespace krx::userdb
