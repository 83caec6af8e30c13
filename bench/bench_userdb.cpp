// Parse and write of a user database at full 7-bank capacity: 199 networks (a save keeps
// one network in reserve), 3450 transponders, 5090 services, 9 groups with 87 connections
// and 32 LNBs. Prints the median of each direction over many runs.
//   build/bench/bench_userdb [runs] [scratch folder]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dbcodec.h"

namespace {

// Message handler that answers every box with OK, so the codec never waits on a reply during
// timing.
int quiet(void *, const char *, const char *, unsigned) {
    return KRX_ID_OK;
}

using Bytes = std::vector<unsigned char>;

void put16(Bytes &b, size_t at, unsigned v) {
    // High byte first, so put16(b, 7, 199) stores 0x00 then 0xC7.
    b[at] = static_cast<unsigned char>(v >> 8); // big-endian box
    b[at + 1] = static_cast<unsigned char>(v);
}

void fill(Bytes &b, size_t n, unsigned &seed) {
    for (size_t i = 0; i < n; ++i) {
        // The ANSI C rand step. Because the seed starts at 7 in fullBuffer, every run builds the
        // same bytes.
        seed = seed * 1103515245u + 12345u;
        b.push_back(static_cast<unsigned char>(seed >> 16));
    }
}

// A record buffer as the program writes it, for a big-endian box.
Bytes fullBuffer() {
    const unsigned nets = 199, tps = 3450, srvs = 5090, groups = 9, conns = 87, lnbs = 32;
    Bytes b(14, 0);
    b[0] = 1;
    b[2] = 1;
    b[4] = groups;
    b[5] = conns;
    b[6] = lnbs;
    put16(b, 7, nets);
    put16(b, 9, tps);
    put16(b, 11, srvs);
    unsigned seed = 7;
    unsigned left = conns;
    for (unsigned g = 0; g < groups; ++g) {
        // Deals the connections out evenly: 87 over 9 groups gives 9, 9, 9 and then six 10s. The
        // last group takes whatever is left, so the counts always sum to conns.
        const unsigned k = left / (groups - g);
        left -= k;
        b.push_back(static_cast<unsigned char>(k));
        b.push_back(0);
    }
    fill(b, conns * 2 + lnbs * 8 + conns * 4, seed);
    unsigned tpLeft = tps, srvLeft = srvs;
    for (unsigned n = 0; n < nets; ++n) {
        const size_t net = b.size();
        fill(b, 24, seed);
        // Same even split for transponders: with 199 networks the first get 17 and later ones 18
        // as the remainder builds up, and the last network takes the rest, so the total is exactly
        // 3450.
        const unsigned t = tpLeft / (nets - n);
        tpLeft -= t;
        // Sets bit 4 of the network's first byte from the network's parity and keeps the random
        // low nibble.
        b[net] = static_cast<unsigned char>((n % 2) << 4 | (b[net] & 0x0F));
        put16(b, net + 2, t);
        for (unsigned i = 0; i < t; ++i) {
            fill(b, 16, seed);
            // tpLeft was already reduced by t, so tpLeft + t - i counts the transponders still to
            // fill, this one included. That keeps the service total exact at 5090.
            const unsigned s = srvLeft / (tpLeft + t - i);
            srvLeft -= s;
            b.resize(b.size() + 2);
            put16(b, b.size() - 2, s);
            for (unsigned k = 0; k < s; ++k) {
                fill(b, 54, seed);
                // Bit 6 of this byte alternates from one service to the next within a transponder.
                b.push_back(static_cast<unsigned char>((k % 2) << 6));
                b.push_back(0);
            }
        }
    }
    return b;
}

template <class F> double medianMs(int runs, F &&f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        if (!f()) {
            std::fprintf(stderr, "run failed\n");
            std::exit(1);
        }
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    std::sort(t.begin(), t.end());
    // Sorted middle element; for an even count it takes the upper of the two middle times.
    return t[t.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    // RAM-backed /dev/shm is preferred when writable, so disk speed is kept out of the timings.
    // Each process gets its own subfolder, and an existing folder is accepted.
    std::string dir = argc > 2 ? argv[2] : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    dir += "/userdb-bench-" + std::to_string(getpid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return 1;
    KRXSetMessageHandler(&quiet);
    KRXSetProgramFolder(dir.c_str());
    // The configuration that opening a 7-bank database installs.
    unsigned char cfg[56] = {};
    const unsigned values[][2] = {{0, 7},    {12, 200}, {16, 3450}, {20, 5090},
                                  {24, 760}, {44, 9},   {48, 87},   {52, 32}};
    // Each value is stored as 4 little-endian bytes at its offset, so {12, 200} puts 0xC8 at byte
    // 12 and zeros in bytes 13..15.
    for (const auto &v : values)
        for (int i = 0; i < 4; ++i)
            cfg[v[0] + unsigned(i)] = static_cast<unsigned char>(v[1] >> (8 * i));
    KRXSetDBConfigInfo(cfg, 1);

    const std::string buffer = dir + "/Database.bin", db = dir + "/user.ssu",
                      parsed = dir + "/db.bin";
    const Bytes b = fullBuffer();
    if (std::FILE *f = std::fopen(buffer.c_str(), "wb")) {
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    unsigned char header[80] = {};
    std::copy_n("STB580", 6, header + 16);
    // 7 * 65536 + 84 = 458836, written big-endian into bytes 64..67 of the header.
    const unsigned fileLen = 7 * 0x10000 + 84;
    for (int i = 0; i < 4; ++i)
        header[67 - i] = static_cast<unsigned char>(fileLen >> (8 * i));
    header[77] = 4;

    // Write is timed first because the parse runs read the file that the write produced.
    const double write = medianMs(runs, [&] {
        return KRXWriteToDbFile(nullptr, header, buffer.c_str(), db.c_str(), 0, 0) == 1;
    });
    const double parse =
        medianMs(runs, [&] { return KRXParseDbFile(nullptr, db.c_str(), parsed.c_str()) == 1; });
    std::printf("record buffer %zu bytes, image %u bytes, %d runs, scratch %s\n", b.size(), fileLen,
                runs, dir.c_str());
    std::printf("KRXWriteToDbFile median %.3f ms\nKRXParseDbFile   median %.3f ms\n", write, parse);
    // Every scratch file is removed first, since rmdir only deletes an empty folder.
    for (const std::string &f : {buffer, db, parsed, dir + "/CRCtemp.bin"})
        std::remove(f.c_str());
    rmdir(dir.c_str());
    return 0;
}
