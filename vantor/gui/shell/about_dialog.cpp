/*
 * Builds the About box from a title label shown bold at 1.6 times its normal size, a version
 * label, and an OK button beside a "System Info..." button. The second button shows a text report
 * through the prompter passed in. Both text builders are static, so they can be called without a
 * dialog.
 */
#include "about_dialog.h"

#include "box_prompter.h"

#include "shell/prompter.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace vantor::gui {

AboutDialog::AboutDialog(Prompter &prompter, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + applicationTitle());
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(applicationTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    auto *version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    lay->addWidget(title);
    lay->addWidget(version);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton *sys =
        buttons->addButton(QStringLiteral("System Info..."), QDialogButtonBox::ActionRole);
    sys->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The lambda captures prompter by reference, so the Prompter must outlive the dialog.
    connect(sys, &QPushButton::clicked, this,
            [&prompter] { prompter.tell(systemInfoText(), QStringLiteral("System Info")); });
    lay->addWidget(buttons);
}

QString AboutDialog::versionText() {
    // VANTOR_VERSION_TEXT must expand to a string literal, because QStringLiteral accepts only
    // literals.
    return QStringLiteral("Version ") + QStringLiteral(VANTOR_VERSION_TEXT) +
           QStringLiteral(", @20121106");
}

QString AboutDialog::systemInfoText() {
    // Seven placeholders, filled in order by one multi-argument call: the Qt version built
    // against, the Qt version running, the OS name, the kernel type and version, the CPU
    // architecture and the Qt platform plugin name.
    return QStringLiteral("Qt %1 (runtime %2)\n%3\nKernel %4 %5\nCPU %6\nDisplay %7")
        .arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()),
             QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QGuiApplication::platformName());
}

} // namespace vantor::gui
