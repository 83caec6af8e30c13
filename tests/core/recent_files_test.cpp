// The recent files list in "vaz32.ini".
#include "core_fixture.h"

#include "shell/recent_files.h"

using namespace vantor;

namespace {

class RecentFilesTest : public CoreTest {};

TEST_F(RecentFilesTest, NewestFirstOnceEachAndCut) {
    const QString ini = app.iniFile;
    EXPECT_TRUE(readRecentFiles(ini).isEmpty());
    for (int i = 0; i < kMaxRecentFiles + 2; ++i)
        ASSERT_TRUE(addRecentFile(ini, path(QStringLiteral("f%1.ssu").arg(i))));
    QStringList files = readRecentFiles(ini);
    ASSERT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.first(), path("f9.ssu"));
    // The same file by another spelling moves to the front instead of being listed twice.
    ASSERT_TRUE(addRecentFile(ini, app.appPath + "sub/../f5.ssu"));
    files = readRecentFiles(ini);
    EXPECT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.first(), path("f5.ssu"));
    EXPECT_EQ(files.count(path("f5.ssu")), 1);
    ASSERT_TRUE(removeRecentFile(ini, path("f5.ssu")));
    EXPECT_FALSE(readRecentFiles(ini).contains(path("f5.ssu")));
    // Other settings in the file stay.
    writeFile("vaz32.ini", "[CONNECT]\r\nCommPort=3\r\n");
    ASSERT_TRUE(addRecentFile(ini, path("a.ssu")));
    EXPECT_TRUE(readFile("vaz32.ini").startsWith("[CONNECT]\r\nCommPort=3\r\n"));
}

} // namespace
