#include "image_slots.h"

#include "../layout/bank.h"
#include "../modes/db_mode.h"

namespace krx::userdb {

unsigned char *slotAddress(ImageRef image, const TableDesc &piece, int64_t s) {
    if (!piece.exists() || s < 0 || s >= piece.slots || piece.offset < 0)
        return nullptr;
    const int64_t start = piece.offset + s * piece.stride();
    const int64_t end = start + piece.stride();
    const int64_t bankStart = start - start % kBankSize;
    if (end > static_cast<int64_t>(image.size) || end > bankStart + kBankUsableEnd)
        return nullptr;
    return image.data + start;
}

SlotCursor::SlotCursor(const DbMode &mode, int kind, ImageRef image)
    : pieces_(mode.layout().pieces(kind)), image_(image) {}

unsigned char *SlotCursor::next() {
    while (piece_ < pieces_.size()) {
        if (unsigned char *p = slotAddress(image_, pieces_[piece_], slot_)) {
            ++slot_;
            return p;
        }
        ++piece_;
        slot_ = 0;
    }
    return nullptr;
}

} // namespace krx::userdb
