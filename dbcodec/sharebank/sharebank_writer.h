// Assembling a share-bank SSU file from a directory and a data area.
#pragma once

#include <cstdint>
#include <optional>

#include "../frame/fileio.h"

namespace krx {

// Image (tag, version, lengths, directory, data, CRC) placed DataOffset bytes behind the
// SSU header, 0xFF around it up to whole 64 KiB blocks, FileLen set, CRC sealed. The
// numbers follow the header's Flags bit 7. Nothing when the file would exceed 64 MiB.
std::optional<Bytes> makeShareBankFile(const unsigned char *ssuHeader, const Bytes &directory,
                                       const Bytes &data, uint32_t dataOffset);

} // namespace krx
