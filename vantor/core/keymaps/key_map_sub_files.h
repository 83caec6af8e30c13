// The key maps under edit as the share bank's editors of "irkey.bin", "fpkey.bin",
// "rekey.bin" and "spkey.bin": registered with the document, the four sub-files are handed
// to the key-map session together when a bank opens and taken from it when a bank is saved.
#pragma once

#include "flash/share_bank_content.h"
#include "key_file_codec.h"

#include <optional>

namespace vantor {

class Document;
class KeyMapSession;

class KeyMapSubFiles {
  public:
    // Registers the four editors with the document until destroyed.
    KeyMapSubFiles(Document &document, KeyMapSession &session);
    ~KeyMapSubFiles();
    KeyMapSubFiles(const KeyMapSubFiles &) = delete;
    KeyMapSubFiles &operator=(const KeyMapSubFiles &) = delete;

  private:
    using Member = std::optional<QByteArray> KeySubFiles::*;

    class Editor : public SubFileEditor {
      public:
        Editor(KeyMapSubFiles &owner, Member member, bool first)
            : owner_(owner), member_(member), first_(first) {}
        void reset() override;
        bool load(const QString &path, bool bigEndian, Prompter &prompter) override;
        bool finishLoad(Prompter &prompter) override;
        void startEmpty(bool bigEndian) override;
        bool beginSave(Prompter &prompter) override;
        int64_t save(const QString &path, int quality, bool bigEndian, Prompter &prompter) override;

      private:
        KeyMapSubFiles &owner_;
        Member member_;
        bool first_; // the one editor that acts for all four
    };

    Document &document_;
    KeyMapSession &session_;
    KeySubFiles loading_;
    bool loadingBigEndian_ = true; // the order of the bank being loaded
    QString folder_;
    std::optional<KeySubFiles> saving_;
    Editor ir_;
    Editor fp_;
    Editor re_;
    Editor reset_;
};

} // namespace vantor
