// The default Config files installed with the program (packaging/config).
#include "core_fixture.h"

#include "shell/dbconfig_file.h"

#include "dbcodec.h"

namespace {

using namespace vantor;

class ShippedConfigTest : public CoreTest {};

TEST_F(ShippedConfigTest, DatabaseConfigurationsForSixAndSevenBanksPassTheLibrarysCheck) {
    const auto configs = readDBConfigFile(QStringLiteral(VANTOR_PACKAGING_CONFIG "/dbconfig.cfg"));
    ASSERT_EQ(configs.size(), 2);
    sendDBConfigsToLibrary(configs);
    EXPECT_EQ(KRXCheckUserDBCfg(libraryOwner(), 6), 1);
    EXPECT_EQ(KRXCheckUserDBCfg(libraryOwner(), 7), 1);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.texts().join('\n').toStdString();
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 3450);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_GROUPS, 0), 9);
}

} // namespace
