#include "flash_layout.h"

#include "dbcodec.h"

namespace vantor {

void FlashLayout::applyBankNumbers() const {
    if (Valid)
        KRXSetDBBankNum(DBSize / 65536, DBBackupSize / 65536);
    else
        KRXSetDBBankNum(0, 0);
}

} // namespace vantor
