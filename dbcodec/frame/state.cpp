#include "state.h"

namespace krx {

LibState &state() {
    static LibState s;
    return s;
}

const DBConfig *findDBConfig(unsigned bankNum) {
    const LibState &s = state();
    for (uint32_t i = 0; i < s.userDBConfigCount; ++i) {
        if (s.userDBConfigs[i].dbBankNum == bankNum)
            return &s.userDBConfigs[i];
    }
    return nullptr;
}

} // namespace krx
