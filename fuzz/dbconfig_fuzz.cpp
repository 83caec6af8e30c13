// "Config/dbconfig.cfg" on any file: read, packed into the library's records and handed to
// it, as start-up does.
#include <cstdint>

#include "fuzz_core_support.h"
#include "shell/dbconfig_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzzScratchPath("dbconfig", "dbconfig.cfg");
    writeInput(path, data, size);
    const QList<vantor::DBConfigEntry> entries = vantor::readDBConfigFile(path);
    if (entries.size() > vantor::kMaxDBConfigs)
        __builtin_trap();
    const QByteArray packed = vantor::packDBConfigs(entries);
    if (packed.size() != entries.size() * vantor::kDBConfigRecordSize)
        __builtin_trap();
    vantor::sendDBConfigsToLibrary(entries);
    return 0;
}
