// The About box: title, version with the build date, and "System Info..." (what the program
// knows of the system it runs on).
#pragma once

#include <QDialog>

namespace vantor {
class Prompter;
}

namespace vantor::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(Prompter &prompter, QWidget *parent = nullptr);

    static QString versionText();
    // The lines "System Info..." shows.
    static QString systemInfoText();
};

} // namespace vantor::gui
