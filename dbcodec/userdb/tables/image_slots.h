// Bounded access to the slots and entries of a table piece inside a database image.
#pragma once

#include <cstddef>
#include <vector>

#include "../layout/table_kinds.h"

namespace krx::userdb {

class DbMode;

struct ImageRef {
    unsigned char *data;
    size_t size;
};

// Whether slot s of a piece lies inside an image of `size` bytes and below its bank's trailer.
bool slotFits(const TableDesc &piece, int64_t s, size_t size);

// Start of slot (or relation entry) s of a piece; null unless the whole slot lies inside
// the image and below its bank's trailer. Class 1's service table runs past its bank:
// those slots simply do not exist.
unsigned char *slotAddress(ImageRef image, const TableDesc &piece, int64_t s);
inline const unsigned char *slotAddress(const unsigned char *data, size_t size,
                                        const TableDesc &piece, int64_t s) {
    return slotAddress(ImageRef{const_cast<unsigned char *>(data), size}, piece, s);
}

// How many slots a SlotCursor over the kind's pieces hands out in an image of imageSize
// bytes: per piece, those that lie inside the image and below their bank's trailer.
int64_t usableSlots(const DbMode &mode, int kind, size_t imageSize);

// Hands out the slots of a table in order, moving to the next piece when one is full.
class SlotCursor {
  public:
    SlotCursor(const DbMode &mode, int kind, ImageRef image);
    // The next free slot, or null when the table has no further piece.
    unsigned char *next();

  private:
    std::vector<TableDesc> pieces_;
    ImageRef image_;
    size_t piece_ = 0;
    int64_t slot_ = 0;
};

} // namespace krx::userdb
