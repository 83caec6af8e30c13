// The intermediate record buffer that carries a parsed database to the program and back:
// a 14-byte header, the NVM section, then networks with their transponders and services.
#pragma once

#include <cstdint>
#include <vector>

#include "../nvm/nvm_block.h"
#include "../tables/channel_tables.h"

namespace krx::userdb {

struct BufferHeader {
    InstallCounts install;
    TableCounts tables;
};

// Header fields of a buffer; bytes missing from a short buffer count as 0.
BufferHeader readBufferHeader(const unsigned char *data, size_t length, bool bigEndian);
void writeBufferHeader(unsigned char *header, const BufferHeader &h, bool bigEndian);

// Builds the whole buffer from the loaded tables; false after a message.
bool produceRecordBuffer(const NvmData &nvm, const ChannelTables &tables, bool bigEndian,
                         void *owner, std::vector<unsigned char> &out);

// Checks a buffer header against the image and the maxima before flash is written: the
// counts above a maximum are reported and cut. False when the image has no whole bank.
bool checkRecordBuffer(int64_t imageLength, BufferHeader &h, void *owner);

} // namespace krx::userdb
