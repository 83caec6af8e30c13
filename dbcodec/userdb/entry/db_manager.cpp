/*
 * Keeps the process's single active database mode in a function-local singleton and chooses it
 * from an SSU header and, when opening, from bank 0. Selection tries bank 0's four-byte signature,
 * then the model family with the bank count, then the only mode with that bank count, then the
 * mode already held. If none of these decides, the user is asked whether to go on. Each selection
 * builds the mode anew and publishes a callback for its item maxima in the shared library state;
 * releasing clears both.
 */
#include "db_manager.h"

#include <algorithm>
#include <cstring>

#include "../common/userdb_message.h"
#include "frame/message.h"
#include "frame/state.h"

namespace krx::userdb {
namespace {
constexpr unsigned kMbTopmost = 0x00040000u;
// The product model is the bytes at offset 16 of the header, at most 16 of them, ended early by a
// zero byte.
constexpr size_t kModelOffset = 16, kModelSize = 16;
// Steps 2 to 4 of the selection: family and bank count, the only mode with the bank count,
// the kept mode; -1 when none decides. lastWithBanks: the last mode with the bank count.
int pickWithoutBank0(const std::string &model, int64_t bankCount, int kept, int &lastWithBanks) {
    // A model with no family (negative) skips the family-and-bank-count step entirely.
    const int family = familyOfModel(model);
    for (int i = 0; i < kModeCount && family >= 0; ++i)
        if (kModes[i].family == family && kModes[i].banks == bankCount)
            return i;
    int withBanks = 0;
    // Reset only when the family step did not decide. Callers start it at -1, so an early return
    // leaves it -1.
    lastWithBanks = -1;
    for (int i = 0; i < kModeCount; ++i) {
        if (kModes[i].banks == bankCount) {
            lastWithBanks = i;
            ++withBanks;
        }
    }
    // For example, if two modes have 7 banks, withBanks is 2 and the kept mode decides (or -1 when
    // none is kept).
    if (withBanks == 1)
        return lastWithBanks;
    return kept;
}

} // namespace

int DbManager::saveModeIndex(const unsigned char *header80, int64_t bankCount) const {
    // The out value is not needed here; only selectMode's question falls back to it.
    int lastWithBanks = -1;
    return pickWithoutBank0(productModel(header80), bankCount, mode_ ? mode_->index() : -1,
                            lastWithBanks);
}

DbManager &DbManager::instance() {
    static DbManager m;
    return m;
}

std::string productModel(const unsigned char *header80) {
    const unsigned char *p = header80 + kModelOffset;
    // n is the distance to the first zero byte, or 16 when there is none, so the string never
    // reads past the field.
    const size_t n =
        static_cast<size_t>(std::find(p, p + kModelSize, static_cast<unsigned char>(0)) - p);
    return std::string(reinterpret_cast<const char *>(p), n);
}

void DbManager::releaseMode() {
    mode_.reset();
    state().activeModeItemCount = nullptr;
}

bool DbManager::selectMode(ModeUse use, const unsigned char *header80, const unsigned char *bank0,
                           size_t bank0Length, int64_t bankCount, void *owner) {
    // Open and Create start from no mode, so the kept-mode step cannot decide for them; only Save
    // can fall back to the previous mode.
    if (use != ModeUse::Save)
        releaseMode();
    int chosen = -1;
    // Only opening compares bank 0 with each mode's signature, and the first match wins. Shorter
    // bank data skips this step.
    if (use == ModeUse::Open && bank0 && bank0Length >= 4) {
        for (int i = 0; i < kModeCount && chosen < 0; ++i)
            if (std::memcmp(bank0, kModes[i].signature, 4) == 0)
                chosen = i;
    }
    const std::string model = productModel(header80);
    int lastWithBanks = -1;
    if (chosen < 0)
        chosen = pickWithoutBank0(model, bankCount, mode_ ? mode_->index() : -1, lastWithBanks);
    if (chosen < 0) {
        const int answer = showMessage(
            owner,
            format("Product model(%s)  or bank number(%d) error. Whether to continue processing "
                   "the file? ",
                   model.c_str(), static_cast<int>(bankCount)),
            "Setting Error", KRX_MB_YESNO | KRX_MB_ICONQUESTION | kMbTopmost);
        if (answer != KRX_ID_YES)
            return false;
        // After a yes, the last mode with a matching bank count is taken, or mode 0 when no mode
        // matches.
        chosen = lastWithBanks >= 0 ? lastWithBanks : 0;
    }
    // A kept mode is built again too, so that it has the byte order of this file.
    mode_ = std::make_unique<DbMode>(chosen, isBigEndian(), owner);
    // The lambda asks the manager on each call, so it follows later selections and reports -1 once
    // no mode is held.
    state().activeModeItemCount = [](int kind) {
        const DbMode *m = DbManager::instance().mode();
        return m ? m->maxItems(kind) : -1;
    };
    return true;
}

void releaseDatabaseMode() {
    DbManager::instance().releaseMode();
}

} // namespace krx::userdb
