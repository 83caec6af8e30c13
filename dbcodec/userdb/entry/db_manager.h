// The database manager: the one active database mode, chosen by each entry point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../modes/db_mode.h"

namespace krx::userdb {

enum class ModeUse { Open, Create, Save };

class DbManager {
  public:
    static DbManager &instance();

    // Chooses the mode for an image (bank 0 is looked at only when opening). False when
    // the user declined the "Setting Error" question.
    bool selectMode(ModeUse use, const unsigned char *header80, const unsigned char *bank0,
                    size_t bank0Length, int64_t bankCount, void *owner);
    const DbMode *mode() const { return mode_.get(); }
    // The mode a save under this header selects without asking (model and bank count, the
    // only mode with that bank count, or the one kept); -1 where the save would ask.
    int saveModeIndex(const unsigned char *header80, int64_t bankCount) const;
    void releaseMode();

  private:
    std::unique_ptr<DbMode> mode_;
};

// The product model text of an SSU header.
std::string productModel(const unsigned char *header80);

// Puts the manager back to its state at load (no mode).
void releaseDatabaseMode();

} // namespace krx::userdb
