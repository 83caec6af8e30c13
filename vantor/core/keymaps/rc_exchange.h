// Key-map exchange files ("*.rc", INI): one map of a kind, the RE list or the key name list
// per section, so that installations can pass them on. Each export writes "RC_OK" empty
// first and "RC_OK" = "RC_OK" last, so an interrupted write is never taken for a whole one.
#pragma once

#include "key_maps.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class Prompter;

enum class RcSection { Ir, Fp, Re, KeyNames };

RcSection rcSectionOf(KeyKind kind);
// "IRKEY", "FPKEY", "REKEY", "KEYNAME".
QString rcSectionName(RcSection section);

enum class ExportResult { Written, NothingToWrite, Failed };

// Whether an export of the section would write anything (a map with keys, keys, names).
bool rcHasContent(const KeyMaps &maps, const QStringList &names, RcSection section);

// Writes the map under edit of IR or FP, the RE list, or `names` into the file's section
// (other sections stay). Nothing is written without a map, a key or a name; a failed
// write is reported ("Export IR Keyfails" ...).
ExportResult exportRc(const KeyMaps &maps, const QStringList &names, RcSection section,
                      const QString &path, Prompter &prompter);

// A section read and checked: for IR the header fields and keys in `map`, for FP and RE the
// keys in `map.keys`, for key names `names`.
struct RcContent {
    IrKeyMap map;
    QStringList names;
};

// Reads a section and refuses (after a message) what the key maps cannot hold: an
// incomplete section, a wrong header, more than 255 codes, a code, customer code,
// decode mode (positions of the list for `little`), frequency or descriptor out of range,
// a name list that could not be kept.
std::optional<RcContent> readRc(RcSection section, bool little, const QString &path,
                                Prompter &prompter);

// Import of IR, FP or RE keys: read, the question, then the map under edit replaced (IR
// and FP add a map first when there is none). False when refused or not confirmed; the
// maps stay as they were then.
bool importRcKeys(KeyMaps &maps, KeyKind kind, bool little, const QString &path,
                  Prompter &prompter);
// Import of key names into the displayed list.
bool importRcKeyNames(QStringList &names, const QString &path, Prompter &prompter);

} // namespace vantor
