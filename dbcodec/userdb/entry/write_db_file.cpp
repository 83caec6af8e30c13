// Saving and creating: an SSU-wrapped user database image is built and written.
#include <algorithm>

#include "../common/userdb_message.h"
#include "../layout/bank.h"
#include "../nvm/nvm_block.h"
#include "../recordbuffer/record_buffer.h"
#include "../tables/channel_tables.h"
#include "../tables/field_access.h"
#include "db_entry.h"
#include "db_manager.h"
#include "dbcodec.h"
#include "frame/fileio.h"
#include "frame/state.h"
#include "ssu/ssu_header.h"

namespace krx::userdb {
namespace {

// A record buffer is a few hundred kilobytes; anything far beyond is not one.
constexpr uint64_t kMaxRecordBuffer = 64u << 20;

// The steps that saving and creating share: parameters, byte order, bank globals, the
// header's length and the mode. Gives the bank count, or -1 after a message.
int64_t prepare(void *owner, const unsigned char *header80, bool pathsGiven, int dataBanks,
                int backupBanks, ModeUse use) {
    LibState &s = state();
    s.dbFileType = KRX_FILE_USER_DB;
    if (!header80 || !pathsGiven) {
        showError(owner, "Parameter Error at KRXParseDbFile!", "Parameter Error");
        return -1;
    }
    setEndianFromFlags(header80[ssu::kFlags.offset]);
    s.dataBankNum = static_cast<uint8_t>(dataBanks & 0xFF);
    s.backupBankNum = static_cast<uint8_t>(backupBanks & 0xFF);
    const uint32_t fileLen = ssuNumber(header80, ssu::kFileLen);
    if (fileLen <= kSsuMinFileLen) {
        showError(owner,
                  format("ssuFileLen lenght(%d) < File header lenght(%d)!", int(fileLen),
                         int(kSsuMinFileLen)),
                  "SSU Header Error");
        return -1;
    }
    const int64_t banks = fileLen / kBankSize;
    if (!DbManager::instance().selectMode(use, header80, nullptr, 0, banks, owner))
        return -1;
    return banks;
}

// The image must be exactly the header's banks (no backup banks are written), and no more
// banks than a one-byte bank ID can number.
bool imageLengthFits(void *owner, uint32_t fileLen, int64_t banks) {
    constexpr int64_t kMaxBanks = 255;
    const int64_t imageLen = int64_t(fileLen) - int64_t(kSsuMinFileLen);
    if (imageLen != banks * kBankSize || banks > kMaxBanks) {
        showError(owner,
                  format("DB Lenght(0x%x) != bankNum*bankSize(0x%x * 0x%x)",
                         static_cast<unsigned>(imageLen), static_cast<unsigned>(banks),
                         static_cast<unsigned>(kBankSize)),
                  "DB Lenght Error");
        return false;
    }
    return true;
}

Bytes newImage(const unsigned char *header80, uint32_t fileLen) {
    Bytes out(fileLen, 0xFF);
    std::copy_n(header80, kSsuHeaderSize, out.begin());
    return out;
}

void formatDataBanks(const DbMode &mode, ImageRef image, int64_t banks) {
    for (int64_t b = 0; b < banks; ++b)
        mode.formatBank(image.data + b * kBankSize, static_cast<unsigned>(b + 1));
}

} // namespace

int writeToDbFile(void *owner, const unsigned char *header80, const char *bufferPath,
                  const char *dbPath, int dataBanks, int backupBanks) {
    const int64_t banks =
        prepare(owner, header80, bufferPath && dbPath, dataBanks, backupBanks, ModeUse::Save);
    if (banks < 0)
        return 0;
    const DbMode &mode = *DbManager::instance().mode();

    const auto size = fileSize(bufferPath);
    if (!size) {
        showError(owner, format("Open file(%s) fail!", bufferPath), "Open Error");
        return 0;
    }
    std::optional<Bytes> buffer;
    if (*size <= kMaxRecordBuffer)
        buffer = readWholeFile(bufferPath, kMaxRecordBuffer);
    if (!buffer) {
        showError(owner, format("Read file(%s) fail!", bufferPath), "File Error");
        return 0;
    }

    const uint32_t fileLen = ssuNumber(header80, ssu::kFileLen);
    if (!imageLengthFits(owner, fileLen, banks))
        return 0;
    Bytes out = newImage(header80, fileLen);
    ImageRef image{out.data() + kSsuHeaderSize, fileLen - kSsuMinFileLen};

    const bool be = mode.bigEndian();
    BufferHeader h = readBufferHeader(buffer->data(), buffer->size(), be);
    const InstallCounts announced = h.install;
    if (!checkRecordBuffer(int64_t(image.size), h, owner))
        return 0;

    // The sections lie where the announced counts put them; the cut counts say how much
    // of each is taken.
    const size_t length = buffer->size();
    const size_t nvmAt = std::min<size_t>(length, rb::kHeaderSize);
    const size_t tablesAt = std::min(length, nvmAt + nvmSectionSize(announced));
    const NvmSection nvm{buffer->data() + nvmAt, length - nvmAt, announced, h.install};
    if (!writeNvm(mode, image, nvm, owner))
        return 0;
    formatDataBanks(mode, image, banks);
    writeChannelTables(mode, image, buffer->data() + tablesAt, length - tablesAt, h.tables);

    sealSsuImage(out);
    if (!writeSsuImage(dbPath, out)) {
        showError(owner,
                  withFileReason(format("Create file(%s) fail!", dbPath),
                                 format("Write file(%s) fail!", dbPath)),
                  "Error");
        return 0;
    }
    return 1;
}

int createDbFile(void *owner, const unsigned char *header80, const char *dbPath, int dataBanks,
                 int backupBanks) {
    const int64_t banks =
        prepare(owner, header80, dbPath != nullptr, dataBanks, backupBanks, ModeUse::Create);
    if (banks < 0)
        return 0;
    const DbMode &mode = *DbManager::instance().mode();
    const uint32_t fileLen = ssuNumber(header80, ssu::kFileLen);
    if (!imageLengthFits(owner, fileLen, banks))
        return 0;
    Bytes out = newImage(header80, fileLen);
    const ImageRef image{out.data() + kSsuHeaderSize, fileLen - kSsuMinFileLen};
    // The NVM block of an empty database (version tag, zero counts), as a save of an empty
    // record buffer writes it: opening a new file then finds the tag it checks for.
    if (!writeNvm(mode, image, NvmSection{}, owner))
        return 0;
    formatDataBanks(mode, image, banks);
    sealSsuImage(out);
    if (!replaceFile(dbPath, out)) {
        showError(owner,
                  withFileReason(format("Create file(%s) fail!", dbPath),
                                 format("Write file(%s) fail!", dbPath)),
                  "Error");
        return 0;
    }
    return 1;
}

} // namespace krx::userdb
