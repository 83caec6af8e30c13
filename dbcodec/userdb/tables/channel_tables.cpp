/*
 * Holds the network, transponder and service tables of one mode in memory and moves them between
 * an image and the record buffer. Each kind has a relation table and an item table. A relation
 * entry gives an item index, a system type and, where present, a parent ordinal; the item table
 * holds slots keyed by that index. load fills rels_ and items_ from an image. emit writes them as
 * networks, each followed by its transponders, each followed by its services. writeChannelTables
 * walks that tree back into fresh relation entries and slots.
 */
#include "channel_tables.h"

#include <algorithm>
#include <cstring>

#include "../common/userdb_message.h"
#include "../layout/bank.h"
#include "../modes/db_mode.h"
#include "field_access.h"

namespace krx::userdb {
namespace {

enum Which { kNet = 0, kTp = 1, kSrv = 2 };
// These arrays are indexed by Which: kNet, kTp and kSrv.
constexpr int kRelKind[3] = {kNetRel, kTpRel, kSrvRel};
constexpr int kItemKind[3] = {kNetTable, kTpTable, kSrvTable};
constexpr int kItemSize[3] = {net::kSize, tp::kSize, srv::kSize};
constexpr const char *kRelName[3] = {"Network", "Tp", "srv"};
// Parent ordinals are 12 bits wide in both relations that carry one.
constexpr int kOrdinals = 4096;

const RelationFields &relationFields(int which, uint16_t formatVersion) {
    if (which == kNet)
        return rel::kNet;
    if (which == kTp)
        return rel::kTp;
    // Service relations of the old format version have their own field set; networks and
    // transponders have one set each.
    return formatVersion == kFormatVersionOld ? rel::kSrv2009 : rel::kSrv2012;
}

bool relationEmpty(int which, const unsigned char *e) {
    // An empty network relation entry starts with one 0xFF byte; the other relations need two 0xFF
    // bytes.
    return which == kNet ? e[0] == 0xFF : (e[0] == 0xFF && e[1] == 0xFF);
}

} // namespace

ChannelTables::ChannelTables(const DbMode &mode) : mode_(mode) {
    for (int w = 0; w < 3; ++w) {
        // The capacity of each kind is the item count of its relation table, cut to 0..0xFFFF so
        // that indices fit the 16-bit RelationEntry fields. Item bytes start as 0xFF.
        max_[w] = std::clamp<int64_t>(mode.items(kRelKind[w]), 0, 0xFFFF);
        rels_[w].assign(static_cast<size_t>(max_[w]), RelationEntry{});
        items_[w].assign(static_cast<size_t>(max_[w]) * kItemSize[w], 0xFF);
    }
}

bool ChannelTables::load(const unsigned char *image, size_t size, uint16_t formatVersion,
                         void *owner) {
    const bool be = mode_.bigEndian();
    for (int w : {kSrv, kTp, kNet}) {
        const RelationFields &f = relationFields(w, formatVersion);
        // pos runs across all pieces and also counts empty and missing entries, so it is the
        // entry's place in the whole relation table.
        int64_t pos = 0;
        for (const TableDesc &piece : mode_.layout().pieces(kRelKind[w])) {
            for (int64_t s = 0; s < piece.slots; ++s, ++pos) {
                const unsigned char *e = slotAddress(image, size, piece, s);
                if (!e || relationEmpty(w, e))
                    continue;
                const int64_t index = getField(e, f.index, be);
                // An index or position beyond capacity fails the whole load instead of being
                // skipped.
                if (index >= max_[w] || pos >= max_[w]) {
                    showError(owner,
                              format("parse Relation table error, %s number(logicIdx%d,relIdx%d) "
                                     "> Max  number(%d)",
                                     kRelName[w], static_cast<int>(index), static_cast<int>(pos),
                                     static_cast<int>(max_[w])),
                              "DB Network number Error");
                    return false;
                }
                RelationEntry &r = rels_[w][static_cast<size_t>(pos)];
                // The service system type keeps 2 bits; the other kinds keep 4.
                r.sysType =
                    static_cast<uint8_t>(getField(e, f.sysType, be) & (w == kSrv ? 3 : 0xF));
                // A zero-width field does not exist in that relation layout, so the entry keeps
                // its default value.
                if (f.svcType.width)
                    r.svcType = static_cast<uint8_t>(getField(e, f.svcType, be));
                if (f.parent.width)
                    r.parent = static_cast<uint16_t>(getField(e, f.parent, be));
                r.index = static_cast<uint16_t>(index);
            }
        }
    }
    for (int w : {kTp, kNet, kSrv}) {
        const size_t itemSize = static_cast<size_t>(kItemSize[w]);
        for (const TableDesc &piece : mode_.layout().pieces(kItemKind[w])) {
            for (int64_t s = 0; s < piece.slots; ++s) {
                const unsigned char *slot = slotAddress(image, size, piece, s);
                // A missing slot ends only the current piece.
                if (!slot)
                    break;
                const int index = mode_.readSlotHeader(slot);
                // Slots are placed by the index in their header. Empty slots and indices beyond
                // the table's items or the capacity are skipped, and a later slot with the same
                // index overwrites an earlier one.
                if (index < 0 || index >= piece.items || index >= max_[w])
                    continue;
                std::memcpy(items_[w].data() + static_cast<size_t>(index) * itemSize,
                            slot + kSlotHeaderSize, itemSize);
            }
        }
    }
    return true;
}

void ChannelTables::renumberLcns() {
    const bool be = mode_.bigEndian();
    // Services are numbered 1, 2, 3 and so on in relation order, by writing the LCN field of each
    // item. The first entry whose index is beyond capacity ends the numbering.
    uint32_t lcn = 1;
    for (const RelationEntry &r : rels_[kSrv]) {
        if (r.index >= max_[kSrv])
            break;
        putField(items_[kSrv].data() + size_t(r.index) * srv::kSize, srv::kLcn, lcn++, be);
    }
}

TableCounts ChannelTables::emit(std::vector<unsigned char> &out) const {
    const bool be = mode_.bigEndian();
    TableCounts counts;

    // Children grouped by (system type, parent ordinal) in relation order, each with its
    // own ordinal among the transponders of its type: one pass per relation instead of a
    // walk of the whole child relation per parent.
    struct Child {
        uint16_t index;
        uint16_t ordinal;
    };
    // A bucket is indexed by system type (0 or 1) times kOrdinals plus the parent ordinal, so
    // there is one bucket for every possible 12-bit parent of each type.
    std::vector<std::vector<Child>> tpsOf(2 * kOrdinals), srvsOf(2 * kOrdinals);
    uint32_t tpCounter[2] = {0, 0};
    for (const RelationEntry &r : rels_[kTp]) {
        // The first entry beyond capacity ends the walk.
        if (r.index >= max_[kTp])
            break;
        // Only system types 0 and 1 are emitted; other types are skipped without taking an
        // ordinal.
        if (r.sysType > 1)
            continue;
        // t is the transponder's rank among transponders of its system type, and services use it
        // as their parent. Example: type-0, type-0, type-1, type-0 entries give the last
        // transponder ordinal 2.
        const uint32_t t = tpCounter[r.sysType]++;
        tpsOf[size_t(r.sysType) * kOrdinals + r.parent].push_back(
            {r.index, static_cast<uint16_t>(std::min<uint32_t>(t, 0xFFFF))});
    }
    for (const RelationEntry &r : rels_[kSrv]) {
        if (r.index >= max_[kSrv])
            break;
        if (r.sysType > 1)
            continue;
        srvsOf[size_t(r.sysType) * kOrdinals + r.parent].push_back({r.index, 0});
    }

    uint32_t netCounter[2] = {0, 0};
    for (const RelationEntry &r : rels_[kNet]) {
        // Unlike the child walks, an entry beyond capacity here is skipped rather than ending the
        // walk. Each kept network takes the next ordinal of its type, and its transponders match
        // that ordinal as their parent.
        if (r.index >= max_[kNet] || r.sysType > 1)
            continue;
        const uint32_t n = netCounter[r.sysType]++;
        const size_t netAt = out.size();
        const unsigned char *netRec = items_[kNet].data() + size_t(r.index) * net::kSize;
        out.insert(out.end(), netRec, netRec + net::kSize);
        ++counts.networks;
        uint32_t tpsEmitted = 0;
        // An ordinal of 4096 or more cannot be any transponder's parent, so such a network goes
        // out with no transponders.
        if (n < kOrdinals) {
            for (const Child &tpc : tpsOf[size_t(r.sysType) * kOrdinals + n]) {
                const size_t tpAt = out.size();
                const unsigned char *tpRec = items_[kTp].data() + size_t(tpc.index) * tp::kSize;
                out.insert(out.end(), tpRec, tpRec + tp::kSize);
                // Two zero bytes follow each transponder item and each service item. The
                // transponder's service count is patched in later.
                out.insert(out.end(), {0, 0});
                ++tpsEmitted;
                ++counts.transponders;
                uint32_t srvsEmitted = 0;
                if (tpc.ordinal < kOrdinals) {
                    for (const Child &sc : srvsOf[size_t(r.sysType) * kOrdinals + tpc.ordinal]) {
                        const unsigned char *srvRec =
                            items_[kSrv].data() + size_t(sc.index) * srv::kSize;
                        out.insert(out.end(), srvRec, srvRec + srv::kSize);
                        out.insert(out.end(), {0, 0});
                        ++srvsEmitted;
                        ++counts.services;
                    }
                }
                // tpAt is kept as an offset rather than a pointer because inserting services may
                // reallocate out.
                putField(out.data() + tpAt, rb::kTpServiceCount, srvsEmitted, be);
            }
        }
        // The network record's transponder count is overwritten with the number actually emitted.
        // writeChannelTables reads this field to know how many transponder entries follow.
        putField(out.data() + netAt, net::kTpCount, tpsEmitted, be);
    }
    return counts;
}

TableCounts writeChannelTables(const DbMode &mode, ImageRef image, const unsigned char *section,
                               size_t length, const TableCounts &limits) {
    const bool be = mode.bigEndian();
    SlotCursor relCursor[3] = {
        {mode, kNetRel, image}, {mode, kTpRel, image}, {mode, kSrvRel, image}};
    SlotCursor itemCursor[3] = {
        {mode, kNetTable, image}, {mode, kTpTable, image}, {mode, kSrvTable, image}};
    // Stored indices are bounded by both the relation and item tables of the kind, and by 0x10000.
    int64_t indexLimit[3];
    for (int w = 0; w < 3; ++w)
        indexLimit[w] =
            std::min({mode.items(kRelKind[w]), mode.items(kItemKind[w]), int64_t(0x10000)});
    const uint32_t countLimit[3] = {limits.networks, limits.transponders, limits.services};

    TableCounts done;
    uint32_t *written[3] = {&done.networks, &done.transponders, &done.services};
    size_t pos = 0;

    // Takes the next entry of kind w from the section and stores it with its relation
    // entry; null when anything has run out.
    auto store = [&](int w, size_t entrySize, uint32_t sysType, uint32_t svcType,
                     uint32_t parent) -> const unsigned char * {
        // The store is refused when the count limit, the index limit or the remaining section
        // bytes run out; no section bytes are consumed then.
        if (*written[w] >= countLimit[w] || *written[w] >= indexLimit[w] ||
            length - pos < entrySize)
            return nullptr;
        unsigned char *relEntry = relCursor[w].next();
        // A slot is taken only when a relation entry was obtained.
        unsigned char *slot = relEntry ? itemCursor[w].next() : nullptr;
        if (!slot)
            return nullptr;
        const unsigned char *entry = section + pos;
        pos += entrySize;
        // Each entry gets the number of earlier stored entries of its kind as its index, so
        // indices are dense from 0.
        const uint32_t index = (*written[w])++;
        // Service relations are always written in the 2012 layout.
        const RelationFields &f = w == kNet ? rel::kNet : w == kTp ? rel::kTp : rel::kSrv2012;
        putField(relEntry, f.sysType, sysType, be);
        if (f.svcType.width)
            putField(relEntry, f.svcType, svcType, be);
        if (f.parent.width)
            putField(relEntry, f.parent, parent, be);
        putField(relEntry, f.index, index, be);
        mode.writeSlotHeader(slot, index);
        // Only kItemSize[w] bytes of the entry go into the slot, whatever entrySize is.
        std::memcpy(slot + kSlotHeaderSize, entry, static_cast<size_t>(kItemSize[w]));
        return entry;
    };

    // Per-system-type ordinals, counted as emit counts them, supply the parent of each transponder
    // and service.
    uint32_t netOrdinal[16] = {}, tpOrdinal[16] = {};
    while (pos < length) {
        // A trailing fragment shorter than a network record ends the walk.
        const unsigned char *netRec = length - pos >= net::kSize ? section + pos : nullptr;
        const uint32_t sys = netRec ? getField(netRec, net::kSysType, be) : 0;
        if (!netRec || !store(kNet, net::kSize, sys, 0, 0))
            return done;
        const uint32_t n = netOrdinal[sys]++;
        const uint32_t tps = getField(netRec, net::kTpCount, be);
        // The counts inside the network and transponder entries decide how many entries are taken
        // next. A failed store ends the whole walk and returns the counts written so far.
        for (uint32_t j = 0; j < tps; ++j) {
            const unsigned char *tpEntry = store(kTp, rb::kTpEntrySize, sys, 0, n);
            if (!tpEntry)
                return done;
            const uint32_t t = tpOrdinal[sys]++;
            const uint32_t srvs = getField(tpEntry, rb::kTpServiceCount, be);
            for (uint32_t k = 0; k < srvs; ++k) {
                const size_t at = pos;
                // The service type is read before store consumes the entry. A short tail gives 0,
                // and store then refuses that entry anyway.
                const uint32_t svcType = length - at >= size_t(rb::kSrvEntrySize)
                                             ? getField(section + at, rb::kSrvEntryType, be)
                                             : 0;
                // The system type is masked to 2 bits, as load reads it for services.
                if (!store(kSrv, rb::kSrvEntrySize, sys & 3, svcType, t))
                    return done;
            }
        }
    }
    return done;
}

} // namespace krx::userdb
