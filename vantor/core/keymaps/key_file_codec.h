// The four key sub-files of a share bank: irkey.bin (infrared maps), fpkey.bin (front-panel
// maps), rekey.bin (RE keys) and spkey.bin (reset key), read from and written to bytes in
// the bank's byte order. Readers check every count against the length before they read.
#pragma once

#include "key_maps.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vantor {

class Prompter;

inline constexpr const char *kIrKeyFileName = "irkey.bin";
inline constexpr const char *kFpKeyFileName = "fpkey.bin";
inline constexpr const char *kReKeyFileName = "rekey.bin";
inline constexpr const char *kResetKeyFileName = "spkey.bin";

// Each reader first resets its kind to empty (IR and FP: no maps, marks 1 and 0; RE: no
// keys; reset key: disabled with its defaults), then reads. A damaged file leaves the kind
// empty and is reported (the title of the kind) with `path` naming it; the answer is false.
bool decodeIrKeyFile(const QByteArray &bytes, bool little, const QString &path, IrKeyMaps &out,
                     Prompter &prompter);
bool decodeFpKeyFile(const QByteArray &bytes, const QString &path, FpKeyMaps &out,
                     Prompter &prompter);
bool decodeReKeyFile(const QByteArray &bytes, const QString &path, KeyList &out,
                     Prompter &prompter);
bool decodeResetKeyFile(const QByteArray &bytes, bool little, const QString &path, ResetKey &out,
                        Prompter &prompter);

// The same from files; a missing file gives the kind's "not exist." message.
bool parseIrKeyFile(const QString &path, bool little, IrKeyMaps &out, Prompter &prompter);
bool parseFpKeyFile(const QString &path, FpKeyMaps &out, Prompter &prompter);
bool parseReKeyFile(const QString &path, KeyList &out, Prompter &prompter);
bool parseResetKeyFile(const QString &path, bool little, ResetKey &out, Prompter &prompter);

// Writers: the file's bytes; empty when the kind has nothing to write (no maps, no RE keys,
// reset key off); nothing (after the message) when it cannot be written as it stands.
std::optional<QByteArray> encodeIrKeyFile(const IrKeyMaps &maps, bool little, Prompter &prompter);
std::optional<QByteArray> encodeFpKeyFile(const FpKeyMaps &maps, Prompter &prompter);
std::optional<QByteArray> encodeReKeyFile(const KeyList &keys, Prompter &prompter);
// A reset key changed since the bank was read needs a delay above 0 and a default event
// inside the name list of `nameCount` names ("Special key set error" otherwise).
std::optional<QByteArray> encodeResetKeyFile(const ResetKey &key, bool little, int nameCount,
                                             Prompter &prompter);

// The key sub-files of one share bank; a kind the bank does not hold is absent.
struct KeySubFiles {
    std::optional<QByteArray> ir, fp, re, reset;
};

// Opening a bank: all four kinds are reset, then each sub-file present is read (messages
// name it inside `folder`). False when one is damaged.
bool loadKeySubFiles(KeyMaps &maps, const KeySubFiles &files, bool little, const QString &folder,
                     Prompter &prompter);
// The same from the sub-files of a split in `folder`: those marked present are read (a
// missing one gives its "not exist." message).
struct KeySubFilesPresent {
    bool ir = false, fp = false, re = false, reset = false;
};
bool loadKeySubFilesFrom(KeyMaps &maps, const QString &folder, const KeySubFilesPresent &present,
                         bool little, Prompter &prompter);
// Saving a bank: every kind with something to write; nothing when a writer fails.
std::optional<KeySubFiles> saveKeySubFiles(const KeyMaps &maps, bool little, int nameCount,
                                           Prompter &prompter);

} // namespace vantor
