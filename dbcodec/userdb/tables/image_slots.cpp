/*
 * Locates the slots of a table's pieces inside a database image and refuses any slot that crosses
 * the image end or reaches past its bank's usable end. slotAddress and SlotCursor both go through
 * slotFits, and usableSlots counts by the same test, so the count matches what a cursor hands out.
 */
#include "image_slots.h"

#include "../layout/bank.h"
#include "../modes/db_mode.h"

namespace krx::userdb {

bool slotFits(const TableDesc &piece, int64_t s, size_t size) {
    if (!piece.exists() || s < 0 || s >= piece.slots || piece.offset < 0)
        return false;
    const int64_t start = piece.offset + s * piece.stride();
    const int64_t end = start + piece.stride();
    // The bank is the one holding the slot's first byte, so a slot that would spill into the next
    // bank is refused rather than split.
    const int64_t bankStart = start - start % kBankSize;
    return end <= static_cast<int64_t>(size) && end <= bankStart + kBankUsableEnd;
}

unsigned char *slotAddress(ImageRef image, const TableDesc &piece, int64_t s) {
    if (!slotFits(piece, s, image.size))
        return nullptr;
    return image.data + piece.offset + s * piece.stride();
}

int64_t usableSlots(const DbMode &mode, int kind, size_t imageSize) {
    int64_t total = 0;
    for (const TableDesc &piece : mode.layout().pieces(kind)) {
        // The cursor leaves a piece at its first slot that does not fit.
        int64_t lo = 0;
        while (slotFits(piece, lo, imageSize))
            ++lo;
        total += lo;
    }
    return total;
}

SlotCursor::SlotCursor(const DbMode &mode, int kind, ImageRef image)
    : pieces_(mode.layout().pieces(kind)), image_(image) {}

unsigned char *SlotCursor::next() {
    while (piece_ < pieces_.size()) {
        if (unsigned char *p = slotAddress(image_, pieces_[piece_], slot_)) {
            ++slot_;
            return p;
        }
        // A piece with no fitting slot, even at slot 0, is skipped whole; slot_ restarts at 0 for
        // the next piece.
        ++piece_;
        slot_ = 0;
    }
    return nullptr;
}

} // namespace krx::userdb
