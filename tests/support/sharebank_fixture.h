// Builds share-bank images, share-bank SSU files and info files for tests straight from the
// layout tables (image header, directory entries, 64 KiB blocks, info words), independent
// of the library's own writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ssu_fixture.h"

struct SbEntry {
    uint8_t tag;
    uint32_t offset;
    uint32_t size;
    ByteVec header;
};

struct SbImage {
    std::vector<SbEntry> entries;
    ByteVec data;
    bool little = false;
    uint8_t version = 2;
    std::string tag = "ShBK_540";
    // Overrides of the computed header numbers (0 = computed).
    uint32_t fileLen = 0;
    uint32_t dirLen = 0;
    bool breakCrc = false;
};

// Puts a number at an offset in either byte order.
void putNum(ByteVec &b, size_t off, uint32_t v, int width, bool little);
uint32_t getNum(const ByteVec &b, size_t off, int width, bool little);

ByteVec makeSbImage(const SbImage &img);
// Sub-files appended one after the other, entries in the given order: the usual image.
SbImage packSubFiles(const std::vector<std::pair<uint8_t, std::pair<ByteVec, ByteVec>>> &parts,
                     bool little);

// SSU file of type 6: header, DataOffset bytes of 0xFF, the image, 0xFF up to whole 64 KiB
// blocks, CRC. FileLen in f is replaced by the total unless keepFileLen.
ByteVec makeSbSsuFile(SsuFields f, const ByteVec &image, bool keepFileLen = false);

// 132-byte info file: header, count, total, reserved, ten sub-file words.
ByteVec makeSbInfo(const ByteVec &header80, uint32_t count, uint32_t total,
                   const std::array<uint32_t, 10> &words);

// Sub-file names in the order of the info words.
extern const std::array<const char *, 10> kSbNames;
extern const std::array<uint8_t, 10> kSbTags;
