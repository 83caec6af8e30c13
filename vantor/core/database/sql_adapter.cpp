/*
 * Rewrites Jet SQL text into SQLite SQL in two passes. The first pass hands only the stretches
 * outside quoted literals to a rewrite callback, which fixes DELETE *, turns & into || and adds
 * NOCASE to TEXT in CREATE TABLE. The second pass walks the whole result, skipping literals, and
 * turns val(...) calls into CAST(... AS REAL). The second pass is needed because a val call's
 * parentheses can span several stretches.
 */
#include "sql_adapter.h"

#include <QList>
#include <QRegularExpression>

namespace vantor {

namespace {

// Applies `rewrite` to the parts of the statement outside quoted literals.
template <typename F> QString outsideLiterals(const QString &sql, F rewrite) {
    // Text outside quotes collects in chunk; an opening quote flushes the rewritten chunk, then
    // everything up to the same quote character is copied untouched. An escaped quote, as in
    // 'it''s', closes and reopens the literal, and the empty stretch between them is rewritten as
    // an empty chunk.
    QString out, chunk;
    QChar quote;
    for (const QChar c : sql) {
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                out += rewrite(chunk);
                chunk.clear();
                quote = c;
                out += c;
            } else {
                chunk += c;
            }
        } else {
            out += c;
            if (c == quote)
                quote = QChar();
        }
    }
    // The trailing stretch is rewritten too; if a literal is never closed, the rest of the text
    // was copied verbatim.
    return out + rewrite(chunk);
}

// val(x) becomes CAST(x AS REAL): the text's leading number, 0 when it has none.
QString castVal(const QString &sql) {
    static const QRegularExpression kValCall(QStringLiteral("\\bval\\s*\\($"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out;
    QChar quote;
    // A stack lets nested parentheses close correctly: in val(a*(b+1)) only the outer ")" is
    // tagged as val's, so " AS REAL" goes after it.
    QList<bool> parens; // per open parenthesis: whether it opened a kValCall(
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            // The pattern matches "val(" only at the very end of the output so far, with any
            // spacing, so names that merely end in "val" are not touched.
            const auto m = kValCall.match(out + c);
            parens.push_back(m.hasMatch());
            if (m.hasMatch()) {
                // Drops "val", its spaces and the "(" check text already emitted, and writes
                // "CAST(" in their place.
                out.truncate(m.capturedStart());
                out += QStringLiteral("CAST(");
                continue;
            }
        } else if (c == QLatin1Char(')') && !parens.isEmpty()) {
            if (parens.takeLast())
                out += QStringLiteral(" AS REAL");
        }
        out += c;
    }
    return out;
}

} // namespace

QString jetToSqlite(const QString &jet) {
    static const QRegularExpression kDeleteStar(QStringLiteral("\\bDELETE\\s+\\*\\s+FROM\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kTextType(QStringLiteral("\\bTEXT\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kCreateTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Decided once for the whole statement, because the callback only sees stretches of it.
    const bool isCreate = kCreateTable.match(jet).hasMatch();
    return castVal(outsideLiterals(jet, [&](QString part) {
        part.replace(kDeleteStar, QStringLiteral("DELETE FROM"));
        // For example, 'TP' & TransportNo becomes 'TP' || TransportNo, while an & inside a literal
        // stays.
        part.replace(QLatin1Char('&'), QStringLiteral("||"));
        if (isCreate)
            part.replace(kTextType, QStringLiteral("TEXT COLLATE NOCASE"));
        return part;
    }));
}

} // namespace vantor
