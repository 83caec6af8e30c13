// The target box's flash layout: identity, byte order, system byte and partitions. It comes
// from the box on connect or from a product configuration file; `Valid` tells whether one
// has been loaded. Sizes and addresses are byte counts and flash byte addresses.
#pragma once

#include <QString>
#include <cstdint>

namespace vantor {

struct FlashLayout {
    bool Valid = false;
    bool BigEndian = false;
    uint8_t EndianByte = 0; // bit 7: little-endian; low bits 0, 1, 2 = DVB-S, DVB-T, DVB-C
    QString VenderName;
    QString ChipType;
    QString ProductModel;
    QString SoftwareVersion;
    int32_t FlashSize = 0;
    int32_t LoaderStart = 0;
    int32_t LoaderSize = 0;
    int32_t App1Start = 0;
    int32_t App1Size = 0;
    int32_t App2Start = 0;
    int32_t App2Size = 0;
    int32_t PrivateStart = 0;
    int32_t PrivateSize = 0;
    int32_t DBStart = 0;
    int32_t DBSize = 0;
    int32_t DBBackupSize = 0;
    uint16_t DBVersion = 0;
    int32_t ShareStart = 0;
    int32_t ShareSize = 0;
    uint8_t ShareVersion = 0;
    int32_t LogoMinSize = 0;

    // Received from the box on connect.
    uint8_t CfgVersion = 0; // 0 old form, 1 versioned form
    int16_t RamSize = 0;    // Mbits
    int16_t E2promSize = 0; // units of 128 bytes
    QString NimType;
    int16_t BackupType = 0;
    uint8_t DefDBVersion = 0;
    uint8_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Reserved3 = 0;
    uint8_t Reserved4 = 0;
    int32_t Reserved5 = 0;
    int32_t Reserved6 = 0;
    uint8_t Reserved7 = 0;

    // Back to the start-up state: nothing loaded, texts empty, numbers 0.
    void reset() { *this = FlashLayout{}; }
    // Bank counts for the codec library: (DBSize / 65536, DBBackupSize / 65536) when
    // valid, else (0, 0).
    void applyBankNumbers() const;
};

} // namespace vantor
