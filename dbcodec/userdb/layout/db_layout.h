// Where every table of a user database lies: the built-in layout of a layout class (one
// class per bank count, 1 to 9) or the layout computed from a user configuration.
#pragma once

#include <optional>
#include <vector>

#include "frame/dbconfig.h"
#include "table_kinds.h"

namespace krx::userdb {

class DbLayout {
  public:
    // Computes the layout of class layoutClass for a database family. With a
    // configuration for that bank count the computed pieces are checked against their
    // bank; refused pieces are reported to owner and fall back to the built-in ones.
    DbLayout(int layoutClass, int family, const DBConfig *config, void *owner);

    // The piece of a table, or a descriptor that does not exist() when there is none.
    TableDesc tableInfo(int kind, int piece) const;
    std::vector<TableDesc> pieces(int kind) const;
    // Items of a table (those of its first piece); 0 when it has none.
    int64_t items(int kind) const;
    int layoutClass() const { return class_; }
    bool configured() const { return configured_; }

  private:
    void computeFromConfig(const DBConfig &cfg, void *owner);
    void placeNvmSubTables(const DBConfig *cfg, int family);

    int class_;
    bool configured_ = false;
    std::vector<TableDesc> computed_[kTableKindCount];
    std::vector<TableDesc> builtin_[kTableKindCount];
};

// Bytes of the NVM sub-tables (count record to the end of the group table) of a
// configuration, from the start of the NVM block.
int64_t nvmSubTablesEnd(const DBConfig &cfg);

} // namespace krx::userdb
