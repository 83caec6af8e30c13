/*
 * Turns the command line into Options: each value-taking option is looked up in a name table whose
 * setter parses the text and stores it into a field of the Options being filled, while
 * --short-blocks and --help are handled before the table. Numbers go through parseNumber,
 * partitions through parsePartition and faults through parseFault, each of which rejects malformed
 * text rather than partly accepting it. The first bad or unknown argument ends parsing with the
 * usage text in the message, and a missing --device is checked only after every argument has been
 * read.
 */
#include "options.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace stbsim {

namespace {

// main tells help from an error by this leading "usage:": help goes to stdout with status 0, while
// every error message built here starts with an "stbsim:" line and goes to stderr with status 2.
const char *kUsage =
    "usage: stbsim --device PATH [options]\n"
    "  --flash FILE           flash image (created 0xFF-filled when missing)\n"
    "  --baud N               pace the line to N baud, 10 bits a byte (0: unpaced)\n"
    "  --write-time MS        time spent writing flash after a send (default 300)\n"
    "  --form versioned|old   product information form (default versioned)\n"
    "  --endian big|little    byte order (default big)\n"
    "  --system N             0 DVB-S, 1 DVB-T, 2 DVB-C\n"
    "  --endian-byte N        system byte as sent (overrides --endian/--system)\n"
    "  --cfg-version N        configuration version of the versioned form (default 1)\n"
    "  --short-blocks         send the information as eight 128-byte blocks\n"
    "  --vendor/--chip/--model/--version/--nim TEXT\n"
    "  --flash-size N --ram N --e2prom N --logo-min N --backup-type N\n"
    "  --loader/--app1/--app2/--private/--db/--share START,SIZE   --backup SIZE\n"
    "  --db-version N --share-version N --defdb-version N\n"
    "  --fault KIND[@WHERE][xTIMES]   repeatable; KIND one of corrupt, drop, repeat, nak, c,\n"
    "         can, silence, refuse-af, refuse-ac, update-fail, answers-together\n"
    "         (the last writing answer and the update answer in one write), link-noise; WHERE a "
    "block\n"
    "         number or link, request (product information), info, send-request,\n"
    "         receive-request, disconnect, test\n"
    "  --log FILE             trace of what the box did\n";

// strtoll with base 0 accepts "0x" hexadecimal, leading-0 octal and plain decimal; the whole text
// must be consumed, so "12k" fails.
bool parseNumber(const std::string &text, long long &value) {
    // An empty text would otherwise pass, since strtoll leaves end on the terminator and value at
    // 0.
    if (text.empty()) {
        return false;
    }
    char *end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

// Splits at the first comma: "0x20000,0x300000" gives start 0x20000 and size 0x300000, while
// "1,2,3" fails because "2,3" is not a number.
bool parsePartition(const std::string &text, Partition &p) {
    const auto comma = text.find(',');
    long long a = 0, b = 0;
    if (comma == std::string::npos || !parseNumber(text.substr(0, comma), a) ||
        !parseNumber(text.substr(comma + 1), b)) {
        return false;
    }
    p.start = static_cast<uint32_t>(a);
    p.size = static_cast<uint32_t>(b);
    return true;
}

bool parseFault(const std::string &text, Fault &f) {
    std::string rest = text;
    // A count comes only from the last 'x', only when it lies after the '@' (or past the first
    // character without one), and only when a positive number follows it; otherwise the 'x' stays
    // in the text. "corrupt@3x2" gives kind corrupt, where 3, times 2; "nak" gives kind nak, an
    // empty where and times 1.
    const auto x = rest.rfind('x');
    const auto at = rest.find('@');
    if (x != std::string::npos && x > (at == std::string::npos ? 0 : at)) {
        long long times = 0;
        if (parseNumber(rest.substr(x + 1), times) && times > 0) {
            f.times = static_cast<int>(times);
            rest = rest.substr(0, x);
        }
    }
    if (at != std::string::npos) {
        f.kind = rest.substr(0, at);
        f.where = rest.substr(at + 1);
    } else {
        f.kind = rest;
    }
    // Text such as "@3" leaves an empty kind and is rejected.
    return !f.kind.empty();
}

} // namespace

bool parseOptions(int argc, char **argv, Options &o, std::string &message) {
    BoxIdentity &b = o.box;
    using Setter = std::function<bool(const std::string &)>;
    // Makes a setter for any numeric field: the parsed long long is narrowed by static_cast to the
    // field's own type, so 300 given to the uint8_t shareVersion stores 44.
    auto number = [](auto &field) {
        return Setter([&field](const std::string &v) {
            long long n = 0;
            if (!parseNumber(v, n)) {
                return false;
            }
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        });
    };
    auto text = [](std::string &field) {
        return Setter([&field](const std::string &v) {
            field = v;
            return true;
        });
    };
    auto part = [](Partition &p) {
        return Setter([&p](const std::string &v) { return parsePartition(v, p); });
    };
    // The setters hold references into o and b, so the table is only used within this call; a
    // repeated option overwrites its field, except --fault, which adds another entry.
    const std::vector<std::pair<std::string, Setter>> table = {
        {"--device", text(o.device)},
        {"--flash", text(o.flashFile)},
        {"--log", text(o.logFile)},
        {"--baud", number(o.baud)},
        {"--write-time", number(o.writeTimeMs)},
        {"--form",
         [&b](const std::string &v) {
             // oldForm is set before the value is checked, but a wrong value still fails the whole
             // parse.
             b.oldForm = v == "old";
             return v == "old" || v == "versioned";
         }},
        {"--endian",
         [&b](const std::string &v) {
             b.bigEndian = v == "big";
             return v == "big" || v == "little";
         }},
        {"--system", number(b.system)},
        {"--endian-byte", number(b.endianByte)},
        {"--cfg-version", number(b.cfgVersion)},
        {"--vendor", text(b.vendor)},
        {"--chip", text(b.chip)},
        {"--model", text(b.model)},
        {"--version", text(b.version)},
        {"--nim", text(b.nim)},
        {"--flash-size", number(b.flashSize)},
        {"--ram", number(b.ramSize)},
        {"--e2prom", number(b.e2promSize)},
        {"--logo-min", number(b.logoMinSize)},
        {"--backup-type", number(b.backupType)},
        {"--loader", part(b.loader)},
        {"--app1", part(b.app1)},
        {"--app2", part(b.app2)},
        {"--private", part(b.priv)},
        {"--db", part(b.db)},
        {"--share", part(b.share)},
        {"--backup", number(b.dbBackupSize)},
        {"--db-version", number(b.dbVersion)},
        {"--share-version", number(b.shareVersion)},
        {"--defdb-version", number(b.defDbVersion)},
        {"--fault",
         [&o](const std::string &v) {
             Fault f;
             if (!parseFault(v, f)) {
                 return false;
             }
             // The multimap keyed by kind keeps every --fault, including several of the same kind.
             o.faults.emplace(f.kind, f);
             return true;
         }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The only option that takes no value.
        if (arg == "--short-blocks") {
            b.shortBlocks = true;
            continue;
        }
        if (arg == "--help") {
            message = kUsage;
            return false;
        }
        bool known = false;
        for (const auto &[name, set] : table) {
            if (arg == name) {
                known = true;
                // The next argument is always consumed as the value, even when it starts with
                // "--"; no next argument counts as a bad value.
                if (i + 1 >= argc || !set(argv[++i])) {
                    message = "stbsim: bad value for " + arg + "\n" + kUsage;
                    return false;
                }
            }
        }
        if (!known) {
            message = "stbsim: unknown option " + arg + "\n" + kUsage;
            return false;
        }
    }
    if (o.device.empty()) {
        message = std::string("stbsim: --device is required\n") + kUsage;
        return false;
    }
    return true;
}

} // namespace stbsim
