/*
 * Builds the start-up splash: a frameless splash-screen widget with the bold, double-size
 * application title, the version text, and a bottom status line in white on a dark background.
 */
#include "splash_window.h"

#include "about_dialog.h"
#include "box_prompter.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vantor::gui {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(applicationTitle(), this);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(AboutDialog::versionText(), this);
    version->setAlignment(Qt::AlignCenter);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    lay->addWidget(title);
    lay->addWidget(version);
    lay->addStretch();
    lay->addWidget(status_);
    setFixedSize(380, 180);
    setStyleSheet(QStringLiteral("QWidget#frmSplash { background: #1d3557; } QLabel { color: "
                                 "white; }"));
}

// Start-up runs without returning to the event loop, so the label is repainted and pending events
// are processed here. Without this the new text would not appear until start-up ended.
void SplashWindow::setStatus(const QString &text) {
    status_->setText(text);
    repaint();
    QApplication::processEvents();
}

QString SplashWindow::status() const {
    return status_->text();
}

} // namespace vantor::gui
