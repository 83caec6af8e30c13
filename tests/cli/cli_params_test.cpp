// vantor-cli params: show and set a share bank's parameters, manage the definitions.
#include "cli_runner.h"
#include "dbcodec.h"
#include "sharebank_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Copies a QByteArray into a ByteVec for the fixture helpers.
ByteVec bytes(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

class CliParamsTest : public CliTest {
  protected:
    // Each test gets the three-section definitions in SysPara.cfg and a one-parameter
    // DefaultSysPara.cfg. The resume test shows that the second file is what replaces the first.
    CliParamsTest() {
        writeFile("app/Config/SysPara.cfg", kDefinitions);
        writeFile("app/Config/DefaultSysPara.cfg", "[SETTPARA]\nPARAM=Factory.2.8.1.1.\n");
    }

    // A big-endian bank: Logo 7, Hidden 0; Mode 2 (Auto) and Level 0x123 in bytes 0-1 of the
    // Setting block, Name "ab"; Id 0x5678.
    void writeBank(bool withSysPara) {
        // Each entry is a sub-file id with its two byte parts, as packSubFiles takes them. The {1,
        // 0} first part of 0xB0 is reported by show as "format 1, flag 0".
        std::vector<std::pair<uint8_t, std::pair<ByteVec, ByteVec>>> parts;
        if (withSysPara)
            parts.push_back({0xB0,
                             {{1, 0},
                              bytes(QByteArray::fromHex("0700"
                                                        "848c"
                                                        "61620000"
                                                        "5678"))}});
        // The customer-parameter sub-file holds only the Id bytes. A later set of Customize.Id
        // must rewrite it as well as the tail of syspara.bin.
        parts.push_back({0xB1, {{}, {0x56, 0x78}}});
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        // false packs the sub-files big-endian, so multi-byte values read back as written.
        const ByteVec file = makeSbSsuFile(f, makeSbImage(packSubFiles(parts, false)));
        writeFile("bank.ssu", QByteArray(reinterpret_cast<const char *>(file.data()),
                                         static_cast<qsizetype>(file.size())));
    }

    // A sub-file of the bank, split into a fresh folder.
    QByteArray subFile(const char *name) {
        // Every call splits into a new numbered folder (parts1, parts2, ...), so a sub-file
        // missing from the current bank reads as empty rather than coming from an earlier split.
        const QString folder = QStringLiteral("parts%1").arg(++splits_);
        const CliResult r = run({"sharebank", "split", path("bank.ssu"), path(folder)});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return readFile(folder + QLatin1Char('/') + QLatin1String(name));
    }

    // The sections SETTPARA, USRIFPARA and CUSTOMIZEPARA appear as the groups Setting, UsrIf and
    // Customize. Hidden, whose last two fields are 0, is the parameter that set refuses to change.
    static constexpr const char *kDefinitions =
        "[SETTPARA]\nPARAM=Mode.0.2.1.1.Off,On,Auto;Level.2.12.1.1.;Name.1.32.1.1.\n"
        "[USRIFPARA]\nPARAM=Logo.2.8.1.1.;Hidden.2.8.0.0.\n[CUSTOMIZEPARA]\nPARAM=Id.2.16.1.1.\n";
    int splits_ = 0;
};

TEST_F(CliParamsTest, ShowAndSetTheParametersOfABank) {
    writeBank(true);
    CliResult r = run({"params", "show", path("bank.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Level 0x123 is shown in decimal as 291, and Mode is shown by its choice name Auto instead of
    // the number 2.
    EXPECT_EQ(r.out, "Use Setting|usrif parameter: yes (format 1, flag 0)\n"
                     "Setting.Mode=Auto\nSetting.Level=291\nSetting.Name=ab\n"
                     "UsrIf.Logo=7\nUsrIf.Hidden=0\nCustomize.Id=0X5678\n");

    r = run({"params", "set", path("bank.ssu"), "Setting.Mode=On", "Setting.Name=xyz",
             "Customize.Id=0XBEEF"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(subFile("syspara.bin").toHex(), "01000700448c78797a00beef");
    EXPECT_EQ(subFile("cuspara.bin").toHex(), "beef");

    r = run({"--json", "params", "show", path("bank.ssu")});
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["Setting"].toArray()[0].toObject()["value"].toString(), "On");
    EXPECT_EQ(o["Customize"].toArray()[0].toObject()["number"].toInt(), 0xBEEF);

    // Refused values and locked parameters save nothing.
    const QByteArray before = readFile("bank.ssu");
    // The list covers an unknown choice, a too-large number, a too-long name, the locked Hidden,
    // an unknown group and an unknown parameter. Each run must fail on its own and save nothing.
    for (const char *bad : {"Setting.Mode=Sometimes", "Setting.Level=4096", "Setting.Name=toolong",
                            "UsrIf.Hidden=1", "Other.X=1", "Setting.Nope=1"}) {
        r = run({"params", "set", path("bank.ssu"), bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_TRUE(r.err.endsWith("; nothing saved\n")) << r.err.toStdString();
    }
    EXPECT_EQ(readFile("bank.ssu"), before);

    // Without the mark the bank loses syspara.bin and keeps cuspara.bin.
    r = run({"params", "set", path("bank.ssu"), "--no-use"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(subFile("syspara.bin").isEmpty());
    EXPECT_EQ(subFile("cuspara.bin").toHex(), "beef");
}

TEST_F(CliParamsTest, SystemValuesNeedTheUseMark) {
    writeBank(false);
    // Without a syspara.bin in the bank, a Setting value is refused unless --use asks for the
    // sub-file to be created.
    CliResult r = run({"params", "set", path("bank.ssu"), "Setting.Level=5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("--use")) << r.err.toStdString();
    r = run({"params", "set", path("bank.ssu"), "--use", "Setting.Level=5"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(subFile("syspara.bin").toHex(), "010000000014000000005678");
}

TEST_F(CliParamsTest, DefinitionsExportImportAndResume) {
    CliResult r = run({"params", "defs", "--export", path("out.cfg")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readFile("out.cfg").contains("PARAM=Logo.2.8.1.1.;Hidden.2.8.0.0."));

    // A PARAM entry with too few dot-separated fields makes the import fail even with --yes,
    // leaving SysPara.cfg byte for byte.
    writeFile("bad.cfg", "[SETTPARA]\nPARAM=A.2.8\n");
    r = run({"--yes", "params", "defs", "--import", path("bad.cfg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("\nPase System parameter error: Pase System parameter error\n"))
        << r.err.toStdString();
    EXPECT_EQ(readFile("app/Config/SysPara.cfg"), kDefinitions);

    // Without --yes the resume gets no confirmation, so it fails with status 1 and changes
    // nothing.
    r = run({"params", "defs", "--resume"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("app/Config/SysPara.cfg"), kDefinitions);
    r = run({"--yes", "params", "defs", "--resume"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // After the resume, the listing holds only the one Factory parameter from DefaultSysPara.cfg.
    r = run({"params", "defs"});
    EXPECT_TRUE(r.out.startsWith("Setting Parameter (1 parameters, block 1 bytes)\n"
                                 "    0 Factory                  Integer 8 BIT\n"))
        << r.out.toStdString();
}

} // namespace
