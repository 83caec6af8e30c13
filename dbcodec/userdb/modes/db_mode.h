// The six database modes of the box: family (slot header and trailer layout), data bank
// count, bank-0 signature and layout class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../layout/db_layout.h"

namespace krx::userdb {

struct ModeInfo {
    int family;
    int banks;
    unsigned char signature[4];
    int layoutClass;
};

constexpr int kModeCount = 6;
constexpr ModeInfo kModes[kModeCount] = {
    {0, 1, {0xBD, 0x5B, 0x06, 0x87}, 1}, {0, 4, {0xCC, 0xB7, 0x8E, 0x5F}, 4},
    {1, 4, {0xE0, 0x79, 0x66, 0xB0}, 4}, {1, 5, {0x00, 0x00, 0x00, 0x00}, 5},
    {1, 6, {0x0E, 0xC0, 0x1F, 0xBF}, 6}, {1, 7, {0x00, 0x00, 0x00, 0x00}, 7},
};

// Family of a product model text: 1 for "580"/"590", 0 for "540"/"560", -1 for neither.
int familyOfModel(const std::string &model);

class DbMode {
  public:
    DbMode(int index, bool bigEndian, void *owner);

    int index() const { return index_; }
    int family() const { return shape().family; }
    int banks() const { return shape().banks; }
    bool bigEndian() const { return bigEndian_; }
    const ModeInfo &shape() const { return kModes[index_]; }
    const DbLayout &layout() const { return layout_; }

    TableDesc tableInfo(int kind, int piece) const { return layout_.tableInfo(kind, piece); }
    int64_t items(int kind) const { return layout_.items(kind); }
    // Maximum count of a KRXGetDBMaxNum kind as the mode's tables give it; < 0 unknown.
    int maxItems(int kind) const;

    // Slot header: the item index, or -1 for an empty slot.
    int readSlotHeader(const unsigned char *slot) const;
    void writeSlotHeader(unsigned char *slot, unsigned index) const;

    // Bank trailer.
    unsigned bankId(const unsigned char *bank) const;
    uint16_t bankVersion(const unsigned char *bank) const;
    // Signature EF CD AB 89 and trailer (format 0x2012, bank ID).
    void formatBank(unsigned char *bank, unsigned id) const;

  private:
    int index_;
    bool bigEndian_;
    DbLayout layout_;
};

} // namespace krx::userdb
