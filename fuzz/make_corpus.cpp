// Writes the seed corpus of every fuzz target, one folder per target, from the project's own
// builders: the test fixtures (SSU files, database images and record buffers, share banks,
// PPM pictures), the simulated box's information block and xferlink's data blocks. Seeds stay
// small so the fuzzer starts deep without a large repository.
//   make_fuzz_corpus fuzz/corpus
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "db_image_fixture.h"
#include "dbcodec.h"
#include "product_info_block.h"
#include "sharebank_fixture.h"
#include "ssu_fixture.h"
#include "xferlink.h"

namespace {

namespace fs = std::filesystem;
using namespace dbfix;

fs::path g_root;

void seed(const char *target, const std::string &name, const ByteVec &bytes) {
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    writeBytes((folder / name).string(), bytes);
}

ByteVec text(const std::string &s) {
    return ByteVec(s.begin(), s.end());
}

ByteVec cat(ByteVec a, const ByteVec &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ByteVec pattern(size_t n, unsigned start) {
    ByteVec b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(start + i * 13);
    return b;
}

void ssuSeeds() {
    for (const char *target : {"ssu_readers", "ssu_header_core"}) {
        SsuFields big;
        big.fileType = KRX_FILE_APPLICATION;
        seed(target, "app_big", makeSsuFile(big, pattern(64, 1)));
        SsuFields little = big;
        little.flags = 0x80;
        little.fileType = KRX_FILE_USER_DB;
        little.dataVersion = 3;
        seed(target, "db_little", makeSsuFile(little, pattern(32, 2)));
        seed(target, "empty_84", makeSsuFile(SsuFields{}, {}));
        ByteVec damaged = makeSsuFile(big, pattern(48, 3));
        damaged[90] ^= 0x55;
        seed(target, "damaged_crc", damaged);
        SsuFields offset = big;
        offset.dataOffset = 16;
        offset.startAddr = 0x20000;
        seed(target, "data_offset", makeSsuFile(offset, pattern(40, 4)));
    }
}

// The share-bank target takes a flag byte (bit 0 clear: wrap the rest) and the Flags byte of
// the header, then the image.
void shareBankSeeds() {
    for (bool little : {false, true}) {
        const SbImage img = packSubFiles({{0xA0, {pattern(14, 1), pattern(40, 2)}},
                                          {0xC0, {pattern(32, 7), pattern(12, 8)}},
                                          {0xF4, {{1, 0, 1, 0, 4, 0, 2}, pattern(50, 13)}},
                                          {0xF6, {{1, 0, 2, 0, 4, 0, 2}, pattern(30, 14)}}},
                                         little);
        const unsigned char flags = little ? 0x80 : 0x00;
        seed("sharebank", little ? "four_subs_little" : "four_subs_big",
             cat({0x00, flags}, makeSbImage(img)));
    }
    const std::array<uint32_t, 10> words{40, 32, 0, 44, 0, 0, 0, 57, 0, 37};
    SsuFields h;
    h.fileType = KRX_FILE_SHARE_BANK;
    seed("share_bank_info", "info_big", makeSbInfo(makeSsuHeader(h), 4, 210, words));
    h.flags = 0x80;
    seed("share_bank_info", "info_little", makeSbInfo(makeSsuHeader(h), 4, 210, words));
}

void ppmSeeds() {
    seed("ppm_readers", "two_by_two",
         ppmFile("P6\n2 2\n255\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    seed("ppm_readers", "comment_and_odd_rows",
         ppmFile("P6\n# decoder\n3 3\n255\n#####", pattern(27, 5)));
    seed("ppm_readers", "width_704", ppmFile("P6\n704 1\n255\n##", pattern(3 * 704, 9)));
}

// The database image as patches over the empty image the parse target formats: a mode byte
// (banks, byte order, family), then runs of 3-byte offset, length, bytes.
ByteVec asPatches(const ByteVec &image, const ImageShape &shape) {
    const size_t bank = kBank;
    ByteVec base(image.size(), 0xFF);
    for (int b = 0; b < shape.banks; ++b) {
        unsigned char *p = base.data() + b * bank;
        const unsigned char sig[4] = {0xEF, 0xCD, 0xAB, 0x89};
        std::copy_n(sig, 4, p);
        p[0xFF7C] = shape.bigEndian ? 0x20 : 0x12;
        p[0xFF7D] = shape.bigEndian ? 0x12 : 0x20;
        p[shape.family == 1 ? 0xFF7E : 0xFF7F] = static_cast<unsigned char>(b + 1);
    }
    ByteVec out{static_cast<unsigned char>(shape.banks | (shape.bigEndian ? 0 : 0x80) |
                                           (shape.family == 1 ? 0x40 : 0))};
    for (size_t i = 0; i < image.size();) {
        if (image[i] == base[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        // Short equal gaps join one patch; a patch holds at most 255 bytes.
        for (size_t same = 0; end < image.size() && end - i < 255 && same < 4; ++end)
            same = image[end] == base[end] ? same + 1 : 0;
        const size_t len = end - i;
        out.push_back(static_cast<unsigned char>(i >> 16));
        out.push_back(static_cast<unsigned char>(i >> 8));
        out.push_back(static_cast<unsigned char>(i));
        out.push_back(static_cast<unsigned char>(len));
        out.insert(out.end(), image.begin() + long(i), image.begin() + long(end));
        i = end;
    }
    return out;
}

void databaseSeeds() {
    struct Shape {
        const char *name;
        int family, banks;
        bool big;
        std::array<unsigned char, 4> signature;
    } shapes[] = {
        {"family0_1bank_big", 0, 1, true, {0xBD, 0x5B, 0x06, 0x87}},
        {"family1_4banks_little", 1, 4, false, {0xE0, 0x79, 0x66, 0xB0}},
        {"family1_7banks_big", 1, 7, true, {0xEF, 0xCD, 0xAB, 0x89}},
    };
    for (const Shape &s : shapes) {
        ImageShape shape;
        shape.family = s.family;
        shape.banks = s.banks;
        shape.bigEndian = s.big;
        std::copy(s.signature.begin(), s.signature.end(), shape.signature);
        shape.layout = s.banks >= 6 ? openingLayout(s.banks) : builtinLayout(s.banks, s.family);
        TestDb db = makeDb(2, 2, 2, 11);
        if (s.banks >= 6) // the smaller built-in blocks hold no group table
            db.install = makeInstall(1, 2, 2, 5);
        seed("userdb_parse", s.name, asPatches(buildImage(db, shape), shape));
        // The write target: a mode byte (banks, byte order, family, bank count passed) and
        // the record buffer as the program writes it.
        const unsigned char mode = static_cast<unsigned char>(s.banks | (s.big ? 0 : 0x80) |
                                                              (s.family == 1 ? 0x40 : 0) | 0x10);
        seed("userdb_write", s.name, cat({mode}, programRecordBuffer(db, s.big)));
        // The load target: byte order (bit 0 set: big) and bank count, then the buffer.
        const unsigned char load = static_cast<unsigned char>((s.big ? 1 : 0) | (s.banks << 1));
        seed("record_buffer_load", s.name, cat({load}, programRecordBuffer(db, s.big)));
    }
}

void linkSeeds() {
    stbsim::BoxIdentity box;
    seed("product_info", "versioned_big", stbsim::buildProductInfo(box));
    box.bigEndian = false;
    box.system = 1;
    seed("product_info", "versioned_little_dvbt", stbsim::buildProductInfo(box));
    box.oldForm = true;
    seed("product_info", "old_form", stbsim::buildProductInfo(box));

    // The receive loop: two data blocks and EOT, cut into pieces of 28 * 37 bytes, each
    // after a control byte that names its length and no time-out.
    ByteVec stream;
    for (int n = 1; n <= 2; ++n) {
        const ByteVec data = pattern(XMODEM_BLOCK_DATA, static_cast<unsigned>(n));
        ByteVec block(XMODEM_BLOCK_SIZE);
        XModemCreateOneBlock(n, XMODEM_BLOCK_DATA, data.data(), block.data());
        stream = cat(stream, block);
    }
    stream.push_back(XMODEM_EOT);
    ByteVec pieces;
    for (size_t at = 0; at < stream.size(); at += 28 * 37) {
        pieces.push_back(28);
        const size_t n = std::min<size_t>(28 * 37, stream.size() - at);
        pieces.insert(pieces.end(), stream.begin() + long(at), stream.begin() + long(at + n));
    }
    seed("block_receiver", "two_blocks_eot", pieces);

    // The send loop: the file length in 16-byte units (two bytes), then the box's replies.
    const unsigned char ack = XMODEM_ACK, nak = XMODEM_NAK;
    seed("block_sender", "three_blocks_flash_ok",
         {0x00, 0xA0, ack, nak, ack, ack, 0xAA, ack, ack, 0xAB});
    seed("block_sender", "restart_then_refused", {0x01, 0x00, ack, 'C', ack, ack, ack, 0xAC});
}

void settingsSeeds() {
    seed("ini_file", "vaz32",
         text("[CONNECT]\r\nCommPort=1\r\nSettings=115200,n,8,1\r\nHandshaking=0\r\n"
              "DeviceName=DeviceName\r\nHostAddress=127.0.0.1\r\nPorNumber=0\r\n"
              "ConnectDevice=0\r\nDevicePath=/tmp/vantor-try/vantor-tty\r\n\r\n"
              "[Favorite]\r\nFAV_1=News\r\nFAV_2=\"Sport \"\r\n"));
    seed("ini_file", "group_names_lf",
         text("; modes\n[GROUPNAME]\nPARAM=Mode A,Mode B\n[ other ]\n key = 0x1F \nk2=-12\n"));
    seed("dbconfig", "two_configs",
         text("[CONFIGNUM]\r\nnum=3\r\n[BANK-1]\r\nDBBankNum=7\r\nBankMagic=12345\r\n"
              "DBVersion=3\r\nSatNum=120\r\nTpNum=1500\r\nSrvNum=4000\r\n"
              "NvmDBTableOffset=65536\r\nNvmVersion=NVM-1.0\r\nGroupNum=8\r\n"
              "ConnectNum=32\r\nLNBNum=16\r\n[BANK-2]\r\nDBBankNum=0\r\n[BANK-3]\r\n"
              "DBBankNum=4\r\nSatNum=60\r\nNvmVersion=A-very-long-nvm-version-text\r\n"));
    // Every key of the product configuration file, in the order it is written.
    seed("product_config", "vt5600",
         text("[STB Info]\r\nbigEndian=1\r\nCFG Version=1\r\nBank LogoMinSize=4096\r\n"
              "System Type=0\r\nVender Name=VANTOR\r\nChip Type=VC3100\r\n"
              "Product Model=VT5600\r\nSoftware Version=2.10\r\nFlash Total Bank=8388608\r\n"
              "Nim Type=DVBS2-NIM\r\nRam Size=256\r\nE2prom Size=64\r\n\r\n"
              "[Database Bank]\r\nStart Bank=5439488\r\nBank Number=131072\r\n"
              "Backup Enable=131072\r\nBackup TYPE=1\r\nDB Version=3\r\n\r\n"
              "[Share Bank]\r\nStart Bank=5701632\r\nBank Number=524288\r\n"
              "Bank VERSION=2\r\nDefDB VERSION=1\r\n\r\n"
              "[Other Flash Bank]\r\nLoader Start Bank=0\r\nLoader Bank Number=131072\r\n"
              "APP1 Start=131072\r\nAPP1 Bank Number=3145728\r\nAPP2 Start=3276800\r\n"
              "APP2 Bank Number=2097152\r\n Private Bank Start=5373952\r\n"
              " Private Bank Number=65536\r\n"));
    seed("product_config", "old_cfg_version",
         text("[STB Info]\nCFG Version=0\nSystem Type=129\nVender Name=ACME\n"
              "Product Model=STB540\n[Database Bank]\nBackup TYPE=0X1\nDB Version=2\n"
              "[Share Bank]\nBank VERSION=1\nDefDB VERSION=1\n"));
    // Parameter definitions: byte order and code page, the definition file up to a zero
    // byte, then the parameter bytes of the share bank.
    ByteVec params = cat({0x01}, text("[SETTPARA]\r\nPARAM=Language.0.3.1.1.English,Deutsch;"
                                      "Volume.2.6.1.1.;TVStandard.0.2.1.1.PAL,NTSC,Auto;"
                                      "PinCode.2.16.1.0.;ProductName.1.128.1.1.\r\n"
                                      "[CUSTOMIZEPARA]\r\nPARAM=CustomerID.2.32.1.1.;"
                                      "Region.0.2.1.1.Europe,Africa\r\n"));
    params.push_back(0);
    seed("syspara", "typical_box", cat(params, pattern(64, 3)));
    // The CRC to record, then a log of three records.
    seed("crc_log", "three_records",
         {0x12, 0x34, 0x56, 0x78, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11, 0x22, 0x33, 0x12, 0x34, 0x56,
          0x78});
}

// fuzz_keymaps: the first byte picks the reader (0 irkey.bin, 1 fpkey.bin, 2 rekey.bin,
// 3 spkey.bin, 4 an exchange file: the byte modulo 5) and its bit 7 the little-endian
// order; the file follows.
void keyMapSeeds() {
    // Two infrared maps of 3 and 0 keys, written out from the irkey.bin layout.
    const ByteVec irHead = {1, 0, 2, 1};
    const ByteVec map0 = {0x12, 0x34, 4, 1};
    const ByteVec map1 = {0xFF, 0x00, 2, 3, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    const ByteVec name0 = {'R', 'E', 'M', 'O', 'T', 'E', 0, 0};
    const ByteVec keys = {1, 2, 18};
    seed("keymaps", "irkey_big",
         cat(cat(cat(cat(cat({0}, irHead), map0), cat({0, 3}, name0)), map1), keys));
    seed("keymaps", "irkey_little",
         cat(cat(cat(cat(cat({0x82}, irHead), map0), cat({3, 0}, name0)), map1), keys));
    seed("keymaps", "fpkey", {1, 1, 0, 3, 2, 3, 0, 1, 1, 2, 3, 19});
    seed("keymaps", "rekey", {2, 4, 0, 255});
    seed("keymaps", "spkey_big", {3, 0x05, 0xFA, 0xFA, 0x05, 0x00, 22, 18, 6});
    seed("keymaps", "exchange",
         cat({4}, text("[IRKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=0,255,4,2,4,TV 1\r\n"
                       "KEYCODE=18,1,0,76\r\n\r\n[FPKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=2\r\n"
                       "KEYCODE=5,6\r\n\r\n[REKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=1\r\n"
                       "KEYCODE=3\r\n\r\n[KEYNAME]\r\nRC_OK=RC_OK\r\nKEYCODE=A,B,C\r\n"
                       "\r\n[RCKEY]\r\nKEYNAME=KEY_A,KEY_B\r\n")));
}

// The parameter target takes a byte (bit 0: big-endian, bit 1: double-byte code page), a
// definition file, a zero byte, then "syspara.bin" (its second half is also "cuspara.bin").
void parameterSeeds() {
    const ByteVec defs =
        text("[SETTPARA]\r\nPARAM=Mode.0.3.1.1.Off,On,Auto;Level.2.12.1.1.;Name.1.32.1.1.;"
             "Id.2.32.1.0.\r\n[USRIFPARA]\r\nPARAM=LogoIndex:.2.8.1.1.;ObjectColor:.1.288.0.0.\r\n"
             "[CUSTOMIZEPARA]\r\nPARAM=Code.2.16.1.1.;Region.0.2.1.1.A,B,C\r\n");
    for (unsigned char mode : {0, 1, 3})
        seed("syspara", "three_groups_" + std::to_string(mode),
             cat(cat({mode}, defs), cat({0, 1, 0}, pattern(60, mode))));
    seed("syspara", "past_4k",
         cat(text("\1[SETTPARA]\nPARAM=Big.1.32800.1.1.;T.2.16.1.1.\n"),
             cat({0}, pattern(4200, 9))));
    seed("syspara", "five_fields", text("\1[USRIFPARA]\nPARAM=A.2.8.1.1\n"));
}

// The logo target takes a byte (bit 0: big-endian) and then a logo sub-file: the 7-byte head
// (1, 0, kind, width, height) and the picture.
void logoSeeds() {
    seed("logos", "mpeg2_big", cat({1, 1, 0, 1, 0x00, 0x20, 0x00, 0x10}, pattern(40, 5)));
    seed("logos", "jpeg_little", cat({0, 1, 0, 2, 0x28, 0x00, 0x1E, 0x00}, pattern(30, 6)));
    seed("logos", "short_head", {1, 1, 0, 1, 0});
}

// The service and connection exchange files as "Export Service" and "Export Connect" write
// them (byte for byte, the export tests check the same texts). The first byte picks the
// reader of fuzz_exchange_files: 0 the service file, 1 the connection file.
void exchangeSeeds() {
    const auto maxNum = [](int kind) { return std::to_string(KRXGetDBMaxNum(kind, 0)); };
    const std::string srvField =
        "SRV Field=,ServiceName,ServiceID,pmtPID,pcrPID,vidPID, audPID,ParentLock, Scramble,"
        "Skip, MultiAudio,audio_mode,AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,"
        "NumericSelect,srvHD,ServiceStatus,ServiceType \r\n";
    const std::string srv =
        "[TITLE]\r\nNote=SatName and ServiceName can not directly contain '\xEF\xBC\x8C' "
        "\xEF\xBC\x8CHere '@#' representatives '\xEF\xBC\x8C'\r\nVersion=VNT DB-SRV 1.0.0\r\n"
        "Net MAX Number=" +
        maxNum(0) + "\r\nTP MAX Number=" + maxNum(1) + "\r\nSRV MAX Number=" + maxNum(2) +
        "\r\nNet Number=,3\r\n"
        "\r\n[Net]\r\nNet Field=,SatName,Longitude,NimNo,SysType,TunerNo\r\n"
        "Net-1=,A@#B'x,19.2,1,0,1,\r\nNet-2=,E,-30.5,0,0,0,\r\nNet-3=,T,0,0,1,0,\r\n"
        "\r\n[Net-1]\r\n"
        "TP Field(dvb-s)=,Frequency, SymbolRate, Polarization,isHD,OrgNID , TSID,NID\r\n"
        "TP-1=,11778,27500,1,0,1,1100,2,\r\n\r\n[Net-1_TP-1]\r\n" +
        srvField +
        "SRV1=,It's@# on,28006,100,255,255,256,1,0,0,1,2,30,0,1,5,1,1,1,0,0,0,3,&t1,\r\n"
        "SRV2=,Radio,28400,110,111,0,112,0,1,1,0,0,25,1280,1,0,0,0,0,0,1,1,0,&,\r\n"
        "\r\n[Net-3]\r\n"
        "TP Field(dvb-t)=,Frequency, BandWidth,Priority ,Const ,HPCodeRate ,LPCodeRate ,GI "
        ",FFT ,Hierarchy ,SignalQuality ,OrgNID , TSID,NID \r\n"
        "TP-1=,474000,8,1,2,3,4,1,2,0,90,8468,4100,12290,\r\n\r\n[Net-3_TP-1]\r\n" +
        srvField + "SRV1=,R@# T,1,2,3,4,5,0,0,0,0,0,0,0,1,7,1,1,0,0,0,1,0,&,\r\n";
    const std::string con =
        "[TITLE]\r\nVersion=VNT DB-Connect 1.0.0\r\nGroup MAX Number=" + maxNum(4) +
        "\r\nLNB MAX Number=" + maxNum(6) + "\r\nCONNECT MAX Number=" + maxNum(5) +
        "\r\n\r\n[LNB]\r\nLNB Field=,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType\r\n"
        "LNB-1=,9750,10600,11700,2,0,\r\nLNB-2=,5150,5750,0,0,1,\r\n"
        "\r\n[Connect]\r\nConnect Field=,GroupIdx,SatIdx ,LNBNo,Used,DiSEqCMode,DiSEqCPort,"
        "DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization)\r\n"
        "Connect-1=,0,1,1,1,0,0,0,0,0,1,0,0,0,\r\nConnect-2=,0,255,0,0,0,0,0,0,0,0,0,0,0,\r\n"
        "Connect-3=,1,2,2,1,1,2,0,0,1,1,0,0,2,\r\n";
    seed("exchange_files", "service_export", cat({0}, text(srv)));
    seed("exchange_files", "connect_export", cat({1}, text(con)));
    // A file without the field lines (the written order) and one network only.
    seed("exchange_files", "service_no_fields",
         cat({0}, text("[TITLE]\r\nVersion=,VNT DB-SRV 1.0.0,\r\n[Net]\r\nNet-1=,S,13,0,0,0,\r\n"
                       "[Net-1]\r\nTP-1=,12000,27500,0,0,0,0,0,\r\n[Net-1_TP-1]\r\n"
                       "SRV1=,N,1,2,3,4,5,0,0,0,0,0,0,0,1,7,1,1,0,0,0,0,0,&,\r\n")));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus FOLDER\n");
        return 2;
    }
    g_root = argv[1];
    ssuSeeds();
    shareBankSeeds();
    ppmSeeds();
    databaseSeeds();
    linkSeeds();
    settingsSeeds();
    keyMapSeeds();
    parameterSeeds();
    logoSeeds();
    exchangeSeeds();
    return 0;
}
