// The share bank's default database ("defdbs.bin", the record buffer layout) loads into and
// is written from the working tables, like an opened user database.
#pragma once

#include "../flash/share_bank_content.h"

#include <memory>

namespace vantor {

class WorkingDatabase;

class DefaultDbSubFile : public SubFileEditor {
  public:
    // `db` is the application's working database, which may be replaced while this lives.
    explicit DefaultDbSubFile(const std::unique_ptr<WorkingDatabase> &db) : db_(db) {}

    // The working tables emptied.
    void reset() override;
    bool load(const QString &path, bool bigEndian, Prompter &prompter) override;
    int64_t save(const QString &path, int quality, bool bigEndian, Prompter &prompter) override;

  private:
    const std::unique_ptr<WorkingDatabase> &db_;
};

} // namespace vantor
