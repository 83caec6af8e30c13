// Opening: an SSU-wrapped user database becomes a record buffer file.
#include <cstring>

#include "../common/userdb_message.h"
#include "../layout/bank.h"
#include "../nvm/nvm_block.h"
#include "../recordbuffer/record_buffer.h"
#include "../tables/channel_tables.h"
#include "db_entry.h"
#include "db_manager.h"
#include "dbcodec.h"
#include "frame/bits.h"
#include "frame/crc32.h"
#include "frame/crclog.h"
#include "frame/fileio.h"
#include "frame/state.h"
#include "ssu/ssu_header.h"

namespace krx::userdb {
namespace {

// Opening always works with one built-in configuration, chosen by the file's bank count.
void installParseConfig(const unsigned char *header80) {
    // The image length divided by the bank size gives the bank count. Exactly 6 picks the six-bank
    // figures, and any other count picks the seven-bank ones.
    const int64_t fileLen = ssuNumber(header80, ssu::kFileLen);
    DBConfig c;
    if ((fileLen - int64_t(kSsuMinFileLen)) / kBankSize == 6) {
        c.dbBankNum = 6;
        c.satNum = 200;
        c.tpNum = 3448;
        c.srvNum = 4070;
        c.groupNum = 1;
        c.connectNum = 200;
    } else {
        c.dbBankNum = 7;
        c.satNum = 200;
        c.tpNum = 3450;
        c.srvNum = 5090;
        c.groupNum = 9;
        c.connectNum = 87;
    }
    // Both sets share the NVM offset and LNB count. Storing one configuration with count 1 means a
    // later configuration check sees only it.
    c.nvmDbTableOffset = 760;
    c.lnbNum = 32;
    LibState &s = state();
    s.userDBConfigs[0] = c;
    s.userDBConfigCount = 1;
}

void showParameterError(void *owner) {
    showError(owner, "Parameter Error at KRXParseDbFile!", "Parameter Error");
}

// Puts the data banks in the order of their bank IDs; warns about unknown format versions.
bool orderBanks(const DbMode &mode, ImageRef image, void *owner, uint16_t &formatVersion) {
    // The image holds whole banks, which the caller checked before calling.
    const size_t banks = image.size / kBankSize;
    size_t empty = 0;
    // Starts at the current version, so an image of only empty banks passes that version on.
    formatVersion = kFormatVersion;
    for (size_t b = 0; b < banks; ++b) {
        const unsigned char *bank = image.data + b * kBankSize;
        // Bank ID 0 marks an empty bank: it is counted but not version-checked.
        if (mode.bankId(bank) == 0) {
            ++empty;
            continue;
        }
        // The caller receives the version of the last non-empty bank. Unknown versions warn for
        // each bank but do not fail.
        formatVersion = mode.bankVersion(bank);
        if (formatVersion != kFormatVersion && formatVersion != kFormatVersionOld)
            showWarning(owner,
                        format("Flash DB Version don't match!! STB=0x%lx, Vnt-Tool=0x%lx .",
                               static_cast<unsigned long>(formatVersion),
                               static_cast<unsigned long>(kFormatVersion)),
                        "Warning");
    }
    // Position p must hold the bank with ID p+1, and empty banks end up at the back. Example: IDs
    // 2,0,1 give empty=1; p=0 finds ID 1 at q=2 and swaps (1,0,2); p=1 finds ID 2 at q=2 and swaps
    // (1,2,0).
    for (size_t p = 0; p + empty < banks; ++p) {
        unsigned char *at = image.data + p * kBankSize;
        if (mode.bankId(at) == p + 1)
            continue;
        size_t q = p + 1;
        while (q < banks && mode.bankId(image.data + q * kBankSize) != p + 1)
            ++q;
        // Any ID from 1 to the number of non-empty banks that cannot be found fails the whole
        // open.
        if (q == banks) {
            showError(owner, "DB BankID error!", "Error");
            return false;
        }
        // Banks are swapped in place inside the file buffer that later steps read.
        std::swap_ranges(at, at + kBankSize, image.data + q * kBankSize);
    }
    return true;
}

} // namespace

int parseDbFile(void *owner, const char *src, const char *target) {
    LibState &s = state();
    // Given a source, the defaults come from its header before the parameter check, so they are
    // set even when the target is missing.
    if (src) {
        const auto head = readFileHead(src, kSsuHeaderSize);
        if (!head) {
            showError(owner, format("Open file(%s) fail!", src), "Open Error");
            return 0;
        }
        if (head->size() < kSsuHeaderSize) {
            showError(owner, format("The file(%s) lenght(%d) error!", src, int(head->size())),
                      "File Error");
            return 0;
        }
        installParseConfig(head->data());
        s.dataBankNum = 7;
        s.backupBankNum = 0;
        s.dbFileType = KRX_FILE_USER_DB;
        // The byte order is set again below and finally from the file's flags byte.
        s.bigEndian = 0;
    }
    if (!src || !target) {
        showParameterError(owner);
        return 0;
    }

    DbManager &manager = DbManager::instance();
    // A mode left from an earlier call is dropped so that it cannot be kept.
    manager.releaseMode();
    s.bigEndian = 1;
    const auto size = fileSize(src);
    if (!size) {
        showError(owner, format("Open file(%s) fail!", src), "Open Error");
        return 0;
    }
    std::optional<Bytes> read;
    // A file longer than the SSU maximum is never read and takes the read-failure message.
    if (*size <= kSsuMaxFileLen)
        read = readWholeFile(src, kSsuMaxFileLen);
    if (!read) {
        showError(owner, format("Read file(%s) fail!", src), "File Error");
        return 0;
    }
    Bytes &file = *read;
    if (file.size() < kSsuMinFileLen) {
        showError(owner,
                  format("File lenght(%d) < File header lenght(%d)!", int(file.size()),
                         int(kSsuMinFileLen)),
                  "File Error");
        return 0;
    }
    setEndianFromFlags(file[ssu::kFlags.offset]);
    const uint32_t fileLen = ssuNumber(file.data(), ssu::kFileLen);
    // The header's length field must equal the real file length exactly.
    if (fileLen != file.size()) {
        showError(owner,
                  format("Head.FileLenght(%x) != File lenght(%x) !", fileLen,
                         static_cast<unsigned>(file.size())),
                  "File Error");
        return 0;
    }
    // The trailing CRC bytes are excluded from the CRC-32/MPEG-2 sum and then compared with it.
    const size_t body = file.size() - kSsuCrcSize;
    if (crc32Mpeg2(file.data(), body) != readU32(file.data() + body, true)) {
        showError(owner, "SSU file CRC check error!", "Error");
        return 0;
    }
    const uint32_t fileType = ssuNumber(file.data(), ssu::kFileType);
    if (fileType != KRX_FILE_USER_DB) {
        showError(owner, format("FileType(%d) is not EN_SSU_DB", int(fileType)), "File Error");
        return 0;
    }

    // The image must be whole banks; checked before the mode question so that a file
    // without banks is refused for what it is.
    ImageRef image{file.data() + kSsuHeaderSize, file.size() - kSsuMinFileLen};
    // For example, an image of 0x18000 bytes is 1.5 banks and is refused here.
    if (image.size % kBankSize != 0) {
        showError(owner, "Not whole bank!", "SSU Header Info Error");
        return 0;
    }
    if (image.size < size_t(kBankSize)) {
        showError(owner, "The Database size must be at least 1 banks!", "Database size Error");
        return 0;
    }

    if (!manager.selectMode(ModeUse::Open, file.data(), image.data, image.size,
                            int64_t(image.size / kBankSize), owner))
        return 0;
    const DbMode &mode = *manager.mode();
    // The bank global now follows the chosen mode, replacing the 7 set from the header.
    s.dataBankNum = static_cast<uint8_t>(mode.banks());
    s.backupBankNum = 0;

    uint16_t formatVersion = kFormatVersion;
    // Tables and NVM are read by bank position, so the banks must be ordered first.
    if (!orderBanks(mode, image, owner, formatVersion))
        return 0;
    ChannelTables tables(mode);
    if (!tables.load(image.data, image.size, formatVersion, owner))
        return 0;
    NvmData nvm;
    if (!readNvm(mode, image.data, image.size, owner, nvm))
        return 0;
    // Databases the program did not save get LCNs in service relation order.
    if (!crcLogContains(file.data() + body))
        tables.renumberLcns();

    Bytes out;
    if (!produceRecordBuffer(nvm, tables, mode.bigEndian(), owner, out))
        return 0;
    // An empty result is reported instead of writing a zero-length file.
    if (out.empty()) {
        showError(owner, format("Write file(%s) lenght = 0", target), "lenght error");
        return 0;
    }
    if (!replaceFile(target, out)) {
        showError(owner,
                  withFileReason(format("Create file(%s) fail!", target),
                                 format("Write file(%s) fail!", target)),
                  "Error");
        return 0;
    }
    return 1;
}

} // namespace krx::userdb
