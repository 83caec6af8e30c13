// The key-map editor's readers of outside input: the four key sub-files and the exchange
// (".rc") and key name files. The first byte picks the reader and the byte order; the rest
// is the file. A sub-file that reads is written again and read back, which must give the
// same key maps.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "keymaps/key_file_codec.h"
#include "keymaps/key_names.h"
#include "keymaps/rc_exchange.h"
#include "shell/prompter.h"

using namespace vantor;

namespace {

// A broken round-trip property ends the run with abort, which libFuzzer reports as a crash with
// this input.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// Maps match when both the map count and useIndex agree and, map by map, the customer codes,
// decode mode, frequency, descriptor and key list are equal.
bool sameIr(const IrKeyMaps &a, const IrKeyMaps &b) {
    if (a.maps.size() != b.maps.size() || a.useIndex != b.useIndex)
        return false;
    for (size_t i = 0; i < a.maps.size(); ++i) {
        const IrKeyMap &x = a.maps[i], &y = b.maps[i];
        if (x.customerCode != y.customerCode || x.customerCode1 != y.customerCode1 ||
            x.decodeMode != y.decodeMode || x.frequency != y.frequency ||
            x.descriptor != y.descriptor || x.keys != y.keys)
            return false;
    }
    return true;
}

// Each case decodes the sub-file, encodes what it read and checks the result against the input; a
// sub-file that does not decode is simply skipped.
void subFiles(int reader, bool little, const QByteArray &file) {
    ScriptedPrompter prompter;
    switch (reader) {
    case 0: {
        IrKeyMaps maps;
        if (!decodeIrKeyFile(file, little, "irkey.bin", maps, prompter))
            return;
        // irkey.bin is compared as decoded maps, not bytes, so the encoder may lay out the same
        // maps differently; an empty encoding is accepted only when no maps were read.
        const auto again = encodeIrKeyFile(maps, little, prompter);
        check(again.has_value());
        IrKeyMaps back;
        check(again->isEmpty() || decodeIrKeyFile(*again, little, "irkey.bin", back, prompter));
        check(again->isEmpty() ? maps.maps.empty() : sameIr(maps, back));
        break;
    }
    case 1: {
        FpKeyMaps maps;
        if (!decodeFpKeyFile(file, "fpkey.bin", maps, prompter))
            return;
        const auto again = encodeFpKeyFile(maps, prompter);
        check(again.has_value());
        // The encoding need only be a prefix of the input, so bytes after the key maps may be
        // dropped.
        check(again->isEmpty() || *again == file.left(again->size()));
        break;
    }
    case 2: {
        KeyList keys;
        if (decodeReKeyFile(file, "rekey.bin", keys, prompter))
            check(encodeReKeyFile(keys, prompter) == file);
        break;
    }
    // Only reader 3 (spkey.bin) reaches here, because reader 4 goes to exchangeFiles; like
    // rekey.bin, it must re-encode byte for byte.
    default: {
        ResetKey key;
        if (decodeResetKeyFile(file, little, "spkey.bin", key, prompter))
            check(encodeResetKeyFile(key, little, 0, prompter) == file);
        break;
    }
    }
}

void exchangeFiles(bool little, const uint8_t *data, size_t size) {
    static const std::string dir = fuzzScratchDir("keymaps");
    const std::string path = dir + "/t.rc";
    writeInput(path, data, size);
    const QString file = QString::fromStdString(path);
    ScriptedPrompter prompter;
    prompter.setDefaultQuestionAnswer(PromptAnswer::Yes);
    KeyMaps maps;
    // Two infrared maps with index 1 selected give the IR import a selected map other than the
    // first.
    maps.ir.maps.resize(2);
    maps.ir.editIndex = 1;
    // The three kinds import into the same KeyMaps in turn, so each import starts from the state
    // the previous ones left.
    for (KeyKind kind : {KeyKind::Ir, KeyKind::Fp, KeyKind::Re})
        if (importRcKeys(maps, kind, little, file, prompter))
            check(maps.editedKeys(kind) && maps.editedKeys(kind)->size() <= kMaxKeys);
    QStringList names;
    if (importRcKeyNames(names, file, prompter))
        check(!keyNameListProblem(names));
    check(readKeyNames(file).size() <= kMaxKeyNames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    // Example: 0x82 is 130, and 130 % 5 = 0 selects irkey.bin, while bit 7 selects little-endian
    // order.
    const int reader = data[0] % 5;
    const bool little = (data[0] & 0x80) != 0;
    if (reader == 4)
        exchangeFiles(little, data + 1, size - 1);
    else
        subFiles(
            reader, little,
            QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));
    return 0;
}
