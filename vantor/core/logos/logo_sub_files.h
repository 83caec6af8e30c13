// The three logos as the share bank's editors of "pologo.bin", "tvlogo.bin" and
// "ralogo.bin": registered with the document, they load and write those sub-files through it
// when a bank is opened, created or saved, and take part in the quality search.
#pragma once

#include "flash/share_bank_content.h"
#include "logo_layout.h"

namespace vantor {

class Document;
class Logos;

class LogoSubFiles {
  public:
    // Registers the three editors with the document until destroyed; a change the user makes
    // to a logo marks the document (SetModified with the logo's active type).
    LogoSubFiles(Document &document, Logos &logos);
    ~LogoSubFiles();
    LogoSubFiles(const LogoSubFiles &) = delete;
    LogoSubFiles &operator=(const LogoSubFiles &) = delete;

  private:
    class Editor : public SubFileEditor {
      public:
        Editor(Logos &logos, LogoSlot slot) : logos_(logos), slot_(slot) {}
        void reset() override;
        bool load(const QString &path, bool bigEndian, Prompter &prompter) override;
        int64_t save(const QString &path, int quality, bool bigEndian, Prompter &prompter) override;
        void saved() override;
        bool takesQuality() const override;

      private:
        Logos &logos_;
        LogoSlot slot_;
    };

    Document &document_;
    Logos &logos_;
    Editor power_;
    Editor tv_;
    Editor radio_;
};

// The sub-file of a logo in the share bank's content.
SubFile logoSubFile(LogoSlot slot);

} // namespace vantor
