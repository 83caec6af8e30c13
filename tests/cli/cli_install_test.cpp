// The installed tree on a first start: without --app-dir the per-user folder is seeded with
// the default Config files and the logo tools installed beside the program.
#include "cli_runner.h"
#include "ssu_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray fileBytes(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliInstallTest : public CliTest {};

TEST_F(CliInstallTest, FirstStartSeedsThePerUserFolderWithTheDefaultConfigFiles) {
    const ByteVec ssu = makeSsuFile({}, ByteVec(16, 0));
    writeFile("a.ssu", QByteArray(reinterpret_cast<const char *>(ssu.data()),
                                  static_cast<qsizetype>(ssu.size())));
    const QString home = path("home");
    ASSERT_TRUE(QDir().mkpath(home));
    const CliResult r = runBare({"header", path("a.ssu")},
                                {"HOME=" + home, "XDG_DATA_HOME=" + home + "/.local/share"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QString appFolder = home + "/.local/share/vantor/";
    EXPECT_TRUE(QDir(appFolder + "Temp").exists());
    for (const char *name :
         {"dbconfig.cfg", "DefaultSysPara.cfg", "GroupName.cfg", "KeyName.cfg"}) {
        const QByteArray shipped = fileBytes(QStringLiteral(VANTOR_PACKAGING_CONFIG "/") + name);
        ASSERT_FALSE(shipped.isEmpty()) << name;
        EXPECT_EQ(fileBytes(appFolder + "Config/" + name), shipped) << name;
    }
    // The logo tools, ready to run.
    for (const char *tool : {"mpeg2dec", "logotool/x2"}) {
        const QString seeded = appFolder + "bin/" + tool;
        EXPECT_EQ(fileBytes(seeded),
                  fileBytes(QStringLiteral(VANTOR_PACKAGING_CONFIG "/../bin/") + tool))
            << tool;
        EXPECT_TRUE(QFileInfo(seeded).isExecutable()) << tool;
    }
}

} // namespace
