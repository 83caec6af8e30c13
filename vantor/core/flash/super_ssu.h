// Convert to Super SSU: a copy of an SSU file without its identity, which the download rules
// let into any box.
#pragma once

#include <QString>

namespace vantor {

class Prompter;
struct SsuHeader;

// The source must pass the SSU check first (CRC and length), so a damaged or truncated
// image is refused with the check's message instead of being sealed with a fresh, valid
// CRC; the check's header goes to `checked`. Then the library converts and writes the
// target. False after a message.
bool convertToSuperSsu(const QString &source, const QString &target, SsuHeader &checked,
                       Prompter &prompter);

} // namespace vantor
