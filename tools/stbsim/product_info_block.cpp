/*
 * Builds the 1024-byte product information block from a BoxIdentity, zero-filled first so
 * unwritten bytes stay 0. The versioned form starts with a byte-order flag and the configuration
 * version, shifting every later field by 2. Writer puts text fields of up to 16 bytes and numbers
 * in the box's byte order, and configuration version 1 inserts the logo size, shifting the
 * remaining fields by 4.
 */
#include "product_info_block.h"

#include <algorithm>

namespace stbsim {

namespace {

class Writer {
  public:
    Writer(Bytes &out, bool big) : out_(out), big_(big) {}
    void text(size_t at, const std::string &s) {
        // Longer text is cut to 16 bytes; a 16-byte value has no terminating zero, while shorter
        // ones end in the zero fill.
        const size_t n = std::min<size_t>(s.size(), 16);
        std::copy_n(s.begin(), n, out_.begin() + static_cast<long>(at));
    }
    void number(size_t at, uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            // Big-endian puts the most significant byte first: 0x800000 at width 4 is 00 80 00 00,
            // little-endian 00 00 80 00.
            const size_t shift = big_ ? (width - 1 - i) * 8 : i * 8;
            out_[at + i] = static_cast<uint8_t>(value >> shift);
        }
    }

  private:
    Bytes &out_;
    bool big_;
};

} // namespace

uint8_t endianByteOf(const BoxIdentity &box) {
    if (box.endianByte >= 0) {
        return static_cast<uint8_t>(box.endianByte);
    }
    // Bit 7 marks little-endian and the low 7 bits hold the system: little-endian DVB-C gives
    // 0x82, big-endian DVB-S 0x00.
    return static_cast<uint8_t>((box.bigEndian ? 0 : 0x80) | (box.system & 0x7F));
}

Bytes buildProductInfo(const BoxIdentity &box) {
    Bytes out(1024, 0);
    Writer w(out, box.bigEndian);
    size_t b = 0;
    // Stays 0 in the old form, so the logo size field is never written there.
    int version = 0;
    if (!box.oldForm) {
        out[0] = box.bigEndian ? 1 : 0;
        out[1] = static_cast<uint8_t>(box.cfgVersion);
        version = box.cfgVersion;
        b = 2;
    }
    w.text(b + 0, box.vendor);
    w.text(b + 16, box.chip);
    w.text(b + 32, box.model);
    w.text(b + 48, box.version);
    w.number(b + 64, box.flashSize, 4);
    w.number(b + 68, static_cast<uint16_t>(box.ramSize), 2);
    w.number(b + 70, static_cast<uint16_t>(box.e2promSize), 2);
    w.text(b + 72, box.nim);
    w.number(b + 88, box.loader.start, 4);
    w.number(b + 92, box.loader.size, 4);
    w.number(b + 96, box.app1.start, 4);
    w.number(b + 100, box.app1.size, 4);
    w.number(b + 104, box.app2.start, 4);
    w.number(b + 108, box.app2.size, 4);
    w.number(b + 112, box.share.start, 4);
    w.number(b + 116, box.share.size, 4);
    // The versioned version-1 block puts the logo size at 122 and c at 126 (endian byte at 151);
    // the old form has c at 120 (endian byte at 145).
    size_t c = b + 120;
    if (version == 1) {
        w.number(b + 120, box.logoMinSize, 4);
        c = b + 124;
    }
    w.number(c + 0, box.priv.start, 4);
    w.number(c + 4, box.priv.size, 4);
    w.number(c + 8, box.db.start, 4);
    w.number(c + 12, box.db.size, 4);
    w.number(c + 16, box.dbBackupSize, 4);
    w.number(c + 20, static_cast<uint16_t>(box.backupType), 2);
    w.number(c + 22, box.dbVersion, 2);
    out[c + 24] = box.shareVersion;
    out[c + 25] = endianByteOf(box);
    out[c + 26] = box.defDbVersion;
    // Reserved fields: recognisable values so that a reader can be checked against them.
    out[c + 27] = 0x11;
    w.number(c + 28, 0x22222222, 4);
    w.number(c + 32, 0x33333333, 4);
    out[c + 36] = 0x44;
    w.number(c + 37, 0x55555555, 4);
    w.number(c + 41, 0x66666666, 4);
    out[c + 45] = 0x77;
    return out;
}

} // namespace stbsim
