/*
 * Lets files in only when they are regular and within a size limit. outsideFileFits checks the
 * path with stat before anything is opened. readOutsideFile runs that check, opens the file,
 * checks the opened handle again with fstat, and then reads in pieces that never go more than one
 * byte past the limit, so an over-limit file is caught without reading all of it.
 */
#include "outside_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vantor {

namespace {

void setCause(QString *cause, const QString &text) {
    if (cause)
        *cause = text;
}

QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("larger than ") + QString::number(maxBytes) + QStringLiteral(" bytes");
}

} // namespace

bool outsideFileFits(const QString &path, qint64 maxBytes, QString *cause) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        setCause(cause, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setCause(cause, QStringLiteral("not a regular file"));
        return false;
    }
    // A file of exactly maxBytes fits.
    if (st.st_size > maxBytes) {
        setCause(cause, tooLarge(maxBytes));
        return false;
    }
    return true;
}

std::optional<QByteArray> readOutsideFile(const QString &path, qint64 maxBytes, QString *cause) {
    if (!outsideFileFits(path, maxBytes, cause))
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setCause(cause, f.errorString());
        return std::nullopt;
    }
    // The file may have been replaced by something else since the check.
    struct stat st {};
    if (::fstat(f.handle(), &st) != 0 || !S_ISREG(st.st_mode)) {
        setCause(cause, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    // Read in pieces to the end: a file that grew since the check is cut off past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    for (;;) {
        // Each read asks for at most 1 MiB and at most one byte past the limit: with maxBytes 10
        // and 8 bytes read, it asks for 3, and reaching 11 refuses the file.
        const QByteArray piece = f.read(qMin<qint64>(1 << 20, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > maxBytes) {
            setCause(cause, tooLarge(maxBytes));
            return std::nullopt;
        }
    }
    // An empty piece ends the loop both at end of file and on a read error; the error state tells
    // the two apart.
    if (f.error() != QFileDevice::NoError) {
        setCause(cause, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace vantor
