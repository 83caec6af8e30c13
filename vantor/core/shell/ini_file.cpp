/*
 * Holds a settings file as its raw lines plus indexes, so that untouched lines are written back as
 * they were. setContent splits the bytes into lines, and reindex parses each line, marking
 * headers, key lines and the section each line follows. It also records the first header of each
 * normalised name and the first line of each key within a section. Lookups go through findSection
 * and findKeyLine and so see only those first matches, while the editing methods change lines_ and
 * then rebuild the indexes. The one-call functions load, act and save afresh on every call.
 */
#include "ini_file.h"

#include "outside_file.h"

#include "file_replace.h"

#include <QFile>

namespace vantor {

namespace {

bool isBlank(char c) {
    // The profile reader also treats the old end-of-file mark as a blank.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

QByteArray trimmed(const QByteArray &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QByteArray lowered(const QByteArray &s) {
    QByteArray out = s;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

QByteArray norm(const QString &s) {
    return lowered(trimmed(s.toUtf8()));
}

// Keeps a written value on one line.
QByteArray oneLine(const QString &s) {
    QByteArray b = s.toUtf8();
    for (char &c : b)
        if (c == '\r' || c == '\n')
            c = ' ';
    return b;
}

QByteArray valueOf(const QByteArray &raw) {
    const qsizetype eq = raw.indexOf('=');
    QByteArray v = trimmed(raw.mid(eq + 1));
    // One pair of matching quotes is stripped, so "a b" in double quotes reads a b; a mismatched
    // pair or a lone quote character stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::Line IniFile::parseLine(const QByteArray &raw, int currentSection) {
    Line l{raw, currentSection, false, {}};
    const QByteArray t = trimmed(raw);
    // A header needs '[' first and a ']' after it once trimmed, and text after the ']' is ignored;
    // any other non-';' line with '=' is a key line, even with an empty key part.
    if (t.startsWith('[') && t.indexOf(']') > 0) {
        l.isHeader = true;
        return l;
    }
    if (t.startsWith(';'))
        return l;
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return l;
    l.keyNorm = lowered(trimmed(raw.left(eq)));
    return l;
}

void IniFile::reindex() {
    sectionNames_.clear();
    firstSection_.clear();
    keyLines_.clear();
    // Lines before the first header belong to no section (-1), and their keys are never indexed,
    // so no lookup finds them.
    int current = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        Line &l = lines_[i];
        Line p = parseLine(l.raw, current);
        if (p.isHeader) {
            const QByteArray t = trimmed(l.raw);
            const qsizetype close = t.indexOf(']');
            // The name is what lies between '[' and the first ']', trimmed and lowered: "[ Bank ]
            // x" gives bank.
            sectionNames_.push_back(lowered(trimmed(t.mid(1, close - 1))));
            current = static_cast<int>(sectionNames_.size() - 1);
            // A repeated header gets its own index, but the name keeps pointing to the first one,
            // so keys under the repeat are indexed where no lookup by name reaches.
            if (!firstSection_.contains(sectionNames_.back()))
                firstSection_.insert(sectionNames_.back(), current);
            p.sectionIdx = current;
        } else if (current >= 0 && !p.keyNorm.isEmpty()) {
            // Section 2 and key start give "2", a NUL, then "start"; the digits never hold a NUL,
            // so the two parts cannot run together.
            const QByteArray k = QByteArray::number(current) + '\0' + p.keyNorm;
            if (!keyLines_.contains(k))
                keyLines_.insert(k, static_cast<int>(i));
        }
        l = p;
    }
}

bool IniFile::load() {
    const auto bytes = readOutsideFile(path_, kMaxOutsideTextFile, &loadError_);
    if (!bytes) {
        // A failed load leaves the content empty with CRLF endings, so reads give defaults.
        setContent({});
        return false;
    }
    loadError_.clear();
    setContent(*bytes);
    return true;
}

void IniFile::setContent(const QByteArray &data) {
    lines_.clear();
    sectionNames_.clear();
    firstSection_.clear();
    keyLines_.clear();
    eol_ = "\r\n";
    finalEol_ = true;
    if (data.isEmpty())
        return;
    const qsizetype firstNl = data.indexOf('\n');
    // The ending comes from the first line only: CRLF when its '\n' follows '\r' or when there is
    // no '\n' at all, otherwise LF, so "a=1\nb=2\r\n" counts as LF.
    eol_ = (firstNl > 0 && data[firstNl - 1] == '\r') || firstNl < 0 ? "\r\n" : "\n";
    finalEol_ = data.endsWith('\n');
    QList<QByteArray> parts = data.split('\n');
    // A final '\n' leaves an empty last piece after the split ("a\n" gives "a" and ""); dropping
    // it keeps save from adding a line.
    if (finalEol_)
        parts.removeLast();
    for (QByteArray &p : parts) {
        // Every line loses a trailing '\r' whatever ending was chosen, so save writes all of them
        // with eol_.
        if (p.endsWith('\r'))
            p.chop(1);
        lines_.push_back(Line{p, -1, false, {}});
    }
    reindex();
}

bool IniFile::save(QString *reason) const {
    QByteArray out;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        // An ending follows each line but the last, and the last only when the file had one; no
        // lines give an empty file.
        if (i + 1 < lines_.size() || finalEol_)
            out += eol_;
    }
    return replaceFileContents(path_, out, reason);
}

int IniFile::findSection(const QByteArray &sectionNorm) const {
    return firstSection_.value(sectionNorm, -1);
}

int IniFile::findKeyLine(const QByteArray &sectionNorm, const QByteArray &keyNorm) const {
    const int s = findSection(sectionNorm);
    if (s < 0 || keyNorm.isEmpty())
        return -1;
    return keyLines_.value(QByteArray::number(s) + '\0' + keyNorm, -1);
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
    const int i = findKeyLine(norm(section), norm(key));
    if (i < 0)
        return std::nullopt;
    return QString::fromUtf8(valueOf(lines_[i].raw));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
    if (auto v = value(section, key))
        return *v;
    QString d = def;
    while (!d.isEmpty() && d.back() == QLatin1Char(' '))
        d.chop(1);
    return d;
}

int32_t IniFile::readInt(const QString &section, const QString &key, int32_t def) const {
    const int i = findKeyLine(norm(section), norm(key));
    if (i < 0)
        return def;
    const QByteArray v = valueOf(lines_[i].raw);
    if (v.isEmpty())
        return def;
    qsizetype p = 0;
    bool negative = false;
    // The sign comes first; a base prefix counts only when the '0' has a character after it, so
    // "08" stays decimal and reads 8.
    if (v[p] == '+' || v[p] == '-')
        negative = v[p++] == '-';
    unsigned base = 10;
    if (p + 1 < v.size() && v[p] == '0') {
        const char k = v[p + 1];
        if (k == 'x' || k == 'X')
            base = 16;
        else if (k == 'o' || k == 'O')
            base = 8;
        else if (k == 'b' || k == 'B')
            base = 2;
        if (base != 10)
            p += 2;
    }
    uint32_t acc = 0;
    // Digits are taken up to the first character that is no digit of the base: "0b102" reads 2,
    // "-12abc" reads -12 and "abc" reads 0.
    for (; p < v.size(); ++p) {
        const char c = v[p];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (d >= base)
            break;
        // Unsigned arithmetic wraps at 32 bits, and the negation is two's complement, so
        // "0xFFFFFFFF" reads -1.
        acc = acc * base + d;
    }
    if (negative)
        acc = 0u - acc;
    return static_cast<int32_t>(acc);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value) {
    const QByteArray sNorm = norm(section), kNorm = norm(key);
    if (kNorm.isEmpty())
        return;
    const int existing = findKeyLine(sNorm, kNorm);
    if (existing >= 0) {
        // The text up to '=' keeps its leading blanks and loses its trailing ones, so "  Start =
        // 5" set to 7 becomes "  Start=7"; the key and line positions are unchanged, so the
        // indexes need no rebuild.
        QByteArray keyPart = lines_[existing].raw.left(lines_[existing].raw.indexOf('='));
        while (!keyPart.isEmpty() && isBlank(keyPart.back()))
            keyPart.chop(1);
        lines_[existing].raw = keyPart + '=' + oneLine(value);
        return;
    }
    const QByteArray line = oneLine(key) + '=' + oneLine(value);
    const int s = findSection(sNorm);
    if (s < 0) {
        // A new section goes at the end, after a blank separator unless the file is empty or
        // already ends blank.
        if (!lines_.isEmpty() && !trimmed(lines_.back().raw).isEmpty())
            lines_.push_back(Line{{}, -1, false, {}});
        lines_.push_back(Line{'[' + trimmed(section.toUtf8()) + ']', -1, false, {}});
        lines_.push_back(Line{line, -1, false, {}});
        reindex();
        return;
    }
    // After the section's last non-blank line, so blank separators stay before the next one.
    qsizetype insertAt = -1;
    // The section's own header carries index s, so insertAt is at least just after it and never
    // stays -1.
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].sectionIdx == s && !trimmed(lines_[i].raw).isEmpty())
            insertAt = i + 1;
    lines_.insert(insertAt, Line{line, -1, false, {}});
    reindex();
}

void IniFile::removeKey(const QString &section, const QString &key) {
    const int i = findKeyLine(norm(section), norm(key));
    if (i >= 0) {
        // Only the first line of the key goes; a duplicate later in the section is the one found
        // after reindex.
        lines_.removeAt(i);
        reindex();
    }
}

void IniFile::removeSection(const QString &section) {
    const int s = findSection(norm(section));
    if (s < 0)
        return;
    // This removes the first header of the name with every line under it, blanks and comments
    // included; a later header of that name stays and becomes the one found.
    lines_.removeIf([s](const Line &l) { return l.sectionIdx == s; });
    reindex();
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line &l : lines_)
        if (l.isHeader) {
            const QByteArray t = trimmed(l.raw);
            out << QString::fromUtf8(trimmed(t.mid(1, t.indexOf(']') - 1)));
        }
    return out;
}

QStringList IniFile::keys(const QString &section) const {
    QStringList out;
    const int s = findSection(norm(section));
    // Keys come only from the first section of the name, as written and trimmed, with duplicates
    // listed each time.
    for (const Line &l : lines_)
        if (s >= 0 && l.sectionIdx == s && !l.isHeader && !l.keyNorm.isEmpty())
            out << QString::fromUtf8(trimmed(l.raw.left(l.raw.indexOf('='))));
    return out;
}

QString readIniString(const QString &section, const QString &key, const QString &def,
                      const QString &file) {
    IniFile ini(file);
    ini.load();
    QByteArray v = ini.readString(section, key, def).toUtf8();
    v.truncate(kIniValueBufferSize - 1);
    v.replace('\0', QByteArray());
    // The buffer's unused tail is blanks, which the trim takes off with any others.
    qsizetype b = 0, e = v.size();
    while (b < e && v[b] == ' ')
        ++b;
    while (e > b && v[e - 1] == ' ')
        --e;
    return QString::fromUtf8(v.mid(b, e - b));
}

int32_t readIniInt(const QString &section, const QString &key, int32_t def, const QString &file) {
    IniFile ini(file);
    ini.load();
    return ini.readInt(section, key, def);
}

bool writeIniString(const QString &section, const QString &key, const QString &value,
                    const QString &file, QString *reason) {
    IniFile ini(file);
    // A missing file starts empty, so the first write creates it with CRLF endings.
    ini.load();
    ini.setValue(section, key, value);
    return ini.save(reason);
}

void IniWriter::section(const QString &name) {
    // Sections are separated by one blank line, with none before the first; lines always end in
    // CRLF.
    if (!out_.isEmpty())
        out_ += "\r\n";
    out_ += '[' + trimmed(name.toUtf8()) + "]\r\n";
}

void IniWriter::append(const QByteArray &sections) {
    if (!out_.isEmpty() && !sections.isEmpty())
        out_ += "\r\n";
    out_ += sections;
}

void IniWriter::value(const QString &key, const QString &value) {
    out_ += oneLine(key) + '=' + oneLine(value) + "\r\n";
}

} // namespace vantor
