// The records of the intermediate record buffer, declared once as tables of (column, bit
// position, width) in the library's bit numbering. Loading and saving both walk these.
#pragma once

#include <array>
#include <cstdint>

namespace vantor {

struct BitField {
    const char *column; // working-table column, or a name for fields that have none
    int16_t bit;
    int16_t width;
};

namespace rb {

constexpr int kHeaderSize = 14;
constexpr int kNetworkSize = 24;
constexpr int kTransponderSize = 18; // 16-byte record + 16-bit service count
constexpr int kTransponderRecordSize = 16;
constexpr int kServiceSize = 56; // 54-byte record + 16-bit word
constexpr int kServiceRecordSize = 54;
constexpr int kGroupSize = 2;
constexpr int kConnectASize = 2;
constexpr int kLnbSize = 8;
constexpr int kConnectBSize = 4;

// Header bytes.
constexpr int kFormatAt = 0, kUIGroupAt = 2, kScanGroupAt = 3, kGroupCountAt = 4,
              kConnectCountAt = 5, kLnbCountAt = 6;
// Header 16-bit counts (bit positions).
constexpr BitField kNetworkCount{"networks", 56, 16};
constexpr BitField kTransponderCount{"transponders", 72, 16};
constexpr BitField kServiceCount{"services", 88, 16};

// Network record.
constexpr BitField kNetSysType{"SysType", 0, 4};
constexpr BitField kNetNimNo{"NimNo", 4, 4};
constexpr BitField kNetTpCount{"transponders", 16, 16};
constexpr int kNetNameAt = 4, kNetNameSize = 16;
constexpr BitField kNetLongitude{"Longitude", 160, 16};
constexpr std::array<BitField, 3> kNetPlain = {{
    {"IFChannelIdx", 176, 3},
    {"IFFreqIdx", 179, 4},
    {"TunerNo", 183, 2},
}};

// Satellite transponder record (system type 0).
constexpr BitField kSatTpNetIndex{"network index", 32, 8};
constexpr std::array<BitField, 7> kSatTp = {{
    {"Frequency", 0, 16},
    {"SymbolRate", 16, 16},
    {"Polarization", 40, 1},
    {"isHD", 41, 1},
    {"OrgNID", 48, 16},
    {"TSID", 64, 16},
    {"NID", 80, 16},
}};

// Terrestrial transponder record (system type 1); the bandwidth lives in SymbolRate.
constexpr std::array<BitField, 13> kTerTp = {{
    {"Frequency", 0, 24},
    {"SymbolRate", 24, 4},
    {"Priority", 28, 4},
    {"Const", 32, 2},
    {"HPCodeRate", 34, 3},
    {"LPCodeRate", 37, 3},
    {"GI", 40, 3},
    {"FFT", 43, 2},
    {"Hierarchy", 45, 3},
    {"SignalQuality", 48, 8},
    {"OrgNID", 64, 16},
    {"TSID", 80, 16},
    {"NID", 96, 16},
}};
constexpr BitField kTpServiceCount{"services", 128, 16};

// Service record: every numeric field goes to the column of its name.
constexpr int kSrvNameAt = 0, kSrvNameSize = 24;
constexpr int kSrvAudioLangAt = 32, kSrvAudioLangSize = 4;
constexpr BitField kSrvFavorites{"favourite mask", 296, 8};
constexpr BitField kSrvServiceType{"ServiceType", 382, 2};
constexpr BitField kSrvTypeWord{"service type word", 432, 2}; // after the 54-byte record
constexpr std::array<BitField, 29> kService = {{
    {"ServiceID", 192, 16},
    {"pcrPID", 208, 13},
    {"LCNGet", 221, 1},
    {"Collison", 222, 1},
    {"UserModify", 223, 1},
    {"vidPID", 224, 13},
    {"MultiAudio", 237, 1},
    {"LCNEnable", 238, 1},
    {"Skip", 239, 1},
    {"audPID", 240, 13},
    {"audio_mode", 253, 2},
    {"AudioPIDChanged", 255, 1},
    {"AudioVol", 288, 8},
    {"AudioStreamType", 304, 8},
    {"VideoStreamType", 312, 8},
    {"CASystemID", 320, 16},
    {"LCN", 336, 14},
    {"VisibleService", 350, 1},
    {"ParentLock", 351, 1},
    {"pmtPID", 352, 13},
    {"Scramble", 365, 1},
    {"NumericSelect", 366, 1},
    {"srvHD", 367, 1},
    {"OLCN", 368, 14},
    {"ServiceType", 382, 2},
    {"ADPid", 384, 13},
    {"ADStreamType", 400, 8},
    {"PCN", 416, 14},
    {"ServiceStatus", 430, 2},
}};

// NVM section entries.
constexpr BitField kGroupConnections{"MaxConnect", 0, 8};
constexpr BitField kConnSatRow{"satellite row", 0, 8};
constexpr BitField kConnLnbIndex{"LNB index", 8, 6};
constexpr BitField kConnUsed{"Used", 14, 1};
constexpr int kNoSatellite = 255;
constexpr int kNoLnb = 32;
constexpr std::array<BitField, 5> kLnb = {{
    {"LoFreq", 0, 16},
    {"HiFreq", 16, 16},
    {"ThresholdFreq", 32, 16},
    {"LNBType", 48, 4},
    {"CircularLNBType", 52, 1},
}};
constexpr std::array<BitField, 9> kConnectB = {{
    {"DiSEqCMode", 0, 3},
    {"DiSEqCRepeat", 3, 2},
    {"DiSEqCPort", 5, 5},
    {"Tone22K", 10, 2},
    {"MotorPosition", 12, 6},
    {"LNBPower", 18, 2},
    {"Uncommitted", 20, 5},
    {"Toneburst", 25, 2},
    {"Polarization", 27, 2},
}};

} // namespace rb
} // namespace vantor
