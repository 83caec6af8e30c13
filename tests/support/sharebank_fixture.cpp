/*
 * Writes share-bank test files byte by byte from fixed field offsets. packSubFiles lays the
 * sub-file data end to end and records each entry's offset. makeSbImage turns those entries into a
 * directory placed after a 21-byte header and appends a CRC. makeSbSsuFile and makeSbInfo wrap a
 * finished image or header. Numbers follow the image's chosen byte order, but the trailing CRCs
 * are always big-endian.
 */
#include "sharebank_fixture.h"

#include <algorithm>

const std::array<const char *, 10> kSbNames = {
    "defdbs.bin", "syspara.bin", "cuspara.bin", "irkey.bin",  "fpkey.bin",
    "rekey.bin",  "spkey.bin",   "pologo.bin",  "tvlogo.bin", "ralogo.bin"};
const std::array<uint8_t, 10> kSbTags = {0xA0, 0xB0, 0xB1, 0xC0, 0xC1,
                                         0xC2, 0xC3, 0xF4, 0xF5, 0xF6};

// Little order writes the low byte first and big order the high byte first; for example,
// 0x01020304 at width 4 in big order gives 01 02 03 04. Bits above width × 8 are dropped.
void putNum(ByteVec &b, size_t off, uint32_t v, int width, bool little) {
    for (int i = 0; i < width; ++i) {
        const int shift = little ? 8 * i : 8 * (width - 1 - i);
        b[off + i] = static_cast<unsigned char>(v >> shift);
    }
}

// Inverse of putNum: the bytes are read in the same order and shifted back into place.
uint32_t getNum(const ByteVec &b, size_t off, int width, bool little) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        const int shift = little ? 8 * i : 8 * (width - 1 - i);
        v |= uint32_t(b[off + i]) << shift;
    }
    return v;
}

ByteVec makeSbImage(const SbImage &img) {
    ByteVec dir;
    for (const SbEntry &e : img.entries) {
        // Each directory entry is 11 fixed bytes (tag, offset, size, header length) followed by
        // that entry's own header bytes, so entries vary in length.
        ByteVec head(11);
        head[0] = e.tag;
        putNum(head, 1, e.offset, 4, img.little);
        putNum(head, 5, e.size, 4, img.little);
        putNum(head, 9, static_cast<uint32_t>(e.header.size()), 2, img.little);
        dir.insert(dir.end(), head.begin(), head.end());
        dir.insert(dir.end(), e.header.begin(), e.header.end());
    }
    // Image header: tag text in bytes 0–7 (cut at eight and zero-padded), version at 8, file
    // length at 9, directory length at 13 and data length at 17.
    ByteVec out(21, 0);
    std::copy_n(img.tag.begin(), std::min<size_t>(img.tag.size(), 8), out.begin());
    out[8] = img.version;
    // The total counts the 4-byte CRC. For example, one entry with a 3-byte header makes a 14-byte
    // directory; with 100 data bytes the total is 21 + 14 + 100 + 4 = 139.
    const uint32_t len = static_cast<uint32_t>(21 + dir.size() + img.data.size() + 4);
    // Nonzero overrides write a chosen number into the header, but they do not change how many
    // bytes are actually appended.
    putNum(out, 9, img.fileLen ? img.fileLen : len, 4, img.little);
    putNum(out, 13, img.dirLen ? img.dirLen : static_cast<uint32_t>(dir.size()), 4, img.little);
    putNum(out, 17, static_cast<uint32_t>(img.data.size()), 4, img.little);
    out.insert(out.end(), dir.begin(), dir.end());
    out.insert(out.end(), img.data.begin(), img.data.end());
    uint32_t crc = referenceCrc32(out.data(), out.size());
    // Flipping the lowest bit makes a CRC that no longer matches the bytes it follows.
    if (img.breakCrc)
        crc ^= 1;
    // The CRC is appended high byte first whatever img.little says.
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    return out;
}

SbImage packSubFiles(const std::vector<std::pair<uint8_t, std::pair<ByteVec, ByteVec>>> &parts,
                     bool little) {
    SbImage img;
    img.little = little;
    // Offsets are relative to the data area and are taken before each part is appended, so the
    // first entry sits at 0. hd.first is the entry header and hd.second is the data.
    for (const auto &[tag, hd] : parts) {
        img.entries.push_back({tag, static_cast<uint32_t>(img.data.size()),
                               static_cast<uint32_t>(hd.second.size()), hd.first});
        img.data.insert(img.data.end(), hd.second.begin(), hd.second.end());
    }
    return img;
}

ByteVec makeSbSsuFile(SsuFields f, const ByteVec &image, bool keepFileLen) {
    const size_t body = f.dataOffset + image.size();
    // Header offset plus image is rounded up to whole 64 KiB blocks. For example, DataOffset 0 and
    // a 70000-byte image give 2 blocks and a total of 131072 + 84.
    const size_t blocks = (body + 65535) / 65536;
    const size_t total = blocks * 65536 + 84;
    if (!keepFileLen)
        f.fileLen = static_cast<uint32_t>(total);
    ByteVec file = makeSsuHeader(f);
    // Everything after the 80-byte header, up to the CRC, starts as 0xFF, which includes the
    // DataOffset gap in front of the image.
    file.resize(total - 4, 0xFF);
    std::copy(image.begin(), image.end(), file.begin() + 80 + f.dataOffset);
    // The CRC covers the header, the padding and the image: every byte before it.
    const uint32_t crc = referenceCrc32(file.data(), file.size());
    for (int i = 3; i >= 0; --i)
        file.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    return file;
}

ByteVec makeSbInfo(const ByteVec &header80, uint32_t count, uint32_t total,
                   const std::array<uint32_t, 10> &words) {
    // Byte order comes from bit 7 of the header's last byte, the same flag the SSU header uses.
    const bool little = (header80[79] & 0x80) != 0;
    ByteVec info(header80.begin(), header80.begin() + 80);
    // Bytes 88 to 91 stay zero between the total and the first sub-file word.
    info.resize(132, 0);
    putNum(info, 80, count, 4, little);
    putNum(info, 84, total, 4, little);
    for (size_t i = 0; i < words.size(); ++i)
        putNum(info, 92 + 4 * i, words[i], 4, little);
    return info;
}
