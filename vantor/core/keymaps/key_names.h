// The key name list: the names of the key functions, a key function being a position in it.
// It lives in "Config/KeyName.cfg" (section RCKEY, key KEYNAME, the names separated by ","),
// not in the share bank; an empty or missing value stands for the default list.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class Prompter;

// A key function is one byte.
inline constexpr int kMaxKeyNames = 256;
inline constexpr const char *kKeyNameFileName = "KeyName.cfg";

const QStringList &defaultKeyNames();

// The name of a key function, or "No Key Name" beyond the list.
QString keyFunctionName(const QStringList &names, int function);

// The list in the file; the defaults when it holds none. Names past the 256th are dropped.
QStringList readKeyNames(const QString &file);
// Apply: the list written to the file ("Save IR Key Name list success" or "... fails").
bool applyKeyNames(const QStringList &names, const QString &file, Prompter &prompter);
// Resume: an empty list written to the file (only a failure is reported); the defaults.
bool resumeKeyNames(const QString &file, Prompter &prompter);

// Why a list cannot be kept (blank names, names holding ",", more than 256), or nothing.
std::optional<QString> keyNameListProblem(const QStringList &names);

// Add New on the displayed list: the name inserted at the typed index (0 .. number of
// names, at most 255). The position it took, or nothing after a message (title
// "Add key name").
std::optional<int> addKeyName(QStringList &names, const QString &name, const QString &indexText,
                              Prompter &prompter);
// Removes a name; the row to select afterwards (-1 when the list is empty).
int removeKeyName(QStringList &names, int row);
// Moves a name to another place, shifting those between; the row it is now on.
int moveKeyName(QStringList &names, int from, int to);

// A key function given as a name of the list or as a number 0..255; nothing otherwise.
std::optional<int> keyFunctionFromText(const QStringList &names, const QString &text);

} // namespace vantor
