// A record buffer written to an image and parsed back gives the same buffer, for every
// mode at full capacity.
#include "dbcodec.h"
#include "userdb_test_env.h"

using namespace dbfix;

namespace {

// Mode indexes the banks and models tables in the test. The other fields are totals for fullDb to
// spread.
struct Capacity {
    int mode;
    int networks, transponders, services;
    int groups, connections, lnbs;
};

// Spread counts over networks and transponders as evenly as the numbers allow.
TestDb fullDb(const Capacity &c, uint32_t seed) {
    TestDb db;
    uint32_t s = seed;
    int tpLeft = c.transponders, srvLeft = c.services;
    for (int n = 0; n < c.networks; ++n) {
        TestNetwork net;
        net.rec = record(24, ++s);
        net.sysType = static_cast<uint8_t>(n % 4 == 3);
        const int tps = tpLeft / (c.networks - n);
        tpLeft -= tps;
        for (int t = 0; t < tps; ++t) {
            TestTransponder tp;
            tp.rec = record(16, ++s);
            // The count includes the current transponder, so the last transponder takes every
            // service still left.
            const int remainingTps = tpLeft + (tps - t);
            const int srvs = srvLeft / remainingTps;
            srvLeft -= srvs;
            for (int k = 0; k < srvs; ++k)
                tp.services.push_back({record(54, ++s), static_cast<uint8_t>(k % 2)});
            net.tps.push_back(std::move(tp));
        }
        db.networks.push_back(std::move(net));
    }
    if (c.groups) {
        db.install = makeInstall(0, 0, c.lnbs, seed);
        int left = c.connections;
        for (int g = 0; g < c.groups; ++g) {
            // Connections are split the same way. For example, mode 5's 87 over 9 groups gives 9,
            // 9, 9 and then six groups of 10.
            const int k = left / (c.groups - g);
            left -= k;
            db.install.groups.push_back(static_cast<uint8_t>(k));
        }
        for (int i = 0; i < c.connections; ++i) {
            db.install.connA.push_back(record(2, ++s));
            db.install.connB.push_back(record(4, ++s));
        }
        // The UI group is 0 when there is one group and 1 otherwise, so it stays below the group
        // count.
        db.install.uiGroup = 1 % c.groups;
        db.install.scanGroup = 0;
    }
    return db;
}

class RoundTrip : public UserDbTest, public ::testing::WithParamInterface<Capacity> {};

TEST_P(RoundTrip, FullCapacityComesBackUnchanged) {
    const Capacity c = GetParam();
    static const int banks[] = {1, 4, 4, 5, 6, 7};
    // Modes 0 and 1 use STB540 for family 0, and the rest use STB580 for family 1.
    static const char *models[] = {"STB540", "STB540", "STB580", "STB580", "STB580", "STB580"};
    // Even modes are big-endian. The header flag and the record buffer both follow this choice.
    const bool be = c.mode % 2 == 0;
    // Opening installs the 6- or 7-bank configuration; saving then uses the same one.
    installOpeningConfig(banks[c.mode] == 6 ? 6 : 7);

    const TestDb db = fullDb(c, 1000 + uint32_t(c.mode));
    writeBytes(buf, programRecordBuffer(db, be));
    SsuFields f;
    f.model = models[c.mode];
    f.fileType = KRX_FILE_USER_DB;
    f.flags = be ? 0 : 0x80;
    f.fileLen = uint32_t(banks[c.mode]) * kBank + 84;
    const ByteVec h = makeSsuHeader(f);
    ASSERT_EQ(KRXWriteToDbFile(testOwner(), h.data(), buf.c_str(), out.c_str(), 0, 0), 1);
    EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
    ASSERT_EQ(KRXParseDbFile(testOwner(), out.c_str(), buf.c_str()), 1)
        << ::testing::PrintToString(rec.texts());
    EXPECT_EQ(KRXGetDbDataBankNum(), banks[c.mode]);
    // EXPECT_TRUE reports a mismatch without printing both full buffers.
    EXPECT_TRUE(readBytes(buf) == expectedRecordBuffer(db, be));
}

// The counts match the tables and configurations: 3448, 4070, 1 group and 200 connections for 6
// banks, and 3450, 5090, 9 groups and 87 connections for 7. Networks stop at 199, or 119 for mode
// 0.
INSTANTIATE_TEST_SUITE_P(AllModes, RoundTrip,
                         ::testing::Values(Capacity{0, 119, 140, 650, 0, 0, 0},
                                           Capacity{1, 199, 1200, 3050, 0, 0, 0},
                                           Capacity{2, 199, 1200, 3050, 0, 0, 0},
                                           Capacity{3, 199, 1200, 3050, 0, 0, 0},
                                           Capacity{4, 199, 3448, 4070, 1, 200, 32},
                                           Capacity{5, 199, 3450, 5090, 9, 87, 32}));

} // namespace
