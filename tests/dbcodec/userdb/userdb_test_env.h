// Common ground of the user-database tests: a fresh library, a scratch folder that is also
// the program folder (so the CRC list lives there) and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db_image_fixture.h"
#include "dbcodec.h"
#include "frame/dbconfig.h"
#include "message_recorder.h"

class UserDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The library state is reset before and after each test because modes and configurations
        // persist between calls, as the saving-keeps-mode test shows.
        resetLibraryState();
        // The program folder is the scratch folder, so the CRC list file CRCtemp.bin is read and
        // written there.
        KRXSetProgramFolder(dir.path().c_str());
    }
    void TearDown() override { resetLibraryState(); }

    // Marks a file as saved by the program: its CRC goes into the CRC list.
    void listCrc(const ByteVec &file) {
        // Appends the file's last four bytes, its CRC, to the list, creating the list if it does
        // not exist yet.
        ByteVec log = std::filesystem::exists(crcLog) ? readBytes(crcLog) : ByteVec{};
        log.insert(log.end(), file.end() - 4, file.end());
        writeBytes(crcLog, log);
    }
    // By default the file is listed first, so it opens as saved by the program. Passing listed =
    // false leaves its LCNs open to renumbering.
    int parse(const ByteVec &file, bool listed = true) {
        if (listed)
            listCrc(file);
        writeBytes(src, file);
        return KRXParseDbFile(testOwner(), src.c_str(), buf.c_str());
    }
    // An empty title matches a message of any title.
    bool shown(const std::string &text, const std::string &title = "") const {
        return std::any_of(rec.shown().begin(), rec.shown().end(), [&](const ShownMessage &m) {
            return m.text == text && (title.empty() || m.title == title);
        });
    }

    MessageRecorder rec;
    TempDir dir;
    // Members are initialised in declaration order, so dir must stay declared before these paths
    // that call dir.file.
    std::string src = dir.file("user.ssu");
    std::string buf = dir.file("db.bin");
    std::string out = dir.file("out.ssu");
    std::string crcLog = dir.file("CRCtemp.bin");
};

// modeIndex must be 0 to 5, since it indexes the three tables unchecked. 6 and 7 banks take the
// opening layout, and fewer banks take the family's built-in layout.
inline dbfix::ImageShape imageShape(int modeIndex, bool bigEndian) {
    static const int family[] = {0, 0, 1, 1, 1, 1};
    static const int banks[] = {1, 4, 4, 5, 6, 7};
    static const unsigned char sig[][4] = {{0xBD, 0x5B, 0x06, 0x87}, {0xCC, 0xB7, 0x8E, 0x5F},
                                           {0xE0, 0x79, 0x66, 0xB0}, {0, 0, 0, 0},
                                           {0x0E, 0xC0, 0x1F, 0xBF}, {0, 0, 0, 0}};
    dbfix::ImageShape s;
    s.family = family[modeIndex];
    s.banks = banks[modeIndex];
    s.bigEndian = bigEndian;
    std::copy_n(sig[modeIndex], 4, s.signature);
    s.layout =
        s.banks >= 6 ? dbfix::openingLayout(s.banks) : dbfix::builtinLayout(s.banks, s.family);
    return s;
}

// The configuration that opening a 6- or 7-bank file installs.
inline void installOpeningConfig(uint32_t banks) {
    krx::DBConfig cfg;
    cfg.dbBankNum = banks;
    cfg.satNum = 200;
    // The 6- and 7-bank values differ only in transponders, services, groups and connections, and
    // match the maxima the tests read back after opening.
    cfg.tpNum = banks == 6 ? 3448 : 3450;
    cfg.srvNum = banks == 6 ? 4070 : 5090;
    cfg.nvmDbTableOffset = 760;
    cfg.groupNum = banks == 6 ? 1 : 9;
    cfg.connectNum = banks == 6 ? 200 : 87;
    cfg.lnbNum = 32;
    ByteVec packed(krx::kDBConfigRecordSize);
    krx::packDBConfig(cfg, packed.data());
    // The configuration is packed into a record of kDBConfigRecordSize bytes before it is handed
    // to the library.
    KRXSetDBConfigInfo(packed.data(), 1);
}

inline const char *modelFor(int family) {
    // Family 0 maps to the 540 model and anything else to 580.
    return family == 0 ? "DVB540" : "DVB580";
}
