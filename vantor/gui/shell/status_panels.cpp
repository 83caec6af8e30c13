/*
 * Creates the four sunken status-bar labels and watches them and the bar itself for double-clicks,
 * reported through doubleClicked. The panels are read and written by a 1-based index.
 */
#include "status_panels.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace vantor::gui {

StatusPanels::StatusPanels(QStatusBar *bar) : QObject(bar) {
    const char *names[] = {"STAT", "NET", "TP", "SRV"};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(bar);
        l->setObjectName(QString::fromLatin1(names[i]));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        // STAT is wider and, with stretch 1, takes the bar's spare room; the other three keep
        // their minimum width.
        l->setMinimumWidth(i == 0 ? 240 : 90);
        l->installEventFilter(this);
        bar->addWidget(l, i == 0 ? 1 : 0);
        panels_[i] = l;
    }
    bar->installEventFilter(this);
}

QLabel *StatusPanels::panel(int index) const {
    // For example, index 1 gives panels_[0] (STAT), while 0 or 5 give null, so setText ignores
    // them and text returns an empty string.
    return index >= 1 && index <= 4 ? panels_[index - 1] : nullptr;
}

void StatusPanels::setText(int index, const QString &text) {
    if (QLabel *l = panel(index))
        l->setText(text);
}

QString StatusPanels::text(int index) const {
    const QLabel *l = panel(index);
    return l ? l->text() : QString();
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    // The event is never consumed, so labels and bar still get their clicks.
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::gui
