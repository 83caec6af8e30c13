/*
 * Hands the layout's database bank counts, 64 KiB each, to the codec library.
 */
#include "flash_layout.h"

#include "dbcodec.h"

namespace vantor {

void FlashLayout::applyBankNumbers() const {
    if (valid)
        KRXSetDBBankNum(dbSize / 65536, dbBackupSize / 65536);
    else
        KRXSetDBBankNum(0, 0);
}

} // namespace vantor
