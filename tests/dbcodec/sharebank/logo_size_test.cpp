/*
 * Tests KRXGetLogoSize, which parses a share-bank SSU file and splits its size into three parts:
 * directory overhead, logo sub-file bytes and all other sub-file bytes. The fixture seeds the
 * three outputs with 0xDEAD so that any output the call fails to write stands out.
 */
#include "sharebank_samples.h"

namespace {

class LogoSize : public ShareBankTest {
  protected:
    int measure(void *owner = nullptr) {
        return KRXGetLogoSize(owner, ssu.c_str(), &overhead, &logos, &others);
    }
    unsigned overhead = 0xDEAD, logos = 0xDEAD, others = 0xDEAD;
};

TEST_F(LogoSize, SplitsSizesByTag) {
    const auto subs = sampleSubs();
    // Radio logo only among the logos, plus two other sub-files.
    const SbImage img = sampleImage(subs, {1, 9, 5}, true);
    SsuFields f;
    f.flags = 0x80;
    writeBytes(ssu, makeSbSsuFile(f, makeSbImage(img)));
    ASSERT_EQ(measure(), 1);
    // The expected overhead is this directory length plus 25, which is the size of an image with
    // no entries.
    const unsigned dirLen = 3 * 11 + 2 + 7;
    EXPECT_EQ(overhead, dirLen + 25);
    EXPECT_EQ(logos, subs[9].data.size());
    EXPECT_EQ(others, subs[1].data.size() + subs[5].data.size());
    EXPECT_TRUE(texts().empty());
}

TEST_F(LogoSize, CountsEveryEntryAndAcceptsNullResults) {
    SbImage img;
    // Tags 0xF4 and 0xF5 count as logos (10+20+5 = 35). Tag 0x77 counts as other (3).
    img.entries = {{0xF4, 0, 10, {}}, {0xF5, 0, 20, {}}, {0xF4, 0, 5, {}}, {0x77, 0, 3, {}}};
    img.data = ByteVec(20, 0);
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(measure(), 1);
    EXPECT_EQ(logos, 35u);
    EXPECT_EQ(others, 3u);
    // Null result pointers are accepted and the call still succeeds.
    EXPECT_EQ(KRXGetLogoSize(nullptr, ssu.c_str(), nullptr, nullptr, nullptr), 1);
}

TEST_F(LogoSize, ReportsProblemsEvenWithoutAWindow) {
    EXPECT_EQ(KRXGetLogoSize(nullptr, nullptr, &overhead, &logos, &others), 0);
    EXPECT_EQ(measure(), 0);
    writeBytes(ssu, ByteVec(100, 0));
    EXPECT_EQ(measure(), 0);
    SbImage img;
    img.tag = "OTHERTAG";
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    EXPECT_EQ(measure(), 1);
    // Every failure shows a message even when the owner is null. A wrong flash tag is reported but
    // still returns 1, with overhead 25 and logos 0.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Parse Share bank file input parameter error!", "open file failure!",
                           "FileLength Error",
                           "SSU file flash header string error [OTHERTAG]   [ShBK_540]"}));
    EXPECT_EQ(rec.shown()[2].title, "SSU Header Info Error");
    EXPECT_EQ(rec.shown()[0].owner, nullptr);
    EXPECT_EQ(overhead, 25u);
    EXPECT_EQ(logos, 0u);
}

} // namespace
