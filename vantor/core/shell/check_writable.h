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

// Before a command writes an output file. The existing file is kept (the writer replaces it
// by rename once the new file is complete). When the path is a folder, a file whose
// permission bits forbid writing (for root too), or its folder takes no new file, the
// message is shown (warning icon, the title) and the answer is false.
bool checkWritable(const QString &path, const QString &title, const QString &message,
                   Prompter &prompter);

} // namespace vantor
