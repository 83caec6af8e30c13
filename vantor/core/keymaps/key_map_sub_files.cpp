/*
 * Bridges the share bank's per-sub-file editor calls and the key-map session, which reads and
 * writes all four key sub-files at once. Each of the four Editor objects keeps its own sub-file in
 * a shared KeySubFiles through a member pointer. Only the irkey editor (first_) talks to the
 * session: finishLoad hands it everything gathered in loading_, and beginSave fills saving_, which
 * every editor's save then reads. The bank must therefore call finishLoad after every load, and
 * the irkey editor's beginSave before any editor's save.
 */
#include "key_map_sub_files.h"
#include "../shell/outside_file.h"

#include "key_map_session.h"
#include "shell/document.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

// The editors are members built before this body runs, so their addresses are valid when
// registered; only ir_ is marked first.
KeyMapSubFiles::KeyMapSubFiles(Document &document, KeyMapSession &session)
    : document_(document), session_(session), ir_(*this, &KeySubFiles::ir, true),
      fp_(*this, &KeySubFiles::fp, false), re_(*this, &KeySubFiles::re, false),
      reset_(*this, &KeySubFiles::reset, false) {
    ShareBankContent &bank = document_.shareBank();
    bank.setEditor(SubFile::IrKey, &ir_);
    bank.setEditor(SubFile::FpKey, &fp_);
    bank.setEditor(SubFile::ReKey, &re_);
    bank.setEditor(SubFile::SpKey, &reset_);
}

// Unregisters all four so the bank keeps no pointers into a destroyed object.
KeyMapSubFiles::~KeyMapSubFiles() {
    ShareBankContent &bank = document_.shareBank();
    for (SubFile sub : {SubFile::IrKey, SubFile::FpKey, SubFile::ReKey, SubFile::SpKey})
        bank.setEditor(sub, nullptr);
}

void KeyMapSubFiles::Editor::reset() {
    // Every editor clears the shared buffers, but only the first closes the bank, so it is closed
    // once.
    owner_.loading_ = {};
    owner_.saving_.reset();
    if (first_)
        owner_.session_.closeBank();
}

bool KeyMapSubFiles::Editor::load(const QString &path, bool bigEndian, Prompter &) {
    owner_.loadingBigEndian_ = bigEndian;
    // An absent sub-file leaves its slot empty and is no error; the byte order is still noted.
    if (path.isEmpty())
        return true;
    auto bytes = readOutsideFile(path, kMaxOutsideSubFile);
    if (!bytes)
        return false;
    // Stores the bytes in this editor's own slot, e.g. fp_ fills loading_.fp.
    owner_.loading_.*member_ = *bytes;
    // The folder of the last sub-file loaded is the one handed to the session.
    owner_.folder_ = QFileInfo(path).absolutePath();
    return true;
}

bool KeyMapSubFiles::Editor::finishLoad(Prompter &prompter) {
    if (!first_)
        return true;
    const bool ok = owner_.session_.loadBank(owner_.loading_, !owner_.loadingBigEndian_,
                                             owner_.folder_, prompter);
    // Cleared so the raw bytes are not kept once the session has read them.
    owner_.loading_ = {};
    return ok;
}

void KeyMapSubFiles::Editor::startEmpty(bool bigEndian) {
    if (first_)
        owner_.session_.resetForNewBank(!bigEndian);
}

bool KeyMapSubFiles::Editor::beginSave(Prompter &prompter) {
    if (first_)
        owner_.saving_ = owner_.session_.saveBank(prompter);
    // The other editors only report whether the first one's save produced bytes.
    return owner_.saving_.has_value();
}

int64_t KeyMapSubFiles::Editor::save(const QString &path, int, bool, Prompter &prompter) {
    if (!owner_.saving_)
        return -1;
    const std::optional<QByteArray> &bytes = *owner_.saving_.*member_;
    // A sub-file with no content is deleted from disk rather than written empty, and counts as
    // zero bytes saved.
    if (!bytes || bytes->isEmpty()) {
        QFile::remove(path);
        return 0;
    }
    QString reason;
    if (!replaceFileContents(path, *bytes, &reason)) {
        prompter.warn(replaceFailureText(QStringLiteral("File access denided!!"), path, reason));
        return -1;
    }
    return bytes->size();
}

} // namespace vantor
