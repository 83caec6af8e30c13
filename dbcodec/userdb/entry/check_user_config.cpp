// KRXCheckUserDBCfg: does a configuration's installation data fit its NVM table?
#include <algorithm>

#include "../common/userdb_message.h"
#include "../layout/db_layout.h"
#include "db_entry.h"
#include "frame/state.h"

namespace krx::userdb {
namespace {

// Builds a layout whose class is the configured bank count and takes the NVM table's item count
// times four as the block size. The configured sub-tables must end within that block.
bool nvmFits(void *owner, const DBConfig &cfg) {
    // Bank counts above 0xFFFF are capped there, so the int conversion stays in range.
    const int layoutClass = static_cast<int>(std::min<uint32_t>(cfg.dbBankNum, 0xFFFF));
    const DbLayout layout(layoutClass, 0, &cfg, owner);
    const TableDesc nvm = layout.tableInfo(kNvmTable, 0);
    // A missing table or a negative item count gives a block size of 0, which any sub-table end
    // above zero exceeds.
    const int64_t blockSize = nvm.exists() ? std::max<int64_t>(nvm.items, 0) * 4 : 0;
    if (nvmSubTablesEnd(cfg) > blockSize) {
        showError(owner,
                  format("Error: Get lnb or connect infomation error,  Flash bank buffer "
                         "Overflow (nvm size=%d)",
                         static_cast<int>(blockSize)),
                  "User Config Error");
        return false;
    }
    return true;
}

} // namespace

int checkUserDBCfg(void *owner, int bankNum) {
    const LibState &s = state();
    if (bankNum == 0) {
        bool all = true;
        // Bank number 0 checks every stored configuration. The call comes before && all, so each
        // failing configuration still shows its own error.
        for (uint32_t i = 0; i < s.userDBConfigCount; ++i)
            all = nvmFits(owner, s.userDBConfigs[i]) && all;
        return all ? 1 : 0;
    }
    // Negative bank numbers are not looked up and take the "not exist" path.
    const DBConfig *cfg = bankNum > 0 ? findDBConfig(static_cast<unsigned>(bankNum)) : nullptr;
    if (!cfg) {
        showError(owner, format("Error: The config not exist, Bank number=%d", bankNum),
                  "User Config Error");
        return 0;
    }
    return nvmFits(owner, *cfg) ? 1 : 0;
}

} // namespace krx::userdb
