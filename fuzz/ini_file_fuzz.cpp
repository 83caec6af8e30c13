// The INI module on any file: vaz32.ini's sections as start-up reads them, every section and
// key the file names, and a write of one key, which must read back as written while every
// other key keeps its value.
#include <cstdint>

#include "fuzz_core_support.h"
#include "shell/app_state.h"
#include "shell/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzzScratchPath("ini", "vaz32.ini");
    writeInput(path, data, size);

    vantor::readConnectSettings(path);
    vantor::readFavoriteNames(path, 8);
    vantor::readIniString(QStringLiteral("CONNECT"), QStringLiteral("DevicePath"), {}, path);

    vantor::IniFile ini(path);
    ini.load();
    const QStringList sections = ini.sections();
    QString firstSection, firstKey, firstValue;
    for (const QString &s : sections) {
        for (const QString &k : ini.keys(s)) {
            const QString v = ini.readString(s, k, QString());
            ini.readInt(s, k, -1);
            if (firstKey.isEmpty() && !k.trimmed().isEmpty() && s.trimmed() != QLatin1String("") &&
                !s.contains(QLatin1Char(']')) && !k.contains(QLatin1Char('='))) {
                firstSection = s;
                firstKey = k;
                firstValue = v;
            }
        }
    }
    // A written key reads back; a key it did not touch keeps its value.
    ini.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value 1"));
    if (!ini.save())
        return 0;
    vantor::IniFile again(path);
    again.load();
    if (again.readString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString()) !=
        QLatin1String("value 1"))
        __builtin_trap();
    if (!firstKey.isEmpty() && firstSection.compare(QLatin1String("Fuzz"), Qt::CaseInsensitive) &&
        again.readString(firstSection, firstKey, QString()) != firstValue)
        __builtin_trap();
    return 0;
}
