// The flash bank layout picture: a bar standing for the whole flash ("Other Banks", grey)
// with each partition drawn at its place and size, and the legend beside it. Hovering a
// partition shows its name, start address and size.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace vantor {
struct FlashLayout;
}

namespace vantor::gui {

class FlashLayoutBar : public QWidget {
    Q_OBJECT
  public:
    struct Part {
        QString name; // legend text
        QColor color;
        qint64 start = 0;
        qint64 size = 0;
    };

    explicit FlashLayoutBar(QWidget *parent = nullptr);

    // No parts are drawn for a layout without a flash size.
    void setLayout(const FlashLayout &layout);
    void clear();

    qint64 flashSize() const { return flashSize_; }
    // The partitions drawn, in drawing order (empty when cleared).
    const QList<Part> &parts() const { return parts_; }
    // Where a part lies on the bar now, in pixels.
    QRect partRect(const Part &part) const;

    // The legend, in order, with each entry's colour.
    static QList<Part> legend();

    // The tooltip at a point of the bar: the partition's name, start address and size (the
    // one drawn last where partitions overlap); outside them the flash size. Empty when no
    // layout is shown.
    QString toolTipAt(const QPoint &pos) const;

    QSize sizeHint() const override { return {480, 28}; }

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // The area a tooltip stays valid for: the part under the point, else the whole bar.
    QRect partRectAt(const QPoint &pos) const;

    qint64 flashSize_ = 0;
    QList<Part> parts_;
};

} // namespace vantor::gui
