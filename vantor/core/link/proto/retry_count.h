// The retries of a transfer, as both loops count them: since the last block that went
// through, and in all.
#pragma once

namespace vantor::link {

struct RetryCount {
    int inRow = 0;
    int total = 0;

    void retried() {
        ++inRow;
        ++total;
    }
};

} // namespace vantor::link
