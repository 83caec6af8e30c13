// The key maps under edit in the program: those of the open share bank with its byte order,
// and the key name list in use. The key-map window shows and edits it; opening and saving a
// share bank load and write the four key sub-files through it.
#pragma once

#include "key_file_codec.h"
#include "key_maps.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class Prompter;

class KeyMapSession : public QObject {
    Q_OBJECT
  public:
    // `nameFile` is "Config/KeyName.cfg"; the list is read from it now.
    explicit KeyMapSession(QString nameFile, QObject *parent = nullptr);

    KeyMaps &maps() { return maps_; }
    const KeyMaps &maps() const { return maps_; }
    bool little() const { return little_; }
    // Editing is open while a share bank is under edit.
    bool bankOpen() const { return bankOpen_; }
    const QStringList &names() const { return names_; }
    const QString &nameFile() const { return nameFile_; }

    // New: every kind reset, a bank of this byte order under edit.
    void resetForNewBank(bool little);
    // Open: every kind reset, then the sub-files the bank holds read; false (and no bank
    // open) when one is damaged.
    bool loadBank(const KeySubFiles &files, bool little, const QString &folder, Prompter &prompter);
    // Save: the four sub-files' bytes; nothing after a writer's message.
    std::optional<KeySubFiles> saveBank(Prompter &prompter) const;
    // No share bank under edit any more.
    void closeBank();

    // The name list in use (Apply, Resume, reading the file again).
    void setNames(const QStringList &names);
    void reloadNames();

  signals:
    // The maps were replaced (a bank opened, closed or reset) or the name list changed.
    void reloaded();

  private:
    QString nameFile_;
    KeyMaps maps_;
    QStringList names_;
    bool little_ = false;
    bool bankOpen_ = false;
};

} // namespace vantor
