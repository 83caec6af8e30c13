/*
 * Parses and formats the PARAM value of one group. parseDefinitions reads entry by entry and stops
 * at the first bad one with its message, leaving params empty, so a group is either complete or
 * empty. formatDefinitions writes the same layout back, turning a String's bytes into bits.
 * isStorableName and isStorableItem keep the separator characters out of names and choices so that
 * they cannot split an entry when it is read again.
 */
#include "param_definitions.h"

namespace vantor {

namespace {

const QString kEntryError = QLatin1String(kDefinitionErrorTitle);
const QString kTypeError = QStringLiteral("Pase System parameter error,Param type is not Numer");
const QString kTypeRangeError =
    QStringLiteral("Pase System parameter error,Param type is out of range(0-2)");
const QString kLengthError =
    QStringLiteral("Pase System parameter error,Param Lenght is not Numer");
const QString kLengthRangeError =
    QStringLiteral("Pase System parameter error,Param Lenght is out of range");
const QString kCountError = QStringLiteral("Pase System parameter error parameter count = 0");
// A group holds what the editor's pages can show; more would never be shown, only slow down
// every later load.
const QString kTooManyError = QStringLiteral("Pase System parameter error parameter count > ") +
                              QString::number(kMaxParamsPerGroup);

// The width in the parameter's unit, or nothing when the bits do not make a usable field.
std::optional<int> lengthFromBits(ParamType type, qint64 bits) {
    // A String's bits are cut down to whole bytes: 20 bits gives 2 bytes, and 7 bits gives 0
    // bytes, which is refused.
    if (type == ParamType::String) {
        const qint64 bytes = bits / 8;
        if (bytes < 1 || bytes > kMaxStringBytes)
            return std::nullopt;
        return static_cast<int>(bytes);
    }
    if (bits < 1 || bits > kMaxFieldBits)
        return std::nullopt;
    return static_cast<int>(bits);
}

} // namespace

DefinitionParse parseDefinitions(const QString &value) {
    DefinitionParse out;
    // A blank value is an empty group with no error, unlike a value made only of separators.
    if (value.trimmed().isEmpty())
        return out;
    ParamList params;
    // Entry by entry, so a value far beyond what a group holds is refused without splitting it
    // all.
    for (qsizetype from = 0; from <= value.size();) {
        qsizetype end = value.indexOf(QLatin1Char(';'), from);
        if (end < 0)
            end = value.size();
        const QString entry = value.mid(from, end - from);
        from = end + 1;
        if (entry.trimmed().isEmpty())
            continue;
        // The limit is tested before the entry is parsed, and only for non-blank entries, so
        // trailing separators never trigger it.
        if (params.size() >= kMaxParamsPerGroup) {
            out.error = kTooManyError;
            return out;
        }
        const QStringList fields = entry.split(QLatin1Char('.'));
        // The choices share the sixth field, split by ',', so a '.' anywhere in a name or choice
        // changes the field count and fails the entry.
        if (fields.size() != 6) {
            out.error = kEntryError;
            return out;
        }
        bool numeric = false;
        const int typeCode = fields[1].trimmed().toInt(&numeric);
        if (!numeric) {
            out.error = kTypeError;
            return out;
        }
        const auto type = paramTypeFromInt(typeCode);
        if (!type) {
            out.error = kTypeRangeError;
            return out;
        }
        const qint64 bits = fields[2].trimmed().toLongLong(&numeric);
        if (!numeric) {
            out.error = kLengthError;
            return out;
        }
        const auto length = lengthFromBits(*type, bits);
        if (!length) {
            out.error = kLengthRangeError;
            return out;
        }
        SysParam p;
        p.name = fields[0].trimmed();
        p.type = *type;
        p.length = *length;
        // Any text other than a non-zero number, including non-numeric text, reads as 0 and gives
        // false.
        p.visible = fields[3].trimmed().toInt() != 0;
        p.editable = fields[4].trimmed().toInt() != 0;
        // An empty choice field gives no items rather than one empty item.
        if (!fields[5].trimmed().isEmpty())
            for (const QString &item : fields[5].split(QLatin1Char(',')))
                p.items << item.trimmed();
        params << p;
    }
    // Reached when the value held only separators and blank entries, for example ";;".
    if (params.isEmpty()) {
        out.error = kCountError;
        return out;
    }
    out.params = params;
    return out;
}

QString formatDefinitions(const ParamList &params) {
    QStringList entries;
    for (const SysParam &p : params) {
        // The inverse of lengthFromBits: a 4-byte String is stored as 32.
        const qint64 bits = p.type == ParamType::String ? qint64(p.length) * 8 : p.length;
        const QChar dot = QLatin1Char('.');
        entries << p.name + dot + QString::number(static_cast<int>(p.type)) + dot +
                       QString::number(bits) + dot + QString::number(p.visible ? 1 : 0) + dot +
                       QString::number(p.editable ? 1 : 0) + dot + p.items.join(QLatin1Char(','));
    }
    return entries.join(QLatin1Char(';'));
}

bool isStorableName(const QString &name) {
    return !name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char(';'));
}

bool isStorableItem(const QString &item) {
    return isStorableName(item) && !item.contains(QLatin1Char(','));
}

} // namespace vantor
