// What the file-based fuzz targets share: a scratch folder, a silent message handler and
// the writing of an input file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbcodec.h"

// Answers every box without showing it: Yes to questions (so the paths behind them run),
// OK to the rest.
inline int quietMessages(void *, const char *, const char *, unsigned style) {
    return (style & 0x0F) == KRX_MB_YESNO ? KRX_ID_YES : KRX_ID_OK;
}

// A folder of its own per target, on tmpfs when there is one: every run writes files.
inline std::string fuzzScratchDir(const char *name) {
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    tmpl += std::string("/fuzz-") + name + "-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        std::abort();
    return tmpl;
}

inline void writeInput(const std::string &path, const void *data, size_t size) {
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
