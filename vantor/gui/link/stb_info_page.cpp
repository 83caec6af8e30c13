/*
 * Shows the layout held in the application state as captioned read-only labels and a flash bank
 * bar with a colour legend. The captions list both builds the rows and keys values_, so refresh
 * and value find labels by caption text. refresh clears everything first and fills the labels and
 * bar only for a valid layout.
 */
#include "stb_info_page.h"

#include "flash_layout_bar.h"

#include "shell/app_state.h"
#include "shell/number_text.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
QString hexBytes(qint64 value) {
    // Zero shows as a bare 0; other sizes get the formatted number and a Bytes unit.
    return value == 0 ? QStringLiteral("0")
                      : formatNumberText(static_cast<int32_t>(value)) + QStringLiteral(" Bytes");
}
} // namespace

const QStringList &StbInfoPage::captions() {
    static const QStringList kCaptions = {
        QStringLiteral("Endian:"),
        QStringLiteral("Vender Name:"),
        QStringLiteral("Product Model:"),
        QStringLiteral("Main Chip Name:"),
        QStringLiteral("Software Version:"),
        QStringLiteral("NIM Type:"),
        QStringLiteral("SDRAM Size:"),
        QStringLiteral("E2PROM Size:"),
        QStringLiteral("Flash Size:"),
        QStringLiteral("Current Flash Layout Configuration File:"),
    };
    return kCaptions;
}

StbInfoPage::StbInfoPage(AppState &app, QWidget *parent) : EditorPage(parent), app_(app) {
    setObjectName(QStringLiteral("frmSTBInfo"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("STB Information"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    lay->addWidget(title);

    auto *mainBox = new QGroupBox(QStringLiteral("STB Main Information"), this);
    auto *form = new QFormLayout(mainBox);
    // Row order follows captions(); each value label is selectable so its text can be copied.
    for (const QString &c : captions()) {
        auto *v = new QLabel(mainBox);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setMinimumWidth(240);
        form->addRow(c, v);
        values_.insert(c, v);
    }
    lay->addWidget(mainBox);

    auto *layoutBox = new QGroupBox(QStringLiteral("STB Flash Bank Layout"), this);
    auto *bl = new QVBoxLayout(layoutBox);
    bar_ = new FlashLayoutBar(layoutBox);
    bl->addWidget(bar_);
    auto *legend = new QGridLayout;
    int col = 0;
    for (const FlashLayoutBar::Part &p : FlashLayoutBar::legend()) {
        auto *swatch = new QLabel(layoutBox);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid gray;").arg(p.color.name()));
        // Each legend part takes two grid columns, swatch then name; three parts fill columns 0 to
        // 5, and the stretch on column 6 packs them left.
        legend->addWidget(swatch, 0, col++);
        legend->addWidget(new QLabel(p.name, layoutBox), 0, col++);
    }
    legend->setColumnStretch(col, 1);
    bl->addLayout(legend);
    lay->addWidget(layoutBox);
    lay->addStretch();
    refresh();
}

QString StbInfoPage::value(const QString &caption) const {
    const QLabel *l = values_.value(caption);
    return l ? l->text() : QString();
}

void StbInfoPage::refresh() {
    // Clearing first means an invalid layout leaves every label empty rather than showing the
    // previous values.
    for (QLabel *l : std::as_const(values_))
        l->clear();
    bar_->clear();
    if (app_.document.isShareBank())
        app_.flashLayout.applyBankNumbers();
    const FlashLayout &l = app_.flashLayout;
    if (!l.valid)
        return;
    // Every caption passed to set is in captions(), so the lookup finds a label. The endian byte
    // reads BIG below 128 (0 is BIG, 200 is LITTLE); the E2PROM count is multiplied by 128 in 64
    // bits (16 gives 2048), and the flash size is read as unsigned 32-bit.
    const auto set = [this](const char *caption, const QString &text) {
        values_.value(QString::fromLatin1(caption))->setText(text);
    };
    set("Endian:", l.endianByte < 128 ? QStringLiteral("BIG") : QStringLiteral("LITTLE"));
    set("Vender Name:", l.venderName);
    set("Product Model:", l.productModel);
    set("Main Chip Name:", l.chipType);
    set("Software Version:", l.softwareVersion);
    set("NIM Type:", l.nimType);
    set("SDRAM Size:", l.ramSize != 0 ? QString::number(l.ramSize) + QStringLiteral(" Mbits")
                                      : QStringLiteral("0"));
    set("E2PROM Size:", hexBytes(qint64(l.e2promSize) * 128));
    set("Flash Size:", hexBytes(static_cast<quint32>(l.flashSize)));
    set("Current Flash Layout Configuration File:", app_.productConfigFile);
    // The bar is drawn only for a valid layout; otherwise it stays cleared.
    bar_->setLayout(l);
}

} // namespace vantor::gui
