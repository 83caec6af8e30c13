// The tables of a user database image and the units its layouts are computed in.
#pragma once

#include <cstdint>

namespace krx::userdb {

enum TableKind : int {
    EN_NET_TABLE = 0,
    EN_TP_TABLE = 1,
    EN_SRV_TABLE = 2,
    EN_NET_REL = 3,
    EN_TP_REL = 4,
    EN_SRV_REL = 5,
    EN_NVM_TABLE = 6,
    EN_NVM_COUNT = 7,     // inside the NVM block
    EN_NVM_CONNECT_A = 8, // inside the NVM block
    EN_NVM_LNB = 9,       // inside the NVM block
    EN_NVM_CONNECT_B = 10,
    EN_NVM_GROUP = 11,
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
