/*
 * Writes the Auto SSU pair of files. When the RST file's folder differs from the SSU file's, the
 * SSU file is read, bounded by kMaxOutsideImageFile, and copied there under its own name. Then an
 * existing RST file is replaced only after a Yes. Its single line becomes the SSU file name in
 * capitals, in the local 8-bit encoding, ended by CRLF. Each failure warns under the save title
 * and returns false; success ends with a notice.
 */
#include "auto_ssu.h"
#include "../shell/outside_file.h"

#include "shell/file_replace.h"
#include "shell/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {
const char kReadOnlyFolder[] = "Access denided!!\r\nThe Application Directory is read only, "
                               "please change its attribute.";
const char kSaveTitle[] = "Save Database to File";
} // namespace

bool writeAutoSsu(const QString &ssuPath, const QString &rstPath, Prompter &prompter) {
    const QFileInfo ssu(ssuPath);
    const QFileInfo rst(rstPath);
    const QString targetFolder = rst.absolutePath();
    // QDir equality compares the folders, so no copy is made when both files already share one.
    if (QDir(targetFolder) != QDir(ssu.absolutePath())) {
        const QString copy = QDir(targetFolder).filePath(ssu.fileName());
        // The copy replaces an earlier one only once it is complete.
        const auto src = readOutsideFile(ssu.absoluteFilePath(), kMaxOutsideImageFile);
        QString cause;
        if (!src) {
            prompter.warn(QStringLiteral("open file failure! ") + ssu.absoluteFilePath(),
                          QString::fromLatin1(kSaveTitle));
            return false;
        }
        if (!replaceFileContents(copy, *src, &cause)) {
            prompter.warn(replaceFailureText(QString::fromLatin1(kReadOnlyFolder), copy, cause),
                          QString::fromLatin1(kSaveTitle));
            return false;
        }
    }
    // The copy is made before this question, so answering No leaves the copy in place while the
    // RST file stays untouched.
    if (rst.exists()) {
        const PromptAnswer a = prompter.ask(
            QStringLiteral("File:") + rstPath + QStringLiteral("exist,Are you sure to remove?"),
            QStringLiteral("remove file"), PromptButtons::YesNo, PromptIcon::Question);
        if (a != PromptAnswer::Yes)
            return false;
    }
    // For example, an SSU file at /data/abc.ssu gives the bytes "ABC.SSU\r\n".
    const QByteArray line = ssu.fileName().toUpper().toLocal8Bit() + "\r\n";
    QString cause;
    if (!replaceFileContents(rstPath, line, &cause)) {
        prompter.warn(replaceFailureText(QString::fromLatin1(kReadOnlyFolder), rstPath, cause),
                      QString::fromLatin1(kSaveTitle));
        return false;
    }
    prompter.tell(QStringLiteral("Auto SSU OK!!"), QStringLiteral("Auto SSU"));
    return true;
}

} // namespace vantor
