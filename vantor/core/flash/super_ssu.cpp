/*
 * Converts an SSU file to a Super SSU: the source is checked first, and only a file that passes is
 * handed to the library, which writes the target. A nonzero library answer counts as success.
 */
#include "super_ssu.h"

#include <QFile>

#include "dbcodec.h"
#include "shell/prompter.h"
#include "ssu_header.h"

namespace vantor {

bool convertToSuperSsu(const QString &source, const QString &target, SsuHeader &checked,
                       Prompter &prompter) {
    if (!checkSsuFile(source, checked, prompter))
        return false;
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    return KRXSSUFile(libraryOwner(), KRX_FILE_NONE, KRX_SSU_TO_SUPER, nullptr, src.constData(),
                      dst.constData()) != 0;
}

} // namespace vantor
