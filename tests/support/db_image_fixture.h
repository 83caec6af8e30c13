// Builds user database images and the record buffers expected from them, straight from
// the published layout tables and with its own bit writer, so that the codec is checked
// against an independent picture of the format rather than against itself.
#pragma once

#include <cstdint>
#include <vector>

#include "ssu_fixture.h"

namespace dbfix {

constexpr uint32_t kBank = 0x10000;

// Bit field in the box's numbering, written bit by bit.
void putBits(ByteVec &b, size_t byteOff, int pos, int width, uint32_t v, bool bigEndian);
uint32_t getBits(const ByteVec &b, size_t byteOff, int pos, int width, bool bigEndian);
void putU16(ByteVec &b, size_t off, uint16_t v, bool bigEndian);
uint16_t getU16(const ByteVec &b, size_t off, bool bigEndian);

struct PiecePlace {
    uint32_t offset;
    uint32_t slots;
};
// One layout, copied by hand from the layout tables: offsets from the image start.
struct LayoutTable {
    uint32_t srvRel, tpRel, netRel;
    uint32_t netItems, tpItems, srvItems;
    std::vector<PiecePlace> tp, srv;
    PiecePlace net;
    PiecePlace nvm;
    uint32_t nvmItems;
    // NVM sub-tables: offsets in the block and items.
    uint32_t countAt, connAAt, lnbAt, connBAt, groupAt;
    uint32_t connItems, lnbItems, groupItems;
};
// Built-in layout of a class (1 to 7) with the family's sub-tables.
LayoutTable builtinLayout(int layoutClass, int family);
// The built-in 7- and 6-bank layouts as opening configures them.
LayoutTable openingLayout(int banks);

struct TestService {
    ByteVec rec; // 54 bytes
    uint8_t serviceType = 0;
};
struct TestTransponder {
    ByteVec rec; // 16 bytes
    std::vector<TestService> services;
};
struct TestNetwork {
    ByteVec rec; // 24 bytes; its system type field is set by the builder
    uint8_t sysType = 0;
    std::vector<TestTransponder> tps;
};
struct TestInstall {
    uint8_t uiGroup = 0, scanGroup = 0;
    std::vector<uint8_t> groups; // connections per group
    std::vector<ByteVec> connA;  // 2 bytes each
    std::vector<ByteVec> lnbs;   // 8 bytes each
    std::vector<ByteVec> connB;  // 4 bytes each
};
struct TestDb {
    std::vector<TestNetwork> networks;
    TestInstall install;
};

struct ImageShape {
    int family = 1;
    int banks = 7;
    bool bigEndian = true;
    uint16_t version = 0x2012;
    unsigned char signature[4] = {0xEF, 0xCD, 0xAB, 0x89};
    LayoutTable layout;
    // Physical position of each logical bank (empty = in order).
    std::vector<int> bankOrder;
};

// A pseudo-random record of n bytes.
ByteVec record(size_t n, uint32_t seed);
// A database with the given shape, records filled from seed.
TestDb makeDb(int networks, int tpsPerNet, int srvsPerTp, uint32_t seed, bool mixTypes = true);
TestInstall makeInstall(int groups, int connectionsPerGroup, int lnbs, uint32_t seed);

// The image (banks × 64 KiB): items are stored at indices counted down from the top and
// in slots taken from the end of each table, so that nothing depends on placement.
ByteVec buildImage(const TestDb &db, const ImageShape &shape);
// The image wrapped as a user database SSU file.
ByteVec buildDbFile(const TestDb &db, const ImageShape &shape, const char *model);

// The record buffer the library must produce (networks of type 0 and 1 only).
ByteVec expectedRecordBuffer(const TestDb &db, bool bigEndian);
// A record buffer as the program writes it (service type in the word after each service).
ByteVec programRecordBuffer(const TestDb &db, bool bigEndian);

} // namespace dbfix
