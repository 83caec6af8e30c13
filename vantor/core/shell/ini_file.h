// Settings files in the classic private-profile form ("[Section]" lines and "key=value"
// lines), read and written with the same rules as the Windows profile functions, so that
// files stay interchangeable with installations on that platform.
//
// Sections and keys match case-insensitively with blanks around them ignored; a key written
// with a leading blank (" Private Bank Start") keeps it in the file. Values are trimmed on
// read and lose one pair of enclosing quotes. The first of duplicated sections or keys wins.
// Writing one key keeps every other line byte for byte; the file and the section are created
// on first write. CRLF and LF files are both read; a written file keeps its line ending
// (CRLF for a new file). Text is UTF-8 on the way in and out.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vantor {

// Longest value a read returns: the profile functions are handed a 20480-character buffer,
// one of which holds the terminator.
constexpr int kIniValueBufferSize = 20480;

class IniFile {
  public:
    // An empty, unsaved file for the path; load() reads it.
    explicit IniFile(QString path);

    // Reads the file; a missing or unreadable file, one that is not a regular file or one
    // larger than the text limit reads as empty (every key missing) and loadError() says why.
    bool load();
    const QString &loadError() const { return loadError_; }
    // Takes the file's text from bytes already read (UTF-8), as load() does from the file.
    void setContent(const QByteArray &data);
    // Writes the file back through a temporary file and a rename; on failure the system's
    // cause goes to *reason.
    bool save(QString *reason = nullptr) const;

    const QString &path() const { return path_; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    // GetPrivateProfileStringA: the value, or the default (with trailing blanks removed).
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // GetPrivateProfileIntA: the default for a missing or empty value; otherwise the leading
    // number of the text (optional sign, "0x" hexadecimal, "0o" octal, "0b" binary), 0 when
    // it does not start with one, wrapped to 32 bits.
    int32_t readInt(const QString &section, const QString &key, int32_t def) const;

    // Sets a key (creating the section at the end of the file when it is missing).
    void setValue(const QString &section, const QString &key, const QString &value);
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);

    QStringList sections() const;
    QStringList keys(const QString &section) const;

  private:
    struct Line {
        QByteArray raw; // the line as in the file, without its line ending
        int sectionIdx; // index into sectionNames_ of the section the line belongs to, -1 before
                        // any
        bool isHeader;  // a "[name]" line
        QByteArray keyNorm; // trimmed, lower-cased key of a "key=value" line; empty otherwise
    };
    int findSection(const QByteArray &norm) const;
    int findKeyLine(const QByteArray &sectionNorm, const QByteArray &keyNorm) const;
    static Line parseLine(const QByteArray &raw, int currentSection);
    void reindex();

    QString path_;
    QString loadError_;
    QList<Line> lines_;
    QList<QByteArray> sectionNames_;      // normalised name per header line, in file order
    QHash<QByteArray, int> firstSection_; // normalised name -> its first header's index
    QHash<QByteArray, int> keyLines_;     // section index + '\0' + key -> its first line
    QByteArray eol_ = "\r\n";
    bool finalEol_ = true;
};

// One-call forms over a file path, as the rest of the program uses them.

// readIniString: the value (or default) trimmed of blanks with every NUL removed; at most
// kIniValueBufferSize - 1 bytes of it.
QString readIniString(const QString &section, const QString &key, const QString &def,
                      const QString &file);
int32_t readIniInt(const QString &section, const QString &key, int32_t def, const QString &file);
// WritePrivateProfileStringA: false when the file cannot be written, with the system's cause
// in *reason.
bool writeIniString(const QString &section, const QString &key, const QString &value,
                    const QString &file, QString *reason = nullptr);

// Composes a new settings file in order (section after section, key after key), as the
// profile writer would leave it after writing those keys into an empty file; for files of
// many keys, whose key-by-key writing would take time quadratic in their size.
class IniWriter {
  public:
    void section(const QString &name);
    void value(const QString &key, const QString &value);
    // Adds the sections another writer composed.
    void append(const QByteArray &sections);
    const QByteArray &bytes() const { return out_; }

  private:
    QByteArray out_;
};

} // namespace vantor
