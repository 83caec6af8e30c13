// Builds record buffer files for tests straight from the layout (its own bit writer for
// both byte orders), independent of the library's bit functions and of the bridge.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class RecordBufferBuilder {
  public:
    explicit RecordBufferBuilder(bool bigEndian) : big_(bigEndian) {}

    // Bit field in the box's numbering: big-endian bit 0 = MSB of byte 0; little-endian
    // takes the touched bytes as one little-endian integer counted from its LSB.
    static void putBits(QByteArray &b, int at, int bit, int width, uint32_t v, bool big);
    static uint32_t getBits(const QByteArray &b, int at, int bit, int width, bool big);

    // 14-byte header; counts as given.
    RecordBufferBuilder &header(int ui, int scan, int groups, int connects, int lnbs, int nets,
                                int tps, int srvs);
    RecordBufferBuilder &group(int connections);
    RecordBufferBuilder &connectA(int satRow, int lnbIndex, int used);
    RecordBufferBuilder &lnb(int lo, int hi, int threshold, int type, int circular);
    RecordBufferBuilder &connectB(int mode, int repeat, int port, int tone, int motor, int power,
                                  int uncommitted, int burst, int pol);
    RecordBufferBuilder &network(int sysType, const QByteArray &name16, int tpCount,
                                 uint16_t longitude, int ifChannel = 0, int ifFreq = 0,
                                 int tuner = 0, int nim = 0);
    RecordBufferBuilder &satTransponder(int freq, int symbolRate, int pol, int hd, int onid,
                                        int tsid, int nid, int services, int netIndex = 0);
    RecordBufferBuilder &terTransponder(int freq, int bandwidth, int priority, int constel, int hp,
                                        int lp, int gi, int fft, int hier, int quality, int onid,
                                        int tsid, int nid, int services);
    struct Service {
        QByteArray name24;
        int serviceId = 0, pcr = 0, vid = 0, aud = 0, pmt = 0, lcn = 0, olcn = 0, pcn = 0;
        int serviceType = 0, favMask = 0, audioVol = 0, casId = 0, status = 0;
        int parentLock = 0, scramble = 0, skip = 0, visible = 0, audioMode = 0;
        QByteArray lang4;
        bool typeWord = true; // the program writes the service type after the record
    };
    RecordBufferBuilder &service(const Service &s);

    QByteArray bytes() const { return data_; }

  private:
    QByteArray grow(int n);
    bool big_;
    QByteArray data_;
};

// A 16- or 24-byte name field padded with zeros.
QByteArray nameField(const QByteArray &text, int size);

// Three networks (satellite, terrestrial, unnamed satellite), three transponders, three
// services, two groups, three connections, two LNBs. With `thirdName` "DefaultNet- S-3" it is
// what a save of the working tables it loads writes back, byte for byte.
QByteArray sampleRecordBuffer(bool big, const QByteArray &thirdName = {});
