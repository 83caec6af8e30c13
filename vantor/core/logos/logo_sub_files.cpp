/*
 * Connects the three logos to the share bank. One Editor per logo slot is registered for that
 * slot's sub-file, and each editor passes the bank's reset, load, save, saved and quality
 * questions to the shared Logos object, adding its own slot. The constructor also turns the logos'
 * modified signal into the document's modified mark, and the destructor undoes both registrations.
 */
#include "logo_sub_files.h"

#include "logos.h"
#include "shell/document.h"
#include "shell/prompter.h"

namespace vantor {

// The sub-file is PowerLogo plus the slot's number, so Radio (2) gives the value two past
// PowerLogo, and TV gives the one between them.
SubFile logoSubFile(LogoSlot slot) {
    return static_cast<SubFile>(static_cast<int>(SubFile::PowerLogo) + static_cast<int>(slot));
}

LogoSubFiles::LogoSubFiles(Document &document, Logos &logos)
    : document_(document), logos_(logos), power_(logos, LogoSlot::Power), tv_(logos, LogoSlot::Tv),
      radio_(logos, LogoSlot::Radio) {
    document_.shareBank().setEditor(SubFile::PowerLogo, &power_);
    document_.shareBank().setEditor(SubFile::TvLogo, &tv_);
    document_.shareBank().setEditor(SubFile::RadioLogo, &radio_);
    QObject::connect(&logos_, &Logos::modified, &document_,
                     [this](int type) { document_.setModified(type, true); });
}

LogoSubFiles::~LogoSubFiles() {
    // A null method disconnects every connection from the modified signal to the document, the
    // lambda that captures this included, so it cannot run on a destroyed object.
    QObject::disconnect(&logos_, &Logos::modified, &document_, nullptr);
    document_.shareBank().setEditor(SubFile::PowerLogo, nullptr);
    document_.shareBank().setEditor(SubFile::TvLogo, nullptr);
    document_.shareBank().setEditor(SubFile::RadioLogo, nullptr);
}

void LogoSubFiles::Editor::reset() {
    // Reset logos clears all three; each editor is reset in turn, so it clears its own.
    ScriptedPrompter quiet;
    // An empty path makes load clear the slot and return at once, so the byte order is never read
    // and the quiet prompter gets no message.
    logos_.load(slot_, QString(), false, quiet); // no file: the order is not used
}

bool LogoSubFiles::Editor::load(const QString &path, bool bigEndian, Prompter &prompter) {
    return logos_.load(slot_, path, bigEndian, prompter);
}

int64_t LogoSubFiles::Editor::save(const QString &path, int quality, bool bigEndian,
                                   Prompter &prompter) {
    return logos_.save(slot_, path, quality, bigEndian, prompter);
}

void LogoSubFiles::Editor::saved() {
    logos_.saved(slot_);
}

bool LogoSubFiles::Editor::takesQuality() const {
    return logos_.takesQuality(slot_);
}

} // namespace vantor
