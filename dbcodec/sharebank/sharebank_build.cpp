/*
 * Builds a share bank SSU image from an info file and the sub-files in its folder. The info file's
 * leading kInfoSize bytes are the SSU header. Its Flags byte sets the global byte order, and one
 * word per kSubFiles entry says whether that sub-file is included. Each included sub-file is cut
 * into a header and data. The header is stored in the directory after a fixed entry head (tag,
 * data offset, data size, header length), and the data is appended to one data area.
 * makeShareBankFile then joins header, directory and data, and writeSsuImage writes the result.
 */
#include <algorithm>
#include <string>

#include "../frame/message.h"
#include "../frame/state.h"
#include "../ssu/ssu_header.h"
#include "sharebank_layout.h"
#include "sharebank_ops.h"
#include "sharebank_writer.h"

namespace krx {

namespace {

struct SubFileParts {
    Bytes header;
    Bytes data;
};

// Example: a PlusByte2 sub-file with fixed 4 and perItem 2 whose third byte is 3 keeps a 10-byte
// header. With None there is no header and all bytes are data.
size_t headerLength(const sbk::SubFile &sub, const Bytes &content) {
    switch (sub.rule) {
    case sbk::HeaderRule::Fixed:
        return sub.fixed;
    case sbk::HeaderRule::PlusByte2:
        return sub.fixed + sub.perItem * content[2];
    case sbk::HeaderRule::None:
        break;
    }
    return 0;
}

// Reads one sub-file and cuts it into the header kept in the directory and its data.
std::optional<SubFileParts> readSubFile(void *owner, const sbk::SubFile &sub,
                                        const std::string &path) {
    const auto size = fileSize(path);
    if (!size) {
        ownedError(owner, sub.openFail == sbk::OpenFailText::WithPath ? "open file failure." + path
                                                                      : "open file failure!");
        return std::nullopt;
    }
    // A too-small file fails silently when the sub-file has no tooSmall text.
    if (*size < sub.minSize) {
        if (sub.tooSmall)
            ownedError(owner, sub.tooSmall);
        return std::nullopt;
    }
    if (*size > kSsuMaxFileLen) {
        ownedError(owner, "File error!");
        return std::nullopt;
    }
    const auto content = readFileHead(path, *size);
    if (sbk::isDefDb(sub)) {
        if (!content || content->size() < sbk::kDefDbHeaderSize) {
            ownedError(owner, "The bin file was broken!");
            return std::nullopt;
        }
        // The first byte is the version; only 1 is accepted.
        if ((*content)[0] != 1) {
            ownedError(owner, "DefDB support Version 1 Only!");
            return std::nullopt;
        }
        if (content->size() != *size) {
            ownedError(owner, "File length is not correctly!");
            return std::nullopt;
        }
    } else if (!content || content->size() != *size) {
        ownedError(owner, "The System parameter file size error!");
        return std::nullopt;
    }
    const size_t headerLen = headerLength(sub, *content);
    // A key map that counts more keys than it holds cannot be cut; treat it as short.
    if (headerLen > content->size()) {
        ownedError(owner, "The System parameter file size error!");
        return std::nullopt;
    }
    SubFileParts parts;
    parts.header.assign(content->begin(), content->begin() + headerLen);
    parts.data.assign(content->begin() + headerLen, content->end());
    return parts;
}

} // namespace

int buildShareBank(void *owner, const char *infoPath, const char *ssuPath) {
    if (!infoPath || !ssuPath) {
        ownedError(owner, "Parse Share bank file input parameter error!");
        return 0;
    }
    const auto infoSize = fileSize(infoPath);
    if (!infoSize) {
        ownedError(owner, std::string("open file failure.") + infoPath);
        return 0;
    }
    if (*infoSize < sbk::kInfoSize) {
        ownedError(owner, "The SSU file size is not enough!");
        return 0;
    }
    const auto info = readFileHead(infoPath, sbk::kInfoSize);
    if (!info || info->size() < sbk::kInfoSize) {
        ownedError(owner, "The System parameter file size error!");
        return 0;
    }
    const unsigned char *header = info->data();
    // Sets the global byte order from the header; be, taken next, is used for every field written
    // below.
    setEndianFromFlags(header[ssu::kFlags.offset]);
    const bool be = isBigEndian();
    const uint32_t dataOffset = ssuNumber(header, ssu::kDataOffset);
    const std::string folder = folderOf(infoPath);

    Bytes directory;
    Bytes data;
    for (size_t i = 0; i < sbk::kSubFiles.size(); ++i) {
        const sbk::SubFile &sub = sbk::kSubFiles[i];
        // A zero info word leaves the sub-file out entirely; its file is not even opened.
        if (getField(header, sbk::infoWord(i), be) == 0)
            continue;
        // Any sub-file failure aborts the whole build before anything is written.
        const auto parts = readSubFile(owner, sub, joinPath(folder, sub.name));
        if (!parts)
            return 0;
        // Caps the total data area at kSsuMaxFileLen, not just each file.
        if (data.size() + parts->data.size() > kSsuMaxFileLen) {
            ownedError(owner, "File error!");
            return 0;
        }
        unsigned char head[sbk::kEntryHeadSize];
        setField(head, sbk::kEntryTag, sub.tag, be);
        // The offset is taken before this sub-file's data is appended, so it is relative to the
        // start of the data area; the first entry gets 0.
        setField(head, sbk::kEntryOffset, static_cast<uint32_t>(data.size()), be);
        setField(head, sbk::kEntrySize, static_cast<uint32_t>(parts->data.size()), be);
        setField(head, sbk::kEntryHeaderLen, static_cast<uint32_t>(parts->header.size()), be);
        directory.insert(directory.end(), head, head + sizeof head);
        directory.insert(directory.end(), parts->header.begin(), parts->header.end());
        data.insert(data.end(), parts->data.begin(), parts->data.end());
    }
    const auto file = makeShareBankFile(header, directory, data, dataOffset);
    if (!file) {
        ownedError(owner, "File error!");
        return 0;
    }
    if (!writeSsuImage(ssuPath, *file)) {
        ownedError(owner, withFileReason("open file failure!", kWriteFailure));
        return 0;
    }
    return 1;
}

} // namespace krx
