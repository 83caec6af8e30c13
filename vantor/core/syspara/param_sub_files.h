// The system and customer parameters as the share bank's editors of "syspara.bin" and
// "cuspara.bin": registered with the document, they load and write those sub-files through
// it when a bank is opened, created or saved.
#pragma once

#include "flash/share_bank_content.h"

#include <functional>

namespace vantor {

class Document;
class SystemParameters;

class ParamSubFiles {
  public:
    // `params` gives the parameters (their definitions loaded) when a sub-file is handed
    // over. Registers both editors with the document until destroyed.
    ParamSubFiles(Document &document, std::function<SystemParameters &()> params);
    ~ParamSubFiles();
    ParamSubFiles(const ParamSubFiles &) = delete;
    ParamSubFiles &operator=(const ParamSubFiles &) = delete;

  private:
    class Editor : public SubFileEditor {
      public:
        Editor(std::function<SystemParameters &()> params, bool customer)
            : params_(std::move(params)), customer_(customer) {}
        // ParseSysPara / ParseCusPara with an empty name: the mark cleared, the values reset.
        void reset() override;
        bool load(const QString &path, bool bigEndian, Prompter &prompter) override;
        int64_t save(const QString &path, int quality, bool bigEndian, Prompter &prompter) override;
        void saved() override;

      private:
        std::function<SystemParameters &()> params_;
        bool customer_;
    };

    Document &document_;
    Editor sysPara_;
    Editor cusPara_;
};

} // namespace vantor
