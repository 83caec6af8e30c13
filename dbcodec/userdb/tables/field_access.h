// The library's access to the shared record tables (formats/record_fields.h): a field read
// or written in the image's byte order.
#pragma once

#include <cstdint>

#include "formats/record_fields.h"
#include "frame/bits.h"

namespace krx::userdb {

using formats::BitField;
using formats::kSlotHeader;
using formats::kSlotMarker;
using formats::RelationFields;
using formats::SlotHeaderFields;
namespace net = formats::net;
namespace tp = formats::tp;
namespace srv = formats::srv;
namespace rel = formats::rel;
namespace rb = formats::rb;
namespace nvm = formats::nvm;

inline uint32_t getField(const unsigned char *rec, const BitField &f, bool bigEndian) {
    return inBits(rec, f.bit, f.width, bigEndian);
}
inline void putField(unsigned char *rec, const BitField &f, uint32_t v, bool bigEndian) {
    writeBits(rec, f.bit, f.width, v, bigEndian);
}

} // namespace krx::userdb
