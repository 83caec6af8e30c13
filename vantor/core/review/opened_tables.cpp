#include "opened_tables.h"

#include "database/working_db.h"
#include "shell/file_replace.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace vantor {

QString openedTablesPath(const QString &workingPath) {
    const QFileInfo f(workingPath);
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(".opened.") + f.suffix());
}

bool keepOpenedTables(WorkingDatabase &db) {
    sqlite3 *handle = db.sqliteHandle();
    const QString target = openedTablesPath(db.path());
    if (!handle) {
        removeFileForce(target);
        return false;
    }
    // The database image in memory, written through the one file replacement: a copy that
    // fails leaves no half-written file that a later review would read.
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(handle, "main", &size, 0);
    if (!bytes) {
        removeFileForce(target);
        return false;
    }
    const QByteArray image(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    if (!replaceFileContents(target, image)) {
        removeFileForce(target);
        return false;
    }
    return true;
}

} // namespace vantor
