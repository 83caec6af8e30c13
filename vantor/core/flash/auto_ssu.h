// Auto SSU: the "DEFAULT.RST" file that names the SSU file a box loads by itself, beside a
// copy of that SSU file.
#pragma once

#include <QString>

namespace vantor {

class Prompter;

// Copies the SSU file into the RST file's folder when it lies elsewhere, replaces an
// existing RST file after asking, and writes the SSU file's name (no folder, capitals) as
// its one line. False when the user declined or a file could not be written; the user has
// been told.
bool writeAutoSsu(const QString &ssuPath, const QString &rstPath, Prompter &prompter);

} // namespace vantor
