/*
 * Loads a share-bank SSU file fully into memory, checks it layer by layer and exposes its image
 * and directory without copying. openShareBank reads the whole file and sets the global byte order
 * from the header's Flags byte. It then checks the outer length and CRC, the image bounds, the
 * image CRC, the inner lengths, the tag and the version, and stops at the first failure with a
 * message routed by Reporting. directory(), dataArea() and every DirEntry pointer point into
 * view.file, so they stay usable only while those bytes stay alive and unchanged.
 */
#include "sharebank_image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../frame/message.h"
#include "../frame/state.h"
#include "../ssu/ssu_header.h"
#include "sharebank_layout.h"

namespace krx {

// The directory begins right after the 21-byte image header.
const unsigned char *ShareBankView::directory() const {
    return image() + sbk::kImageHeaderSize;
}

const unsigned char *ShareBankView::dataArea() const {
    // The data area is found by skipping dirLen bytes past the directory start; this relies on
    // openShareBank having checked that dirLen fits inside the image.
    return directory() + dirLen;
}

namespace {

// Always goes straight to showMessage as an error box; OwnerOnly hands the text to ownedError
// instead.
void report(void *owner, Reporting reporting, const std::string &text,
            const char *title = "Error") {
    if (reporting == Reporting::Always)
        showMessage(owner, text, title, KRX_MB_OK | KRX_MB_ICONERROR);
    else
        ownedError(owner, text, title);
}

// The tag as found, read like a C string of at most 8 bytes.
std::string tagText(const unsigned char *image) {
    const auto *begin = reinterpret_cast<const char *>(image);
    // Stops at the first NUL, or after 8 bytes when there is none, so an unterminated tag never
    // reads past the tag field.
    return std::string(begin, std::find(begin, begin + sbk::kTagSize, '\0'));
}

} // namespace

std::optional<ShareBankView> openShareBank(void *owner, const char *path, Reporting reporting) {
    if (!path) {
        report(owner, reporting, "Parse Share bank file input parameter error!");
        return std::nullopt;
    }
    const auto size = fileSize(path);
    if (!size) {
        report(owner, reporting, "open file failure!");
        return std::nullopt;
    }
    // Files below the SSU minimum are refused before any byte is read from them.
    if (*size < kSsuMinFileLen) {
        report(owner, reporting, "The SSU file size is not enough!");
        return std::nullopt;
    }
    ShareBankView v;
    // No SSU file is larger than 64 MiB; a bigger one is not read into memory at all.
    auto bytes = *size <= kSsuMaxFileLen ? readFileHead(path, *size) : std::nullopt;
    // A short read and a file too large to be read at all both end here with the same size
    // message.
    if (!bytes || bytes->size() != *size) {
        report(owner, reporting, "The SSU file size error!");
        return std::nullopt;
    }
    v.file = std::move(*bytes);
    const unsigned char *hdr = v.file.data();
    const size_t fileLength = v.file.size();

    // Flags sets the process-wide byte order; v.bigEndian keeps a copy so directoryEntries reads
    // the view in the same order later.
    setEndianFromFlags(hdr[ssu::kFlags.offset]);
    v.bigEndian = isBigEndian();
    const uint32_t fileLen = ssuNumber(hdr, ssu::kFileLen);
    const uint32_t dataOffset = ssuNumber(hdr, ssu::kDataOffset);
    // FileLen must equal the size on disk exactly, so both trailing and missing bytes are refused.
    if (fileLen != fileLength) {
        report(owner, reporting, "FileLength Error", "SSU Header Info Error");
        return std::nullopt;
    }
    // The last 4 bytes hold the big-endian CRC of everything before them.
    const size_t ssuBody = fileLength - kSsuCrcSize;
    if (crc32Mpeg2(hdr, ssuBody) != readU32(hdr + ssuBody, true)) {
        report(owner, reporting, "SSU file CRC check error!");
        return std::nullopt;
    }

    // Computed in 64 bits so a huge DataOffset cannot wrap; for example, DataOffset 0 puts the
    // image at byte 80, right after the header.
    const uint64_t imageStart = uint64_t{kSsuHeaderSize} + dataOffset;
    // The first test keeps the image-length read in the second test inside the file; only then is
    // that length compared with the file size.
    if (imageStart + sbk::kImageHeaderSize > fileLength ||
        imageStart + getField(hdr + imageStart, sbk::kImageFileLen, v.bigEndian) > fileLength) {
        report(owner, reporting, " Error:Share bank file BankHeader.u32FileLen>ssu file lenght!");
        return std::nullopt;
    }
    v.imageStart = static_cast<size_t>(imageStart);
    const unsigned char *image = v.image();
    v.imageLen = getField(image, sbk::kImageFileLen, v.bigEndian);
    v.dirLen = getField(image, sbk::kImageDirLen, v.bigEndian);
    v.dataLen = getField(image, sbk::kImageDataLen, v.bigEndian);
    // An imageLen below 4 is refused before the subtraction, which would otherwise wrap around.
    if (v.imageLen < sbk::kImageCrcSize ||
        crc32Mpeg2(image, v.imageLen - sbk::kImageCrcSize) !=
            readU32(image + v.imageLen - sbk::kImageCrcSize, true)) {
        report(owner, reporting, "Share bank file CRC check error!");
        return std::nullopt;
    }
    // The directory and the data must lie inside the image, between its header and its CRC.
    if (v.imageLen > fileLen - dataOffset ||
        v.imageLen < uint64_t{v.dirLen} + v.dataLen + sbk::kImageOverhead) {
        report(owner, reporting, "SSU file flash Lenght error!");
        return std::nullopt;
    }
    // A wrong tag is only reported; unlike the other checks, it does not stop the open.
    if (std::memcmp(image, sbk::kTag, sbk::kTagSize) != 0)
        report(owner, reporting,
               "SSU file flash header string error [" + tagText(image) + "]   [" + sbk::kTag + "]");
    const uint32_t version = getField(image, sbk::kImageVersion, v.bigEndian);
    // Only versions 1 and 2 are accepted, the two values versionForVendor writes.
    if (version != 1 && version != 2) {
        report(owner, reporting, "SSU file Share bank version error!");
        return std::nullopt;
    }
    return v;
}

// Each entry is an 11-byte head plus headerLen header bytes, and the next head starts right after
// them. For example, with dirLen 30 and headerLen 4, the next pos is 15, and since 15+11=26 ≤ 30 a
// second head is read. An entry whose header runs past dirLen is still listed with headerInside
// false, and it also ends the walk.
std::vector<DirEntry> directoryEntries(const ShareBankView &view) {
    std::vector<DirEntry> entries;
    const unsigned char *dir = view.directory();
    uint64_t pos = 0;
    while (pos + sbk::kEntryHeadSize <= view.dirLen) {
        const unsigned char *head = dir + pos;
        DirEntry e;
        e.tag = static_cast<uint8_t>(getField(head, sbk::kEntryTag, view.bigEndian));
        e.offset = getField(head, sbk::kEntryOffset, view.bigEndian);
        e.size = getField(head, sbk::kEntrySize, view.bigEndian);
        e.headerLen = static_cast<uint16_t>(getField(head, sbk::kEntryHeaderLen, view.bigEndian));
        const uint64_t headerEnd = pos + sbk::kEntryHeadSize + e.headerLen;
        e.headerInside = headerEnd <= view.dirLen;
        if (e.headerInside)
            e.header = head + sbk::kEntryHeadSize;
        // The sum is taken in 64 bits so a large offset plus size cannot wrap below dataLen.
        e.dataInside = uint64_t{e.offset} + e.size <= view.dataLen;
        if (e.dataInside)
            e.data = view.dataArea() + e.offset;
        entries.push_back(e);
        pos = headerEnd;
    }
    return entries;
}

} // namespace krx
