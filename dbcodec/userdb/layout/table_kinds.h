// The tables of a user database image and the units its layouts are computed in.
#pragma once

#include <cstdint>

namespace krx::userdb {

enum TableKind : int {
    kNetTable = 0,
    kTpTable = 1,
    kSrvTable = 2,
    kNetRel = 3,
    kTpRel = 4,
    kSrvRel = 5,
    kNvmTable = 6,
    kNvmCount = 7,    // inside the NVM block
    kNvmConnectA = 8, // inside the NVM block
    kNvmLnb = 9,      // inside the NVM block
    kNvmConnectB = 10,
    kNvmGroup = 11,
};
constexpr int kTableKindCount = 12;
// Kinds placed in flash banks; the others are offsets inside the NVM block.
constexpr int kFlashKindCount = 7;

struct TableKindInfo {
    int itemSize;     // bytes in flash, without the slot header
    bool slotHeader;  // arrays of slots (header + item) rather than bare entries
    const char *what; // name used by the bank check messages
};

constexpr TableKindInfo kKindInfo[kTableKindCount] = {
    {24, true, "NET Table"},    {16, true, "TP Table"},    {54, true, "SRV Table"},
    {4, false, "NET relation"}, {4, false, "TP relation"}, {4, false, "SRV relation"},
    {4, true, "NVM"},           {5, false, "NVM COUNT"},   {2, false, "NVM CONNECT"},
    {8, false, "NVM LNB"},      {4, false, "NVM CONNECT"}, {1, false, "NVM GROUP"},
};

constexpr int kSlotHeaderSize = 4;

// One piece of a table. Offsets of flash kinds are from the start of the image; those of
// the NVM sub-tables from the start of the NVM block.
struct TableDesc {
    int64_t offset = 0;
    int64_t items = 0; // logical items of the whole table
    int64_t slots = 0; // slots in this piece
    int itemSize = 0;  // 0: no such piece
    bool slotHeader = false;

    int64_t stride() const { return itemSize + (slotHeader ? kSlotHeaderSize : 0); }
    int64_t end() const { return offset + slots * stride(); }
    bool exists() const { return itemSize != 0; }
};

} // namespace krx::userdb
