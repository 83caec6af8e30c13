// The record bridge's view of the shared record tables (formats/record_fields.h), with the
// byte offset and size of the byte-aligned fields (names, audio language, header bytes).
#pragma once

#include "formats/record_fields.h"

namespace vantor {

using formats::BitField;
namespace net = formats::net;
namespace tp = formats::tp;
namespace srv = formats::srv;
namespace rb = formats::rb;
namespace nvm = formats::nvm;

constexpr int byteAt(const BitField &f) {
    return f.bit / 8;
}
constexpr int byteWidth(const BitField &f) {
    return f.width / 8;
}

} // namespace vantor
