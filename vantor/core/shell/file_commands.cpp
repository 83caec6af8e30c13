#include "file_commands.h"

#include "app_state.h"
#include "check_writable.h"
#include "dbcodec.h"
#include "prompter.h"

#include <QFile>

namespace vantor {

namespace {

// New's check of the chosen name, then the header bytes the library is handed.
bool prepareNew(AppState &app, const SsuHeader &header, const QString &path, QByteArray &bytes,
                Prompter &prompter) {
    if (!CheckWritable(path, QStringLiteral("New File"), accessDeniedMessage(kFileReadOnly),
                       prompter))
        return false;
    app.ssuHeader = header;
    int pos = 0;
    return composeSsuHeader(header, bytes, pos);
}

} // namespace

bool newShareBankFile(AppState &app, const SsuHeader &header, const QString &path,
                      Prompter &prompter) {
    QByteArray bytes;
    if (!prepareNew(app, header, path, bytes, prompter))
        return false;
    app.flashLayout.applyBankNumbers();
    const QByteArray native = QFile::encodeName(path);
    if (KRXSSUFile(libraryOwner(), 6, 2, reinterpret_cast<unsigned char *>(bytes.data()),
                   native.constData(), native.constData()) == 0)
        return false;
    app.curFileType = 10;
    app.bDBModified = true;
    app.bShareModified = true;
    return true;
}

bool newDatabaseFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
                     Prompter &prompter) {
    QByteArray bytes;
    if (!prepareNew(app, header, path, bytes, prompter))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (KRXCreateDbFile(libraryOwner(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                        native.constData(), 0, backupBanks) == 0)
        return false;
    app.curFileType = 4;
    app.bDBModified = true;
    return true;
}

} // namespace vantor
