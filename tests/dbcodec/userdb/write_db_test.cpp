// Saving and creating: images written by the library, checked at the offsets of the
// layout tables.
#include "dbcodec.h"
#include "userdb_test_env.h"

#include "frame/dbconfig.h"

using namespace dbfix;

namespace {

ByteVec header(const char *model, uint32_t banks, bool bigEndian) {
    SsuFields f;
    f.model = model;
    f.fileType = KRX_FILE_USER_DB;
    f.flags = bigEndian ? 0 : 0x80;
    f.fileLen = banks * kBank + 84;
    return makeSsuHeader(f);
}

class WriteDb : public UserDbTest {
  protected:
    int save(const ByteVec &hdr, const ByteVec &buffer, int dataBanks = 0) {
        writeBytes(buf, buffer);
        return KRXWriteToDbFile(testOwner(), hdr.data(), buf.c_str(), out.c_str(), dataBanks, 0);
    }
};

TEST_F(WriteDb, NewDatabaseHasFormattedBanksAndACrc) {
    for (const bool be : {true, false}) {
        for (const char *model : {"STB540", "STB580"}) {
            SCOPED_TRACE(model);
            const ByteVec h = header(model, 4, be);
            ASSERT_EQ(KRXCreateDbFile(testOwner(), h.data(), out.c_str(), 0, 0), 1);
            const ByteVec file = readBytes(out);
            ASSERT_EQ(file.size(), 4 * kBank + 84);
            EXPECT_TRUE(std::equal(h.begin(), h.end(), file.begin()));
            const bool family1 = std::string(model) == "STB580";
            // Besides the banks' frames only the NVM block is written: the version tag and a
            // count record of zeros (an empty database), unit by unit in its slots.
            const LayoutTable l = builtinLayout(4, family1 ? 1 : 0);
            const size_t nvmFrom = 80 + l.nvm.offset, nvmTo = nvmFrom + size_t(l.nvm.slots) * 8;
            ByteVec block(size_t(l.nvmItems) * 4, 0);
            for (size_t slot = nvmFrom; slot < nvmTo; slot += 8) {
                const bool used = family1 ? file[slot + 2] == 0 && file[slot + 3] == 0x3F
                                          : file[slot] == 0x3F && file[slot + 1] == 0;
                const uint16_t unit = getU16(file, slot + (family1 ? 0 : 2), be);
                if (used && unit < l.nvmItems)
                    std::copy_n(file.begin() + long(slot) + 4, 4, block.begin() + unit * 4);
            }
            EXPECT_EQ(std::string(block.begin(), block.begin() + 14), "DB201003121640");
            EXPECT_EQ(ByteVec(block.begin() + l.countAt, block.begin() + l.countAt + 5),
                      ByteVec(5, 0));
            for (uint32_t b = 0; b < 4; ++b) {
                const size_t base = 80 + b * kBank;
                EXPECT_EQ(ByteVec(file.begin() + long(base), file.begin() + long(base) + 4),
                          ByteVec({0xEF, 0xCD, 0xAB, 0x89}));
                EXPECT_EQ(getU16(file, base + 0xFF7C, be), 0x2012);
                EXPECT_EQ(file[base + (family1 ? 0xFF7E : 0xFF7F)], b + 1);
                EXPECT_EQ(file[base + (family1 ? 0xFF7F : 0xFF7E)], 0xFF);
                for (size_t i = base + 4; i < base + 0xFF7C; ++i) {
                    if (i < nvmFrom || i >= nvmTo) {
                        ASSERT_EQ(file[i], 0xFF) << i;
                    }
                }
            }
            EXPECT_EQ(beU32(file, file.size() - 4), referenceCrc32(file.data(), file.size() - 4));
            // Opening it finds the version tag and empty counts: nothing to report.
            ASSERT_EQ(KRXParseDbFile(testOwner(), out.c_str(), buf.c_str()), 1);
            EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(crcLog));
}

// One 7-bank save checked entry by entry: relations, slot headers, records, the NVM block.
TEST_F(WriteDb, SevenBankImageAtTheOffsetsOfTheLayout) {
    for (const bool be : {true, false}) {
        SCOPED_TRACE(be);
        resetLibraryState();
        KRXSetProgramFolder(dir.path().c_str());
        installOpeningConfig(7);
        TestDb db = makeDb(3, 70, 20, 5); // 210 transponders: piece 0 holds 182
        db.install = makeInstall(2, 3, 4, 9);
        const ByteVec buffer = programRecordBuffer(db, be);
        ASSERT_EQ(save(header("STB580", 7, be), buffer), 1)
            << ::testing::PrintToString(rec.texts());
        const ByteVec file = readBytes(out);
        ASSERT_EQ(file.size(), 7 * kBank + 84);
        const size_t I = 80; // image start
        uint32_t n = 0, t = 0, s = 0, ord[2] = {}, tord[2] = {};
        for (const auto &net : db.networks) {
            EXPECT_EQ(getBits(file, I + 0x8574 + n * 4, 0, 4, be), net.sysType);
            EXPECT_EQ(getU16(file, I + 0x8574 + n * 4 + 2, be), n);
            const size_t slot = I + 0x96CC + n * 28;
            EXPECT_EQ(getU16(file, slot, be), n);
            EXPECT_EQ(file[slot + 2], 0);
            EXPECT_EQ(file[slot + 3], 0x3F);
            ByteVec rec24(file.begin() + long(slot) + 4, file.begin() + long(slot) + 28);
            EXPECT_EQ(getBits(rec24, 0, 16, 16, be), net.tps.size());
            const uint32_t no = ord[net.sysType]++;
            for (const auto &tp : net.tps) {
                const size_t rel = I + 0x4F8C + t * 4;
                EXPECT_EQ(getBits(file, rel, 0, 4, be), net.sysType);
                EXPECT_EQ(getBits(file, rel, 4, 12, be), no);
                EXPECT_EQ(getU16(file, rel + 2, be), t);
                const size_t tslot = I + (t < 182 ? 0x8894 + t * 20 : 0x10004 + (t - 182) * 20);
                EXPECT_EQ(getU16(file, tslot, be), t);
                EXPECT_TRUE(
                    std::equal(tp.rec.begin(), tp.rec.end(), file.begin() + long(tslot) + 4));
                const uint32_t to = tord[net.sysType]++;
                for (const auto &sv : tp.services) {
                    const size_t srel = I + 4 + s * 4;
                    EXPECT_EQ(getBits(file, srel, 0, 2, be), net.sysType);
                    EXPECT_EQ(getBits(file, srel, 2, 2, be), sv.serviceType);
                    EXPECT_EQ(getBits(file, srel, 4, 12, be), to);
                    EXPECT_EQ(getU16(file, srel + 2, be), s);
                    const size_t sslot = I + 0x20004 + (s / 1127) * kBank + (s % 1127) * 58;
                    EXPECT_EQ(getU16(file, sslot, be), s);
                    EXPECT_TRUE(
                        std::equal(sv.rec.begin(), sv.rec.end(), file.begin() + long(sslot) + 4));
                    ++s;
                }
                ++t;
            }
            ++n;
        }
        // Entries after the last stay empty.
        EXPECT_EQ(file[I + 0x8574 + n * 4], 0xFF);
        EXPECT_EQ(getU16(file, I + 0x4F8C + t * 4, be), 0xFFFF);
        EXPECT_EQ(getU16(file, I + 4 + s * 4, be), 0xFFFF);
        // NVM: unit i in slot i of the table at 0xB10C.
        auto unit = [&](uint32_t i) { return I + 0xB10C + i * 8 + 4; };
        EXPECT_EQ(getU16(file, I + 0xB10C, be), 0);
        EXPECT_EQ(std::string(file.begin() + long(unit(0)), file.begin() + long(unit(0)) + 4),
                  "DB20");
        EXPECT_EQ(file[unit(3) + 2], 0xFF);
        const size_t count = unit(190); // block offset 760
        EXPECT_EQ(file[count], db.install.uiGroup);
        EXPECT_EQ(file[count + 1], db.install.scanGroup);
        EXPECT_EQ(file[count + 2], 2);
        EXPECT_EQ(file[count + 3], 4);
        EXPECT_EQ(file[unit(191)], (db.install.uiGroup + db.install.scanGroup + 2 + 4) & 0xFF);
        // Connection A at 765 (unit 191 byte 1), LNBs at 939, connection B at 1195, groups at 1543.
        EXPECT_EQ(file[unit(191) + 1], db.install.connA[0][0]);
        EXPECT_EQ(file[unit(191) + 2], db.install.connA[0][1]);
        EXPECT_EQ(file[unit(234) + 3], db.install.lnbs[0][0]);
        EXPECT_EQ(file[unit(298) + 3], db.install.connB[0][0]);
        EXPECT_EQ(file[unit(385) + 3], 3);
        EXPECT_EQ(file[unit(386)], 3);
        EXPECT_EQ(file[unit(386) + 1], 0xFF);
        for (uint32_t b = 0; b < 7; ++b)
            EXPECT_EQ(file[I + b * kBank + 0xFF7E], b + 1);
        EXPECT_EQ(beU32(file, file.size() - 4), referenceCrc32(file.data(), file.size() - 4));
    }
}

TEST_F(WriteDb, SavingTheSameContentListsTheCrcOnce) {
    const ByteVec buffer = programRecordBuffer(makeDb(2, 2, 2, 1), true);
    ASSERT_EQ(save(header("STB580", 4, true), buffer), 1);
    ASSERT_EQ(save(header("STB580", 4, true), buffer), 1);
    const ByteVec file = readBytes(out);
    EXPECT_EQ(readBytes(crcLog), ByteVec(file.end() - 4, file.end()));
}

TEST_F(WriteDb, GroupCountZeroStillWritesTagAndCountRecord) {
    ByteVec buffer = programRecordBuffer(makeDb(1, 1, 1, 1), false);
    buffer[2] = 2; // UI group
    buffer[3] = 1; // scan group
    buffer[6] = 5; // LNBs, though there is no installation data
    ASSERT_EQ(save(header("STB580", 7, false), buffer), 1);
    const ByteVec file = readBytes(out);
    const size_t unit190 = 80 + 0xB10C + 190 * 8 + 4;
    EXPECT_EQ(ByteVec(file.begin() + long(unit190), file.begin() + long(unit190) + 4),
              ByteVec({2, 1, 0, 5}));
    EXPECT_EQ(file[unit190 + 8], 8);
    EXPECT_EQ(std::string(file.begin() + 80 + 0xB10C + 4, file.begin() + 80 + 0xB10C + 8), "DB20");
}

TEST_F(WriteDb, CountsAboveTheMaximaAreReportedAndCut) {
    TestDb db = makeDb(2, 3, 1, 4, false);
    ByteVec buffer = programRecordBuffer(db, true);
    putU16(buffer, 9, 5000, true);
    putU16(buffer, 7, 200, true);
    ASSERT_EQ(save(header("STB580", 7, true), buffer), 1);
    EXPECT_TRUE(shown("TP number(5000) > max number(3450)!", "DB Error"));
    EXPECT_TRUE(shown("Satellite number(200) > max number(200)!", "DB Error"));
    const ByteVec file = readBytes(out);
    EXPECT_EQ(getU16(file, 80 + 0x4F8C + 5 * 4 + 2, true), 5); // all six transponders written
}

TEST_F(WriteDb, FailuresLeaveTheTargetAlone) {
    const ByteVec old(100, 0x42);
    writeBytes(out, old);
    const ByteVec buffer = programRecordBuffer(makeDb(1, 1, 1, 1), true);
    ByteVec shortHeader = header("STB580", 0, true);
    EXPECT_EQ(save(shortHeader, buffer), 0);
    EXPECT_TRUE(shown("ssuFileLen lenght(84) < File header lenght(84)!", "SSU Header Error"));
    ByteVec odd = header("STB580", 4, true);
    putU16(odd, 66, 0x0060, true); // FileLen 0x40060: not whole banks
    EXPECT_EQ(save(odd, buffer), 0);
    EXPECT_TRUE(shown("DB Lenght(0x4000c) != bankNum*bankSize(0x4 * 0x10000)", "DB Lenght Error"))
        << ::testing::PrintToString(rec.texts());
    const std::string missing = dir.file("none.bin");
    const ByteVec h = header("STB580", 4, true);
    EXPECT_EQ(KRXWriteToDbFile(testOwner(), h.data(), missing.c_str(), out.c_str(), 0, 0), 0);
    EXPECT_TRUE(shown("Open file(" + missing + ") fail!", "Open Error"));
    EXPECT_EQ(KRXWriteToDbFile(testOwner(), nullptr, buf.c_str(), out.c_str(), 0, 0), 0);
    EXPECT_EQ(KRXCreateDbFile(testOwner(), h.data(), nullptr, 0, 0), 0);
    EXPECT_TRUE(shown("Parameter Error at KRXParseDbFile!", "Parameter Error"));
    EXPECT_EQ(readBytes(out), old);
    EXPECT_FALSE(std::filesystem::exists(crcLog));
}

TEST_F(WriteDb, TruncatedRecordBufferWritesWhatItHolds) {
    installOpeningConfig(7);
    TestDb db = makeDb(2, 2, 2, 6, false);
    db.install = makeInstall(1, 2, 1, 3);
    const ByteVec buffer = programRecordBuffer(db, true);
    for (const size_t keep : {size_t(3), size_t(14 + 5), buffer.size() - 30}) {
        ASSERT_EQ(
            save(header("STB580", 7, true), ByteVec(buffer.begin(), buffer.begin() + long(keep))),
            1);
    }
    // The last service lost its tail: seven of the eight services are written.
    const ByteVec file = readBytes(out);
    EXPECT_EQ(getU16(file, 80 + 4 + 6 * 4 + 2, true), 6);
    EXPECT_EQ(getU16(file, 80 + 4 + 7 * 4, true), 0xFFFF);
}

// A 4-bank configuration of its own: every table where the computed layout puts it.
TEST_F(WriteDb, UserConfigurationComputesTheLayout) {
    krx::DBConfig c;
    c.dbBankNum = 4;
    c.satNum = 50;
    c.tpNum = 300;
    c.srvNum = 1000;
    c.nvmDbTableOffset = 100;
    c.groupNum = 2;
    c.connectNum = 10;
    c.lnbNum = 4;
    ByteVec packed(56);
    krx::packDBConfig(c, packed.data());
    KRXSetDBConfigInfo(packed.data(), 1);
    EXPECT_EQ(KRXCheckUserDBCfg(testOwner(), 4), 1);
    TestDb db = makeDb(2, 2, 250, 3, false);
    db.install = makeInstall(2, 5, 4, 8);
    ASSERT_EQ(save(header("STB540", 4, true), programRecordBuffer(db, true), 4), 1);
    EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
    const ByteVec file = readBytes(out);
    const size_t I = 80;
    // Relations: services at 4, transponders at 0xFA4, networks at 0x1454.
    EXPECT_EQ(getU16(file, I + 4 + 999 * 4 + 2, true), 999);
    EXPECT_EQ(getBits(file, I + 0xFA4 + 3 * 4, 4, 12, true), 1u); // network ordinal of tp 3
    EXPECT_EQ(getU16(file, I + 0xFA4 + 3 * 4 + 2, true), 3);
    EXPECT_EQ(getU16(file, I + 0x1454 + 1 * 4 + 2, true), 1);
    // Transponder table at 0x151C (330 slots), network table at 0x2EE4 (60 slots).
    EXPECT_EQ(file[I + 0x151C], 0x3F);
    EXPECT_EQ(getU16(file, I + 0x151C + 3 * 20 + 2, true), 3);
    EXPECT_TRUE(std::equal(db.networks[1].tps[1].rec.begin(), db.networks[1].tps[1].rec.end(),
                           file.begin() + long(I) + 0x151C + 3 * 20 + 4));
    EXPECT_EQ(getU16(file, I + 0x2EE4 + 28 + 2, true), 1);
    // Services in banks 1.. at 1127 slots each.
    EXPECT_EQ(getU16(file, I + 0x10004 + 2, true), 0);
    EXPECT_EQ(getU16(file, I + 0x10004 + 999 * 58 + 2, true), 999);
    EXPECT_EQ(file[I + 0x10004 + 1000 * 58], 0xFF);
    // NVM at 0x3574 with 1616 units; count record at 100, groups at 197.
    const size_t nvm = I + 0x3574;
    EXPECT_EQ(getU16(file, nvm + 1615 * 8 + 2, true), 1615);
    EXPECT_EQ(file[nvm + 1616 * 8], 0xFF);
    EXPECT_EQ(file[nvm + 25 * 8 + 4 + 2], 2);                      // byte 102: group count
    EXPECT_EQ(file[nvm + 25 * 8 + 4 + 3], 4);                      // byte 103: LNB count
    EXPECT_EQ(file[nvm + 49 * 8 + 4 + 1], 5);                      // byte 197: first group
    EXPECT_EQ(file[nvm + 49 * 8 + 4 + 2], 5);                      // byte 198: second group
    EXPECT_EQ(file[nvm + 26 * 8 + 4 + 1], db.install.connA[0][0]); // byte 105
}

} // namespace

namespace {

// KRXGetDBRoom: what a save under a header keeps, per kind, against the layout tables. The
// built-in 4- and 5-bank NVM blocks (452 units, 1808 bytes) end before the group table
// (family 0 at 2113, family 1 at 2221), so those files keep no modes, connections or LNBs.
TEST_F(WriteDb, RoomIsWhatASaveUnderTheHeaderKeeps) {
    struct Case {
        const char *model;
        uint32_t banks;
        bool configured; // the configuration opening a 7-bank file installs
        int room[7];     // networks, transponders, services, lists, modes, connections, LNBs
    };
    const Case cases[] = {
        {"STB540", 4, false, {199, 1200, 3050, 8, 0, 0, 0}},
        {"STB580", 4, false, {199, 1200, 3050, 8, 0, 0, 0}},
        {"STB580", 5, false, {199, 1200, 3050, 8, 0, 0, 0}},
        // The family's sub-tables end at 2222, inside the 627-unit block.
        {"STB580", 7, false, {199, 3450, 5090, 8, 1, 200, 32}},
        {"STB580", 7, true, {199, 3450, 5090, 8, 9, 87, 32}},
    };
    for (const Case &c : cases) {
        resetLibraryState();
        if (c.configured)
            installOpeningConfig(c.banks);
        const ByteVec h = header(c.model, c.banks, true);
        for (int kind = 0; kind < 7; ++kind)
            EXPECT_EQ(KRXGetDBRoom(h.data(), 0, kind), c.room[kind])
                << c.model << " " << c.banks << " kind " << kind;
    }
    EXPECT_TRUE(rec.shown().empty());

    // A header no save could use without asking names no room.
    ByteVec odd = header("STB580", 4, true);
    putU16(odd, 66, 0x0060, true);
    EXPECT_EQ(KRXGetDBRoom(odd.data(), 0, 1), -1);
    EXPECT_EQ(KRXGetDBRoom(header("VT100", 4, true).data(), 0, 1), -1);
    EXPECT_EQ(KRXGetDBRoom(nullptr, 0, 1), -1);
    EXPECT_EQ(KRXGetDBRoom(header("STB580", 7, true).data(), 0, 7), -1);
}

} // namespace
