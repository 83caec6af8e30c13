/*
 * Writes record buffers field by field. Each record method appends zeroed bytes with `grow` and
 * notes where they start. It then sets its fields with `putBits` in the builder's byte order and
 * copies whole-byte names in with `nameField`. Every method returns the builder, so a buffer is
 * one chain, and the order of the chain is the order of the bytes. `sampleRecordBuffer` chains a
 * header, groups, connections, LNBs, and then each network followed by its transponders and
 * services.
 */
#include "record_buffer_builder.h"

// Works one bit at a time and keeps only the low `width` bits of v; bits outside the field are
// left as they were. Big-endian counts positions from the MSB of byte `at` and writes v MSB first.
// Little-endian counts from the LSB and writes v LSB first. For example, bit 4, width 4, v 0xA
// sets the low nibble to 1010 in big-endian and the high nibble to 1010 in little-endian. Every
// touched byte must already exist.
void RecordBufferBuilder::putBits(QByteArray &b, int at, int bit, int width, uint32_t v, bool big) {
    for (int i = 0; i < width; ++i) {
        const int pos = bit + i;
        // Taken by reference, so the update lands in the array itself.
        auto &byte = reinterpret_cast<unsigned char &>(b[at + pos / 8]);
        const uint32_t valueBit = big ? (v >> (width - 1 - i)) & 1u : (v >> i) & 1u;
        const unsigned char mask = big ? static_cast<unsigned char>(0x80u >> (pos % 8))
                                       : static_cast<unsigned char>(1u << (pos % 8));
        byte = valueBit ? (byte | mask) : (byte & ~mask);
    }
}

// Mirrors putBits bit for bit. The same arguments return the low `width` bits of the value
// written.
uint32_t RecordBufferBuilder::getBits(const QByteArray &b, int at, int bit, int width, bool big) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        const int pos = bit + i;
        const auto byte = static_cast<unsigned char>(b[at + pos / 8]);
        const unsigned char mask = big ? static_cast<unsigned char>(0x80u >> (pos % 8))
                                       : static_cast<unsigned char>(1u << (pos % 8));
        const uint32_t bitValue = (byte & mask) ? 1u : 0u;
        if (big)
            v = (v << 1) | bitValue;
        else
            v |= bitValue << i;
    }
    return v;
}

// Appends n zero bytes, so fields a record does not set, and gaps between fields, read as zero.
// The returned array is empty.
QByteArray RecordBufferBuilder::grow(int n) {
    data_ += QByteArray(n, '\0');
    return {};
}

// 14 bytes. Byte 0 is 1 and byte 1 stays zero. The one-byte counts fill bytes 2 to 6, and the
// three 16-bit counts sit at bytes 7, 9 and 11 in the builder's byte order. Byte 13 stays zero.
RecordBufferBuilder &RecordBufferBuilder::header(int ui, int scan, int groups, int connects,
                                                 int lnbs, int nets, int tps, int srvs) {
    const int at = static_cast<int>(data_.size());
    grow(14);
    data_[at + 0] = 1;
    data_[at + 2] = static_cast<char>(ui);
    data_[at + 3] = static_cast<char>(scan);
    data_[at + 4] = static_cast<char>(groups);
    data_[at + 5] = static_cast<char>(connects);
    data_[at + 6] = static_cast<char>(lnbs);
    putBits(data_, at + 7, 0, 16, nets, big_);
    putBits(data_, at + 9, 0, 16, tps, big_);
    putBits(data_, at + 11, 0, 16, srvs, big_);
    return *this;
}

// Two bytes per group, with the connection count in the first.
RecordBufferBuilder &RecordBufferBuilder::group(int connections) {
    const int at = static_cast<int>(data_.size());
    grow(2);
    data_[at] = static_cast<char>(connections);
    return *this;
}

// Two bytes: satellite row in bits 0-7, LNB index in bits 8-13, used flag in bit 14. Bit 15 stays
// zero.
RecordBufferBuilder &RecordBufferBuilder::connectA(int satRow, int lnbIndex, int used) {
    const int at = static_cast<int>(data_.size());
    grow(2);
    putBits(data_, at, 0, 8, satRow, big_);
    putBits(data_, at, 8, 6, lnbIndex, big_);
    putBits(data_, at, 14, 1, used, big_);
    return *this;
}

// Eight bytes: three 16-bit frequencies, then a 4-bit type at bit 48 and the circular flag at bit
// 52. Bits 53-63 stay zero.
RecordBufferBuilder &RecordBufferBuilder::lnb(int lo, int hi, int threshold, int type,
                                              int circular) {
    const int at = static_cast<int>(data_.size());
    grow(8);
    putBits(data_, at, 0, 16, lo, big_);
    putBits(data_, at, 16, 16, hi, big_);
    putBits(data_, at, 32, 16, threshold, big_);
    putBits(data_, at, 48, 4, type, big_);
    putBits(data_, at, 52, 1, circular, big_);
    return *this;
}

// Four bytes of packed fields running from bit 0 up to bit 28. The sample's third record sets each
// field to its maximum, such as port 31 in five bits and motor 63 in six.
RecordBufferBuilder &RecordBufferBuilder::connectB(int mode, int repeat, int port, int tone,
                                                   int motor, int power, int uncommitted, int burst,
                                                   int pol) {
    const int at = static_cast<int>(data_.size());
    grow(4);
    putBits(data_, at, 0, 3, mode, big_);
    putBits(data_, at, 3, 2, repeat, big_);
    putBits(data_, at, 5, 5, port, big_);
    putBits(data_, at, 10, 2, tone, big_);
    putBits(data_, at, 12, 6, motor, big_);
    putBits(data_, at, 18, 2, power, big_);
    putBits(data_, at, 20, 5, uncommitted, big_);
    putBits(data_, at, 25, 2, burst, big_);
    putBits(data_, at, 27, 2, pol, big_);
    return *this;
}

// 24 bytes. System type and NIM share byte 0, and the transponder count fills bytes 2-3. The
// 16-byte name fills bytes 4-19. The longitude fills bytes 20-21, with the IF channel, IF
// frequency and tuner packed into bits 176-184 after it. The name is copied after the bit fields,
// and the two do not overlap.
RecordBufferBuilder &RecordBufferBuilder::network(int sysType, const QByteArray &name16,
                                                  int tpCount, uint16_t longitude, int ifChannel,
                                                  int ifFreq, int tuner, int nim) {
    const int at = static_cast<int>(data_.size());
    grow(24);
    putBits(data_, at, 0, 4, sysType, big_);
    putBits(data_, at, 4, 4, nim, big_);
    putBits(data_, at, 16, 16, tpCount, big_);
    data_.replace(at + 4, 16, nameField(name16, 16));
    putBits(data_, at, 160, 16, longitude, big_);
    putBits(data_, at, 176, 3, ifChannel, big_);
    putBits(data_, at, 179, 4, ifFreq, big_);
    putBits(data_, at, 183, 2, tuner, big_);
    return *this;
}

// 18 bytes. The network index at bits 32-39 precedes the polarity and HD flags, and bits 42-47
// stay zero. The service count is written from `at + 16`, so it is its own 16-bit field in the
// last two bytes.
RecordBufferBuilder &RecordBufferBuilder::satTransponder(int freq, int symbolRate, int pol, int hd,
                                                         int onid, int tsid, int nid, int services,
                                                         int netIndex) {
    const int at = static_cast<int>(data_.size());
    grow(18);
    putBits(data_, at, 0, 16, freq, big_);
    putBits(data_, at, 16, 16, symbolRate, big_);
    putBits(data_, at, 32, 8, netIndex, big_);
    putBits(data_, at, 40, 1, pol, big_);
    putBits(data_, at, 41, 1, hd, big_);
    putBits(data_, at, 48, 16, onid, big_);
    putBits(data_, at, 64, 16, tsid, big_);
    putBits(data_, at, 80, 16, nid, big_);
    putBits(data_, at + 16, 0, 16, services, big_);
    return *this;
}

// Same 18-byte size and service-count place as the satellite record, but with a 24-bit frequency,
// which holds the sample's 474000 where 16 bits would not.
RecordBufferBuilder &RecordBufferBuilder::terTransponder(int freq, int bandwidth, int priority,
                                                         int constel, int hp, int lp, int gi,
                                                         int fft, int hier, int quality, int onid,
                                                         int tsid, int nid, int services) {
    const int at = static_cast<int>(data_.size());
    grow(18);
    putBits(data_, at, 0, 24, freq, big_);
    putBits(data_, at, 24, 4, bandwidth, big_);
    putBits(data_, at, 28, 4, priority, big_);
    putBits(data_, at, 32, 2, constel, big_);
    putBits(data_, at, 34, 3, hp, big_);
    putBits(data_, at, 37, 3, lp, big_);
    putBits(data_, at, 40, 3, gi, big_);
    putBits(data_, at, 43, 2, fft, big_);
    putBits(data_, at, 45, 3, hier, big_);
    putBits(data_, at, 48, 8, quality, big_);
    putBits(data_, at, 64, 16, onid, big_);
    putBits(data_, at, 80, 16, tsid, big_);
    putBits(data_, at, 96, 16, nid, big_);
    putBits(data_, at + 16, 0, 16, services, big_);
    return *this;
}

// 56 bytes. The 24-byte name comes first, then packed fields from bit 192 to bit 431 and the
// four-byte language at byte 32. Unless `typeWord` is off, the service type is written again in
// two bits at byte 54.
RecordBufferBuilder &RecordBufferBuilder::service(const Service &s) {
    const int at = static_cast<int>(data_.size());
    grow(56);
    data_.replace(at, 24, nameField(s.name24, 24));
    putBits(data_, at, 192, 16, s.serviceId, big_);
    putBits(data_, at, 208, 13, s.pcr, big_);
    putBits(data_, at, 224, 13, s.vid, big_);
    putBits(data_, at, 239, 1, s.skip, big_);
    putBits(data_, at, 240, 13, s.aud, big_);
    putBits(data_, at, 253, 2, s.audioMode, big_);
    // The fields before the language end at bit 254 and the next one starts at bit 288, so this
    // whole-byte copy overwrites none of them.
    data_.replace(at + 32, 4, nameField(s.lang4, 4));
    putBits(data_, at, 288, 8, s.audioVol, big_);
    putBits(data_, at, 296, 8, s.favMask, big_);
    putBits(data_, at, 320, 16, s.casId, big_);
    putBits(data_, at, 336, 14, s.lcn, big_);
    putBits(data_, at, 350, 1, s.visible, big_);
    putBits(data_, at, 351, 1, s.parentLock, big_);
    putBits(data_, at, 352, 13, s.pmt, big_);
    putBits(data_, at, 365, 1, s.scramble, big_);
    putBits(data_, at, 368, 14, s.olcn, big_);
    putBits(data_, at, 382, 2, s.serviceType, big_);
    putBits(data_, at, 416, 14, s.pcn, big_);
    putBits(data_, at, 430, 2, s.status, big_);
    if (s.typeWord)
        putBits(data_, at + 54, 0, 2, s.serviceType, big_);
    return *this;
}

// Cuts longer text and pads shorter text with zero bytes, so the result is always `size` bytes;
// "eng" with size 4 becomes "eng" and one zero.
QByteArray nameField(const QByteArray &text, int size) {
    QByteArray f = text.left(size);
    f.resize(size, '\0');
    return f;
}

// Three networks (satellite, terrestrial, unnamed satellite), three transponders, three
// services, two groups, three connections, two LNBs.
QByteArray sampleRecordBuffer(bool big, const QByteArray &thirdName) {
    using Service = RecordBufferBuilder::Service;
    // pcr 0x1FFF and olcn 0x3FFF fill their 13- and 14-bit fields completely.
    Service tv;
    tv.name24 = "BBC One";
    tv.serviceId = 0x1234;
    tv.pcr = 0x1FFF;
    tv.vid = 101;
    tv.aud = 102;
    tv.pmt = 100;
    tv.lcn = 1;
    tv.olcn = 0x3FFF;
    tv.favMask = 0x05;
    tv.audioVol = 32;
    tv.lang4 = "eng";
    tv.parentLock = 1;
    tv.status = 2;
    Service radio;
    // The name holds a byte above 0x7F, so a non-ASCII name is covered.
    radio.name24 = "Radio Caf\xE9";
    radio.serviceType = 1;
    radio.lcn = 2;
    radio.aud = 0x0ABC;
    radio.pcn = 77;
    Service ter;
    ter.name24 = "Das Erste";
    ter.lcn = 3;
    ter.favMask = 0x80;
    ter.scramble = 1;
    RecordBufferBuilder b(big);
    // The header counts match the chain: 2 groups, 3 connections, 2 LNBs, 3 networks, 3
    // transponders and 3 services. The networks' transponder counts are 2, 1 and 0, and each
    // network's services follow its transponders. The last longitude, 65436, reads as -100 as a
    // signed 16-bit value.
    b.header(1, 0, 2, 3, 2, 3, 3, 3)
        .group(2)
        .group(1)
        .connectA(0, 0, 1)
        .connectA(255, 32, 0)
        .connectA(1, 1, 1)
        .lnb(9750, 10600, 11700, 2, 0)
        .lnb(5150, 5150, 0, 1, 1)
        .connectB(1, 2, 3, 1, 7, 2, 4, 1, 3)
        .connectB(0, 0, 0, 0, 0, 0, 0, 0, 0)
        .connectB(7, 3, 31, 3, 63, 3, 31, 3, 3)
        .network(0, "Astra 19.2E", 2, 192, 5, 9, 3)
        .satTransponder(11720, 27500, 1, 1, 1, 1051, 1, 0)
        .satTransponder(12188, 27500, 0, 0, 1, 1053, 1, 2)
        .service(tv)
        .service(radio)
        .network(1, "DVB-T", 1, 0)
        .terTransponder(474000, 1, 0, 2, 2, 4, 3, 1, 0, 88, 8468, 514, 12289, 1)
        .service(ter)
        .network(0, thirdName, 0, 65436);
    return b.bytes();
}
