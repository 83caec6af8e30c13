/*
 * Describes where each table of a database image lies: offset, item count, slot count, item size
 * and slot header, per table kind and piece. A layout takes its pieces from a built-in class 1 to
 * 9 when one exists and computes them again from a configuration when one is given. It then places
 * the five NVM sub-tables, either from the configuration or from a per-family table. tableInfo
 * prefers an existing computed piece to the built-in one, so a configuration overrides piece by
 * piece; pieces and items build on that lookup.
 */
#include "db_layout.h"

#include <algorithm>

#include "../common/userdb_message.h"
#include "bank.h"

namespace krx::userdb {
namespace {

struct Piece {
    // offset is within the whole image, items counts used entries, and slots counts reserved
    // entries.
    int64_t offset, items, slots;
};

// Built-in layouts of classes 1 to 9. Service pieces after the first follow in the next
// banks at the same offset.
struct BuiltinClass {
    Piece srvRel, tpRel, netRel;
    // tp holds up to two pieces, of which tpPieces are used.
    Piece tp[2];
    int tpPieces;
    Piece net, nvm;
    Piece srv0;
    // Each service piece after srv0 lies one bank further, at the same offset within its bank.
    int srvPieces;
};

// The relation tables run back to back: 4 + 650·4 = 0xA2C, then 0xA2C + 140·4 = 0xC5C.
constexpr BuiltinClass kSmall1 = {{4, 650, 650},
                                  {0xA2C, 140, 140},
                                  {0xC5C, 120, 120},
                                  {{0xE3C, 140, 154}},
                                  1,
                                  {0x1A44, 120, 144},
                                  {0x2A04, 501, 2004},
                                  {0x68A4, 650, 715},
                                  1};
// Differs from class 1 in a larger NVM table and services moved to bank 1 at 0x10004.
constexpr BuiltinClass kSmall2 = {{4, 650, 650},
                                  {0xA2C, 140, 140},
                                  {0xC5C, 120, 120},
                                  {{0xE3C, 140, 154}},
                                  1,
                                  {0x1A44, 120, 144},
                                  {0x2A04, 1707, 6828},
                                  {0x10004, 650, 1127},
                                  1};
// Same as class 2 except that services take two pieces, in banks 1 and 2.
constexpr BuiltinClass kSmall3 = {{4, 650, 650},
                                  {0xA2C, 140, 140},
                                  {0xC5C, 120, 120},
                                  {{0xE3C, 140, 154}},
                                  1,
                                  {0x1A44, 120, 144},
                                  {0x2A04, 1707, 6828},
                                  {0x10004, 650, 1127},
                                  2};
// Class 5 below differs only in having four service pieces instead of three.
constexpr BuiltinClass kMid4 = {{4, 3050, 3050},
                                {0x2FAC, 1200, 1200},
                                {0x426C, 200, 200},
                                {{0x458C, 1200, 1320}},
                                1,
                                {0xACAC, 200, 240},
                                {0xC6EC, 452, 1808},
                                {0x10004, 3050, 1127},
                                3};
constexpr BuiltinClass kMid5 = {{4, 3050, 3050},
                                {0x2FAC, 1200, 1200},
                                {0x426C, 200, 200},
                                {{0x458C, 1200, 1320}},
                                1,
                                {0xACAC, 200, 240},
                                {0xC6EC, 452, 1808},
                                {0x10004, 3050, 1127},
                                4};
// Transponders are split into 180 slots in bank 0 and 3268 in bank 1, and services start in bank
// 2.
constexpr BuiltinClass kLarge6 = {{4, 4070, 4070},
                                  {0x3F9C, 3448, 3448},
                                  {0x757C, 200, 200},
                                  {{0x789C, 3448, 180}, {0x10004, 3448, 3268}},
                                  2,
                                  {0x86AC, 200, 240},
                                  {0xA0EC, 756, 3024},
                                  {0x20004, 4070, 1127},
                                  4};
// Classes 8 and 9 use it unchanged: their last banks stay unused.
constexpr BuiltinClass kLarge7 = {{4, 5090, 5090},
                                  {0x4F8C, 3450, 3450},
                                  {0x8574, 200, 200},
                                  {{0x8894, 3450, 182}, {0x10004, 3450, 3268}},
                                  2,
                                  {0x96CC, 200, 240},
                                  {0xB10C, 627, 2508},
                                  {0x20004, 5090, 1127},
                                  5};

const BuiltinClass *builtinClass(int n) {
    static const BuiltinClass *const kClasses[] = {&kSmall1, &kSmall2, &kSmall3, &kMid4,  &kMid5,
                                                   &kLarge6, &kLarge7, &kLarge7, &kLarge7};
    // Classes outside 1 to 9 get no built-in pieces, so only computed ones can exist.
    return (n >= 1 && n <= 9) ? kClasses[n - 1] : nullptr;
}

// The piece supplies the placement, while item size and slot header come from the kind's shared
// info.
TableDesc describe(int kind, const Piece &p) {
    TableDesc d;
    d.offset = p.offset;
    d.items = p.items;
    d.slots = p.slots;
    d.itemSize = kKindInfo[kind].itemSize;
    d.slotHeader = kKindInfo[kind].slotHeader;
    return d;
}

// NVM sub-tables of a family without configuration (offset in the block, items).
struct SubTable {
    int64_t offset, items;
};
// Row 0 is family 0 and row 1 is any other family. Offsets step by item size, e.g. 760+5=765,
// 765+200·2=1165, 1165+32·8=1421, 1421+200·4=2221.
constexpr SubTable kFamilySubTables[2][5] = {
    {{652, 1}, {657, 200}, {1057, 32}, {1313, 200}, {2113, 1}},
    {{760, 1}, {765, 200}, {1165, 32}, {1421, 200}, {2221, 1}},
};

// Bytes of the pieces that may follow each other inside bank 0 and the slot count that
// the NVM table is computed from.
constexpr int64_t kSrvPieceSlots = 1127;
// Slots of the second transponder piece at 0x10004, and what bank 0 leaves over.
constexpr int64_t kTpBank1Slots = 3268;
constexpr int64_t kMaxComputedBanks = 255;

} // namespace

// Adds a 5-byte count, 2 and 4 bytes per connection, 8 per LNB and 1 per group. The seven-bank
// opening configuration ends at 760+5+174+256+348+9 = 1552.
int64_t nvmSubTablesEnd(const DBConfig &cfg) {
    return int64_t(cfg.nvmDbTableOffset) + 5 + int64_t(cfg.connectNum) * 2 +
           int64_t(cfg.lnbNum) * 8 + int64_t(cfg.connectNum) * 4 + int64_t(cfg.groupNum);
}

DbLayout::DbLayout(int layoutClass, int family, const DBConfig *config, void *owner)
    : class_(layoutClass) {
    // Built-in pieces are filled first; computed ones only shadow them through tableInfo.
    if (const BuiltinClass *b = builtinClass(layoutClass)) {
        builtin_[kSrvRel].push_back(describe(kSrvRel, b->srvRel));
        builtin_[kTpRel].push_back(describe(kTpRel, b->tpRel));
        builtin_[kNetRel].push_back(describe(kNetRel, b->netRel));
        for (int i = 0; i < b->tpPieces; ++i)
            builtin_[kTpTable].push_back(describe(kTpTable, b->tp[i]));
        builtin_[kNetTable].push_back(describe(kNetTable, b->net));
        builtin_[kNvmTable].push_back(describe(kNvmTable, b->nvm));
        for (int i = 0; i < b->srvPieces; ++i) {
            Piece p = b->srv0;
            p.offset += i * kBankSize;
            builtin_[kSrvTable].push_back(describe(kSrvTable, p));
        }
    }
    if (config) {
        configured_ = true;
        computeFromConfig(*config, owner);
    }
    // Runs on every construction, so the NVM sub-tables are placed even without a configuration.
    placeNvmSubTables(config, family);
}

void DbLayout::computeFromConfig(const DBConfig &cfg, void *owner) {
    const int64_t n = class_;
    const int64_t sat = cfg.satNum, tp = cfg.tpNum, srv = cfg.srvNum;

    // Places one piece; a piece that would reach the bank trailer is reported and left
    // out, but the next table is still placed after it.
    auto place = [&](int kind, int piece, int64_t offset, int64_t items, int64_t slots,
                     bool refused = false) {
        TableDesc d = describe(kind, {offset, items, slots});
        // A piece is refused when its slots pass kBankUsableEnd within its bank. For example,
        // 0xF000 plus 1000 slots of 4 bytes ends at 0xFFA0.
        refused = refused || (offset % kBankSize) + slots * d.itemSize > kBankUsableEnd;
        auto &list = computed_[kind];
        // Positions that are resized but never filled keep an empty descriptor, so tableInfo falls
        // back to the built-in piece there.
        if (list.size() <= static_cast<size_t>(piece))
            list.resize(static_cast<size_t>(piece) + 1);
        if (refused) {
            showError(owner,
                      format("Error: Get %s infomation error,  Flash bank buffer Overflow "
                             "(idx=%d,offset=0x%x,items=%d,itemSize=%d)",
                             kKindInfo[kind].what, piece, static_cast<unsigned>(offset),
                             static_cast<int>(items), d.itemSize),
                      "User Config Error");
        } else {
            list[static_cast<size_t>(piece)] = d;
        }
        // The descriptor is returned even when refused, so the next table chains on from its end.
        return d;
    };

    TableDesc d = place(kSrvRel, 0, 4, srv, srv);
    d = place(kTpRel, 0, d.end(), tp, tp);
    d = place(kNetRel, 0, d.end(), sat, sat);
    // Below class 6, transponders get 10% spare slots in bank 0 (140 → 154). From class 6 on, bank
    // 0 holds only what exceeds 3268, e.g. 3448 → 180.
    const int64_t tpSlots = n < 6 ? tp + tp / 10 : (tp < kTpBank1Slots ? 0 : tp - kTpBank1Slots);
    d = place(kTpTable, 0, d.end(), tp, tpSlots);
    if (n >= 7)
        place(kTpTable, 1, kBankSize + 4, tp, kTpBank1Slots);
    // Networks get 20% spare slots, e.g. 200 → 240.
    d = place(kNetTable, 0, d.end(), sat, sat + sat / 5);
    // Only class 1 keeps services in bank 0, so their bytes are held back before the NVM table is
    // sized.
    const int64_t srvInBank0 = n == 1 ? (srv + srv / 10) * kKindInfo[kSrvTable].itemSize : 0;
    // The bytes left below the trailer are split into 32-byte units, e.g. (0xFF7C − 0xC6EC) / 32 =
    // 452 items. A negative x means there is no room, and the piece is refused.
    const int64_t x = (kBankUsableEnd - d.end() - srvInBank0) / 32;
    d = place(kNvmTable, 0, d.end(), x, 4 * x, x < 0);
    if (n == 1) {
        place(kSrvTable, 0, d.end(), srv, srv + srv / 10);
    } else {
        // Services start in bank 1, or in bank 2 from class 6, where bank 1 holds the second
        // transponder piece. Class 7 thus gets 7 − 2 = 5 pieces.
        const int64_t first = n >= 6 ? 2 : 1;
        const int64_t count = std::min(n, kMaxComputedBanks) - first;
        for (int64_t p = 0; p < count; ++p)
            place(kSrvTable, static_cast<int>(p), (p + first) * kBankSize + 4, srv, kSrvPieceSlots);
    }
}

void DbLayout::placeNvmSubTables(const DBConfig *cfg, int family) {
    // The order matches the columns of kFamilySubTables.
    const int kinds[] = {kNvmCount, kNvmConnectA, kNvmLnb, kNvmConnectB, kNvmGroup};
    int64_t items[5];
    int64_t offset = 0;
    if (cfg) {
        items[0] = 1;
        items[1] = cfg->connectNum;
        items[2] = cfg->lnbNum;
        items[3] = cfg->connectNum;
        items[4] = cfg->groupNum;
        offset = cfg->nvmDbTableOffset;
    }
    for (int i = 0; i < 5; ++i) {
        const int kind = kinds[i];
        Piece p;
        if (cfg) {
            p = {offset, items[i], items[i]};
            offset += items[i] * kKindInfo[kind].itemSize;
        } else {
            const SubTable &s = kFamilySubTables[family == 1 ? 1 : 0][i];
            p = {s.offset, s.items, s.items};
        }
        // Replaces any earlier list with a single piece.
        computed_[kind].assign(1, describe(kind, p));
    }
}

TableDesc DbLayout::tableInfo(int kind, int piece) const {
    if (kind < 0 || kind >= kTableKindCount || piece < 0)
        return {};
    const auto idx = static_cast<size_t>(piece);
    // A refused or unfilled computed piece does not exist, so the built-in piece at that index is
    // used.
    if (idx < computed_[kind].size() && computed_[kind][idx].exists())
        return computed_[kind][idx];
    if (idx < builtin_[kind].size())
        return builtin_[kind][idx];
    return {};
}

std::vector<TableDesc> DbLayout::pieces(int kind) const {
    std::vector<TableDesc> out;
    // Collects pieces from index 0 up to the first missing one, so a gap ends the list.
    for (int p = 0;; ++p) {
        const TableDesc d = tableInfo(kind, p);
        if (!d.exists())
            return out;
        out.push_back(d);
    }
}

int64_t DbLayout::items(int kind) const {
    // Counts only the first piece, which for split kinds carries the full item count.
    const TableDesc d = tableInfo(kind, 0);
    return d.exists() ? d.items : 0;
}

} // namespace krx::userdb
