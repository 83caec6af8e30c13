/*
 * Moves the NVM block between the slots of an image and the NVM section of the record buffer. The
 * block is an array of 4-byte units, and each unit sits in an NVM table slot whose header holds
 * the unit number. readNvm reassembles the block, checks the version tag and the checksummed count
 * record, and copies the sub-tables out. emitNvm turns that data into buffer bytes and header
 * counts. writeNvm rebuilds a block from a section and writes every unit back. nvmRoom and
 * nvmSectionSize give the capacity and the byte size that the buffer side relies on.
 */
#include "nvm_block.h"

#include <algorithm>
#include <cstring>

#include "../common/userdb_message.h"
#include "../modes/db_mode.h"
#include "../tables/field_access.h"
#include "dbcodec.h"

namespace krx::userdb {
namespace {

// Whole records of a sub-table that lie inside the block.
size_t usableRecords(const TableDesc &d, size_t blockSize) {
    // Offsets are relative to the block, so an offset at or past its end gives no records.
    // exists() guarantees a nonzero itemSize before the division.
    if (!d.exists() || d.offset < 0 || d.offset >= static_cast<int64_t>(blockSize))
        return 0;
    // Example: a 100-byte block with offset 90 and itemSize 4 gives fit 2, even if the table
    // declares 8 items. The result is the smaller of the two, with a negative item count clamped
    // to 0.
    const int64_t fit = (static_cast<int64_t>(blockSize) - d.offset) / d.itemSize;
    return static_cast<size_t>(std::clamp<int64_t>(std::min(fit, d.items), 0, INT32_MAX));
}

// The text of up to 16 bytes for a message: stops at a zero, leaves out what cannot print.
std::string printable(const unsigned char *p, size_t n) {
    std::string s;
    // Reading stops at the first zero byte, and bytes outside printable ASCII are dropped rather
    // than escaped.
    for (size_t i = 0; i < n && p[i]; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F)
            s.push_back(static_cast<char>(p[i]));
    return s;
}

struct SubTables {
    TableDesc count, group, connectA, lnb, connectB;
};
SubTables subTables(const DbMode &mode) {
    return {mode.tableInfo(kNvmCount, 0), mode.tableInfo(kNvmGroup, 0),
            mode.tableInfo(kNvmConnectA, 0), mode.tableInfo(kNvmLnb, 0),
            mode.tableInfo(kNvmConnectB, 0)};
}

} // namespace

bool readNvm(const DbMode &mode, const unsigned char *image, size_t size, void *owner,
             NvmData &out) {
    const TableDesc table = mode.tableInfo(kNvmTable, 0);
    if (!table.exists() || table.items < 0) {
        showError(owner, "NVM table info is null", "Program Error");
        return false;
    }
    // The block is rebuilt from scratch: table.items units of 4 bytes each, left zero where no
    // slot supplies a unit.
    const size_t blockSize = static_cast<size_t>(table.items) * 4;
    std::vector<unsigned char> block(blockSize, 0);
    for (const TableDesc &piece : mode.layout().pieces(kNvmTable)) {
        for (int64_t s = 0; s < piece.slots; ++s) {
            const unsigned char *slot = slotAddress(image, size, piece, s);
            // A missing slot ends only the current piece; the next piece is still scanned.
            if (!slot)
                break;
            const int unit = mode.readSlotHeader(slot);
            // Units are placed by the number in their header, so slot order does not matter. Empty
            // slots (-1) and numbers outside the block are skipped, and a later duplicate
            // overwrites an earlier one.
            if (unit >= 0 && unit < table.items)
                std::memcpy(block.data() + size_t(unit) * 4, slot + kSlotHeaderSize, 4);
        }
    }

    const size_t tagBytes = std::min(blockSize, sizeof nvm::kVersionTag);
    // A block shorter than the tag can never match. A mismatch only warns, and parsing goes on.
    if (tagBytes < sizeof nvm::kVersionTag ||
        std::memcmp(block.data(), nvm::kVersionTag, sizeof nvm::kVersionTag) != 0) {
        showWarning(owner,
                    format("DB Version does not match [%s] [%s]",
                           printable(reinterpret_cast<const unsigned char *>(nvm::kVersionTag),
                                     sizeof nvm::kVersionTag)
                               .c_str(),
                           printable(block.data(), tagBytes).c_str()),
                    "Parse Connect Infomation Error");
    }

    const SubTables t = subTables(mode);
    // At least one whole count record must lie inside the block before its fields are read at
    // t.count.offset.
    if (usableRecords(t.count, blockSize) < 1) {
        showError(owner, "NVM COUNT table info is NULL", "Program Error");
        return false;
    }
    const unsigned char *c = block.data() + t.count.offset;
    const bool be = mode.bigEndian();
    const uint32_t b0 = getField(c, nvm::kUiGroupIdx, be), b1 = getField(c, nvm::kScanGroupIdx, be),
                   b2 = getField(c, nvm::kGroupCount, be), b3 = getField(c, nvm::kLnbCount, be),
                   sum = getField(c, nvm::kCheckSum, be);
    const int64_t groupMax = t.group.exists() ? t.group.items : 0;
    // The checksum is the low byte of the sum of the four counts. For example, 1+2+3+4 = 10 must
    // equal 0x0A. The group count also may not exceed the items of the group table.
    if (((b0 + b1 + b2 + b3) & 0xFF) != sum || b2 > groupMax) {
        showError(owner,
                  format("Count info error! u8UIGroupIdx=0x%x,u8ScanGroupIdx=0x%x,u8GroupCount="
                         "0x%x,u8LNBCount=0x%x,u8CheckSum=0x%x. max group num=%d",
                         b0, b1, b2, b3, sum, static_cast<int>(groupMax)),
                  "Parse Connect Infomation Error");
        return false;
    }
    out = NvmData{};
    out.uiGroup = static_cast<uint8_t>(b0);
    out.scanGroup = static_cast<uint8_t>(b1);
    out.groupCount = static_cast<uint8_t>(b2);
    out.lnbCount = static_cast<uint8_t>(b3);
    // With no groups, the sub-table vectors stay empty, so connections and LNBs are dropped as
    // well.
    if (out.groupCount == 0)
        return true;
    auto copy = [&](const TableDesc &d, std::vector<unsigned char> &to) {
        const size_t n = usableRecords(d, blockSize) * static_cast<size_t>(d.itemSize);
        // Only whole records inside the block are copied. When there are none, n is 0 and the
        // offset is replaced by 0, so an out-of-range offset never forms an iterator.
        to.assign(block.begin() + (n ? d.offset : 0), block.begin() + (n ? d.offset : 0) + n);
    };
    copy(t.group, out.groups);
    copy(t.connectA, out.connectA);
    copy(t.lnb, out.lnbs);
    copy(t.connectB, out.connectB);
    return true;
}

bool emitNvm(const NvmData &data, void *owner, InstallCounts &counts,
             std::vector<unsigned char> &out) {
    // The counts stay zero when nothing is emitted; out is only appended to, never cleared.
    counts = InstallCounts{};
    const size_t groups = std::min<size_t>(data.groupCount, data.groups.size());
    if (groups == 0)
        return true;
    uint32_t connections = 0;
    // Byte i of the group records is added to the total as the connection count of group i, and
    // that total is checked against maximum kind 5.
    for (size_t i = 0; i < groups; ++i)
        connections += data.groups[i];
    const int maxConnections = KRXGetDBMaxNum(5, 0);
    if (static_cast<int64_t>(connections) > maxConnections) {
        showError(
            owner,
            format("Connect num(%d) > max num(%d)", static_cast<int>(connections), maxConnections),
            "NVM Data Error");
        return false;
    }
    // Only the records that exist go out, and the header has one byte per count.
    const size_t c =
        std::min({size_t(connections), size_t(0xFF), data.connectA.size() / nvm::kConnectASize,
                  data.connectB.size() / nvm::kConnectBSize});
    // LNBs are cut to the header count and to the whole kLnbSize records present, the same way
    // connections are cut.
    const size_t l = std::min<size_t>(data.lnbCount, data.lnbs.size() / nvm::kLnbSize);
    counts.uiGroup = data.uiGroup;
    counts.scanGroup = data.scanGroup;
    counts.groups = static_cast<uint8_t>(groups);
    counts.connections = static_cast<uint8_t>(c);
    counts.lnbs = static_cast<uint8_t>(l);
    // Each group goes out as its byte followed by a zero byte. This matches the 2-byte group
    // entries that writeNvm reads back.
    for (size_t i = 0; i < groups; ++i)
        out.insert(out.end(), {data.groups[i], 0});
    // The part order is groups, connectA, LNBs, connectB, which is the order nvmSectionSize and
    // writeNvm use for offsets. Both connect parts are cut to the same count c.
    out.insert(out.end(), data.connectA.begin(), data.connectA.begin() + c * nvm::kConnectASize);
    out.insert(out.end(), data.lnbs.begin(), data.lnbs.begin() + l * nvm::kLnbSize);
    out.insert(out.end(), data.connectB.begin(), data.connectB.begin() + c * nvm::kConnectBSize);
    return true;
}

InstallRoom nvmRoom(const DbMode &mode, size_t imageSize) {
    InstallRoom room;
    const TableDesc table = mode.tableInfo(kNvmTable, 0);
    if (!table.exists() || table.items <= 0)
        return room;
    // writeNvm stores unit i in slot i of the first piece and stops at a slot that is not there.
    int64_t units = 0;
    // Counts the leading units whose slot fits in an image of imageSize bytes. Example: if 64
    // units are declared but only the first 40 slots fit, the usable block is 160 bytes.
    while (units < table.items && slotFits(table, units, imageSize))
        ++units;
    const size_t blockSize = static_cast<size_t>(units) * 4;
    const SubTables t = subTables(mode);
    if (usableRecords(t.count, blockSize) < 1)
        return room;
    // Each count travels in one header byte, so each room is capped at 255.
    constexpr int64_t kByte = 0xFF;
    room.groups = std::min<int64_t>(int64_t(usableRecords(t.group, blockSize)), kByte);
    if (room.groups == 0)
        return room;
    // A connection needs a record in both connect tables, so the smaller of the two counts
    // applies.
    room.connections = std::min({int64_t(usableRecords(t.connectA, blockSize)),
                                 int64_t(usableRecords(t.connectB, blockSize)), kByte});
    room.lnbs = std::min<int64_t>(int64_t(usableRecords(t.lnb, blockSize)), kByte);
    return room;
}

size_t nvmSectionSize(const InstallCounts &a) {
    if (a.groups == 0)
        return 0;
    // Example: 2 groups, 3 connections and 1 LNB give 4 + 3*(kConnectASize+kConnectBSize) +
    // kLnbSize bytes. Zero groups means no section at all, matching emitNvm.
    return size_t(a.groups) * 2 +
           size_t(a.connections) * (nvm::kConnectASize + nvm::kConnectBSize) +
           size_t(a.lnbs) * nvm::kLnbSize;
}

bool writeNvm(const DbMode &mode, ImageRef image, const NvmSection &section, void *owner) {
    const TableDesc table = mode.tableInfo(kNvmTable, 0);
    if (!table.exists() || table.items < 0) {
        showError(owner, "NVM table info is NULL", "Programe Error");
        return false;
    }
    const size_t blockSize = static_cast<size_t>(table.items) * 4;
    // The block is filled with 0xFF, so bytes that no part writes stay 0xFF. The tag is then
    // copied to the start, cut short if the block is smaller than the tag.
    std::vector<unsigned char> block(blockSize, 0xFF);
    std::memcpy(block.data(), nvm::kVersionTag, std::min(blockSize, sizeof nvm::kVersionTag));

    const SubTables t = subTables(mode);
    if (usableRecords(t.count, blockSize) < 1) {
        showError(owner, "NVM COUNT table info is NULL", "Programe Error");
        return false;
    }
    const bool be = mode.bigEndian();
    const InstallCounts &k = section.taken;
    unsigned char *c = block.data() + t.count.offset;
    putField(c, nvm::kUiGroupIdx, k.uiGroup, be);
    putField(c, nvm::kScanGroupIdx, k.scanGroup, be);
    putField(c, nvm::kGroupCount, k.groups, be);
    putField(c, nvm::kLnbCount, k.lnbs, be);
    // The checksum is computed the same way readNvm checks it, over the taken counts. The
    // connection count is not part of the count record.
    putField(c, nvm::kCheckSum, (k.uiGroup + k.scanGroup + k.groups + k.lnbs) & 0xFF, be);

    if (k.groups != 0) {
        const InstallCounts &a = section.announced;
        // Parts of the section: offset, record size, records announced, records taken.
        struct Part {
            const TableDesc &table;
            size_t at, entrySize, storedSize, count;
        };
        // Offsets come from the announced counts because the section was laid out with them, while
        // the numbers of records stored are the taken counts. For example, 3 announced groups put
        // connectA at offset 6 even if only 2 groups are taken.
        const size_t aAt = size_t(a.groups) * 2;
        const size_t lnbAt = aAt + size_t(a.connections) * nvm::kConnectASize;
        const size_t bAt = lnbAt + size_t(a.lnbs) * nvm::kLnbSize;
        // A group is 2 bytes in the section but kGroupSize bytes in the block; the other parts
        // have the same size in both.
        const Part parts[] = {
            {t.group, 0, 2, nvm::kGroupSize, k.groups},
            {t.connectA, aAt, nvm::kConnectASize, nvm::kConnectASize, k.connections},
            {t.lnb, lnbAt, nvm::kLnbSize, nvm::kLnbSize, k.lnbs},
            {t.connectB, bAt, nvm::kConnectBSize, nvm::kConnectBSize, k.connections},
        };
        for (const Part &p : parts) {
            // Each part stops at the records that fit its sub-table and at the end of the section
            // data.
            const size_t n = std::min(p.count, usableRecords(p.table, blockSize));
            for (size_t i = 0; i < n; ++i) {
                const size_t from = p.at + i * p.entrySize;
                if (from + p.entrySize > section.length)
                    break;
                std::memcpy(block.data() + p.table.offset + i * p.storedSize, section.data + from,
                            p.storedSize);
            }
        }
    }

    // Unit i goes to slot i of the NVM table with header i, and the first missing slot ends the
    // loop. nvmRoom counts capacity on exactly this behaviour.
    for (int64_t unit = 0; unit < table.items; ++unit) {
        unsigned char *slot = slotAddress(image, table, unit);
        if (!slot)
            break;
        mode.writeSlotHeader(slot, static_cast<unsigned>(unit));
        std::memcpy(slot + kSlotHeaderSize, block.data() + unit * 4, 4);
    }
    return true;
}

} // namespace krx::userdb
