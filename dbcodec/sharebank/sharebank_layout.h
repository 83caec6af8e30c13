// The share-bank image, its directory entries, its sub-files and the 132-byte info file:
// every field is declared here once and read or written through these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace krx {

// A number at a byte offset; numbers follow the share bank's byte order.
struct ByteField {
    const char *name;
    size_t offset;
    size_t width;
};

uint32_t getField(const unsigned char *rec, const ByteField &f, bool bigEndian);
void setField(unsigned char *rec, const ByteField &f, uint32_t value, bool bigEndian);

namespace sbk {

constexpr char kTag[] = "ShBK_540";
constexpr size_t kTagSize = 8;

// Image header (21 bytes), then directory, data and a big-endian CRC.
constexpr ByteField kImageTag{"tag", 0, kTagSize};
constexpr ByteField kImageVersion{"version", 8, 1};
constexpr ByteField kImageFileLen{"u32FileLen", 9, 4};
constexpr ByteField kImageDirLen{"directory length", 13, 4};
constexpr ByteField kImageDataLen{"data length", 17, 4};
constexpr size_t kImageHeaderSize = 21;
constexpr size_t kImageCrcSize = 4;
constexpr size_t kImageOverhead = kImageHeaderSize + kImageCrcSize;

// Directory entry head (11 bytes), followed by the sub-file's header bytes.
constexpr ByteField kEntryTag{"tag", 0, 1};
constexpr ByteField kEntryOffset{"offset", 1, 4};
constexpr ByteField kEntrySize{"size", 5, 4};
constexpr ByteField kEntryHeaderLen{"header length", 9, 2};
constexpr size_t kEntryHeadSize = 11;

// Info file: SSU header, count, total size, reserved, one word per sub-file.
constexpr size_t kInfoHeaderSize = 80;
constexpr ByteField kInfoCount{"count", 80, 4};
constexpr ByteField kInfoTotal{"total size", 84, 4};
constexpr ByteField kInfoReserved{"reserved", 88, 4};
constexpr size_t kInfoWordsOffset = 92;
constexpr size_t kInfoSize = 132;

// How a sub-file is cut into the header kept in its directory entry and its data.
enum class HeaderRule {
    Fixed,     // a fixed number of bytes
    PlusByte2, // fixed + multiplier * byte 2 of the file
    None,      // no header bytes
};

// Messages that differ between sub-files when the build reads them.
enum class OpenFailText { Plain, WithPath };

struct SubFile {
    uint8_t tag;
    const char *name;
    HeaderRule rule;
    size_t fixed;         // header bytes (Fixed) or the constant part (PlusByte2)
    size_t perItem;       // bytes per item counted in byte 2 (PlusByte2)
    size_t minSize;       // smallest file the build accepts
    const char *tooSmall; // message when it is smaller (null: end without a message)
    OpenFailText openFail;
    bool logo;
};

constexpr size_t kDefDbHeaderSize = 14;
constexpr size_t kDefDbMinSplitHeader = 8;

constexpr std::array<SubFile, 10> kSubFiles{{
    {0xA0, "defdbs.bin", HeaderRule::Fixed, kDefDbHeaderSize, 0, kDefDbHeaderSize,
     "The bin file was broken,file lenght < defDB header lenght!", OpenFailText::Plain, false},
    {0xB0, "syspara.bin", HeaderRule::Fixed, 2, 0, 2, "The file size < 8!", OpenFailText::Plain,
     false},
    {0xB1, "cuspara.bin", HeaderRule::None, 0, 0, 1, nullptr, OpenFailText::WithPath, false},
    {0xC0, "irkey.bin", HeaderRule::PlusByte2, 4, 14, 4, "The file size < 8!", OpenFailText::Plain,
     false},
    {0xC1, "fpkey.bin", HeaderRule::PlusByte2, 4, 1, 4, "The file size < 8!", OpenFailText::Plain,
     false},
    {0xC2, "rekey.bin", HeaderRule::None, 0, 0, 1, "The file size = 0!", OpenFailText::Plain,
     false},
    {0xC3, "spkey.bin", HeaderRule::None, 0, 0, 1, "The file size = 0!", OpenFailText::Plain,
     false},
    {0xF4, "pologo.bin", HeaderRule::Fixed, 7, 0, 7, "The file size < 8!", OpenFailText::WithPath,
     true},
    {0xF5, "tvlogo.bin", HeaderRule::Fixed, 7, 0, 7, "The file size < 8!", OpenFailText::WithPath,
     true},
    {0xF6, "ralogo.bin", HeaderRule::Fixed, 7, 0, 7, "The file size < 8!", OpenFailText::WithPath,
     true},
}};

constexpr bool isDefDb(const SubFile &s) {
    return s.tag == 0xA0;
}
// rekey.bin and spkey.bin are split without the header bytes their entries may carry.
constexpr bool splitsWithoutHeader(const SubFile &s) {
    return s.rule == HeaderRule::None && s.tag != 0xB1;
}

constexpr ByteField infoWord(size_t index) {
    return ByteField{"sub-file word", kInfoWordsOffset + 4 * index, 4};
}

// Image version byte: 1 for two vendors of the first generation, 2 for everybody else.
uint8_t versionForVendor(const unsigned char *ssuHeader);

} // namespace sbk
} // namespace krx
