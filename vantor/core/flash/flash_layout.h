// The target box's flash layout: identity, byte order, system byte and partitions. It comes
// from the box on connect or from a product configuration file; `Valid` tells whether one
// has been loaded. Sizes and addresses are byte counts and flash byte addresses.
#pragma once

#include <QString>
#include <cstdint>

namespace vantor {

struct FlashLayout {
    bool valid = false;
    bool bigEndian = false;
    uint8_t endianByte = 0; // bit 7: little-endian; low bits 0, 1, 2 = DVB-S, DVB-T, DVB-C
    QString venderName;
    QString chipType;
    QString productModel;
    QString softwareVersion;
    int32_t flashSize = 0;
    int32_t loaderStart = 0;
    int32_t loaderSize = 0;
    int32_t app1Start = 0;
    int32_t app1Size = 0;
    int32_t app2Start = 0;
    int32_t app2Size = 0;
    int32_t privateStart = 0;
    int32_t privateSize = 0;
    int32_t dbStart = 0;
    int32_t dbSize = 0;
    int32_t dbBackupSize = 0;
    uint16_t dbVersion = 0;
    int32_t shareStart = 0;
    int32_t shareSize = 0;
    uint8_t shareVersion = 0;
    int32_t logoMinSize = 0;

    // Received from the box on connect.
    uint8_t cfgVersion = 0; // 0 old form, 1 versioned form
    int16_t ramSize = 0;    // Mbits
    int16_t e2promSize = 0; // units of 128 bytes
    QString nimType;
    int16_t backupType = 0;
    uint8_t defDbVersion = 0;
    uint8_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    uint8_t reserved4 = 0;
    int32_t reserved5 = 0;
    int32_t reserved6 = 0;
    uint8_t reserved7 = 0;

    // Back to the start-up state: nothing loaded, texts empty, numbers 0.
    void reset() { *this = FlashLayout{}; }
    // Bank counts for the codec library: (dbSize / 65536, dbBackupSize / 65536) when
    // valid, else (0, 0).
    void applyBankNumbers() const;
};

} // namespace vantor
