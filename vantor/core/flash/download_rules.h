// The download rules: whether a file may be sent to the connected box. The file's header
// goes to the state's download header.
#pragma once

#include <QString>

namespace vantor {

class AppState;
class Prompter;

bool downloadRulesAllow(const QString &path, AppState &app, Prompter &prompter);

} // namespace vantor
