/*
 * Splits a checked share-bank SSU file into one file per known sub-file beside the info file, then
 * writes the 132-byte info file. openShareBank and directoryEntries supply the entries. For each
 * row of kSubFiles, the first entry with that tag is written out as its header bytes plus its
 * data, and its size goes into the info word at the same row index. The info file starts with a
 * copy of the 80-byte SSU header and records how many sub-files were written.
 */
#include <algorithm>

#include "../frame/message.h"
#include "../ssu/ssu_header.h"
#include "sharebank_image.h"
#include "sharebank_layout.h"
#include "sharebank_ops.h"

namespace krx {

namespace {

// When a tag repeats, only its first entry in directory order is found.
const DirEntry *firstWithTag(const std::vector<DirEntry> &entries, uint8_t tag) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [tag](const DirEntry &e) { return e.tag == tag; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace

int splitShareBank(void *owner, const char *ssuPath, const char *infoPath) {
    if (!ssuPath || !infoPath) {
        ownedError(owner, "Parse Share bank file input parameter error!");
        return 0;
    }
    const auto view = openShareBank(owner, ssuPath, Reporting::OwnerOnly);
    if (!view)
        return 0;
    const std::vector<DirEntry> entries = directoryEntries(*view);
    const std::string folder = folderOf(infoPath);

    Bytes info(sbk::kInfoSize, 0);
    std::copy_n(view->file.begin(), sbk::kInfoHeaderSize, info.begin());
    uint32_t count = 0;
    for (size_t i = 0; i < sbk::kSubFiles.size(); ++i) {
        const sbk::SubFile &sub = sbk::kSubFiles[i];
        const DirEntry *e = firstWithTag(entries, sub.tag);
        // A missing or empty sub-file leaves its info word 0 and is not counted.
        if (!e || e->size == 0)
            continue;
        // A defdbs entry with too short a header stops the whole split, so no info file is
        // written, though sub-files written earlier stay on disk.
        if (sbk::isDefDb(sub) && e->headerLen < sbk::kDefDbMinSplitHeader) {
            ownedError(owner, "The bin file was broken,file lenght < defDB header lenght!");
            return 0;
        }
        // An entry pointing outside the image is left out rather than read.
        if (!e->headerInside || !e->dataInside) {
            ownedError(owner, "The bin file was broken!");
            continue;
        }
        Bytes content;
        // rekey.bin and spkey.bin get only their data; every other sub-file starts with the header
        // bytes from its entry.
        if (!sbk::splitsWithoutHeader(sub))
            content.assign(e->header, e->header + e->headerLen);
        content.insert(content.end(), e->data, e->data + e->size);
        // A failed write skips that sub-file's word and count, but the split goes on.
        if (!replaceFile(joinPath(folder, sub.name), content)) {
            ownedError(owner, withFileReason(sub.tag == 0xB1 ? "open file failure !!!"
                                                             : "open file failure!",
                                             kWriteFailure));
            continue;
        }
        uint32_t word = static_cast<uint32_t>(content.size());
        // For defdbs, the word counts only the bytes past its 14-byte header: 8 header bytes plus
        // 100 data bytes give 108 - 14 = 94, and a 10-byte file gives 0.
        if (sbk::isDefDb(sub))
            word = word > sbk::kDefDbHeaderSize ? word - sbk::kDefDbHeaderSize : 0;
        // The word's position follows the kSubFiles row, not the directory order.
        setField(info.data(), sbk::infoWord(i), word, view->bigEndian);
        ++count;
    }
    setField(info.data(), sbk::kInfoCount, count, view->bigEndian);
    if (!replaceFile(infoPath, info)) {
        ownedError(owner, withFileReason("open file failure!", kWriteFailure));
        return 0;
    }
    return 1;
}

} // namespace krx
