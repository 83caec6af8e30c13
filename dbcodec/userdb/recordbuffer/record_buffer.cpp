/*
 * Reads, writes and checks the record buffer header, and builds the whole buffer.
 * produceRecordBuffer reserves the header, appends the NVM section and then the channel tables,
 * and writes the header only after both have reported their counts. checkRecordBuffer is applied
 * to a header before flash is written and may lower its counts.
 */
#include "record_buffer.h"

#include <algorithm>
#include <type_traits>

#include "../common/userdb_message.h"
#include "../layout/bank.h"
#include "../tables/field_access.h"
#include "dbcodec.h"

namespace krx::userdb {

BufferHeader readBufferHeader(const unsigned char *data, size_t length, bool be) {
    // Copying into a zeroed buffer of header size keeps getField from reading past a short buffer.
    unsigned char hdr[rb::kHeaderSize] = {};
    std::copy_n(data, std::min<size_t>(length, rb::kHeaderSize), hdr);
    BufferHeader h;
    h.install.uiGroup = static_cast<uint8_t>(getField(hdr, rb::kUiGroupIdx, be));
    h.install.scanGroup = static_cast<uint8_t>(getField(hdr, rb::kScanGroupIdx, be));
    h.install.groups = static_cast<uint8_t>(getField(hdr, rb::kGroupCount, be));
    h.install.connections = static_cast<uint8_t>(getField(hdr, rb::kConnectCount, be));
    h.install.lnbs = static_cast<uint8_t>(getField(hdr, rb::kLnbCount, be));
    h.tables.networks = getField(hdr, rb::kNetCount, be);
    h.tables.transponders = getField(hdr, rb::kTpCount, be);
    h.tables.services = getField(hdr, rb::kSrvCount, be);
    return h;
}

void writeBufferHeader(unsigned char *hdr, const BufferHeader &h, bool be) {
    // The format field is always written as 1 and the sort type as 0; every other field comes from
    // h.
    putField(hdr, rb::kFormat, 1, be);
    putField(hdr, rb::kUiGroupIdx, h.install.uiGroup, be);
    putField(hdr, rb::kScanGroupIdx, h.install.scanGroup, be);
    putField(hdr, rb::kGroupCount, h.install.groups, be);
    putField(hdr, rb::kConnectCount, h.install.connections, be);
    putField(hdr, rb::kLnbCount, h.install.lnbs, be);
    putField(hdr, rb::kNetCount, h.tables.networks, be);
    putField(hdr, rb::kTpCount, h.tables.transponders, be);
    putField(hdr, rb::kSrvCount, h.tables.services, be);
    putField(hdr, rb::kSortType, 0, be);
}

bool produceRecordBuffer(const NvmData &nvm, const ChannelTables &tables, bool be, void *owner,
                         std::vector<unsigned char> &out) {
    // The header bytes are reserved first so that the sections start at kHeaderSize. Any earlier
    // content of out is discarded.
    out.assign(rb::kHeaderSize, 0);
    BufferHeader h;
    if (!emitNvm(nvm, owner, h.install, out))
        return false;
    h.tables = tables.emit(out);
    // The header is written last because the counts are known only after both sections have been
    // emitted.
    writeBufferHeader(out.data(), h, be);
    return true;
}

bool checkRecordBuffer(int64_t imageLength, BufferHeader &h, void *owner) {
    // A length that is not a whole number of banks is only reported. The check fails only below
    // one bank.
    if (imageLength % kBankSize != 0)
        showError(owner,
                  format("DB Length(0x%x)  is not a multiple of flashBank(0x%x)",
                         static_cast<unsigned>(imageLength), static_cast<unsigned>(kBankSize)),
                  "DB Length Error");
    if (imageLength < kBankSize) {
        showError(owner, "DB bank number must >= 1 ", "DB Length Error");
        return false;
    }
    // Count, KRXGetDBMaxNum kind, message; networks keep one entry in reserve.
    auto cut = [&](auto &count, int kind, const char *text, int reserve = 0) {
        // Example: a maximum of 100 networks with reserve 1 gives 99. A count of 120 is then
        // reported against 100 and cut to 99. A negative maximum cuts the count to 0.
        const int64_t max = int64_t(KRXGetDBMaxNum(kind, 0)) - reserve;
        if (int64_t(count) > max) {
            showWarning(owner,
                        format(text, static_cast<int>(count), static_cast<int>(max + reserve)),
                        "DB Error");
            // The cast keeps the field's own type, which is uint8_t for install counts and
            // uint32_t for table counts.
            count =
                static_cast<std::remove_reference_t<decltype(count)>>(std::max<int64_t>(max, 0));
        }
    };
    cut(h.tables.networks, 0, "Satellite number(%d) > max number(%d)!", 1);
    cut(h.tables.transponders, 1, "TP number(%d) > max number(%d)!");
    cut(h.tables.services, 2, "Serivce number(%d) > max number(%d)!");
    cut(h.install.groups, 4, "Group number(%d) > max number(%d)!");
    cut(h.install.connections, 5, "Connect number(%d) > max number(%d)!");
    cut(h.install.lnbs, 6, "LNB number(%d) > max number(%d)!");
    return true;
}

} // namespace krx::userdb
