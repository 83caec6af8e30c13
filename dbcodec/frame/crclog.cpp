#include "crclog.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "fileio.h"

namespace krx {

std::string crcLogPath() {
    return joinPath(programFolder(), "CRCtemp.bin");
}

bool crcLogContains(const unsigned char crc[4]) {
    const auto log = readWholeFile(crcLogPath());
    if (!log)
        return false;
    char want[5] = {};
    std::memcpy(want, crc, 4);
    for (size_t off = 0; off + 4 <= log->size(); off += 4) {
        char entry[5] = {};
        std::memcpy(entry, log->data() + off, 4);
        if (std::strncmp(entry, want, 4) == 0)
            return true;
    }
    return false;
}

void crcLogRecord(const unsigned char crc[4]) {
    if (crcLogContains(crc))
        return;
    // A torn last record (a write cut short) would shift every later record off the 4-byte
    // grid, so none of them would be found again: it is dropped before appending.
    const std::string path = crcLogPath();
    if (const auto size = fileSize(path); size && *size % 4 != 0)
        (void)::truncate(path.c_str(), static_cast<off_t>(*size - *size % 4));
    std::FILE *f = std::fopen(path.c_str(), "ab");
    if (!f)
        return;
    std::fwrite(crc, 1, 4, f);
    std::fclose(f);
}

} // namespace krx
