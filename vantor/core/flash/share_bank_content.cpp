/*
 * Keeps each of the share bank's ten sub-files either in a registered editor or as raw bytes, and
 * routes loading and writing to whichever holds it. Loading goes default database first, then the
 * other sub-files in order, then one finishLoad per distinct editor. The bank-wide steps likewise
 * reach each editor once, even when it holds several sub-files.
 */
#include "share_bank_content.h"
#include "../shell/outside_file.h"

#include "../shell/file_replace.h"
#include "../shell/prompter.h"

#include <QDir>
#include <QFile>

namespace vantor {

namespace {

constexpr SubFile kLogos[] = {SubFile::PowerLogo, SubFile::TvLogo, SubFile::RadioLogo};

// A sub-file larger than any share bank is not one the split wrote.
constexpr qint64 kMaxSubFileSize = 0x4000000;

// On a failed read `out` keeps what it had, which the caller has already cleared.
bool readKept(const QString &path, QByteArray &out) {
    auto bytes = readOutsideFile(path, kMaxOutsideSubFile);
    if (!bytes)
        return false;
    out = *bytes;
    return true;
}

} // namespace

QString subFileName(SubFile sub) {
    // Indexes kShareBankSubFiles by the enum's value, so the table must list its names in SubFile
    // order.
    return QString::fromLatin1(kShareBankSubFiles[static_cast<size_t>(sub)]);
}

void ShareBankContent::setEditor(SubFile sub, SubFileEditor *editor) {
    editors_[index(sub)] = editor;
    // Registering or removing an editor drops any kept bytes, so a sub-file is never both edited
    // and kept.
    kept_[index(sub)].clear();
}

void ShareBankContent::reset() {
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        kept_[i].clear();
        // An editor registered for several sub-files is reset once for each sub-file it holds.
        if (editors_[i])
            editors_[i]->reset();
    }
}

void ShareBankContent::resetAllBut(SubFile keep) {
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        if (i == index(keep))
            continue;
        kept_[i].clear();
        if (editors_[i])
            editors_[i]->reset();
    }
}

bool ShareBankContent::load(const QString &folder, const ShareBankInfo &info, bool bigEndian,
                            Prompter &prompter, bool *editorsReset) {
    const QDir dir(folder);
    const auto loadOne = [&](int i) {
        const SubFile sub = static_cast<SubFile>(i);
        // A size of 0 gives an empty path: an editor is told the bank holds none, and a kept
        // sub-file stays empty.
        const QString path = info.sizes[i] > 0 ? dir.filePath(subFileName(sub)) : QString();
        kept_[i].clear();
        if (editors_[i])
            return editors_[i]->load(path, bigEndian, prompter);
        return path.isEmpty() || readKept(path, kept_[i]);
    };
    // The default database first: when its tables fail to load, no other editor has been
    // touched yet, so the caller can keep the file under edit whole.
    const int db = index(SubFile::DefaultDb);
    if (editors_[db])
        editors_[db]->reset();
    bool ok = loadOne(db);
    // True here means the database loaded and the other editors are about to be reset; on a
    // database failure none of them has been touched.
    if (editorsReset)
        *editorsReset = ok;
    if (!ok) {
        prompter.tell(QStringLiteral("Share bank File Parse Error"), QStringLiteral("File Parse"));
        return false;
    }
    resetAllBut(SubFile::DefaultDb);
    // The loop stops at the first sub-file that fails, and the && below skips finishLoad for every
    // editor after a failure.
    for (int i = 0; i < kShareBankSubFileCount && ok; ++i)
        if (i != db)
            ok = loadOne(i);
    for (SubFileEditor *e : distinctEditors())
        ok = ok && e->finishLoad(prompter);
    if (!ok) {
        prompter.tell(QStringLiteral("Share bank File Parse Error"), QStringLiteral("File Parse"));
        // After a failure past the database, everything, the database included, is reset so no
        // half-loaded bank remains.
        reset();
        return false;
    }
    return true;
}

int64_t ShareBankContent::write(SubFile sub, const QString &folder, int quality, bool bigEndian,
                                Prompter &prompter) {
    const QString path = QDir(folder).filePath(subFileName(sub));
    if (SubFileEditor *e = editors_[index(sub)])
        return e->save(path, quality, bigEndian, prompter);
    // Without an editor the kept bytes are written unchanged; quality and byte order matter only
    // to editors.
    const QByteArray &bytes = kept_[index(sub)];
    if (bytes.isEmpty()) {
        // No stale file of an earlier bank may be built into this one.
        QFile::remove(path);
        return 0;
    }
    if (!replaceFileContents(path, bytes)) {
        prompter.warn(QStringLiteral("File access denided!!"));
        return -1;
    }
    return bytes.size();
}

bool ShareBankContent::hasQualityLogos() const {
    for (SubFile sub : kLogos)
        if (const SubFileEditor *e = editors_[index(sub)]; e && e->takesQuality())
            return true;
    return false;
}

QList<SubFileEditor *> ShareBankContent::distinctEditors() const {
    QList<SubFileEditor *> out;
    for (SubFileEditor *e : editors_)
        if (e && !out.contains(e))
            out << e;
    return out;
}

void ShareBankContent::startEmpty(bool bigEndian) {
    for (SubFileEditor *e : distinctEditors())
        e->startEmpty(bigEndian);
}

bool ShareBankContent::beginSave(Prompter &prompter) {
    for (SubFileEditor *e : distinctEditors())
        if (!e->beginSave(prompter))
            return false;
    return true;
}

void ShareBankContent::announceSaved() {
    for (SubFileEditor *e : distinctEditors())
        e->saved();
}

} // namespace vantor
