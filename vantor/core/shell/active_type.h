// Which kind of thing the window shown edits: the SSU file type of a whole file, with the
// parts of a share bank that have their own modified marks numbered past the file types.
#pragma once

#include "dbcodec.h"

namespace vantor {

enum ActiveType : int {
    kActiveUserDb = KRX_FILE_USER_DB,
    kActiveShareBank = KRX_FILE_SHARE_BANK,
    kActiveDefaultDb = KRX_FILE_DEFAULT_DB,
    kActiveWallpaper = 11,
    kActivePowerLogo = 12,
    kActiveTvLogo = 13,
    kActiveRadioLogo = 14,
    kActiveSysParams = 15, // an edit of the system parameters
    kActiveKeyMaps = 16,   // the key maps (and the parameters tab's caption)
};

} // namespace vantor
