// Parameter definitions and the parameter blocks on any input: the first byte picks the byte
// order and the code page, the bytes up to the first zero byte are a definition file, the
// rest is a "syspara.bin" (and, from its middle on, a "cuspara.bin") read under those
// definitions.
#include <cstddef>
#include <cstdint>

#include "fuzz_core_support.h"
#include "shell/ansi_text.h"
#include "syspara/definition_file.h"
#include "syspara/param_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace vantor;
    if (size < 1)
        return 0;
    const bool bigEndian = data[0] & 1;
    AnsiCodePage::set(data[0] & 2 ? 936 : 1252);
    const QByteArray rest(reinterpret_cast<const char *>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const qsizetype cut = rest.indexOf('\0');
    const QByteArray text = cut < 0 ? rest : rest.left(cut);
    const QByteArray bank = cut < 0 ? QByteArray() : rest.mid(cut + 1);

    const QString path = fuzzScratchPath("syspara", "SysPara.cfg");
    writeInput(path, reinterpret_cast<const uint8_t *>(text.constData()),
               static_cast<size_t>(text.size()));
    QuietPrompter prompter;
    ParamDefinitions defs = loadDefinitionFile(path, prompter);

    readSysParaFile(defs.groups, bank, bigEndian);
    ParamList &customize = defs.groups[groupIndex(ParamGroup::Customize)];
    readCusParaFile(customize, bank.mid(bank.size() / 2), bigEndian);

    // Packing what was read gives blocks of the layout's size that read back the same numbers.
    for (const ParamList &params : defs.groups) {
        const QByteArray block = packParamBlock(params, bigEndian);
        if (block.size() != paramBlockSize(params))
            __builtin_trap();
        ParamList again = params;
        unpackParamBlock(again, block, bigEndian);
        for (qsizetype i = 0; i < params.size(); ++i)
            if (params[i].type != ParamType::String && again[i].value != params[i].value)
                __builtin_trap();
    }
    if (buildSysParaFile(defs.groups, bigEndian).size() != sysParaFileSize(defs.groups))
        __builtin_trap();
    return 0;
}
