// The parameter sub-files of a share bank opened and saved in one go (as the command line
// does) through the codec library's split and build, against banks built from the layout
// tables; the application's Temp folder and working database are left alone.
#include "core_fixture.h"

#include "dbcodec.h"
#include "sharebank_fixture.h"
#include "shell/one_shot_bank.h"
#include "syspara/param_sub_files.h"
#include "syspara/system_parameters.h"

#include <QDir>
#include <QFile>

namespace {

using namespace vantor;

ByteVec bytes(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Little-endian: Mode 1 and Level 0x123 share bytes 0-1, Name "ab" in four bytes; UsrIf Logo 7;
// Customize Id 0x1234 in syspara.bin and 0x5678 in cuspara.bin.
const char *const kSysPara = "0100"
                             "07"
                             "8d04"
                             "61620000"
                             "3412";
const char *const kCusPara = "7856";

class SysParaBankTest : public CoreTest {
  protected:
    SysParaBankTest() {
        writeFile("Config/SysPara.cfg",
                  "[SETTPARA]\nPARAM=Mode.0.2.1.1.Off,On,Auto;Level.2.12.1.1.;Name.1.32.1.1.\n"
                  "[USRIFPARA]\nPARAM=Logo.2.8.1.1.\n[CUSTOMIZEPARA]\nPARAM=Id.2.16.1.1.\n");
        params.setConfigFolder(app.configPath);
        params.openDefinitions(prompter);
    }

    // A little-endian bank with the two parameter sub-files and a TV logo.
    void writeBank(const QByteArray &sys, const QByteArray &cus) {
        const ByteVec logo = bytes(QByteArray(7, '\x07') + QByteArray(40, 'L'));
        const SbImage image = packSubFiles(
            {{0xB0, {bytes(sys.left(2)), bytes(sys.mid(2))}},
             {0xB1, {{}, bytes(cus)}},
             {0xF5,
              {ByteVec(logo.begin(), logo.begin() + 7), ByteVec(logo.begin() + 7, logo.end())}}},
            true);
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.flags = 0x80;
        const ByteVec file = makeSbSsuFile(f, makeSbImage(image));
        writeFile("bank.ssu", QByteArray(reinterpret_cast<const char *>(file.data()),
                                         static_cast<qsizetype>(file.size())));
    }

    // The sub-files of the saved bank, split again.
    QByteArray splitSubFile(const char *name) {
        const QByteArray src = QFile::encodeName(path("bank.ssu"));
        const QByteArray info = QFile::encodeName(path("again/info.bin"));
        QDir().mkpath(path("again"));
        EXPECT_EQ(KRXSSUFile(nullptr, KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, src.constData(),
                             info.constData()),
                  1);
        return readFile(QStringLiteral("again/") + QLatin1String(name));
    }

    bool open() {
        return bank.open(path("bank.ssu"), "The file type is not supported by this tool!",
                         prompter);
    }

    SystemParameters params;
    OneShotBank bank{app};
    ParamSubFiles editors{bank.document(), [this]() -> SystemParameters & { return params; }};
};

TEST_F(SysParaBankTest, ValuesAreReadInTheBanksByteOrderAndAnEditIsSaved) {
    writeBank(hex(kSysPara), hex(kCusPara));
    ASSERT_TRUE(open());
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.texts().join('\n').toStdString();
    EXPECT_FALSE(params.bigEndian());
    EXPECT_TRUE(params.useSysPara());
    const ParamList &setting = params.group(ParamGroup::Setting);
    EXPECT_EQ(setting[0].value, 1u);
    EXPECT_EQ(setting[1].value, 0x123u);
    EXPECT_EQ(setting[2].text, "ab");
    EXPECT_EQ(params.group(ParamGroup::UsrIf)[0].value, 7u);
    EXPECT_EQ(params.group(ParamGroup::Customize)[0].value, 0x5678u);

    ASSERT_FALSE(params.setValueText(ParamGroup::Setting, 1, "2748")); // 0xABC
    ASSERT_TRUE(bank.save(prompter));
    // syspara.bin carries the Customize values in force, those of cuspara.bin.
    EXPECT_EQ(splitSubFile("syspara.bin").toHex(), "010007f12a616200007856");
    EXPECT_EQ(splitSubFile("cuspara.bin").toHex(), kCusPara);
    EXPECT_EQ(splitSubFile("tvlogo.bin"), QByteArray(7, '\x07') + QByteArray(40, 'L'));
}

TEST_F(SysParaBankTest, SubFilesThatDoNotMatchTheDefinitionsGoBackUnchanged) {
    const QByteArray sys = hex(kSysPara) + hex("eeee");
    writeBank(sys, hex("785699"));
    const QByteArray before = readFile("bank.ssu");
    ASSERT_TRUE(open());
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].title, "Parse system parameter file");
    EXPECT_TRUE(prompter.shown()[0].text.startsWith("The length of syspara.bin (13 bytes) does not "
                                                    "match the parameter definitions (11 bytes)!"));
    EXPECT_TRUE(prompter.shown()[1].text.contains("cuspara.bin (3 bytes)"));
    ASSERT_TRUE(bank.save(prompter));
    EXPECT_EQ(readFile("bank.ssu"), before);
}

TEST_F(SysParaBankTest, AWriterFailureLeavesTheBankUntouched) {
    writeBank(hex(kSysPara), hex(kCusPara));
    const QByteArray before = readFile("bank.ssu");
    ASSERT_TRUE(open());
    ASSERT_FALSE(params.setValueText(ParamGroup::Customize, 0, "0X1"));
    // The scratch folder's cuspara.bin cannot be written.
    ASSERT_TRUE(QDir().mkpath(app.tempFile("cuspara.bin/x")));
    EXPECT_FALSE(bank.save(prompter));
    EXPECT_EQ(prompter.shown().last().text, "Save share bank Failed!!");
    EXPECT_EQ(readFile("bank.ssu"), before);
}

} // namespace
