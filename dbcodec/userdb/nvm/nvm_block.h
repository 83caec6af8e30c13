// The NVM block: the box's installation data (groups, connections, LNBs, switching
// settings) behind a version tag and a checksummed count record.
#pragma once

#include <cstdint>
#include <vector>

#include "../tables/image_slots.h"

namespace krx::userdb {

class DbMode;

// The counts of the record buffer header that concern the installation data.
struct InstallCounts {
    uint8_t uiGroup = 0, scanGroup = 0, groups = 0, connections = 0, lnbs = 0;
};

struct NvmData {
    uint8_t uiGroup = 0, scanGroup = 0, groupCount = 0, lnbCount = 0;
    // Records present in the block, each table cut to the entries that lie inside it.
    std::vector<unsigned char> groups, connectA, lnbs, connectB;
};

// Reads the block from an image with ordered banks; false after a message.
bool readNvm(const DbMode &mode, const unsigned char *image, size_t size, void *owner,
             NvmData &out);

// Appends the NVM section of the record buffer and fills the installation counts.
bool emitNvm(const NvmData &data, void *owner, InstallCounts &counts,
             std::vector<unsigned char> &out);

// The parts of a record buffer's NVM section, located by the counts the buffer announces.
struct NvmSection {
    const unsigned char *data = nullptr;
    size_t length = 0;
    InstallCounts announced; // where the parts lie
    InstallCounts taken;     // how much of each part is stored (after the count cuts)
};
// Size of the NVM section for the announced counts.
size_t nvmSectionSize(const InstallCounts &announced);

// How many groups, connections and LNBs the NVM block of a mode can hold, as writing and
// reading it back keep them: the records of each sub-table that lie inside the block (as far
// as the NVM table's slots in an image of imageSize bytes store it), one header byte per
// count. Connections and LNBs travel only with at least one group.
struct InstallRoom {
    int64_t groups = 0, connections = 0, lnbs = 0;
};
InstallRoom nvmRoom(const DbMode &mode, size_t imageSize);

// Builds the block from the record buffer and stores it in the NVM table.
bool writeNvm(const DbMode &mode, ImageRef image, const NvmSection &section, void *owner);

} // namespace krx::userdb
