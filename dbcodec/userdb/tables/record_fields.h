// Every binary record of the user database, declared once as (name, bit position, width)
// in the box's bit numbering. Decoding and encoding both go through these tables.
#pragma once

#include <cstdint>

#include "frame/bits.h"

namespace krx::userdb {

// A field is width bits starting at bit pos of the record, counted in the box's bit numbering;
// widths run from 1 up to 192 bits here.
struct BitField {
    const char *name;
    int pos;
    int width;
};

// The record's byte order comes from the caller on every access, so the same table serves both
// big- and little-endian images.
inline uint32_t getField(const unsigned char *rec, const BitField &f, bool bigEndian) {
    return inBits(rec, f.pos, f.width, bigEndian);
}
inline void putField(unsigned char *rec, const BitField &f, uint32_t v, bool bigEndian) {
    writeBits(rec, f.pos, f.width, v, bigEndian);
}

// Slot header of the item tables (4 bytes); the families mirror each other.
constexpr uint32_t kSlotMarker = 0x3F;
// The two header layouts differ only in where each field sits; zeroChecked tells whether the zero
// byte must hold 0.
struct SlotHeaderFields {
    BitField marker, zero, index;
    bool zeroChecked; // family 1 accepts any byte 2
};
// Family 0 puts the marker in bits 0-7 and the index in bits 16-31; family 1 moves the marker to
// bits 24-31 and the index to bits 0-15.
constexpr SlotHeaderFields kSlotHeader[2] = {
    {{"marker", 0, 8}, {"zero", 8, 8}, {"index", 16, 16}, true},
    {{"marker", 24, 8}, {"zero", 16, 8}, {"index", 0, 16}, false},
};

// Network record (24 bytes).
namespace net {
constexpr int kSize = 24;
constexpr BitField SysType{"SysType", 0, 4};
constexpr BitField NimNo{"NimNo", 4, 4};
constexpr BitField TpCount{"TpCount", 16, 16};
// 128 bits, so the satellite name takes 16 bytes, bytes 4 to 19.
constexpr BitField SatName{"SatName", 32, 128};
constexpr BitField Longitude{"Longitude", 160, 16};
constexpr BitField IFChannelIdx{"IFChannelIdx", 176, 3};
constexpr BitField IFFreqIdx{"IFFreqIdx", 179, 4};
// Ends at bit 185; bits 185-191 of the 24-byte record carry no field.
constexpr BitField TunerNo{"TunerNo", 183, 2};
} // namespace net

// Transponder records (16 bytes); the library moves them whole.
namespace tp {
constexpr int kSize = 16;
namespace sat {
constexpr BitField Frequency{"Frequency", 0, 16};
constexpr BitField SymbolRate{"SymbolRate", 16, 16};
constexpr BitField NetworkOrder{"NetworkOrder", 32, 8};
constexpr BitField Polarization{"Polarization", 40, 1};
// Bits 42-47 are left unassigned before OrgNID at 48.
constexpr BitField IsHD{"isHD", 41, 1};
constexpr BitField OrgNID{"OrgNID", 48, 16};
constexpr BitField TSID{"TSID", 64, 16};
constexpr BitField NID{"NID", 80, 16};
} // namespace sat
namespace ter {
constexpr BitField Frequency{"Frequency", 0, 24};
// The constant is Bandwidth, but the name string it carries is SymbolRate.
constexpr BitField Bandwidth{"SymbolRate", 24, 4};
constexpr BitField Priority{"Priority", 28, 4};
constexpr BitField Const{"Const", 32, 2};
constexpr BitField HPCodeRate{"HPCodeRate", 34, 3};
constexpr BitField LPCodeRate{"LPCodeRate", 37, 3};
constexpr BitField GI{"GI", 40, 3};
constexpr BitField FFT{"FFT", 43, 2};
constexpr BitField Hierarchy{"Hierarchy", 45, 3};
constexpr BitField SignalQuality{"SignalQuality", 48, 8};
constexpr BitField OrgNID{"OrgNID", 64, 16};
constexpr BitField TSID{"TSID", 80, 16};
constexpr BitField NID{"NID", 96, 16};
} // namespace ter
} // namespace tp

// Service record (54 bytes).
namespace srv {
constexpr int kSize = 54;
// 192 bits gives the name 24 bytes at the start of the record.
constexpr BitField ServiceName{"ServiceName", 0, 192};
constexpr BitField ServiceID{"ServiceID", 192, 16};
constexpr BitField PcrPID{"pcrPID", 208, 13};
constexpr BitField LCNGet{"LCNGet", 221, 1};
constexpr BitField Collison{"Collison", 222, 1};
constexpr BitField UserModify{"UserModify", 223, 1};
constexpr BitField VidPID{"vidPID", 224, 13};
constexpr BitField MultiAudio{"MultiAudio", 237, 1};
constexpr BitField LCNEnable{"LCNEnable", 238, 1};
constexpr BitField Skip{"Skip", 239, 1};
constexpr BitField AudPID{"audPID", 240, 13};
constexpr BitField AudioMode{"audio_mode", 253, 2};
constexpr BitField AudioPIDChanged{"AudioPIDChanged", 255, 1};
constexpr BitField AudioLang{"AudioLang", 256, 32};
constexpr BitField AudioVol{"AudioVol", 288, 8};
constexpr BitField Favorites{"Favorites", 296, 8};
constexpr BitField AudioStreamType{"AudioStreamType", 304, 8};
constexpr BitField VideoStreamType{"VideoStreamType", 312, 8};
constexpr BitField CASystemID{"CASystemID", 320, 16};
// 14 bits, so an LCN runs from 0 to 16383.
constexpr BitField LCN{"LCN", 336, 14};
constexpr BitField VisibleService{"VisibleService", 350, 1};
constexpr BitField ParentLock{"ParentLock", 351, 1};
constexpr BitField PmtPID{"pmtPID", 352, 13};
constexpr BitField Scramble{"Scramble", 365, 1};
constexpr BitField NumericSelect{"NumericSelect", 366, 1};
constexpr BitField SrvHD{"srvHD", 367, 1};
constexpr BitField OLCN{"OLCN", 368, 14};
constexpr BitField ServiceType{"ServiceType", 382, 2};
constexpr BitField ADPid{"ADPid", 384, 13};
constexpr BitField ADStreamType{"ADStreamType", 400, 8};
constexpr BitField PCN{"PCN", 416, 14};
// Ends at bit 432, which is exactly byte 54, the record size.
constexpr BitField ServiceStatus{"ServiceStatus", 430, 2};
} // namespace srv

// Relation entries (4 bytes each, no slot header). The parent ordinal counts the parents
// of the same system type in relation order.
struct RelationFields {
    BitField sysType, svcType, parent, index;
};
namespace rel {
constexpr int kSize = 4;
constexpr BitField Index{"index", 16, 16};
// Networks have no parent, so svcType and parent are zero-width fields.
constexpr RelationFields kNet{{"SysType", 0, 4}, {"", 0, 0}, {"", 0, 0}, Index};
constexpr RelationFields kTp{{"SysType", 0, 4}, {"", 0, 0}, {"NetOrdinal", 4, 12}, Index};
// Two bits of system type and a 12-bit ordinal, so parents number from 0 to 4095.
constexpr RelationFields kSrv2012{
    {"SysType", 0, 2}, {"ServiceType", 2, 2}, {"TpOrdinal", 4, 12}, Index};
// Three bits of system type leave 11 bits for the ordinal, 0 to 2047; the index sits at bit 16 in
// both layouts.
constexpr RelationFields kSrv2009{
    {"SysType", 0, 3}, {"ServiceType", 3, 2}, {"TpOrdinal", 5, 11}, Index};
} // namespace rel

// Record buffer (intermediate file) header and entries.
namespace rb {
// Fourteen bytes are 112 bits; Reserved ends at 112.
constexpr int kHeaderSize = 14;
constexpr BitField Format{"format", 0, 8};
constexpr BitField UIGroupIdx{"u8UIGroupIdx", 16, 8};
constexpr BitField ScanGroupIdx{"u8ScanGroupIdx", 24, 8};
constexpr BitField GroupCount{"groups", 32, 8};
constexpr BitField ConnectCount{"connections", 40, 8};
constexpr BitField LnbCount{"LNBs", 48, 8};
constexpr BitField NetCount{"networks", 56, 16};
constexpr BitField TpCount{"transponders", 72, 16};
constexpr BitField SrvCount{"services", 88, 16};
constexpr BitField Reserved{"reserved", 104, 8};
constexpr int kGroupEntrySize = 2;
constexpr BitField GroupConnects{"connections in group", 0, 8};
// Eighteen bytes: the 16-byte transponder record, then a 16-bit service count starting at bit 128.
constexpr int kTpEntrySize = tp::kSize + 2;
constexpr BitField TpServiceCount{"services", tp::kSize * 8, 16};
// Fifty-six bytes: the service record, then a 16-bit word at bit 432.
constexpr int kSrvEntrySize = srv::kSize + 2;
// The type's 2 bits are the first bits of the word that SrvEntryWord reads whole at the same
// position.
constexpr BitField SrvEntryType{"service type", srv::kSize * 8, 2};
constexpr BitField SrvEntryWord{"service word", srv::kSize * 8, 16};
} // namespace rb

// NVM count record (5 bytes) and the sizes of the sub-table records.
namespace nvm {
constexpr BitField UIGroupIdx{"u8UIGroupIdx", 0, 8};
constexpr BitField ScanGroupIdx{"u8ScanGroupIdx", 8, 8};
constexpr BitField GroupCount{"u8GroupCount", 16, 8};
constexpr BitField LNBCount{"u8LNBCount", 24, 8};
// The last byte of the 5-byte count record.
constexpr BitField CheckSum{"u8CheckSum", 32, 8};
constexpr int kConnectASize = 2;
constexpr int kLnbSize = 8;
constexpr int kConnectBSize = 4;
constexpr int kGroupSize = 1;
// Fourteen characters followed by two 0xFF bytes, with no terminating NUL, so it is compared as 16
// raw bytes, not as a C string.
constexpr char kVersionTag[16] = {'D', 'B', '2', '0', '1', '0', '0',    '3',
                                  '1', '2', '1', '6', '4', '0', '\xFF', '\xFF'};
} // namespace nvm

} // namespace krx::userdb
