/*
 * Implements the behaviour that depends on the mode, on top of kModes: a family from a model text,
 * the layout built for the mode's layout class with any configuration found for it, and slot
 * header and bank trailer access in the layout of the family. Every accessor reads kModes[index_],
 * so index must lie in 0 to kModeCount-1.
 */
#include "db_mode.h"

#include <algorithm>
#include <cstring>

#include "../layout/bank.h"
#include "../tables/field_access.h"
#include "frame/bits.h"
#include "frame/state.h"

namespace krx::userdb {

// 580/590 is tested first, so a text that names both kinds gives 1.
int familyOfModel(const std::string &model) {
    if (model.find("580") != std::string::npos || model.find("590") != std::string::npos)
        return 1;
    if (model.find("540") != std::string::npos || model.find("560") != std::string::npos)
        return 0;
    return -1;
}

DbMode::DbMode(int index, bool bigEndian, void *owner)
    : index_(index), bigEndian_(bigEndian),
      layout_(kModes[index].layoutClass, kModes[index].family,
              findDBConfig(static_cast<unsigned>(kModes[index].layoutClass)), owner) {}

int DbMode::maxItems(int kind) const {
    // Maps a KRXGetDBMaxNum kind to the table whose item count bounds it: kinds 0-2 to the three
    // relations, 4 to groups, 5 to the first connect table and 6 to LNBs. Kind 3 has no table and
    // gives -1.
    static constexpr int kTableOfKind[] = {kNetRel,   kTpRel,       kSrvRel, -1,
                                           kNvmGroup, kNvmConnectA, kNvmLnb};
    if (kind < 0 || kind > 6 || kTableOfKind[kind] < 0)
        return -1;
    const TableDesc d = tableInfo(kTableOfKind[kind], 0);
    if (!d.exists())
        return -1;
    return static_cast<int>(std::clamp<int64_t>(d.items, 0, INT32_MAX));
}

int DbMode::readSlotHeader(const unsigned char *slot) const {
    const SlotHeaderFields &f = kSlotHeader[family()];
    // A slot counts as used only when the marker matches and, where the family checks it, the zero
    // field is 0; a header written by writeSlotHeader always passes.
    if (getField(slot, f.marker, bigEndian_) != kSlotMarker ||
        (f.zeroChecked && getField(slot, f.zero, bigEndian_) != 0))
        return -1;
    return static_cast<int>(getField(slot, f.index, bigEndian_));
}

void DbMode::writeSlotHeader(unsigned char *slot, unsigned index) const {
    const SlotHeaderFields &f = kSlotHeader[family()];
    putField(slot, f.marker, kSlotMarker, bigEndian_);
    putField(slot, f.zero, 0, bigEndian_);
    putField(slot, f.index, index, bigEndian_);
}

unsigned DbMode::bankId(const unsigned char *bank) const {
    // Family 1 keeps the bank ID in kTrailerByte0 and family 0 keeps it in kTrailerByte1, as
    // formatBank writes them.
    return bank[family() == 1 ? kTrailerByte0 : kTrailerByte1];
}

uint16_t DbMode::bankVersion(const unsigned char *bank) const {
    return readU16(bank + kTrailerVersion, bigEndian_);
}

void DbMode::formatBank(unsigned char *bank, unsigned id) const {
    std::memcpy(bank, kWrittenBankSignature, sizeof kWrittenBankSignature);
    writeU16(bank + kTrailerVersion, kFormatVersion, bigEndian_);
    // The byte the family does not use is filled with 0xFF.
    bank[kTrailerByte0] = family() == 1 ? static_cast<unsigned char>(id) : 0xFF;
    bank[kTrailerByte1] = family() == 1 ? 0xFF : static_cast<unsigned char>(id);
}

} // namespace krx::userdb
