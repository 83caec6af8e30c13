#include "default_db_sub_file.h"

#include "../shell/prompter.h"
#include "record_bridge.h"
#include "working_db.h"

#include <QFileInfo>

namespace vantor {

void DefaultDbSubFile::reset() {
    if (!db_)
        return;
    try {
        db_->ClearDatabaseTables();
    } catch (const SqlError &) {
        // The load that follows reports what is wrong with the working database.
    }
}

bool DefaultDbSubFile::load(const QString &path, Prompter &prompter) {
    if (path.isEmpty())
        return true;
    return db_ && LoadRecordBuffer(path, *db_, prompter) > 0;
}

int64_t DefaultDbSubFile::save(const QString &path, int, Prompter &prompter) {
    if (!db_ || !SaveRecordBuffer(path, *db_, prompter))
        return -1;
    return QFileInfo(path).size();
}

} // namespace vantor
