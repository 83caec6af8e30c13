// Sample sub-files cut by hand the way the directory keeps them (header bytes, data bytes),
// and a fixture with a scratch folder and a message recorder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dbcodec.h"
#include "message_recorder.h"
#include "sharebank_fixture.h"

struct SampleSub {
    ByteVec header;
    ByteVec data;
    ByteVec whole() const {
        ByteVec w = header;
        w.insert(w.end(), data.begin(), data.end());
        return w;
    }
};

inline ByteVec pattern(size_t n, unsigned seed) {
    ByteVec b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(seed + i * 13);
    return b;
}

// One of each sub-file, in the order of the info words.
inline std::array<SampleSub, 10> sampleSubs() {
    ByteVec defdbHead = pattern(14, 1);
    defdbHead[0] = 1; // format version
    ByteVec irHead = pattern(4 + 14 * 2, 7);
    irHead[2] = 2; // two keys in the header
    ByteVec fpHead = pattern(4 + 3, 9);
    fpHead[2] = 3;
    ByteVec logoHead{1, 0, 1, 0x02, 0xC0, 0x02, 0x40};
    return {{
        {defdbHead, pattern(40, 2)},
        {pattern(2, 3), pattern(30, 4)},
        {{}, pattern(25, 5)},
        {irHead, pattern(12, 8)},
        {fpHead, pattern(5, 10)},
        {{}, pattern(9, 11)},
        {{}, pattern(6, 12)},
        {logoHead, pattern(50, 13)},
        {logoHead, pattern(60, 14)},
        {logoHead, pattern(70, 15)},
    }};
}

// An image holding the given sub-files (indices into the info order), packed in that order.
inline SbImage sampleImage(const std::array<SampleSub, 10> &subs, std::vector<size_t> which,
                           bool little) {
    std::vector<std::pair<uint8_t, std::pair<ByteVec, ByteVec>>> parts;
    for (size_t i : which)
        parts.push_back({kSbTags[i], {subs[i].header, subs[i].data}});
    return packSubFiles(parts, little);
}

class ShareBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLibraryState();
        KRXSetProgramFolder(dir.path().c_str());
    }
    std::vector<std::string> texts() const { return rec.texts(); }

    MessageRecorder rec;
    TempDir dir;
    std::string ssu = dir.file("bank.ssu");
    std::string info = dir.file("info.bin");
};
