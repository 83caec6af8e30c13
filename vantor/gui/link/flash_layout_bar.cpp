/*
 * Draws the flash layout as a bar scaled to the widget width. setLayout() turns a FlashLayout into
 * coloured parts, paintEvent() fills them over a grey background for the other banks, and the
 * tooltip code maps the mouse point back to a part through the same partRect() scaling. Later
 * parts cover earlier ones, and the tooltip lookups search in reverse, so they name the part on
 * top.
 */
#include "flash_layout_bar.h"

#include "flash/flash_layout.h"
#include "shell/number_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace vantor::gui {

namespace {
const QColor kLoader(Qt::yellow);
const QColor kApp1(Qt::green);
const QColor kApp2(0, 128, 128);
const QColor kShare(Qt::red);
const QColor kPrivate(255, 165, 0);
const QColor kDatabase(Qt::magenta);
const QColor kOther(Qt::lightGray);
} // namespace

FlashLayoutBar::FlashLayoutBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picFlashLayout"));
    setMinimumHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<FlashLayoutBar::Part> FlashLayoutBar::legend() {
    return {
        {QStringLiteral("Loader"), kLoader},     {QStringLiteral("1st App"), kApp1},
        {QStringLiteral("2nd App"), kApp2},      {QStringLiteral("Database"), kDatabase},
        {QStringLiteral("Share Bank"), kShare},  {QStringLiteral(" Private Data "), kPrivate},
        {QStringLiteral("Other Banks"), kOther},
    };
}

void FlashLayoutBar::clear() {
    flashSize_ = 0;
    parts_.clear();
    update();
}

void FlashLayoutBar::setLayout(const FlashLayout &l) {
    clear();
    // A zero flash size leaves the bar cleared, since no part could be scaled.
    if (l.flashSize == 0)
        return;
    flashSize_ = static_cast<quint32>(l.flashSize);
    // The loader is always drawn; the others only when they have a size.
    parts_.push_back({QStringLiteral("Loader"), kLoader, l.loaderStart, l.loaderSize});
    const auto add = [this](const char *name, const QColor &c, qint64 start, qint64 size) {
        if (size != 0)
            parts_.push_back({QString::fromLatin1(name), c, start, size});
    };
    add("1st App", kApp1, l.app1Start, l.app1Size);
    add("2nd App", kApp2, l.app2Start, l.app2Size);
    add("Share Bank", kShare, l.shareStart, l.shareSize);
    add(" Private Data ", kPrivate, l.privateStart, l.privateSize);
    // The database part covers the database and its backup together.
    add("Database", kDatabase, l.dbStart, qint64(l.dbSize) + l.dbBackupSize);
    update();
}

QRect FlashLayoutBar::partRect(const Part &p) const {
    if (flashSize_ <= 0)
        return {};
    // Bytes map to pixels linearly: at 480 pixels and a flash size of 0x400000, a part starting at
    // 0x200000 begins at x 240. A part narrower than one pixel is still drawn one pixel wide.
    const double scale = double(width()) / double(flashSize_);
    const int x = int(double(p.start) * scale);
    const int w = qMax(1, int(double(p.size) * scale));
    return {x, 0, w, height()};
}

QString FlashLayoutBar::toolTipAt(const QPoint &pos) const {
    if (flashSize_ <= 0 || !rect().contains(pos))
        return {};
    const auto hex = [](qint64 v) { return formatNumberText(static_cast<int32_t>(v)); };
    for (auto it = parts_.crbegin(); it != parts_.crend(); ++it) {
        if (partRect(*it).contains(pos))
            return QStringLiteral("%1\nStart address: %2\nSize: %3")
                .arg(it->name.trimmed(), hex(it->start), hex(it->size));
    }
    // A point on the bar but in no part lies in the grey area, so the flash size is shown.
    return QStringLiteral("Other Banks\nFlash size: %1").arg(hex(flashSize_));
}

bool FlashLayoutBar::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, partRectAt(help->pos()));
        // The tooltip event is always consumed, and an empty text hides any tooltip shown. The
        // part's rectangle keeps the tip up only while the mouse stays in that part.
        return true;
    }
    return QWidget::event(event);
}

QRect FlashLayoutBar::partRectAt(const QPoint &pos) const {
    for (auto it = parts_.crbegin(); it != parts_.crend(); ++it)
        if (partRect(*it).contains(pos))
            return partRect(*it);
    return rect();
}

void FlashLayoutBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The grey fill appears only when a layout is set; a cleared bar shows the window colour.
    painter.fillRect(rect(), flashSize_ > 0 ? kOther : palette().window().color());
    for (const Part &p : parts_)
        painter.fillRect(partRect(p), p.color);
    painter.setPen(palette().dark().color());
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vantor::gui
