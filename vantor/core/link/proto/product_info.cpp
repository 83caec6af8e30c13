/*
 * Reads the product information block by looping over two tables of offsets and member pointers,
 * one for texts and one for numbers. The block comes in two forms. In the versioned form, the
 * first two bytes give the byte order and a configuration version; the older form has neither.
 * Fields after the optional LogoMinSize are placed relative to c, which moves by four bytes when
 * that field is present.
 */
#include "product_info.h"

#include <variant>

namespace vantor::link {

namespace {

// Where a field sits: from the base b (after the versioned form's two prefix bytes), or from
// c, which follows the optional LogoMinSize.
enum class Anchor { B, C };

using NumberMember =
    std::variant<uint32_t ProductInfo::*, uint16_t ProductInfo::*, uint8_t ProductInfo::*>;

struct NumberField {
    Anchor anchor;
    size_t offset;
    size_t width;
    NumberMember member;
};

struct TextField {
    size_t offset; // from b
    std::string ProductInfo::*member;
};

constexpr size_t kTextWidth = 16;

const TextField kTexts[] = {
    {0, &ProductInfo::venderName},    {16, &ProductInfo::chipType},
    {32, &ProductInfo::productModel}, {48, &ProductInfo::softwareVersion},
    {72, &ProductInfo::nimType},
};

const NumberField kNumbers[] = {
    {Anchor::B, 64, 4, &ProductInfo::flashSize},    {Anchor::B, 68, 2, &ProductInfo::ramSize},
    {Anchor::B, 70, 2, &ProductInfo::e2promSize},   {Anchor::B, 88, 4, &ProductInfo::loaderStart},
    {Anchor::B, 92, 4, &ProductInfo::loaderSize},   {Anchor::B, 96, 4, &ProductInfo::app1Start},
    {Anchor::B, 100, 4, &ProductInfo::app1Size},    {Anchor::B, 104, 4, &ProductInfo::app2Start},
    {Anchor::B, 108, 4, &ProductInfo::app2Size},    {Anchor::B, 112, 4, &ProductInfo::shareStart},
    {Anchor::B, 116, 4, &ProductInfo::shareSize},   {Anchor::C, 0, 4, &ProductInfo::privateStart},
    {Anchor::C, 4, 4, &ProductInfo::privateSize},   {Anchor::C, 8, 4, &ProductInfo::dbStart},
    {Anchor::C, 12, 4, &ProductInfo::dbSize},       {Anchor::C, 16, 4, &ProductInfo::dbBackupSize},
    {Anchor::C, 20, 2, &ProductInfo::backupType},   {Anchor::C, 22, 2, &ProductInfo::dbVersion},
    {Anchor::C, 24, 1, &ProductInfo::shareVersion}, {Anchor::C, 25, 1, &ProductInfo::endianByte},
    {Anchor::C, 26, 1, &ProductInfo::defDBVersion}, {Anchor::C, 27, 1, &ProductInfo::reserved1},
    {Anchor::C, 28, 4, &ProductInfo::reserved2},    {Anchor::C, 32, 4, &ProductInfo::reserved3},
    {Anchor::C, 36, 1, &ProductInfo::reserved4},    {Anchor::C, 37, 4, &ProductInfo::reserved5},
    {Anchor::C, 41, 4, &ProductInfo::reserved6},    {Anchor::C, 45, 1, &ProductInfo::reserved7},
};

constexpr size_t kOldFormSystemByte = 145;

class Reader {
  public:
    Reader(const unsigned char *data, size_t size) : data_(data), size_(size) {}
    // Any read past size, or from a null buffer, yields 0, so a short buffer parses to zeros and
    // empty texts.
    unsigned char byte(size_t at) const { return data_ != nullptr && at < size_ ? data_[at] : 0; }
    uint32_t number(size_t at, size_t width, bool big) const {
        uint32_t v = 0;
        for (size_t i = 0; i < width; ++i) {
            const uint32_t b = byte(at + i);
            // Bytes 12 34 at width 2 give 0x1234 when big and 0x3412 otherwise.
            v |= big ? b << (8 * (width - 1 - i)) : b << (8 * i);
        }
        return v;
    }
    std::string text(size_t at) const {
        std::string s;
        for (size_t i = 0; i < kTextWidth; ++i) {
            const unsigned char c = byte(at + i);
            // A text of 16 bytes without a NUL is taken whole, as 16 characters.
            if (c == 0) {
                break;
            }
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

  private:
    const unsigned char *data_;
    size_t size_;
};

} // namespace

ProductInfo parseProductInfo(const unsigned char *data, size_t size) {
    ProductInfo info;
    const Reader r(data, size);
    size_t b = 0;
    // A first byte of 0 or 1 marks the versioned form; any larger value is taken as the older
    // form's first vendor text byte.
    if (r.byte(0) < 2) {
        info.bigEndian = r.byte(0) != 0;
        info.cfgVersion = r.byte(1);
        info.cfgVersionWrong = info.cfgVersion != 1;
        b = 2;
    } else {
        info.cfgVersion = 0;
        info.bigEndian = r.byte(kOldFormSystemByte) < 128;
    }
    // For version 1, b is 2 and c is 126; for the older form, b is 0 and c is 120. A versioned
    // block of another version gets c at 122 and no LogoMinSize.
    const size_t c = b + (info.cfgVersion == 1 ? 124 : 120);
    if (info.cfgVersion == 1) {
        info.logoMinSize = r.number(b + 120, 4, info.bigEndian);
    }
    for (const TextField &t : kTexts) {
        info.*t.member = r.text(b + t.offset);
    }
    for (const NumberField &n : kNumbers) {
        const uint32_t v =
            r.number((n.anchor == Anchor::B ? b : c) + n.offset, n.width, info.bigEndian);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(info.*member)>;
                // Each table width matches its member's type, so the cast keeps every byte read.
                info.*member = static_cast<T>(v);
            },
            n.member);
    }
    // valid is set for any input, even an empty one.
    info.valid = true;
    return info;
}

} // namespace vantor::link
