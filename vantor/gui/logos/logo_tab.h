// One tab of the "STB Logo" page: Select File, the picture's path, Remove, the size label,
// the encoded size and quality level, and the picture scaled to fit. A picture file dropped
// on it is selected as with Select File.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QMimeData;
class QLineEdit;
class QPushButton;

namespace vantor {
struct Logo;
}

namespace vantor::gui {

class LogoTab : public QWidget {
    Q_OBJECT
  public:
    explicit LogoTab(QWidget *parent = nullptr);

    // Shows the logo as it is now.
    void showLogo(const Logo &logo);
    void setEditable(bool on);

    QPushButton *selectButton() const { return selectButton_; }
    QPushButton *removeButton() const { return removeButton_; }
    QLineEdit *pathEdit() const { return pathEdit_; }
    QLabel *sizeLabel() const { return sizeLabel_; }
    QLabel *encodedLabel() const { return encodedLabel_; }
    QLabel *pictureLabel() const { return picture_; }
    bool hasContent() const;

  signals:
    void selectClicked();
    void removeClicked();
    void fileDropped(const QString &path);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void showScaled();

    QPushButton *selectButton_;
    QLineEdit *pathEdit_;
    QPushButton *removeButton_;
    QLabel *sizeLabel_;
    QLabel *encodedLabel_;
    QLabel *picture_;
    QImage image_;
    bool editable_ = false;
    bool present_ = false;
};

// The local picture file of a drop, or "" when the drop holds none.
QString droppedPicture(const QMimeData *mime);

} // namespace vantor::gui
