// "db diff" and "db duplicates": the review of changes against the file as "db open" (or
// "db new") left it, and the duplicate finder, as text or JSON.
#include "cli.h"

#include "database/working_db.h"
#include "review/change_review.h"
#include "review/duplicates.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// Each row always carries its row; number, oldNumber and fields are added only when non-empty.
QJsonArray rowsJson(const QList<RowChange> &rows) {
    QJsonArray out;
    for (const RowChange &r : rows) {
        QJsonObject o{{QStringLiteral("row"), r.row}};
        if (!r.number.isEmpty())
            o[QStringLiteral("number")] = r.number;
        if (!r.oldNumber.isEmpty())
            o[QStringLiteral("oldNumber")] = r.oldNumber;
        if (!r.fields.isEmpty()) {
            QJsonArray fields;
            for (const FieldChange &f : r.fields)
                fields.append(QJsonObject{{QStringLiteral("field"), f.field},
                                          {QStringLiteral("before"), f.before},
                                          {QStringLiteral("after"), f.after}});
            o[QStringLiteral("fields")] = fields;
        }
        out.append(o);
    }
    return out;
}

// The lines quote names: each is printed escaped.
void printLines(Context &ctx, const QStringList &lines) {
    // printDataLine is used, not printLine, so quoted names come out escaped.
    for (const QString &line : lines)
        ctx.printDataLine(line);
}

int runDiff(Context &ctx, const Args &) {
    // Both commands work on the working database that "db open" or "db new" left, and fail when it
    // cannot be opened.
    if (!openWorkingDatabase(ctx))
        return kFailed;
    ChangeReview review;
    try {
        review = reviewChanges(*ctx.app().db);
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.description());
        return kFailed;
    }
    // Text output uses reviewText's lines as they are; JSON below is built from the same review.
    if (!ctx.options().json) {
        printLines(ctx, reviewText(review));
        return kOk;
    }
    QJsonArray tables;
    // Each table gives one object, with four arrays for rows added, removed, moved and changed.
    for (const TableChanges &t : review.tables)
        tables.append(QJsonObject{{QStringLiteral("table"), t.table},
                                  {QStringLiteral("caption"), t.caption},
                                  {QStringLiteral("added"), rowsJson(t.added)},
                                  {QStringLiteral("removed"), rowsJson(t.removed)},
                                  {QStringLiteral("moved"), rowsJson(t.moved)},
                                  {QStringLiteral("changed"), rowsJson(t.changed)}});
    ctx.printJson(QJsonObject{{QStringLiteral("tables"), tables}});
    return kOk;
}

int runDuplicates(Context &ctx, const Args &) {
    if (!openWorkingDatabase(ctx))
        return kFailed;
    QList<DuplicateGroup> groups;
    try {
        groups = findDuplicates(*ctx.app().db);
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.description());
        return kFailed;
    }
    if (!ctx.options().json) {
        printLines(ctx, duplicatesText(groups));
        return kOk;
    }
    // Indexed by int(g.kind), so the order of these four names must follow the kind values 0 to 3.
    static const char *const kKinds[] = {"service-ids", "service-name", "transponder",
                                         "network-name"};
    QJsonArray out;
    for (const DuplicateGroup &g : groups) {
        QJsonArray rows;
        for (const DuplicateRow &r : g.rows)
            rows.append(QJsonObject{{QStringLiteral("label"), r.label},
                                    {QStringLiteral("number"), r.number},
                                    {QStringLiteral("satNo"), r.satNo},
                                    {QStringLiteral("sysType"), r.sysType},
                                    {QStringLiteral("serviceType"), r.serviceType}});
        // The table name comes from the kind and is not stored in the group.
        out.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(kKinds[int(g.kind)])},
                               {QStringLiteral("table"), duplicateTable(g.kind)},
                               {QStringLiteral("reason"), g.reason},
                               {QStringLiteral("rows"), rows}});
    }
    ctx.printJson(QJsonObject{{QStringLiteral("groups"), out}});
    return kOk;
}

} // namespace

const QList<CommandDefinition> &reviewCommands() {
    // The text summaries come from reviewText and duplicatesText; these entries only name the
    // commands and take no options or positionals.
    static const QList<CommandDefinition> kCommands = {
        {"db diff",
         "",
         "the working database against the file as 'db open' read it: rows added, removed, "
         "moved and fields changed, per table, as Review Changes shows them",
         {},
         0,
         0,
         runDiff},
        {"db duplicates",
         "",
         "services with the same OrgNID, TSID and ServiceID or the same name on one "
         "transponder, transponders with the same frequency, polarization and symbol rate in "
         "one network, networks with the same name, as Find Duplicates shows them",
         {},
         0,
         0,
         runDuplicates},
    };
    return kCommands;
}

} // namespace vantor::cli
