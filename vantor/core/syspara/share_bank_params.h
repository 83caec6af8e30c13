// A share bank's parameter sub-files for callers without a share-bank document (the command
// line): Open splits the bank as File > Open does and hands "syspara.bin" and "cuspara.bin"
// to the parameters; Save writes them back and builds the bank again as Save does, with the
// other sub-files exactly as the split gave them.
#pragma once

#include "flash/share_bank_info.h"
#include "flash/ssu_header.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vantor {

class AppState;
class Prompter;
class SystemParameters;

class ShareBankParams {
  public:
    // The SSU check, type 6 only, the split into a scratch folder under Temp, the two
    // sub-files loaded (byte order from the header). False after the failing step's message.
    bool open(AppState &app, const QString &path, SystemParameters &params, Prompter &prompter);
    // Writes the parameter sub-files, then the info file, then builds the bank over the
    // file opened. A sub-file that cannot be written ends the save with "Save share bank
    // Failed!!" before the bank is touched.
    bool save(AppState &app, SystemParameters &params, Prompter &prompter);

  private:
    QString scratchFile(const char *name) const;

    std::unique_ptr<QTemporaryDir> scratch_;
    SsuHeader header_; // of the bank opened
    QString path_;
    ShareBankInfo info_;
};

} // namespace vantor
