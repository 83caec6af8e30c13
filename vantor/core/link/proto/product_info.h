// The 1024-byte product information block a box sends on connect, and its reader.
// Qt-free so that the reader can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::link {

constexpr size_t kProductInfoSize = 1024;

// Numbers as they stand in the block (the box's byte order already applied); the flash
// layout record takes them from here.
struct ProductInfo {
    bool valid = false;
    bool bigEndian = true;
    uint8_t cfgVersion = 0;
    bool cfgVersionWrong = false; // versioned form whose version is not 1
    std::string venderName, chipType, productModel, softwareVersion, nimType;
    uint32_t flashSize = 0;
    uint16_t ramSize = 0, e2promSize = 0;
    uint32_t loaderStart = 0, loaderSize = 0, app1Start = 0, app1Size = 0;
    uint32_t app2Start = 0, app2Size = 0, shareStart = 0, shareSize = 0, logoMinSize = 0;
    uint32_t privateStart = 0, privateSize = 0, dbStart = 0, dbSize = 0, dbBackupSize = 0;
    uint16_t backupType = 0, dbVersion = 0;
    uint8_t shareVersion = 0, endianByte = 0, defDBVersion = 0, reserved1 = 0;
    uint32_t reserved2 = 0, reserved3 = 0;
    uint8_t reserved4 = 0;
    uint32_t reserved5 = 0, reserved6 = 0;
    uint8_t reserved7 = 0;
};

// Reads any buffer: bytes past its end read as 0, texts stop at 16 bytes or the first NUL.
ProductInfo parseProductInfo(const unsigned char *data, size_t size);

} // namespace vantor::link
