// Reading a share-bank SSU file: the checks that the split and the logo sizes share, and a
// directory walk that never leaves the image.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../frame/fileio.h"

namespace krx {

// The split reports only to a caller with a window; the logo size reports always.
enum class Reporting { OwnerOnly, Always };

struct ShareBankView {
    Bytes file;
    size_t imageStart = 0;
    uint32_t imageLen = 0;
    uint32_t dirLen = 0;
    uint32_t dataLen = 0;
    bool bigEndian = true;

    const unsigned char *image() const { return file.data() + imageStart; }
    const unsigned char *directory() const;
    const unsigned char *dataArea() const;
};

struct DirEntry {
    uint8_t tag = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint16_t headerLen = 0;
    const unsigned char *header = nullptr; // valid only when headerInside
    const unsigned char *data = nullptr;   // valid only when dataInside
    bool headerInside = false;             // header bytes lie inside the directory
    bool dataInside = false;               // offset and size lie inside the data area
};

// Checks the SSU file and its image; null after a message when anything is wrong.
std::optional<ShareBankView> openShareBank(void *owner, const char *path, Reporting reporting);

// Every entry whose 11-byte head lies inside the directory, in directory order.
std::vector<DirEntry> directoryEntries(const ShareBankView &view);

} // namespace krx
