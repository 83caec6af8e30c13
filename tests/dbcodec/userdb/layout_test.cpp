// Layouts: the built-in tables, the layout computed from a configuration, the bank check
// and KRXCheckUserDBCfg.
#include "userdb_test_env.h"

#include "frame/dbconfig.h"
#include "userdb/modes/db_mode.h"

using namespace dbfix;
using krx::userdb::DbMode;
using krx::userdb::TableDesc;

namespace {

// Packs each configuration into its own kDBConfigRecordSize record, back to back, in input order.
ByteVec packConfigs(const std::vector<krx::DBConfig> &cfgs) {
    ByteVec out(cfgs.size() * krx::kDBConfigRecordSize);
    for (size_t i = 0; i < cfgs.size(); ++i)
        krx::packDBConfig(cfgs[i], out.data() + i * krx::kDBConfigRecordSize);
    return out;
}

// Installs the packed records as the library's configuration table, with one entry per record.
void setConfigs(const std::vector<krx::DBConfig> &cfgs) {
    const ByteVec packed = packConfigs(cfgs);
    KRXSetDBConfigInfo(packed.data(), static_cast<unsigned>(cfgs.size()));
}

// Only the bank and the three counts vary; nvmDbTableOffset, groupNum, connectNum and lnbNum get
// the same values in every test.
krx::DBConfig config(uint32_t banks, uint32_t sat, uint32_t tp, uint32_t srv) {
    krx::DBConfig c;
    c.dbBankNum = banks;
    c.satNum = sat;
    c.tpNum = tp;
    c.srvNum = srv;
    c.nvmDbTableOffset = 760;
    c.groupNum = 9;
    c.connectNum = 87;
    c.lnbNum = 32;
    return c;
}

// Asserting existence first means a missing piece reports its kind and piece once instead of three
// mismatches.
void expectPiece(const DbMode &m, int kind, int piece, uint32_t offset, uint32_t items,
                 uint32_t slots) {
    const TableDesc d = m.tableInfo(kind, piece);
    ASSERT_TRUE(d.exists()) << "kind " << kind << " piece " << piece;
    EXPECT_EQ(d.offset, offset) << "kind " << kind << " piece " << piece;
    EXPECT_EQ(d.items, items) << "kind " << kind << " piece " << piece;
    EXPECT_EQ(d.slots, slots) << "kind " << kind << " piece " << piece;
}

// Every piece of the flash tables as the hand-copied layout gives it, and nothing more.
void expectLayout(const DbMode &m, const LayoutTable &l) {
    expectPiece(m, 5, 0, l.srvRel, l.srvItems, l.srvItems);
    expectPiece(m, 4, 0, l.tpRel, l.tpItems, l.tpItems);
    expectPiece(m, 3, 0, l.netRel, l.netItems, l.netItems);
    // Kinds 1 and 2 have several pieces, and the piece after the last must be absent.
    for (size_t i = 0; i < l.tp.size(); ++i)
        expectPiece(m, 1, int(i), l.tp[i].offset, l.tpItems, l.tp[i].slots);
    EXPECT_FALSE(m.tableInfo(1, int(l.tp.size())).exists());
    expectPiece(m, 0, 0, l.net.offset, l.netItems, l.net.slots);
    expectPiece(m, 6, 0, l.nvm.offset, l.nvmItems, l.nvm.slots);
    for (size_t i = 0; i < l.srv.size(); ++i)
        expectPiece(m, 2, int(i), l.srv[i].offset, l.srvItems, l.srv[i].slots);
    EXPECT_FALSE(m.tableInfo(2, int(l.srv.size())).exists());
    // Kinds 3 to 6 have exactly one piece.
    for (int kind = 3; kind <= 6; ++kind)
        EXPECT_FALSE(m.tableInfo(kind, 1).exists());
    expectPiece(m, 7, 0, l.countAt, 1, 1);
    expectPiece(m, 8, 0, l.connAAt, l.connItems, l.connItems);
    expectPiece(m, 9, 0, l.lnbAt, l.lnbItems, l.lnbItems);
    expectPiece(m, 10, 0, l.connBAt, l.connItems, l.connItems);
    expectPiece(m, 11, 0, l.groupAt, l.groupItems, l.groupItems);
}

TEST_F(UserDbTest, BuiltInLayoutsOfEveryMode) {
    // Mode i uses class classes[i] and family families[i]; modes 1 and 2 share class 4.
    const int classes[] = {1, 4, 4, 5, 6, 7};
    const int families[] = {0, 0, 1, 1, 1, 1};
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        const DbMode m(mode, true, testOwner());
        expectLayout(m, builtinLayout(classes[mode], families[mode]));
    }
    EXPECT_TRUE(rec.shown().empty());
}

TEST_F(UserDbTest, ConfigurationEqualToClassSevenComputesTheBuiltInLayout) {
    // Bank 7 with counts matching class 7, which is mode 5's class in the table above.
    setConfigs({config(7, 200, 3450, 5090)});
    const DbMode m(5, false, testOwner());
    EXPECT_TRUE(m.layout().configured());
    expectLayout(m, openingLayout(7));
    EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
}

TEST_F(UserDbTest, SixBankConfigurationTakesTransponderPieceOneFromTheBuiltInLayout) {
    setConfigs({config(6, 100, 3300, 2000)});
    const DbMode m(4, true, testOwner());
    // Computed: 2000 service relations, 3300 transponder relations, 100 network relations.
    expectPiece(m, 5, 0, 4, 2000, 2000);
    // Offsets chain at 4 bytes per relation: 4 + 2000*4 = 8004, 8004 + 3300*4 = 21204, 21204 +
    // 100*4 = 21604.
    expectPiece(m, 4, 0, 8004, 3300, 3300);
    expectPiece(m, 3, 0, 21204, 100, 100);
    expectPiece(m, 1, 0, 21604, 3300, 32);
    expectPiece(m, 1, 1, 0x10004, 3448, 3268); // built-in piece of class 6
    expectPiece(m, 0, 0, 22244, 100, 120);
    // With integer division, (0xFF7C - 25604) / 32 = 39800 / 32 = 1243 items, and four slots each
    // gives 4972.
    expectPiece(m, 6, 0, 25604, (0xFF7C - 25604) / 32, 4 * ((0xFF7C - 25604) / 32));
    // Four service pieces exist, and piece 4 is absent.
    expectPiece(m, 2, 0, 0x20004, 2000, 1127);
    expectPiece(m, 2, 3, 0x50004, 2000, 1127);
    EXPECT_FALSE(m.tableInfo(2, 4).exists());
}

TEST_F(UserDbTest, RefusedPiecesAreReportedAndFallBackToTheBuiltInLayout) {
    // Bank 4's 20000 services overflow the buffer; bank 1's counts leave negative room for NVM
    // (items=-155).
    setConfigs({config(4, 200, 1200, 20000), config(1, 10, 10, 1100)});
    const DbMode four(1, true, testOwner());
    EXPECT_TRUE(shown("Error: Get SRV relation infomation error,  Flash bank buffer Overflow "
                      "(idx=0,offset=0x4,items=20000,itemSize=4)",
                      "User Config Error"))
        << ::testing::PrintToString(rec.texts());
    // After the refusal, the SRV relation piece falls back to the built-in 3050 items.
    expectPiece(four, 5, 0, 4, 3050, 3050);
    rec.clear();
    // Mode 0 is class 1, so it reads bank 1's configuration.
    const DbMode one(0, true, testOwner());
    EXPECT_TRUE(shown("Error: Get NVM infomation error,  Flash bank buffer Overflow "
                      "(idx=0,offset=0x13b0,items=-155,itemSize=4)",
                      "User Config Error"))
        << ::testing::PrintToString(rec.texts());
    expectPiece(one, 6, 0, 0x2A04, 501, 2004);
}

TEST_F(UserDbTest, CheckUserConfigMeasuresTheInstallationDataAgainstTheNvmBlock) {
    // No configuration is installed yet, so bank 3 is not found.
    EXPECT_EQ(KRXCheckUserDBCfg(testOwner(), 3), 0);
    EXPECT_TRUE(shown("Error: The config not exist, Bank number=3", "User Config Error"));
    krx::DBConfig big = config(4, 200, 1200, 3050);
    big.connectNum = 200; // 760 + 5 + 400 + 256 + 800 + 9 > 452 * 4
    setConfigs({config(7, 200, 3450, 5090), big});
    rec.clear();
    // Bank 7's configuration fits.
    EXPECT_EQ(KRXCheckUserDBCfg(testOwner(), 7), 1);
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_EQ(KRXCheckUserDBCfg(testOwner(), 4), 0);
    EXPECT_TRUE(shown("Error: Get lnb or connect infomation error,  Flash bank buffer Overflow "
                      "(nvm size=1808)",
                      "User Config Error"));
    rec.clear();
    // Bank 0 has no configuration either, and it shows a single message.
    EXPECT_EQ(KRXCheckUserDBCfg(testOwner(), 0), 0);
    EXPECT_EQ(rec.shown().size(), 1u);
}

} // namespace
