#include "default_db_sub_file.h"

#include "../shell/prompter.h"
#include "dbcodec.h"
#include "record_bridge.h"
#include "room.h"
#include "working_db.h"

#include <QFileInfo>

namespace vantor {

void DefaultDbSubFile::reset() {
    if (!db_)
        return;
    try {
        db_->clearDatabaseTables();
    } catch (const SqlError &) {
        // The load that follows reports what is wrong with the working database.
    }
}

bool DefaultDbSubFile::load(const QString &path, bool bigEndian, Prompter &prompter) {
    if (path.isEmpty())
        return true;
    // The record buffer is read through the library's bit functions, in its byte order.
    KRXSetEndian(bigEndian ? 1 : 0);
    return db_ && loadRecordBuffer(path, *db_, prompter) > 0;
}

int64_t DefaultDbSubFile::save(const QString &path, int, bool bigEndian, Prompter &prompter) {
    if (!db_)
        return -1;
    // A default database the box cannot keep whole is not written at all.
    try {
        const QList<RoomShortfall> shortfall = saveShortfall(*db_, {});
        if (!shortfall.isEmpty()) {
            prompter.warn(shortfallMessage(shortfall), QStringLiteral("Save Database to File"));
            return -1;
        }
    } catch (const SqlError &e) {
        prompter.warn(e.message(), QStringLiteral("Save Database to File"));
        return -1;
    }
    KRXSetEndian(bigEndian ? 1 : 0);
    if (!saveRecordBuffer(path, *db_, prompter))
        return -1;
    return QFileInfo(path).size();
}

} // namespace vantor
