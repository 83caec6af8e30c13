// The product configuration file "Config/<model>.ini": one per box model, holding its flash
// layout. Written at every successful connect, read by the flash layout dialog.
#pragma once

#include "flash_layout.h"

#include <QString>

namespace vantor {

class AppState;
class Prompter;

// The text shown when the file cannot be made.
inline constexpr const char *kCreateConfigFailed = "Create Config File Failed!";

// Reads a layout; on success it replaces `layout` and marks it valid. An empty
// "Vender Name", or a required or narrow value that does not convert, shows
// "The Config File <path> is Error!" and leaves `layout` untouched.
bool readProductConfig(const QString &path, FlashLayout &layout, Prompter &prompter);

// The Flash Configuration's Load Config File: reads the layout from `path` and makes the
// file the configuration file in use. False (nothing changed) when it cannot be read.
bool loadFlashConfigFile(AppState &app, const QString &path, Prompter &prompter);

// Writes every key of the layout in the file's fixed order; false when it cannot be written,
// with the system's cause in *reason.
bool writeProductConfig(const QString &path, const FlashLayout &layout, QString *reason = nullptr);

// Makes a fresh configuration file with its four sections and nothing else.
bool KRXCreateINI(const QString &path, QString *reason = nullptr);

// A product model makes a file name of its own only when it is a plain name.
bool isPlainFileName(const QString &name);

// Connect's step: "<configFolder>/<model>.ini" is deleted and created anew (an existing
// file that cannot be deleted is used as it is), then the layout is written into it.
// Returns the path, or "" after "Create Config File Failed!" (also for a model that is
// not a plain file name, which never reaches outside the folder). An empty model gives ""
// without a message.
QString createProductConfig(const QString &configFolder, const FlashLayout &layout,
                            Prompter &prompter);

} // namespace vantor
