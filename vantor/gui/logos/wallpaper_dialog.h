// "Wallpaper Edit": Select File picks a BMP or JPEG picture of exactly 704 x 576 pixels,
// which is shown and remembered as the wallpaper source (no share-bank sub-file holds it).
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {
class Prompter;
}

namespace vantor::gui {

class FileDialogs;

class WallpaperDialog : public QDialog {
    Q_OBJECT
  public:
    // `source` is the wallpaper picked before ("" for none).
    WallpaperDialog(Prompter &prompter, FileDialogs &dialogs, const QString &source,
                    QWidget *parent = nullptr);

    const QString &source() const { return source_; }
    QPushButton *selectButton() const { return selectButton_; }
    QLabel *pictureLabel() const { return picture_; }

    // Select File; true when a picture was taken.
    bool selectFile();
    // The same for a given path (a drop, a test).
    bool takePicture(const QString &path);

  signals:
    // A wallpaper was picked: SetModified (11, true).
    void picked(const QString &path);

  protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void showPicture();

    Prompter &prompter_;
    FileDialogs &dialogs_;
    QString source_;
    QImage image_;
    QPushButton *selectButton_;
    QLineEdit *pathEdit_;
    QLabel *picture_;
};

} // namespace vantor::gui
