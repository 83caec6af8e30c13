/*
 * Exports and imports one kind of key data at a time through an ini exchange file, with one
 * section per kind (IRKEY, FPKEY, REKEY, KEYNAME). A section holds KEYCODE with the comma-joined
 * key functions or names, and KEYHEADER for the map kinds: six IR fields, or the FP/RE key count.
 * RC_OK marks a section as complete. Export saves RC_OK empty first and sets it only in a later
 * save together with the data. readRc checks everything into an RcContent before the import
 * functions ask for confirmation and replace the edited map, the RE list or the name list.
 */
#include "rc_exchange.h"

#include "../shell/file_replace.h"
#include "../shell/ini_file.h"
#include "../shell/prompter.h"
#include "key_names.h"

#include <QFileInfo>

namespace vantor {

namespace {

const QString kKeyHeader = QStringLiteral("KEYHEADER");
const QString kKeyCode = QStringLiteral("KEYCODE");
const QString kRcOk = QStringLiteral("RC_OK");
const QString kImportMapTitle = QStringLiteral("import key map");

// The IR "KEYHEADER" fields in their order.
enum class HeaderValue { Byte, DecodeMode, Frequency, KeyCount, Descriptor };
// member is null for the key count and the descriptor, so it is dereferenced only for the Byte,
// DecodeMode and Frequency kinds.
struct IrHeaderField {
    const char *name;
    HeaderValue kind;
    uint8_t IrKeyMap::*member; // the numbers kept in the map
};
// This order is the order of the values in KEYHEADER for both export and import; reordering it
// changes the file format.
const IrHeaderField kIrHeaderFields[] = {
    {"customer code", HeaderValue::Byte, &IrKeyMap::customerCode},
    {"customer code 1", HeaderValue::Byte, &IrKeyMap::customerCode1},
    {"decode mode", HeaderValue::DecodeMode, &IrKeyMap::decodeMode},
    {"frequency", HeaderValue::Frequency, &IrKeyMap::frequency},
    {"key count", HeaderValue::KeyCount, nullptr},
    {"descriptor", HeaderValue::Descriptor, nullptr},
};
constexpr int kIrHeaderFieldCount = std::size(kIrHeaderFields);

// The kind's name in the failed-write message and its title.
QString exportName(RcSection s) {
    switch (s) {
    case RcSection::Ir:
        return QStringLiteral("IR Key");
    case RcSection::Fp:
        return QStringLiteral("FP Key");
    case RcSection::Re:
        return QStringLiteral("RE Key");
    case RcSection::KeyNames:
        return QStringLiteral("Key Name");
    }
    return {};
}

QString joinKeys(const KeyList &keys) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(keys.size()));
    for (uint8_t k : keys)
        parts << QString::number(k);
    return parts.join(QLatin1Char(','));
}

// The fields of a comma-separated value; none in an empty one.
QStringList fieldsOf(const QString &text) {
    // Splitting an empty string would give one empty field, so an empty header counts as zero
    // fields here.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

std::optional<int> decimal(const QString &text) {
    bool ok = false;
    // Only base 10, after trimming: "0x10" is refused here.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

class RcReader {
  public:
    RcReader(RcSection section, const QString &path, Prompter &prompter)
        : section_(section), path_(path), prompter_(prompter) {}

    // The "… infomation error" box with the reason on a second line.
    bool refuse(const QString &reason) const {
        // FP and RE sections share the FP wording.
        const QString lead = section_ == RcSection::Ir ? QStringLiteral("IR key infomation error")
                             : section_ == RcSection::KeyNames
                                 ? QStringLiteral(" key name infomation error")
                                 : QStringLiteral("FP key infomation error");
        prompter_.tell(QStringLiteral("The file:") + path_ + lead +
                       (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
        return false;
    }
    bool missing() const {
        const QString what = section_ == RcSection::Ir ? QStringLiteral(" no IR key infomation")
                             : section_ == RcSection::KeyNames
                                 ? QStringLiteral(" no key name infomation")
                                 : QStringLiteral(" no FP key infomation");
        prompter_.tell(QStringLiteral("The file:") + path_ + what);
        return false;
    }

    bool keys(const QString &text, KeyList &out) const {
        const QStringList parts = text.split(QLatin1Char(','));
        // 256 or more parts are refused before any of them is parsed.
        if (parts.size() > kMaxKeys)
            return refuse(QString::number(parts.size()) +
                          QStringLiteral(" key codes; a map holds at most 255."));
        // Cleared first; a bad code further on leaves it partly filled, and readRc then drops the
        // whole result.
        out.clear();
        for (const QString &p : parts) {
            const auto v = decimal(p);
            if (!v || *v < 0 || *v > 255)
                return refuse(QStringLiteral("Key code \"") + p.trimmed() +
                              QStringLiteral("\" is not a number from 0 to 255."));
            out.push_back(static_cast<uint8_t>(*v));
        }
        return true;
    }

    bool irHeader(const QString &text, bool little, IrKeyMap &out) const {
        const QStringList parts = fieldsOf(text);
        // Exactly six fields are required; any other count is refused with no reason line.
        if (parts.size() != kIrHeaderFieldCount)
            return refuse({});
        for (int i = 0; i < kIrHeaderFieldCount; ++i) {
            const IrHeaderField &f = kIrHeaderFields[i];
            const QString name = QLatin1String(f.name);
            // Byte fields take 0..255; decode mode and frequency are limited by their list
            // lengths, e.g. 0..4 for a big-endian bank, 0..7 for a little-endian one, and 0..3 for
            // frequency.
            int limit = 256;
            switch (f.kind) {
            // The stated key count is not compared with KEYCODE; the number of parsed codes sets
            // the map's size.
            case HeaderValue::KeyCount: // the codes themselves decide
                continue;
            case HeaderValue::Descriptor: {
                // Trimmed and converted to Latin-1; up to 8 bytes are taken, an empty descriptor
                // included.
                const QByteArray d = parts[i].trimmed().toLatin1();
                if (d.size() > kDescriptorSize)
                    return refuse(QStringLiteral("The descriptor \"") + parts[i].trimmed() +
                                  QStringLiteral("\" is longer than 8 characters."));
                out.descriptor = d;
                continue;
            }
            case HeaderValue::DecodeMode:
                limit = static_cast<int>(decodeModeNames(little).size());
                break;
            case HeaderValue::Frequency:
                limit = static_cast<int>(kFrequencies.size());
                break;
            case HeaderValue::Byte:
                break;
            }
            const auto v = decimal(parts[i]);
            if (!v || *v < 0 || *v >= limit)
                return refuse(QStringLiteral("The ") + name + QStringLiteral(" \"") +
                              parts[i].trimmed() + QStringLiteral("\" is not a number from 0 to ") +
                              QString::number(limit - 1) + QStringLiteral("."));
            // Reached only for the three kinds that have a member.
            out.*f.member = static_cast<uint8_t>(*v);
        }
        return true;
    }

  private:
    RcSection section_;
    QString path_;
    Prompter &prompter_;
};

bool confirm(const QString &text, const QString &title, Prompter &prompter) {
    // Only an explicit Yes confirms; No or closing the box refuses.
    return prompter.ask(text, title, PromptButtons::YesNo, PromptIcon::Question) ==
           PromptAnswer::Yes;
}

} // namespace

RcSection rcSectionOf(KeyKind kind) {
    switch (kind) {
    case KeyKind::Ir:
        return RcSection::Ir;
    case KeyKind::Fp:
        return RcSection::Fp;
    case KeyKind::Re:
        return RcSection::Re;
    }
    return RcSection::Ir;
}

QString rcSectionName(RcSection section) {
    switch (section) {
    case RcSection::Ir:
        return QStringLiteral("IRKEY");
    case RcSection::Fp:
        return QStringLiteral("FPKEY");
    case RcSection::Re:
        return QStringLiteral("REKEY");
    case RcSection::KeyNames:
        return QStringLiteral("KEYNAME");
    }
    return {};
}

bool rcHasContent(const KeyMaps &maps, const QStringList &names, RcSection section) {
    // The name list counts as content when it is non-empty; a map kind needs an edited list with
    // at least one key.
    if (section == RcSection::KeyNames)
        return !names.isEmpty();
    const KeyList *keys = maps.editedKeys(section == RcSection::Ir   ? KeyKind::Ir
                                          : section == RcSection::Fp ? KeyKind::Fp
                                                                     : KeyKind::Re);
    return keys && !keys->empty();
}

ExportResult exportRc(const KeyMaps &maps, const QStringList &names, RcSection section,
                      const QString &path, Prompter &prompter) {
    // An empty kind writes nothing and shows no message; the caller tells this apart through
    // NothingToWrite.
    if (!rcHasContent(maps, names, section))
        return ExportResult::NothingToWrite;
    std::optional<QString> header;
    QString codes;
    switch (section) {
    case RcSection::Ir: {
        // rcHasContent already found an edited IR map, so m is not null here.
        const IrKeyMap *m = maps.ir.edited();
        QStringList fields;
        for (const IrHeaderField &f : kIrHeaderFields) {
            switch (f.kind) {
            case HeaderValue::KeyCount:
                // The written count is the real list size, which import ignores.
                fields << QString::number(m->keys.size());
                break;
            case HeaderValue::Descriptor:
                fields << QString::fromLatin1(m->descriptor);
                break;
            default:
                fields << QString::number(m->*f.member);
            }
        }
        header = fields.join(QLatin1Char(','));
        codes = joinKeys(m->keys);
        break;
    }
    case RcSection::Fp:
    case RcSection::Re: {
        const KeyList *keys = maps.editedKeys(section == RcSection::Fp ? KeyKind::Fp : KeyKind::Re);
        // The FP and RE header is just the key count, the single field readRc requires.
        header = QString::number(keys->size());
        codes = joinKeys(*keys);
        break;
    }
    case RcSection::KeyNames:
        // The name list has no header, so KEYHEADER is not written for this section.
        codes = names.join(QLatin1Char(','));
        break;
    }

    const QString name = rcSectionName(section);
    IniFile ini(path);
    // Loaded first so that other sections and values already in the file are kept.
    ini.load();
    // RC_OK is cleared and saved before the data, so a failure between the two saves leaves a
    // section that readRc reports as missing, not half-written data marked complete.
    ini.setValue(name, kRcOk, QString());
    QString cause;
    bool ok = ini.save(&cause);
    if (ok) {
        if (header)
            ini.setValue(name, kKeyHeader, *header);
        ini.setValue(name, kKeyCode, codes);
        ini.setValue(name, kRcOk, kRcOk);
        ok = ini.save(&cause);
    }
    if (ok)
        return ExportResult::Written;
    prompter.tell(
        withCause(QStringLiteral("Export ") + exportName(section) + QStringLiteral("fails"), cause),
        QStringLiteral("Export ") + exportName(section) + QStringLiteral("to File"));
    return ExportResult::Failed;
}

std::optional<RcContent> readRc(RcSection section, bool little, const QString &path,
                                Prompter &prompter) {
    const RcReader reader(section, path, prompter);
    IniFile ini(path);
    // A file that is there but cannot be taken (a device, a huge file) is refused as such.
    if (!ini.load() && QFileInfo::exists(path)) {
        reader.refuse(ini.loadError());
        return std::nullopt;
    }
    const QString name = rcSectionName(section);
    const QString codes = ini.readString(name, kKeyCode, QString());
    // Both the completion mark and a non-empty KEYCODE are required.
    if (ini.readString(name, kRcOk, QString()) != kRcOk || codes.isEmpty()) {
        reader.missing();
        return std::nullopt;
    }
    RcContent c;
    if (section == RcSection::KeyNames) {
        // Names are trimmed before they are checked, so " KEY_UP " is kept as "KEY_UP", while an
        // empty entry fails as blank.
        c.names = codes.split(QLatin1Char(','));
        for (QString &n : c.names)
            n = n.trimmed();
        if (const auto problem = keyNameListProblem(c.names)) {
            reader.refuse(*problem);
            return std::nullopt;
        }
        return c;
    }
    const QString header = ini.readString(name, kKeyHeader, QString());
    if (section == RcSection::Ir) {
        if (!reader.irHeader(header, little, c.map))
            return std::nullopt;
    } else if (fieldsOf(header).size() != 1) {
        reader.refuse({});
        return std::nullopt;
    }
    if (!reader.keys(codes, c.map.keys))
        return std::nullopt;
    return c;
}

bool importRcKeys(KeyMaps &maps, KeyKind kind, bool little, const QString &path,
                  Prompter &prompter) {
    // The file is read and checked before any question, so a bad file asks nothing and changes no
    // map.
    const auto content = readRc(rcSectionOf(kind), little, path, prompter);
    if (!content)
        return false;
    switch (kind) {
    case KeyKind::Ir:
    case KeyKind::Fp: {
        const bool ir = kind == KeyKind::Ir;
        const bool hasMaps = ir ? !maps.ir.maps.empty() : !maps.fp.maps.empty();
        const int editIndex = ir ? maps.ir.editIndex : maps.fp.editIndex;
        // The question comes only when maps exist; with none, the import creates map 0 without
        // asking.
        if (hasMaps && !confirm(QStringLiteral("Are you sure to import key map,and replace "
                                               "Current Edit Index=") +
                                    QString::number(editIndex) + QStringLiteral(" key map?"),
                                kImportMapTitle, prompter))
            return false;
        if (ir) {
            // With no maps, an empty one is added and put under edit to receive the import.
            if (!hasMaps) {
                maps.ir.maps.emplace_back();
                maps.ir.editIndex = 0;
            }
            // The whole IR map is replaced, header fields and descriptor included.
            if (IrKeyMap *m = maps.ir.edited())
                *m = content->map;
        } else {
            if (!hasMaps) {
                maps.fp.maps.emplace_back();
                maps.fp.editIndex = 0;
            }
            if (KeyList *keys = maps.fp.edited())
                *keys = content->map.keys;
        }
        return true;
    }
    case KeyKind::Re:
        // RE always asks, even when its list is empty, and replaces the list whole.
        if (!confirm(QStringLiteral("Are you sure to import key map,and replace Current key map?"),
                     kImportMapTitle, prompter))
            return false;
        maps.re = content->map.keys;
        return true;
    }
    return false;
}

bool importRcKeyNames(QStringList &names, const QString &path, Prompter &prompter) {
    // Byte order plays no part in names, so false is passed.
    const auto content = readRc(RcSection::KeyNames, false, path, prompter);
    if (!content)
        return false;
    if (!confirm(QStringLiteral("Are you sure to import key name?"),
                 QStringLiteral("import key name"), prompter))
        return false;
    // Only the list in memory changes; nothing is written to the key name file here.
    names = content->names;
    return true;
}

} // namespace vantor
