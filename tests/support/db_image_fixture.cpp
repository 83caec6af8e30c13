/*
 * Builds synthetic user-database images and the decoded buffers expected from them for the codec
 * tests. makeDb and makeInstall make networks, transponders, services and installation records
 * from a seeded generator. builtinLayout or openingLayout gives table offsets and slot counts, and
 * buildImage lays the records into banks of kBank bytes, filling each table's slots from its end.
 * buildDbFile wraps an image in an SSU user-database file, while expectedRecordBuffer and
 * programRecordBuffer serialise the same database into the flat buffer the tests compare against.
 */
#include "db_image_fixture.h"

#include "dbcodec.h"
#include <algorithm>
#include <cstring>

namespace dbfix {

// Writes width bits of v starting at bit pos after byteOff and keeps every other bit. In
// big-endian mode, bit 0 is a byte's most significant bit and v goes in MSB first. Otherwise bit 0
// is the least significant bit and v goes in LSB first. For example, putBits(b, 0, 0, 4, 5, true)
// sets the top nibble of b[0] to 0101. at() throws std::out_of_range past the buffer.
void putBits(ByteVec &b, size_t byteOff, int pos, int width, uint32_t v, bool be) {
    for (int k = 0; k < width; ++k) {
        const int bit = pos + k;
        const uint32_t valueBit = be ? (v >> (width - 1 - k)) & 1 : (v >> k) & 1;
        const unsigned char mask = be ? static_cast<unsigned char>(0x80 >> (bit % 8))
                                      : static_cast<unsigned char>(1 << (bit % 8));
        unsigned char &byte = b.at(byteOff + size_t(bit / 8));
        byte = valueBit ? byte | mask : byte & static_cast<unsigned char>(~mask);
    }
}

// The exact inverse of putBits for the same pos, width and order.
uint32_t getBits(const ByteVec &b, size_t byteOff, int pos, int width, bool be) {
    uint32_t v = 0;
    for (int k = 0; k < width; ++k) {
        const int bit = pos + k;
        const unsigned char mask = be ? static_cast<unsigned char>(0x80 >> (bit % 8))
                                      : static_cast<unsigned char>(1 << (bit % 8));
        const uint32_t on = (b.at(byteOff + size_t(bit / 8)) & mask) ? 1 : 0;
        v |= be ? on << (width - 1 - k) : on << k;
    }
    return v;
}

// In big-endian mode the high byte goes at off; otherwise it goes at off + 1.
void putU16(ByteVec &b, size_t off, uint16_t v, bool be) {
    b.at(off + (be ? 0 : 1)) = static_cast<unsigned char>(v >> 8);
    b.at(off + (be ? 1 : 0)) = static_cast<unsigned char>(v);
}

uint16_t getU16(const ByteVec &b, size_t off, bool be) {
    return static_cast<uint16_t>(be ? b.at(off) << 8 | b.at(off + 1)
                                    : b.at(off + 1) << 8 | b.at(off));
}

// Classes 1 to 3 share table positions, 4 and 5 share others, 6 has its own, and any other value
// takes the default set. Classes 1 to 3 and 6 have fixed service pieces, while 4 and 5 scale with
// the class. The family only moves the installation fields: family 1 places each one 108 bytes
// later than family 0, for example countAt 760 instead of 652.
LayoutTable builtinLayout(int cls, int family) {
    LayoutTable l{};
    switch (cls) {
    case 1:
    case 2:
    case 3:
        l.srvRel = 4, l.tpRel = 0xA2C, l.netRel = 0xC5C;
        l.srvItems = 650, l.tpItems = 140, l.netItems = 120;
        l.tp = {{0xE3C, 154}};
        l.net = {0x1A44, 144};
        // Class 1 has one service piece at 0x68A4. Classes 2 and 3 share a larger NVM area, and
        // class 3 adds a second service piece at 0x20004.
        if (cls == 1) {
            l.nvm = {0x2A04, 2004}, l.nvmItems = 501;
            l.srv = {{0x68A4, 715}};
        } else {
            l.nvm = {0x2A04, 6828}, l.nvmItems = 1707;
            l.srv = {{0x10004, 1127}};
            if (cls == 3)
                l.srv.push_back({0x20004, 1127});
        }
        break;
    case 4:
    case 5:
        l.srvRel = 4, l.tpRel = 0x2FAC, l.netRel = 0x426C;
        l.srvItems = 3050, l.tpItems = 1200, l.netItems = 200;
        l.tp = {{0x458C, 1320}};
        l.net = {0xACAC, 240};
        l.nvm = {0xC6EC, 1808}, l.nvmItems = 452;
        // cls - 1 service pieces, which is 3 for class 4 and 4 for class 5, each one bank apart.
        for (uint32_t i = 0; i < uint32_t(cls - 1); ++i)
            l.srv.push_back({0x10004 + i * kBank, 1127});
        break;
    case 6:
        l.srvRel = 4, l.tpRel = 0x3F9C, l.netRel = 0x757C;
        l.srvItems = 4070, l.tpItems = 3448, l.netItems = 200;
        l.tp = {{0x789C, 180}, {0x10004, 3268}};
        l.net = {0x86AC, 240};
        l.nvm = {0xA0EC, 3024}, l.nvmItems = 756;
        for (uint32_t i = 0; i < 4; ++i)
            l.srv.push_back({0x20004 + i * kBank, 1127});
        break;
    default:
        l.srvRel = 4, l.tpRel = 0x4F8C, l.netRel = 0x8574;
        l.srvItems = 5090, l.tpItems = 3450, l.netItems = 200;
        l.tp = {{0x8894, 182}, {0x10004, 3268}};
        l.net = {0x96CC, 240};
        l.nvm = {0xB10C, 2508}, l.nvmItems = 627;
        for (uint32_t i = 0; i < 5; ++i)
            l.srv.push_back({0x20004 + i * kBank, 1127});
        break;
    }
    if (family == 0) {
        l.countAt = 652, l.connAAt = 657, l.lnbAt = 1057, l.connBAt = 1313, l.groupAt = 2113;
    } else {
        l.countAt = 760, l.connAAt = 765, l.lnbAt = 1165, l.connBAt = 1421, l.groupAt = 2221;
    }
    l.connItems = 200, l.lnbItems = 32, l.groupItems = 1;
    return l;
}

// Starts from the family-1 layout of the class given by banks and recomputes the NVM fields as
// packed tables. With 87 connections, lnbAt = 765 + 174 = 939, connBAt = 939 + 256 = 1195 and
// groupAt = 1195 + 348 = 1543. With banks == 6 and 200 connections, the values come out at 1165,
// 1421 and 2221, the same as builtinLayout family 1.
LayoutTable openingLayout(int banks) {
    LayoutTable l = builtinLayout(banks, 1);
    // Count record at 760, then 2-byte connections, 8-byte LNBs, 4-byte switching records
    // and the group table, sized by the built-in configuration of opening.
    l.connItems = banks == 6 ? 200 : 87;
    l.groupItems = banks == 6 ? 1 : 9;
    l.lnbItems = 32;
    l.countAt = 760;
    l.connAAt = 765;
    l.lnbAt = l.connAAt + l.connItems * 2;
    l.connBAt = l.lnbAt + l.lnbItems * 8;
    l.groupAt = l.connBAt + l.connItems * 4;
    return l;
}

// An xorshift32 sequence started from a scrambled seed. Each byte is bits 8 to 15 of the next
// state, so equal seeds always give equal records.
ByteVec record(size_t n, uint32_t seed) {
    ByteVec r(n);
    uint32_t x = seed * 2654435761u + 12345u;
    for (auto &b : r) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x >> 8);
    }
    return r;
}

// s is advanced before every record, so each network, transponder and service record gets its own
// seed. With mixTypes, networks 1, 4, 7 and so on get sysType 1 and the rest 0. Service types
// alternate with k + t.
TestDb makeDb(int networks, int tpsPerNet, int srvsPerTp, uint32_t seed, bool mixTypes) {
    TestDb db;
    uint32_t s = seed;
    for (int n = 0; n < networks; ++n) {
        TestNetwork net;
        net.rec = record(24, ++s);
        net.sysType = mixTypes ? static_cast<uint8_t>(n % 3 == 1) : 0;
        for (int t = 0; t < tpsPerNet; ++t) {
            TestTransponder tp;
            tp.rec = record(16, ++s);
            for (int k = 0; k < srvsPerTp; ++k)
                tp.services.push_back({record(54, ++s), static_cast<uint8_t>((k + t) % 2)});
            net.tps.push_back(std::move(tp));
        }
        db.networks.push_back(std::move(net));
    }
    return db;
}

// uiGroup is 1 only when there is more than one group. Each of the groups * connectionsPerGroup
// connections gets a 2-byte A record and a 4-byte B record.
TestInstall makeInstall(int groups, int connectionsPerGroup, int lnbs, uint32_t seed) {
    TestInstall in;
    in.uiGroup = static_cast<uint8_t>(groups > 1 ? 1 : 0);
    in.scanGroup = 0;
    uint32_t s = seed;
    for (int g = 0; g < groups; ++g)
        in.groups.push_back(static_cast<uint8_t>(connectionsPerGroup));
    for (int c = 0; c < groups * connectionsPerGroup; ++c) {
        in.connA.push_back(record(2, ++s));
        in.connB.push_back(record(4, ++s));
    }
    for (int l = 0; l < lnbs; ++l)
        in.lnbs.push_back(record(8, ++s));
    return in;
}

namespace {

struct Writer {
    ByteVec &img;
    const ImageShape &shape;
    bool be() const { return shape.bigEndian; }

    // Slots of a table usable for items, taken from the end: inside the image and below
    // each bank's trailer.
    std::vector<size_t> slotsFromEnd(const std::vector<PiecePlace> &pieces, uint32_t stride) {
        std::vector<size_t> out;
        for (const auto &p : pieces)
            for (uint32_t s = 0; s < p.slots; ++s) {
                // A slot is kept only if it ends inside the image and at or below offset 0xFF7C of
                // its bank, where buildImage writes the bank trailer.
                const size_t at = p.offset + size_t(s) * stride;
                const size_t bankStart = at - at % kBank;
                if (at + stride <= img.size() && at + stride <= bankStart + 0xFF7C)
                    out.push_back(at);
            }
        // Reversed, so entry 0 is the table's last usable slot and items fill from the end.
        std::reverse(out.begin(), out.end());
        return out;
    }
    // The 4-byte slot header carries the item index. Family 0 puts 0x3F, 0 before the index, and
    // family 1 puts the index before 0, 0x3F.
    void slotHeader(size_t at, uint16_t index) {
        if (shape.family == 0) {
            img[at] = 0x3F;
            img[at + 1] = 0;
            putU16(img, at + 2, index, be());
        } else {
            putU16(img, at, index, be());
            img[at + 2] = 0;
            img[at + 3] = 0x3F;
        }
    }
};

} // namespace

ByteVec buildImage(const TestDb &db, const ImageShape &shape) {
    const LayoutTable &l = shape.layout;
    const bool be = shape.bigEndian;
    // Unused space stays 0xFF.
    ByteVec img(size_t(shape.banks) * kBank, 0xFF);
    Writer w{img, shape};
    for (int b = 0; b < shape.banks; ++b) {
        const size_t base = size_t(b) * kBank;
        // Bank 0 starts with the shape's signature, and every other bank starts with the same
        // fixed 4 bytes.
        std::copy_n(b == 0 ? shape.signature : (const unsigned char *)"\xEF\xCD\xAB\x89", 4,
                    img.begin() + long(base));
        // Trailer: the version at 0xFF7C, and the bank number b + 1 at 0xFF7E for family 1 or at
        // 0xFF7F for family 0, with 0xFF in the other byte.
        putU16(img, base + 0xFF7C, shape.version, be);
        img[base + 0xFF7E] = shape.family == 1 ? static_cast<unsigned char>(b + 1) : 0xFF;
        img[base + 0xFF7F] = shape.family == 1 ? 0xFF : static_cast<unsigned char>(b + 1);
    }

    // Strides are the record sizes 24, 16 and 54 from makeDb plus the 4-byte slot header.
    const auto netSlots = w.slotsFromEnd({l.net}, 28);
    const auto tpSlots = w.slotsFromEnd(l.tp, 20);
    const auto srvSlots = w.slotsFromEnd(l.srv, 58);
    uint32_t netPos = 0, tpPos = 0, srvPos = 0;
    // Ordinals counted per sysType; the 4 entries cover the values 0 and 1 that makeDb uses.
    uint32_t netOrd[4] = {}, tpOrd[4] = {};
    for (const auto &net : db.networks) {
        // Indices count down, so the first network gets netItems - 1.
        const uint16_t netIndex = static_cast<uint16_t>(l.netItems - 1 - netPos);
        // Each index-table entry is 4 bytes: the sysType in the first 4 bits and the item index as
        // a u16 at +2.
        const size_t rel = l.netRel + netPos * 4;
        putBits(img, rel, 0, 4, net.sysType, be);
        putU16(img, rel + 2, netIndex, be);
        const size_t slot = netSlots.at(netPos);
        w.slotHeader(slot, netIndex);
        std::copy(net.rec.begin(), net.rec.end(), img.begin() + long(slot + 4));
        // The stored record's own first 4 bits are overwritten with the sysType as well.
        putBits(img, slot + 4, 0, 4, net.sysType, be);
        ++netPos;
        const uint32_t n = netOrd[net.sysType]++;
        for (const auto &tp : net.tps) {
            const uint16_t tpIndex = static_cast<uint16_t>(l.tpItems - 1 - tpPos);
            const size_t trel = l.tpRel + tpPos * 4;
            putBits(img, trel, 0, 4, net.sysType, be);
            // A transponder entry also holds, in 12 bits, the ordinal of its network among
            // networks of the same sysType.
            putBits(img, trel, 4, 12, n, be);
            putU16(img, trel + 2, tpIndex, be);
            const size_t tslot = tpSlots.at(tpPos);
            w.slotHeader(tslot, tpIndex);
            std::copy(tp.rec.begin(), tp.rec.end(), img.begin() + long(tslot + 4));
            ++tpPos;
            const uint32_t t = tpOrd[net.sysType]++;
            for (const auto &sv : tp.services) {
                const uint16_t srvIndex = static_cast<uint16_t>(l.srvItems - 1 - srvPos);
                const size_t srel = l.srvRel + srvPos * 4;
                // Version 0x2009 splits the service entry 3/2/11 bits; every other version splits
                // it 2/2/12. In both, the last field is the transponder's ordinal within its
                // sysType.
                if (shape.version == 0x2009) {
                    putBits(img, srel, 0, 3, net.sysType, be);
                    putBits(img, srel, 3, 2, sv.serviceType, be);
                    putBits(img, srel, 5, 11, t, be);
                } else {
                    putBits(img, srel, 0, 2, net.sysType, be);
                    putBits(img, srel, 2, 2, sv.serviceType, be);
                    putBits(img, srel, 4, 12, t, be);
                }
                putU16(img, srel + 2, srvIndex, be);
                const size_t sslot = srvSlots.at(srvPos);
                w.slotHeader(sslot, srvIndex);
                std::copy(sv.rec.begin(), sv.rec.end(), img.begin() + long(sslot + 4));
                ++srvPos;
            }
        }
    }

    // NVM block, stored unit by unit from the last slot backwards.
    ByteVec block(size_t(l.nvmItems) * 4, 0xFF);
    // The 14 tag characters are copied without the terminating zero.
    const char tag[] = "DB201003121640";
    std::copy_n(tag, 14, block.begin());
    const TestInstall &in = db.install;
    const uint8_t g = static_cast<uint8_t>(in.groups.size());
    const uint8_t lnbs = static_cast<uint8_t>(in.lnbs.size());
    block.at(l.countAt) = in.uiGroup;
    block.at(l.countAt + 1) = in.scanGroup;
    block.at(l.countAt + 2) = g;
    block.at(l.countAt + 3) = lnbs;
    // The fifth count byte is the sum of the four before it, modulo 256.
    block.at(l.countAt + 4) = static_cast<unsigned char>(in.uiGroup + in.scanGroup + g + lnbs);
    for (size_t i = 0; i < in.groups.size(); ++i)
        block.at(l.groupAt + i) = in.groups[i];
    for (size_t i = 0; i < in.connA.size(); ++i)
        std::copy_n(in.connA[i].begin(), 2, block.begin() + long(l.connAAt + i * 2));
    for (size_t i = 0; i < in.lnbs.size(); ++i)
        std::copy_n(in.lnbs[i].begin(), 8, block.begin() + long(l.lnbAt + i * 8));
    for (size_t i = 0; i < in.connB.size(); ++i)
        std::copy_n(in.connB[i].begin(), 4, block.begin() + long(l.connBAt + i * 4));
    for (uint32_t u = 0; u < l.nvmItems; ++u) {
        // Unit u goes to slot nvm.slots - 1 - u, and each 8-byte slot holds the header and 4 bytes
        // of the block. For class 1, unit 0 lands at 0x2A04 + 2003 * 8.
        const size_t slot = l.nvm.offset + size_t(l.nvm.slots - 1 - u) * 8;
        w.slotHeader(slot, static_cast<uint16_t>(u));
        std::copy_n(block.begin() + long(u) * 4, 4, img.begin() + long(slot + 4));
    }

    // Bank b of the built image moves to position bankOrder[b].
    if (!shape.bankOrder.empty()) {
        ByteVec shuffled(img.size());
        for (int b = 0; b < shape.banks; ++b)
            std::copy_n(img.begin() + long(b) * kBank, kBank,
                        shuffled.begin() + long(shape.bankOrder.at(size_t(b))) * kBank);
        img.swap(shuffled);
    }
    return img;
}

ByteVec buildDbFile(const TestDb &db, const ImageShape &shape, const char *model) {
    SsuFields f;
    f.model = model;
    f.fileType = KRX_FILE_USER_DB;
    // The flags byte is 0x00 for a big-endian image and 0x80 for a little-endian one.
    f.flags = shape.bigEndian ? 0x00 : 0x80;
    return makeSsuFile(f, buildImage(db, shape));
}

namespace {
// Serialises the networks with sysType 0 or 1 and skips the others. Each network record gets its
// sysType in the first 4 bits and its transponder count in bits 16 to 31. It is followed by each
// transponder record, a u16 service count, and each service record with a 2-byte word that stays
// zero unless programWord puts the service type in its first 2 bits.
ByteVec tableSection(const TestDb &db, bool be, bool programWord) {
    ByteVec out;
    for (const auto &net : db.networks) {
        if (net.sysType > 1)
            continue;
        ByteVec rec = net.rec;
        putBits(rec, 0, 0, 4, net.sysType, be);
        putBits(rec, 0, 16, 16, static_cast<uint32_t>(net.tps.size()), be);
        out.insert(out.end(), rec.begin(), rec.end());
        for (const auto &tp : net.tps) {
            out.insert(out.end(), tp.rec.begin(), tp.rec.end());
            out.resize(out.size() + 2);
            putU16(out, out.size() - 2, static_cast<uint16_t>(tp.services.size()), be);
            for (const auto &sv : tp.services) {
                out.insert(out.end(), sv.rec.begin(), sv.rec.end());
                out.resize(out.size() + 2, 0);
                if (programWord)
                    putBits(out, out.size() - 2, 0, 2, sv.serviceType, be);
            }
        }
    }
    return out;
}

ByteVec bufferFor(const TestDb &db, bool be, bool programWord) {
    // A 14-byte head: byte 0 is 1, bytes 2 to 6 hold the installation counts only when there are
    // groups, and u16 counts of networks, transponders and services sit at 7, 9 and 11.
    ByteVec out(14, 0);
    const TestInstall &in = db.install;
    uint32_t nets = 0, tps = 0, srvs = 0;
    for (const auto &net : db.networks) {
        // The same sysType filter as tableSection, so the counts match the serialised tables.
        if (net.sysType > 1)
            continue;
        ++nets;
        for (const auto &tp : net.tps) {
            ++tps;
            srvs += static_cast<uint32_t>(tp.services.size());
        }
    }
    out[0] = 1;
    if (!in.groups.empty()) {
        out[2] = in.uiGroup;
        out[3] = in.scanGroup;
        out[4] = static_cast<unsigned char>(in.groups.size());
        out[5] = static_cast<unsigned char>(in.connA.size());
        out[6] = static_cast<unsigned char>(in.lnbs.size());
    }
    putU16(out, 7, static_cast<uint16_t>(nets), be);
    putU16(out, 9, static_cast<uint16_t>(tps), be);
    putU16(out, 11, static_cast<uint16_t>(srvs), be);
    if (!in.groups.empty()) {
        // Each group count is followed by a zero byte, then come all A connections, the LNBs and
        // all B connections, in that order.
        for (uint8_t g : in.groups)
            out.insert(out.end(), {g, 0});
        for (const auto &c : in.connA)
            out.insert(out.end(), c.begin(), c.end());
        for (const auto &c : in.lnbs)
            out.insert(out.end(), c.begin(), c.end());
        for (const auto &c : in.connB)
            out.insert(out.end(), c.begin(), c.end());
    }
    const ByteVec t = tableSection(db, be, programWord);
    out.insert(out.end(), t.begin(), t.end());
    return out;
}
} // namespace

// The buffer with every service word left at zero.
ByteVec expectedRecordBuffer(const TestDb &db, bool be) {
    return bufferFor(db, be, false);
}

// The same buffer, but with each service's type in the first 2 bits of its word.
ByteVec programRecordBuffer(const TestDb &db, bool be) {
    return bufferFor(db, be, true);
}

} // namespace dbfix
