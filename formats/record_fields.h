// Every binary record of the user database and of the intermediate record buffer, declared
// once as (name, bit position, width) in the box's bit numbering. The codec library and the
// program's record bridge both walk these tables. A field's name is its working-table column
// where it has one (the bridge binds columns by it), otherwise a short description.
#pragma once

#include <array>
#include <cstdint>

namespace formats {

struct BitField {
    const char *name;
    int bit;
    int width;
};

// Slot header of the item tables (4 bytes); the two families mirror each other.
constexpr uint32_t kSlotMarker = 0x3F;
struct SlotHeaderFields {
    BitField marker, zero, index;
    bool zeroChecked; // family 1 accepts any byte 2
};
constexpr SlotHeaderFields kSlotHeader[2] = {
    {{"marker", 0, 8}, {"zero", 8, 8}, {"index", 16, 16}, true},
    {{"marker", 24, 8}, {"zero", 16, 8}, {"index", 0, 16}, false},
};

// Network record (24 bytes).
namespace net {
constexpr int kSize = 24;
constexpr BitField kSysType{"SysType", 0, 4};
constexpr BitField kNimNo{"NimNo", 4, 4};
constexpr BitField kTpCount{"transponders", 16, 16};
constexpr BitField kSatName{"SatName", 32, 128};
constexpr BitField kLongitude{"Longitude", 160, 16};
// Copied to and from their columns as they are.
constexpr std::array<BitField, 3> kPlainFields = {{
    {"IFChannelIdx", 176, 3},
    {"IFFreqIdx", 179, 4},
    {"TunerNo", 183, 2},
}};
} // namespace net

// Transponder records (16 bytes); the library moves them whole.
namespace tp {
constexpr int kSize = 16;
// Satellite (system type 0).
constexpr BitField kSatNetworkOrder{"network index", 32, 8};
constexpr std::array<BitField, 7> kSatFields = {{
    {"Frequency", 0, 16},
    {"SymbolRate", 16, 16},
    {"Polarization", 40, 1},
    {"isHD", 41, 1},
    {"OrgNID", 48, 16},
    {"TSID", 64, 16},
    {"NID", 80, 16},
}};
// Terrestrial (system type 1); the bandwidth lives in SymbolRate.
constexpr std::array<BitField, 13> kTerFields = {{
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
} // namespace tp

// Service record (54 bytes).
namespace srv {
constexpr int kSize = 54;
constexpr BitField kServiceName{"ServiceName", 0, 192};
constexpr BitField kAudioLang{"AudioLang", 256, 32};
constexpr BitField kFavorites{"favourite mask", 296, 8};
constexpr BitField kLcn{"LCN", 336, 14};
constexpr BitField kServiceType{"ServiceType", 382, 2};
// Every numeric field, each going to the column of its name.
constexpr std::array<BitField, 29> kFields = {{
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
    kLcn,
    {"VisibleService", 350, 1},
    {"ParentLock", 351, 1},
    {"pmtPID", 352, 13},
    {"Scramble", 365, 1},
    {"NumericSelect", 366, 1},
    {"srvHD", 367, 1},
    {"OLCN", 368, 14},
    kServiceType,
    {"ADPid", 384, 13},
    {"ADStreamType", 400, 8},
    {"PCN", 416, 14},
    {"ServiceStatus", 430, 2},
}};
} // namespace srv

// Relation entries (4 bytes each, no slot header). The parent ordinal counts the parents
// of the same system type in relation order.
struct RelationFields {
    BitField sysType, svcType, parent, index;
};
namespace rel {
constexpr int kSize = 4;
constexpr BitField kIndex{"index", 16, 16};
constexpr RelationFields kNet{{"SysType", 0, 4}, {"", 0, 0}, {"", 0, 0}, kIndex};
constexpr RelationFields kTp{{"SysType", 0, 4}, {"", 0, 0}, {"NetOrdinal", 4, 12}, kIndex};
constexpr RelationFields kSrv2012{
    {"SysType", 0, 2}, {"ServiceType", 2, 2}, {"TpOrdinal", 4, 12}, kIndex};
constexpr RelationFields kSrv2009{
    {"SysType", 0, 3}, {"ServiceType", 3, 2}, {"TpOrdinal", 5, 11}, kIndex};
} // namespace rel

// Record buffer (intermediate file): header, then per network its record, per transponder
// its record and service count, per service its record and type word, then the NVM
// sub-records (groups, connections A, LNBs, connections B).
namespace rb {
constexpr int kHeaderSize = 14;
constexpr BitField kFormat{"format", 0, 8};
constexpr BitField kUiGroupIdx{"u8UIGroupIdx", 16, 8};
constexpr BitField kScanGroupIdx{"u8ScanGroupIdx", 24, 8};
constexpr BitField kGroupCount{"groups", 32, 8};
constexpr BitField kConnectCount{"connections", 40, 8};
constexpr BitField kLnbCount{"LNBs", 48, 8};
constexpr BitField kNetCount{"networks", 56, 16};
constexpr BitField kTpCount{"transponders", 72, 16};
constexpr BitField kSrvCount{"services", 88, 16};
// The default database's sort type (the position in the "Sort Type:" list); the library
// writes 0 when it flattens a user database, which has no place for it in flash.
constexpr BitField kSortType{"sort type", 104, 8};
constexpr int kTpEntrySize = tp::kSize + 2;
constexpr BitField kTpServiceCount{"services", tp::kSize * 8, 16};
constexpr int kSrvEntrySize = srv::kSize + 2;
constexpr BitField kSrvEntryType{"service type word", srv::kSize * 8, 2};
constexpr int kGroupEntrySize = 2;
constexpr BitField kGroupConnects{"MaxConnect", 0, 8};
} // namespace rb

// NVM block: count record (5 bytes), the sub-table records and the version tag.
namespace nvm {
constexpr BitField kUiGroupIdx{"u8UIGroupIdx", 0, 8};
constexpr BitField kScanGroupIdx{"u8ScanGroupIdx", 8, 8};
constexpr BitField kGroupCount{"u8GroupCount", 16, 8};
constexpr BitField kLnbCount{"u8LNBCount", 24, 8};
constexpr BitField kCheckSum{"u8CheckSum", 32, 8};
constexpr int kGroupSize = 1;
constexpr int kConnectASize = 2;
constexpr BitField kConnectASatRow{"satellite row", 0, 8};
constexpr BitField kConnectALnbIndex{"LNB index", 8, 6};
constexpr BitField kConnectAUsed{"Used", 14, 1};
constexpr int kNoSatellite = 255;
constexpr int kNoLnb = 32;
constexpr int kLnbSize = 8;
constexpr std::array<BitField, 5> kLnbFields = {{
    {"LoFreq", 0, 16},
    {"HiFreq", 16, 16},
    {"ThresholdFreq", 32, 16},
    {"LNBType", 48, 4},
    {"CircularLNBType", 52, 1},
}};
constexpr int kConnectBSize = 4;
constexpr std::array<BitField, 9> kConnectBFields = {{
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
constexpr char kVersionTag[16] = {'D', 'B', '2', '0', '1', '0', '0',    '3',
                                  '1', '2', '1', '6', '4', '0', '\xFF', '\xFF'};
} // namespace nvm

} // namespace formats
