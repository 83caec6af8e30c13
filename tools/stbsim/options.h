// What the simulated box is: identity, flash layout, information form, pacing and the
// faults it injects. Filled from the command line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace stbsim {

struct Partition {
    uint32_t start = 0;
    uint32_t size = 0;
};

struct BoxIdentity {
    std::string vendor = "VANTOR";
    std::string chip = "VC3100";
    std::string model = "VT5600";
    std::string version = "2.10";
    std::string nim = "DVBS2-NIM";
    bool bigEndian = true;
    int system = 0;       // 0 DVB-S, 1 DVB-T, 2 DVB-C
    int endianByte = -1;  // -1: derived from byte order and system
    bool oldForm = false; // information block without the byte-order/version prefix
    int cfgVersion = 1;
    bool shortBlocks = false; // send the information as eight 128-byte blocks
    uint32_t flashSize = 0x800000;
    int16_t ramSize = 256;
    int16_t e2promSize = 64;
    Partition loader{0x0, 0x20000};
    Partition app1{0x20000, 0x300000};
    Partition app2{0x320000, 0x200000};
    Partition priv{0x520000, 0x10000};
    Partition db{0x530000, 0x20000};
    uint32_t dbBackupSize = 0x20000;
    Partition share{0x570000, 0x80000};
    uint32_t logoMinSize = 0x1000;
    int16_t backupType = 1;
    uint16_t dbVersion = 3;
    uint8_t shareVersion = 2;
    uint8_t defDbVersion = 1;
};

// A fault fires at a place (a phase name or a block number) a number of times.
struct Fault {
    std::string kind; // corrupt, drop, repeat, nak, c, can, silence, refuse-af, refuse-ac, ...
    std::string where;
    int times = 1;
};

struct Options {
    std::string device;
    std::string flashFile;
    std::string logFile;
    int baud = 0;
    int writeTimeMs = 300;
    BoxIdentity box;
    std::multimap<std::string, Fault> faults; // by kind
};

// Parses argv; on error returns false and sets message (usage included).
bool parseOptions(int argc, char **argv, Options &out, std::string &message);

} // namespace stbsim
