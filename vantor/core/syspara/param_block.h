// The bit-packed block of one parameter group and the two share-bank sub-files built from
// the blocks: "syspara.bin" (format byte 1, flag byte 0, then the UsrIf, Setting and
// Customize blocks) and "cuspara.bin" (the Customize block alone).
//
// A block lays its parameters out in order from bit 0: an Item or Integer takes `length`
// bits at the running position; a String first moves to the next whole byte and takes
// `length` bytes (its text in the ANSI code page, zero-filled, cut at a character
// boundary). The block is as many bytes as the layout reaches; a group that takes no bits
// has no block.
#pragma once

#include "sys_param.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstdint>

namespace vantor {

inline constexpr uint8_t kSysParaFormat = 1;
inline constexpr int kSysParaHeaderSize = 2;

// The bit position of each parameter in its group's block.
QList<int64_t> paramBitPositions(const ParamList &params);
int64_t paramBlockSize(const ParamList &params);

QByteArray packParamBlock(const ParamList &params, bool bigEndian);
// Reads every value from the block; what lies past the end of `block` reads as 0 or "".
void unpackParamBlock(ParamList &params, QByteArrayView block, bool bigEndian);

struct SysParaHead {
    uint8_t format = kSysParaFormat;
    bool flag = false;
};

int64_t sysParaFileSize(const ParamGroups &groups);
int64_t cusParaFileSize(const ParamList &customize);

QByteArray buildSysParaFile(const ParamGroups &groups, bool bigEndian);
QByteArray buildCusParaFile(const ParamList &customize, bool bigEndian);

// The values of all three groups and the two head bytes; a short file reads its missing
// part as zero bytes.
SysParaHead readSysParaFile(ParamGroups &groups, QByteArrayView bytes, bool bigEndian);
void readCusParaFile(ParamList &customize, QByteArrayView bytes, bool bigEndian);

} // namespace vantor
