// Builds SSU files for tests straight from the header layout, with its own bitwise CRC,
// so that the library's reader and writer are checked against an independent builder.
#pragma once

#include <cstdint>
#include <string>

#include "temp_dir.h"

// Bitwise CRC-32/MPEG-2 (no table), independent of the library's.
uint32_t referenceCrc32(const unsigned char *data, size_t n);

struct SsuFields {
    std::string vender = "VANTOR";
    std::string model = "VT100";
    std::string chip = "CHIP";
    std::string version = "1.00";
    uint32_t fileLen = 0;
    uint32_t startAddr = 0;
    uint32_t dataOffset = 0;
    uint16_t fileType = 0;
    uint8_t dataVersion = 0;
    uint8_t flags = 0; // bit 7 = little-endian
};

ByteVec makeSsuHeader(const SsuFields &f);
// Header, payload and big-endian CRC; FileLen set to the total unless given.
ByteVec makeSsuFile(SsuFields f, const ByteVec &payload);
uint32_t beU32(const ByteVec &b, size_t off);
