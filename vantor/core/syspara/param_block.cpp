/*
 * Turns parameter groups into bit-packed blocks and back, and assembles the blocks into the two
 * share-bank files. walkLayout is the single place where positions are computed, so block sizes,
 * packing and unpacking always agree on the layout. Reading syspara.bin steps through the blocks
 * with sizes taken from the definitions, not from the file.
 */
#include "param_block.h"

#include "bit_field.h"
#include "param_values.h"

namespace vantor {

namespace {

// The groups in the order "syspara.bin" holds their blocks.
constexpr std::array<ParamGroup, kParamGroupCount> kSysParaOrder = {
    ParamGroup::UsrIf, ParamGroup::Setting, ParamGroup::Customize};

// Walks the layout: calls `visit(param, bitPosition)` for each parameter and gives the bit
// where the block ends.
template <typename Params, typename Visit> int64_t walkLayout(Params &params, Visit visit) {
    // String alignment example: after a 3-bit Item, bit is 3 and rounds up to 8. A 4-byte String
    // then takes bits 8 to 39, and a following 5-bit Integer starts at bit 40.
    int64_t bit = 0;
    for (auto &p : params) {
        if (p.type == ParamType::String) {
            bit = (bit + 7) / 8 * 8;
            visit(p, bit);
            bit += int64_t(p.length) * 8;
        } else {
            visit(p, bit);
            bit += p.length;
        }
    }
    return bit;
}

QByteArrayView sliceOrEmpty(QByteArrayView bytes, int64_t offset) {
    // An offset at or past the end gives an empty view instead of an out-of-range slice, so the
    // group then unpacks as zeros and empty texts.
    return offset < bytes.size() ? bytes.sliced(offset) : QByteArrayView();
}

} // namespace

QList<int64_t> paramBitPositions(const ParamList &params) {
    QList<int64_t> out;
    walkLayout(params, [&](const SysParam &, int64_t bit) { out << bit; });
    return out;
}

int64_t paramBlockSize(const ParamList &params) {
    // Rounds the bit count up to whole bytes; 41 bits gives 6 bytes.
    return (walkLayout(params, [](const SysParam &, int64_t) {}) + 7) / 8;
}

QByteArray packParamBlock(const ParamList &params, bool bigEndian) {
    QByteArray block(paramBlockSize(params), '\0');
    walkLayout(params, [&](const SysParam &p, int64_t bit) {
        if (p.type == ParamType::String) {
            const QByteArray text = encodeParamText(p.text, p.length);
            block.replace(bit / 8, text.size(), text);
        } else {
            writeBitField(block, bit, p.length, p.value, bigEndian);
        }
    });
    return block;
}

void unpackParamBlock(ParamList &params, QByteArrayView block, bool bigEndian) {
    walkLayout(params, [&](SysParam &p, int64_t bit) {
        if (p.type == ParamType::String) {
            const int64_t from = bit / 8;
            // A String is cut to what remains of the block, and one that starts past the end reads
            // as empty.
            p.text = from < block.size() ? decodeParamText(block.sliced(from).first(
                                               std::min<int64_t>(p.length, block.size() - from)))
                                         : QString();
            // Each parameter keeps only the field of its type: Strings get value 0, numbers get an
            // empty text.
            p.value = 0;
        } else {
            p.value = readBitField(block, bit, p.length, bigEndian);
            p.text.clear();
        }
    });
}

int64_t sysParaFileSize(const ParamGroups &groups) {
    int64_t size = kSysParaHeaderSize;
    for (ParamGroup g : kSysParaOrder)
        size += paramBlockSize(groups[groupIndex(g)]);
    return size;
}

int64_t cusParaFileSize(const ParamList &customize) {
    return paramBlockSize(customize);
}

QByteArray buildSysParaFile(const ParamGroups &groups, bool bigEndian) {
    QByteArray out;
    // Two head bytes, the format and then a zero flag, which kSysParaHeaderSize counts.
    out.append(static_cast<char>(kSysParaFormat));
    out.append('\0');
    for (ParamGroup g : kSysParaOrder)
        out += packParamBlock(groups[groupIndex(g)], bigEndian);
    return out;
}

QByteArray buildCusParaFile(const ParamList &customize, bool bigEndian) {
    return packParamBlock(customize, bigEndian);
}

SysParaHead readSysParaFile(ParamGroups &groups, QByteArrayView bytes, bool bigEndian) {
    SysParaHead head;
    // A file shorter than the head reads the missing head bytes as 0.
    head.format = bytes.size() > 0 ? static_cast<uint8_t>(bytes[0]) : 0;
    head.flag = bytes.size() > 1 && bytes[1] != 0;
    int64_t offset = kSysParaHeaderSize;
    for (ParamGroup g : kSysParaOrder) {
        ParamList &params = groups[groupIndex(g)];
        unpackParamBlock(params, sliceOrEmpty(bytes, offset), bigEndian);
        // The offset advances by the size the definitions give, so block boundaries never depend
        // on the file's length.
        offset += paramBlockSize(params);
    }
    return head;
}

void readCusParaFile(ParamList &customize, QByteArrayView bytes, bool bigEndian) {
    unpackParamBlock(customize, bytes, bigEndian);
}

} // namespace vantor
