/*
 * Keeps each logo's record, stored sub-file bytes, picked source picture and preview, and changes
 * them for the logo window and for the share bank's editors. Picking or removing a picture emits
 * modified; load, reset and save emit only changed. Saving takes two steps. save writes the
 * sub-file and notes it in the slot's pending entry. saved, called once the bank has been built,
 * makes those bytes the stored sub-file. Encoding and decoding are reached only through LogoTools.
 */
#include "logos.h"
#include "../shell/outside_file.h"

#include "picture_check.h"
#include "shell/check_writable.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

// Up to this level a JPEG power-on logo is stored as it is.
constexpr int kJpegKeptUpTo = 5;

} // namespace

Logos::Logos(LogoTools tools, QObject *parent) : QObject(parent), tools_(std::move(tools)) {}

// The pending save is cleared as well, so a saved() that follows a clear finds nothing written and
// keeps nothing.
void Logos::clear(LogoSlot slot) {
    logos_[index(slot)] = Logo{};
    pending_[index(slot)] = Pending{};
}

void Logos::reset() {
    for (LogoSlot slot : kLogoSlots) {
        clear(slot);
        emit changed(index(slot));
    }
}

bool Logos::selectPicture(LogoSlot slot, const QString &path, Prompter &prompter) {
    const auto info = checkLogoPicture(path, slot, prompter);
    if (!info)
        return false;
    Logo &l = logos_[index(slot)];
    // Marker 1 and selected 1; the kind and sizes come from the check. For example, a JPEG picked
    // for the power-on slot gives kind 2, and one picked for TV gives kind 1.
    l.record = LogoRecord{1, 1, info->kind, info->width, info->height};
    l.source = path;
    l.preview = QImage(path, info->jpeg ? "JPG" : "BMP");
    // The stored bytes, their size and level describe the last written sub-file, which no longer
    // matches the new picture.
    l.stored.clear();
    l.encodedSize = 0;
    l.level = 0;
    pending_[index(slot)] = Pending{};
    emit changed(index(slot));
    emit modified(logoActiveType(slot));
    return true;
}

void Logos::remove(LogoSlot slot) {
    clear(slot);
    emit changed(index(slot));
    emit modified(logoActiveType(slot));
}

void Logos::makePreview(Logo &l, Prompter &prompter) {
    // The picture follows the 7-byte head; a stored sub-file shorter than the head gives an empty
    // picture.
    const QByteArray picture = l.stored.mid(kLogoHeadSize);
    QString cause;
    if (l.record.kind == kLogoKindJpeg) {
        l.preview = QImage::fromData(picture, "JPG");
        if (l.preview.isNull())
            cause = QStringLiteral("the JPEG picture cannot be read");
    } else {
        // The status text stays up while the stream is decoded, which can take up to the tools'
        // time limit.
        emit status(QStringLiteral("Transforming SSU Data..."));
        const auto bmp = decodeLogoStream(tools_, picture, &cause);
        emit status(QString());
        if (bmp) {
            l.preview = QImage::fromData(*bmp, "BMP");
            if (l.preview.isNull())
                cause = QStringLiteral("the decoded picture cannot be shown");
        }
    }
    // On either path a failure leaves the preview null; the logo itself is kept and only this
    // message tells of it.
    if (l.preview.isNull())
        prompter.tell(withCause(QStringLiteral("Can not open rec0.ppm or file not exist!"), cause),
                      QStringLiteral("Displaying"));
}

bool Logos::load(LogoSlot slot, const QString &path, bool bigEndian, Prompter &prompter) {
    // The slot is cleared first, so each early return below leaves no logo.
    clear(slot);
    emit changed(index(slot));
    if (path.isEmpty())
        return true;
    const QString title = QStringLiteral("Open bin File");
    // A missing file still returns true; only an existing file that cannot be read makes load
    // fail.
    if (!QFileInfo(path).isFile()) {
        prompter.tell(QStringLiteral("File:") + path + QStringLiteral(" no exist."), title);
        return true;
    }
    const auto read = readOutsideFile(path, kMaxOutsideSubFile);
    if (!read)
        return false;
    const QByteArray &bytes = *read;
    const auto head = decodeLogoHead(bytes, bigEndian);
    if (!head) {
        prompter.tell(QStringLiteral("File:") + path +
                          QStringLiteral(" is shorter than the 7-byte logo head: no logo."),
                      title);
        return true;
    }
    Logo &l = logos_[index(slot)];
    // The head's sides are two-byte values, so they fit int32_t; selected is 0 because no picture
    // has been picked.
    l.record = LogoRecord{1, 0, static_cast<uint8_t>(head->kind), static_cast<int32_t>(head->width),
                          static_cast<int32_t>(head->height)};
    l.stored = bytes;
    // A file of exactly 7 bytes gives 0 here; a head with width 0 leaves the logo absent and makes
    // no preview.
    l.encodedSize = bytes.size() - kLogoHeadSize;
    if (previewOnLoad_ && l.present())
        makePreview(l, prompter);
    emit changed(index(slot));
    return true;
}

int64_t Logos::save(LogoSlot slot, const QString &path, int quality, bool bigEndian,
                    Prompter &prompter) {
    Logo &l = logos_[index(slot)];
    Pending &p = pending_[index(slot)];
    // Any earlier pending entry is dropped first, so after a failed save written stays false and
    // saved() changes nothing.
    p = Pending{};
    if (!l.present()) {
        // No stale file of an earlier bank may be built into this one.
        removeFileForce(path);
        // Marked written with no bytes, so saved() emits changed but keeps nothing.
        p.written = true;
        return 0;
    }
    QByteArray picture;
    uint8_t kind = l.record.kind;
    // With no picked picture the loaded sub-file is written back. Its picture bytes and its kind
    // byte at offset 2 are kept, and the head is rebuilt with the record's sizes in the requested
    // byte order.
    if (l.source.isEmpty()) {
        if (l.stored.size() < kLogoHeadSize) {
            removeFileForce(path);
            p.written = true;
            return 0;
        }
        picture = l.stored.mid(kLogoHeadSize);
        kind = static_cast<uint8_t>(l.stored[2]);
        p.level = l.level;
    } else if (l.record.kind != kLogoKindJpeg || quality > kJpegKeptUpTo) {
        QString cause;
        const auto stream = encodeLogoPicture(tools_, l.source, quality, &cause);
        if (!stream) {
            prompter.tell(
                withCause(QStringLiteral("Picture format conversion failed. File:") + l.source,
                          cause),
                QStringLiteral("Save Logo"));
            return -1;
        }
        picture = *stream;
        kind = kLogoKindMpeg2;
        p.level = quality;
    } else {
        // A file that cannot be read and an empty file are handled alike.
        picture = readOutsideFile(l.source, kMaxOutsideSubFile).value_or(QByteArray());
        if (picture.isEmpty()) {
            prompter.tell(
                withCause(QStringLiteral("Picture format conversion failed. File:") + l.source,
                          QStringLiteral("the picture cannot be read")),
                QStringLiteral("Save Logo"));
            return -1;
        }
        kind = kLogoKindJpeg;
    }
    const QByteArray bytes =
        logoSubFileBytes(kind, l.record.width, l.record.height, picture, bigEndian);
    QString reason;
    // On failure the pending entry stays unwritten, so saved() keeps the earlier stored bytes.
    if (!replaceFileContents(path, bytes, &reason)) {
        prompter.tell(replaceFailureText(accessDeniedMessage(kFolderReadOnly), path, reason),
                      QStringLiteral("Save Database to File"));
        return -1;
    }
    p.written = true;
    p.bytes = bytes;
    return bytes.size();
}

void Logos::saved(LogoSlot slot) {
    Pending &p = pending_[index(slot)];
    if (!p.written)
        return;
    Logo &l = logos_[index(slot)];
    // A logo saved as absent has empty pending bytes, so it keeps no stored sub-file.
    if (l.present() && !p.bytes.isEmpty()) {
        l.stored = p.bytes;
        l.encodedSize = p.bytes.size() - kLogoHeadSize;
        l.level = p.level;
    }
    p = Pending{};
    emit changed(index(slot));
}

bool Logos::takesQuality(LogoSlot slot) const {
    const Logo &l = logos_[index(slot)];
    // A loaded logo without a picked picture is written back unchanged, so the quality level does
    // not apply to it.
    return l.present() && !l.source.isEmpty();
}

} // namespace vantor
