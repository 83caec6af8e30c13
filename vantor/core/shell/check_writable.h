// The guard before a command writes an output file.
#pragma once

#include <QString>

namespace vantor {

class Prompter;

inline constexpr const char *kAccessDenied = "Access denided!!";
inline constexpr const char *kFileReadOnly = "The file is read only, please change its attribute.";
inline constexpr const char *kFolderReadOnly =
    "The Application Directory is read only, please change its attribute.";

// The usual message: "Access denided!!", CR LF, then the reason.
QString accessDeniedMessage(const char *reason);

// Before a command writes an output file: an existing file loses its read-only mark (it is
// kept: the writer replaces it by rename once the new file is complete). When the path is a
// folder, or its folder takes no new file, the message is shown (warning icon, the title)
// and the answer is false.
bool CheckWritable(const QString &path, const QString &title, const QString &message,
                   Prompter &prompter);

// An existing file that carries the read-only mark (no owner write permission) or that this
// process may not write: Save refuses it rather than replacing it.
bool isReadOnlyFile(const QString &path);

} // namespace vantor
