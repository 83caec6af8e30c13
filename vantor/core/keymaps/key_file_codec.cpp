/*
 * Turns the four key sub-files of a share bank into key maps and back. The decode functions work
 * on bytes, and the parse functions read a file first and then decode. loadKeySubFiles and
 * loadKeySubFilesFrom fill a whole KeyMaps or leave it empty. saveKeySubFiles runs the four
 * encoders and turns empty results into absent kinds. Every reader resets its output before it
 * checks anything, and assigns the decoded maps only after all length checks pass, so a damaged
 * file never leaves a partly filled kind.
 */
#include "key_file_codec.h"
#include "../shell/outside_file.h"

#include "../shell/prompter.h"
#include "key_file_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kIrTitle = QStringLiteral("Parse IRMaps file");
const QString kFpTitle = QStringLiteral("Parse FPMaps file");
// The reset key's messages share the RE title.
const QString kReTitle = QStringLiteral("Parse REMaps file");

// "<lead> File:<path> is too short: <n> bytes, <need> needed."
bool tooShort(const QString &lead, const QString &path, qsizetype length, qsizetype need,
              const QString &title, Prompter &prompter) {
    // Always answers false, so a reader can return this call directly.
    prompter.tell(lead + QStringLiteral(" File:") + path + QStringLiteral(" is too short: ") +
                      QString::number(length) + QStringLiteral(" bytes, ") + QString::number(need) +
                      QStringLiteral(" needed."),
                  title);
    return false;
}

// Copies `count` bytes starting at `at`, one key per byte. The caller must already have checked
// that `at + count` fits inside `bytes`.
KeyList keysAt(const QByteArray &bytes, qsizetype at, qsizetype count) {
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData()) + at;
    return KeyList(p, p + count);
}

// Writes each key as one raw byte, the inverse of keysAt.
void appendKeys(const KeyList &keys, QByteArray &out) {
    out.append(reinterpret_cast<const char *>(keys.data()), static_cast<qsizetype>(keys.size()));
}

template <class Map> void resetMapList(KeyMapList<Map> &list) {
    list = KeyMapList<Map>{};
}

// Builds the file head from a list's mark and counts; the map count and the index are narrowed to
// 32 bits.
KeyFileHead headOf(const KeyFileMark &mark, size_t mapCount, int useIndex) {
    KeyFileHead h;
    h.format = mark.format;
    h.reserved = mark.reserved;
    h.mapCount = static_cast<uint32_t>(mapCount);
    h.useIndex = static_cast<uint32_t>(useIndex);
    return h;
}

// Reads the whole file; a missing one gives "<lead> File:<path>not exist.".
std::optional<QByteArray> readKeyFile(const QString &path, const QString &lead,
                                      const QString &title, Prompter &prompter) {
    // No message is added here when bytes come back. The callers' leads end in "File:", and the
    // message puts the path right after the lead with no space before "not exist.".
    auto bytes = readOutsideFile(path, kMaxOutsideSubFile);
    if (!bytes)
        prompter.tell(lead + path + QStringLiteral("not exist."), title);
    return bytes;
}

bool writerFailed(const QString &text, const QString &title, Prompter &prompter) {
    prompter.tell(text, title);
    return false;
}

} // namespace

bool decodeIrKeyFile(const QByteArray &bytes, bool little, const QString &path, IrKeyMaps &out,
                     Prompter &prompter) {
    // Reset first, so every early return below leaves the IR maps empty.
    resetMapList(out);
    const QString lead = QStringLiteral("Parse IRMaps error!");
    if (bytes.size() < kKeyFileHeadSize)
        return tooShort(lead, path, bytes.size(), kKeyFileHeadSize, kIrTitle, prompter);
    const KeyFileHead head = decodeRecord<kKeyFileHeadFields>(bytes, 0, little);
    // The IR layout is the head, then mapCount fixed-size records, then all keys back to back.
    // mapCount is widened before the multiply. For example, 2 maps end the records at
    // kKeyFileHeadSize + 2 × kIrMapRecordSize.
    const qsizetype recordsEnd = kKeyFileHeadSize + qsizetype(head.mapCount) * kIrMapRecordSize;
    if (bytes.size() < recordsEnd)
        return tooShort(lead, path, bytes.size(), recordsEnd, kIrTitle, prompter);
    IrKeyMaps maps;
    maps.mark = {static_cast<uint8_t>(head.format), static_cast<uint8_t>(head.reserved)};
    maps.useIndex = static_cast<int>(head.useIndex);
    std::vector<uint32_t> counts;
    // The key counts of all records are summed and checked against the length before any key is
    // read.
    qsizetype need = recordsEnd;
    for (uint32_t i = 0; i < head.mapCount; ++i) {
        const IrMapRecord r = decodeRecord<kIrMapRecordFields>(
            bytes, kKeyFileHeadSize + qsizetype(i) * kIrMapRecordSize, little);
        IrKeyMap m;
        m.customerCode = static_cast<uint8_t>(r.customerCode);
        m.customerCode1 = static_cast<uint8_t>(r.customerCode1);
        // The file value of the decode mode is turned into the program's value with the bank's
        // byte order.
        m.decodeMode = decodeModeFromFile(static_cast<uint8_t>(r.decodeCode), little);
        m.frequency = static_cast<uint8_t>(r.frequency);
        m.descriptor = r.descriptor;
        maps.maps.push_back(std::move(m));
        counts.push_back(r.keyCount);
        need += r.keyCount;
    }
    if (bytes.size() < need)
        return tooShort(lead, path, bytes.size(), need, kIrTitle, prompter);
    // The keys of each map follow those of the map before, in record order. For example, with
    // counts 3 and 5, map 0 takes bytes recordsEnd to recordsEnd + 3 and map 1 takes the next 5.
    qsizetype at = recordsEnd;
    for (size_t i = 0; i < counts.size(); ++i) {
        maps.maps[i].keys = keysAt(bytes, at, counts[i]);
        at += counts[i];
    }
    // `out` is assigned only after every check, so a partly read list never reaches the caller.
    out = std::move(maps);
    return true;
}

bool decodeFpKeyFile(const QByteArray &bytes, const QString &path, FpKeyMaps &out,
                     Prompter &prompter) {
    resetMapList(out);
    const QString lead = QStringLiteral("Parse FPMaps error!");
    if (bytes.size() < kKeyFileHeadSize)
        return tooShort(lead, path, bytes.size(), kKeyFileHeadSize, kFpTitle, prompter);
    // No field wider than a byte: the byte order does not matter.
    const KeyFileHead head = decodeRecord<kKeyFileHeadFields>(bytes, 0, false);
    // The FP layout is the head, then one key-count byte per map, then the keys. For example,
    // mapCount 2 with counts 4 and 6 needs kKeyFileHeadSize + 2 + 10 bytes.
    const qsizetype countsEnd = kKeyFileHeadSize + qsizetype(head.mapCount);
    if (bytes.size() < countsEnd)
        return tooShort(lead, path, bytes.size(), countsEnd, kFpTitle, prompter);
    qsizetype need = countsEnd;
    for (uint32_t i = 0; i < head.mapCount; ++i)
        need += static_cast<uint8_t>(bytes[kKeyFileHeadSize + i]);
    if (bytes.size() < need)
        return tooShort(lead, path, bytes.size(), need, kFpTitle, prompter);
    FpKeyMaps maps;
    maps.mark = {static_cast<uint8_t>(head.format), static_cast<uint8_t>(head.reserved)};
    maps.useIndex = static_cast<int>(head.useIndex);
    qsizetype at = countsEnd;
    for (uint32_t i = 0; i < head.mapCount; ++i) {
        const qsizetype count = static_cast<uint8_t>(bytes[kKeyFileHeadSize + i]);
        maps.maps.push_back(keysAt(bytes, at, count));
        at += count;
    }
    out = std::move(maps);
    return true;
}

bool decodeReKeyFile(const QByteArray &bytes, const QString &path, KeyList &out,
                     Prompter &prompter) {
    out.clear();
    // An empty RE file is refused; any other length is accepted whole.
    if (bytes.isEmpty()) {
        prompter.tell(QStringLiteral("Parse REMaps error! File :") + path +
                          QStringLiteral(" lenght = 0."),
                      kReTitle);
        return false;
    }
    // The file holds the keys and nothing else; a list longer than the editor takes is kept
    // whole and written back as it was.
    out = keysAt(bytes, 0, bytes.size());
    return true;
}

bool decodeResetKeyFile(const QByteArray &bytes, bool little, const QString &path, ResetKey &out,
                        Prompter &prompter) {
    out = ResetKey{};
    // The file must be exactly kResetKeyFileSize bytes; a longer file is refused as well as a
    // shorter one.
    if (bytes.size() != kResetKeyFileSize) {
        prompter.tell(QStringLiteral("Parse SPMaps error! File :") + path +
                          QStringLiteral(" lenght(") + QString::number(bytes.size()) +
                          QStringLiteral(") <> 8."),
                      kReTitle);
        return false;
    }
    const ResetKeyRecord r = decodeRecord<kResetKeyFields>(bytes, 0, little);
    // `loaded` keeps the values as read, so encodeResetKeyFile can tell whether the key has been
    // changed since.
    out.enabled = true;
    out.values.rawCode = r.rawCode;
    out.values.defaultEvent = static_cast<uint16_t>(r.defaultEvent);
    out.values.triggerKey = static_cast<uint8_t>(r.triggerKey);
    out.values.delay = static_cast<uint8_t>(r.delay);
    out.loaded = out.values;
    return true;
}

bool parseIrKeyFile(const QString &path, bool little, IrKeyMaps &out, Prompter &prompter) {
    // Reset here as well, so a missing file also leaves the kind empty. The decode function resets
    // it again when it runs.
    resetMapList(out);
    const auto bytes =
        readKeyFile(path, QStringLiteral("Parse IRMaps error! File:"), kIrTitle, prompter);
    return bytes && decodeIrKeyFile(*bytes, little, path, out, prompter);
}

bool parseFpKeyFile(const QString &path, FpKeyMaps &out, Prompter &prompter) {
    resetMapList(out);
    const auto bytes =
        readKeyFile(path, QStringLiteral("Parse FPMaps error! File:"), kFpTitle, prompter);
    return bytes && decodeFpKeyFile(*bytes, path, out, prompter);
}

bool parseReKeyFile(const QString &path, KeyList &out, Prompter &prompter) {
    out.clear();
    const auto bytes =
        readKeyFile(path, QStringLiteral("Parse REMaps error! File:"), kReTitle, prompter);
    return bytes && decodeReKeyFile(*bytes, path, out, prompter);
}

bool parseResetKeyFile(const QString &path, bool little, ResetKey &out, Prompter &prompter) {
    out = ResetKey{};
    const auto bytes =
        readKeyFile(path, QStringLiteral("Parse SPMaps error! File :"), kReTitle, prompter);
    return bytes && decodeResetKeyFile(*bytes, little, path, out, prompter);
}

std::optional<QByteArray> encodeIrKeyFile(const IrKeyMaps &maps, bool little, Prompter &prompter) {
    // A list with no maps gives an empty array rather than a failure, and saveKeySubFiles leaves
    // that kind out.
    if (maps.maps.empty())
        return QByteArray();
    const QString title = QStringLiteral("Save IRMaps file");
    if (maps.maps.size() > kMaxKeyMaps) {
        writerFailed(QStringLiteral("Key Maps Max number is ") + QString::number(kMaxKeyMaps),
                     title, prompter);
        return std::nullopt;
    }
    QByteArray out;
    encodeRecord<kKeyFileHeadFields>(headOf(maps.mark, maps.maps.size(), maps.useIndex), little,
                                     out);
    for (size_t i = 0; i < maps.maps.size(); ++i) {
        const IrKeyMap &m = maps.maps[i];
        // More than 0xFFFF keys in one map is refused, even though keyCount is a 32-bit field in
        // the record.
        if (m.keys.size() > 0xFFFF) {
            writerFailed(QStringLiteral("IR key map ") + QString::number(i) +
                             QStringLiteral(" holds more keys than irkey.bin can count."),
                         title, prompter);
            return std::nullopt;
        }
        IrMapRecord r;
        r.customerCode = m.customerCode;
        r.customerCode1 = m.customerCode1;
        r.decodeCode = decodeModeToFile(m.decodeMode, little);
        r.frequency = m.frequency;
        r.keyCount = static_cast<uint32_t>(m.keys.size());
        r.descriptor = m.descriptor;
        encodeRecord<kIrMapRecordFields>(r, little, out);
    }
    // All records come first, then every map's keys in the same order, which matches what
    // decodeIrKeyFile expects.
    for (const IrKeyMap &m : maps.maps)
        appendKeys(m.keys, out);
    return out;
}

std::optional<QByteArray> encodeFpKeyFile(const FpKeyMaps &maps, Prompter &prompter) {
    if (maps.maps.empty())
        return QByteArray();
    const QString title = QStringLiteral("Save FPMaps file");
    if (maps.maps.size() > kMaxKeyMaps) {
        writerFailed(QStringLiteral("Key Maps Max number is ") + QString::number(kMaxKeyMaps),
                     title, prompter);
        return std::nullopt;
    }
    QByteArray out;
    // The head is written with the byte order fixed, as in decodeFpKeyFile, so the FP file looks
    // the same in either bank order.
    encodeRecord<kKeyFileHeadFields>(headOf(maps.mark, maps.maps.size(), maps.useIndex), false,
                                     out);
    for (size_t i = 0; i < maps.maps.size(); ++i) {
        // Each map's count is stored in a single byte, so a map may hold at most 255 keys.
        if (maps.maps[i].size() > 0xFF) {
            writerFailed(QStringLiteral("FP key map ") + QString::number(i) +
                             QStringLiteral(" holds more keys than fpkey.bin can count."),
                         title, prompter);
            return std::nullopt;
        }
        out.append(static_cast<char>(maps.maps[i].size()));
    }
    for (const KeyList &keys : maps.maps)
        appendKeys(keys, out);
    return out;
}

// The keys are written as they stand and this writer never fails. An empty list gives an empty
// array, so the kind becomes absent.
std::optional<QByteArray> encodeReKeyFile(const KeyList &keys, Prompter &) {
    QByteArray out;
    appendKeys(keys, out);
    return out;
}

std::optional<QByteArray> encodeResetKeyFile(const ResetKey &key, bool little, int nameCount,
                                             Prompter &prompter) {
    if (!key.enabled)
        return QByteArray();
    const ResetKeyValues &v = key.values;
    // A key read from the bank and left unchanged is written back even when its delay is 0 or its
    // event is out of range. For example, with nameCount 10, a default event of 10 passes only
    // while it equals the value read.
    const bool asRead = key.loaded && *key.loaded == v;
    if (!asRead && (v.delay == 0 || v.defaultEvent >= nameCount)) {
        prompter.tell(QStringLiteral("Special key set error"));
        return std::nullopt;
    }
    ResetKeyRecord r;
    r.rawCode = v.rawCode;
    r.defaultEvent = v.defaultEvent;
    r.triggerKey = v.triggerKey;
    r.delay = v.delay;
    QByteArray out;
    encodeRecord<kResetKeyFields>(r, little, out);
    return out;
}

bool loadKeySubFiles(KeyMaps &maps, const KeySubFiles &files, bool little, const QString &folder,
                     Prompter &prompter) {
    // A bank without a kind must not keep the previous bank's maps of that kind.
    maps = KeyMaps{};
    const auto pathOf = [&](const char *name) {
        return QDir(folder).filePath(QString::fromLatin1(name));
    };
    bool ok = true;
    // The kinds are decoded in the order IR, FP, RE, reset. Once one fails, the remaining kinds
    // are skipped.
    if (files.ir)
        ok = decodeIrKeyFile(*files.ir, little, pathOf(kIrKeyFileName), maps.ir, prompter);
    if (ok && files.fp)
        ok = decodeFpKeyFile(*files.fp, pathOf(kFpKeyFileName), maps.fp, prompter);
    if (ok && files.re)
        ok = decodeReKeyFile(*files.re, pathOf(kReKeyFileName), maps.re, prompter);
    if (ok && files.reset)
        ok = decodeResetKeyFile(*files.reset, little, pathOf(kResetKeyFileName), maps.reset,
                                prompter);
    // A failure clears all kinds, including those already decoded, so nothing of a damaged bank
    // stays.
    if (!ok)
        maps = KeyMaps{};
    return ok;
}

bool loadKeySubFilesFrom(KeyMaps &maps, const QString &folder, const KeySubFilesPresent &present,
                         bool little, Prompter &prompter) {
    maps = KeyMaps{};
    const auto pathOf = [&](const char *name) {
        return QDir(folder).filePath(QString::fromLatin1(name));
    };
    // The && chain stops at the first present kind that fails, so later files are not read and
    // give no messages.
    const bool ok =
        (!present.ir || parseIrKeyFile(pathOf(kIrKeyFileName), little, maps.ir, prompter)) &&
        (!present.fp || parseFpKeyFile(pathOf(kFpKeyFileName), maps.fp, prompter)) &&
        (!present.re || parseReKeyFile(pathOf(kReKeyFileName), maps.re, prompter)) &&
        (!present.reset ||
         parseResetKeyFile(pathOf(kResetKeyFileName), little, maps.reset, prompter));
    if (!ok)
        maps = KeyMaps{};
    return ok;
}

std::optional<KeySubFiles> saveKeySubFiles(const KeyMaps &maps, bool little, int nameCount,
                                           Prompter &prompter) {
    // The encoders run in the order IR, FP, RE, reset. The first one that fails ends the save with
    // no result, and the writers after it never run.
    const auto ir = encodeIrKeyFile(maps.ir, little, prompter);
    if (!ir)
        return std::nullopt;
    const auto fp = encodeFpKeyFile(maps.fp, prompter);
    if (!fp)
        return std::nullopt;
    const auto re = encodeReKeyFile(maps.re, prompter);
    if (!re)
        return std::nullopt;
    const auto reset = encodeResetKeyFile(maps.reset, little, nameCount, prompter);
    if (!reset)
        return std::nullopt;
    // An empty array stands for a kind with nothing to write, and becomes an absent sub-file.
    const auto present = [](const QByteArray &b) {
        return b.isEmpty() ? std::nullopt : std::optional<QByteArray>(b);
    };
    return KeySubFiles{present(*ir), present(*fp), present(*re), present(*reset)};
}

} // namespace vantor
