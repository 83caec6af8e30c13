// "CRCtemp.bin": the 4 CRC bytes of every file the library writes, each kept once.
#pragma once

#include <string>

namespace krx {

std::string crcLogPath();
// True when an entry equals the CRC; entries compare as zero-terminated strings of at
// most 4 bytes, which is how the list has always been matched.
bool crcLogContains(const unsigned char crc[4]);
// Appends the CRC unless it is there already. A log that cannot be written is ignored.
void crcLogRecord(const unsigned char crc[4]);

} // namespace krx
