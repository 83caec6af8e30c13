/*
 * Compares the database as it was opened, read from a saved copy, with the working tables now. For
 * each table it lists rows added, rows removed, rows moved to another number, and rows changed
 * field by field. A fixed rule per table names its number column, scope, shifted, ignored and
 * identity columns, natural key, and the columns that point at other tables. Tables are matched in
 * TableId order, so a pointing column can be compared through the match of the table it points at.
 * Favourite-list members are compared as counted keys of list and matched service. reviewText
 * turns the result into lines.
 */
#include "change_review.h"

#include "database/working_db.h"
#include "opened_tables.h"
#include "review_tables.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <functional>
#include <sqlite3.h>

namespace vantor {

namespace {

// Tables in the order they are matched: every table a column points at comes first.
enum TableId { kGroup, kLnb, kNetwork, kTransponder, kService, kConnect, kMember, kTableCount };

// A column that holds another table's number; it resolves to the row on the same side whose target
// column holds that value.
struct Reference {
    const char *column;
    TableId table;
    const char *target; // the number the column holds
};

struct TableRule {
    const char *table;
    const char *caption;
    const char *number;                   // reported as a move when it changes
    std::vector<const char *> scope;      // the rows a number counts among
    std::vector<const char *> shifted;    // numbers reported only when out of order (LCN)
    std::vector<const char *> ignored;    // copies of other rows' values and bookkeeping
    std::vector<const char *> identity;   // all of them differ: not the same row
    std::vector<const char *> naturalKey; // pairs rows left over after the rowid match
    std::vector<Reference> references;
};

// Built on the first call; entries are indexed by TableId, so their order must follow the enum.
const std::array<TableRule, kTableCount> &rules() {
    static const std::array<TableRule, kTableCount> kRules = {{
        {"SatGroup", "Connection modes", "idx", {}, {}, {}, {}, {"MaxConnect"}, {}},
        {"SatLNB",
         "LNBs",
         "idx",
         {},
         {},
         {},
         {"LoFreq", "HiFreq", "ThresholdFreq", "LNBType"},
         {"LoFreq", "HiFreq", "ThresholdFreq", "LNBType", "CircularLNBType"},
         {}},
        // SatNo follows the network's place: the move says it.
        {"SatNetwork",
         "Networks",
         "ShowIdx",
         {"SysType"},
         {},
         {"SatNo"},
         {"SatName", "Longitude"},
         {"SysType", "SatName"},
         {}},
        {"SatTransponder",
         "Transponders",
         "TransportNo",
         {},
         {},
         {"SatName"},
         {"Frequency", "SymbolRate"},
         {"SatNo", "SysType", "Frequency", "Polarization", "SymbolRate"},
         {{"SatNo", kNetwork, "SatNo"}}},
        // Temp and FLAG go with the name; SatName copies the network's.
        {"SatService",
         "Services",
         "ChannelNo",
         {"SysType", "ServiceType"},
         {"LCN"},
         {"SatName", "Temp", "FLAG"},
         {"ServiceName", "ServiceID"},
         {"SysType", "ServiceType", "TransportNo", "ServiceID", "ServiceName"},
         {{"SatNo", kNetwork, "SatNo"}, {"TransportNo", kTransponder, "TransportNo"}}},
        {"SatConnect",
         "Connections",
         "idx",
         {},
         {},
         {"SatName"},
         {},
         {"GroupIdx", "SatNo", "LNBIdx"},
         {{"SatNo", kNetwork, "SatNo"}, {"LNBIdx", kLnb, "idx"}, {"GroupIdx", kGroup, "idx"}}},
        {"FavoriteListMember", "Favourite lists", nullptr, {}, {}, {}, {}, {}, {}},
    }};
    return kRules;
}

// The order in which tables are shown, which differs from the order in which they are matched.
constexpr std::array<TableId, kTableCount> kShownOrder = {kNetwork, kTransponder, kService, kMember,
                                                          kLnb,     kConnect,     kGroup};

// The parts with a separator after each.
QByteArray joined(std::initializer_list<QByteArrayView> parts) {
    // Each part is followed by 0x1F, so the parts ("1", "23") and ("12", "3") give different keys.
    QByteArray out;
    for (QByteArrayView p : parts)
        out.append(p).append('\x1f');
    return out;
}

// Column names are compared without regard to case, here and elsewhere in the comparison.
bool contains(const std::vector<const char *> &names, const QString &column) {
    return std::any_of(names.begin(), names.end(), [&](const char *n) {
        return column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    });
}

// One side: the copy as opened (0) or the working tables now (1).
struct Side {
    std::array<TableRows, kTableCount> tables;
    TableRows favoriteLists;
    // number text -> first row, per (table, column), built on first use
    QHash<QString, QHash<QByteArray, int>> numberIndex;

    // A null value never points anywhere. The index is built by walking rows backwards, so the
    // first row wins when a number repeats: rows 2 and 5 both holding 7 give 2. A missing column
    // leaves the index empty and every lookup -1.
    int find(TableId table, const char *column, const Cell &value) {
        if (value.null)
            return -1;
        const QString key = QString::number(table) + QLatin1Char('.') + QLatin1String(column);
        auto it = numberIndex.find(key);
        if (it == numberIndex.end()) {
            QHash<QByteArray, int> index;
            const TableRows &t = tables[table];
            const int c = t.column(column);
            if (c >= 0)
                for (int r = t.rowCount() - 1; r >= 0; --r)
                    index.insert(t.at(r, c).text.toByteArray(), r);
            it = numberIndex.insert(key, index);
        }
        return it->value(value.text.toByteArray(), -1);
    }
};

// Row indexes across the two sides, -1 for a row with no partner.
struct Match {
    std::vector<int> newOfOld;
    std::vector<int> oldOfNew;
};

// Positions (in `values`) of one longest strictly increasing run.
std::vector<bool> longestRun(const std::vector<int64_t> &values) {
    // Patience method: tails[k] is the index of the smallest last value of any increasing run of
    // length k+1, and before links each element to the one ahead of it. Because lower_bound is
    // used, equal values do not extend a run. Example: for 3,1,2,5,4, tails ends as the indexes of
    // 1,2,4, and following before from index 4 marks positions 4, 2 and 1.
    std::vector<int> tails; // index of the smallest tail of each length
    std::vector<int> before(values.size(), -1);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const auto pos = std::lower_bound(tails.begin(), tails.end(), values[i],
                                          [&](int t, int64_t v) { return values[t] < v; });
        if (pos != tails.begin())
            before[i] = *(pos - 1);
        if (pos == tails.end())
            tails.push_back(i);
        else
            *pos = i;
    }
    std::vector<bool> in(values.size(), false);
    // An empty input marks nothing.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i])
        in[i] = true;
    return in;
}

class Reviewer {
  public:
    // Every rule table and FavoriteList are read from both handles here; side 0 is the opened copy
    // and side 1 the working tables.
    Reviewer(sqlite3 *opened, sqlite3 *now) {
        sqlite3 *handles[2] = {opened, now};
        for (int s = 0; s < 2; ++s) {
            for (int t = 0; t < kTableCount; ++t)
                side_[s].tables[t] = readTableRows(handles[s], rules()[t].table);
            side_[s].favoriteLists = readTableRows(handles[s], "FavoriteList");
        }
    }

    ChangeReview run() {
        std::array<TableChanges, kTableCount> out;
        for (int t = 0; t < kTableCount; ++t) {
            out[t].table = QLatin1String(rules()[t].table);
            out[t].caption = QLatin1String(rules()[t].caption);
            // Members have no number column (null in their rule) and are compared separately.
            // TableId order makes services matched before members use them.
            if (t == kMember)
                compareMembers(out[t]);
            else
                compareTable(static_cast<TableId>(t), out[t]);
        }
        ChangeReview review;
        for (TableId t : kShownOrder)
            if (!out[t].isEmpty())
                review.tables << out[t];
        return review;
    }

  private:
    const TableRows &rows(int side, TableId t) const { return side_[side].tables[t]; }

    // Where a pointing cell leads: its row on the same side, -1 when nothing has that number.
    int referent(int side, const Reference &ref, const Cell &value) {
        return side_[side].find(ref.table, ref.target, value);
    }

    // Transponder, service and connection labels include the label of the row they point at on the
    // same side; a number that leads nowhere shows the fallback text instead.
    QString label(int side, TableId t, int row) {
        const TableRows &r = rows(side, t);
        auto text = [&](const char *c) { return r.text(row, r.column(c)); };
        auto pointed = [&](const char *column, TableId to, const char *target,
                           const QString &none) {
            const int at = side_[side].find(to, target, r.at(row, r.column(column)));
            return at < 0 ? none : label(side, to, at);
        };
        switch (t) {
        case kGroup:
            return QStringLiteral("Mode ") + text("idx");
        case kLnb:
            return QStringLiteral("LNB %1/%2").arg(text("LoFreq"), text("HiFreq"));
        case kNetwork: {
            const QString name = text("SatName");
            return name.isEmpty() ? QStringLiteral("(no name)") : name;
        }
        case kTransponder:
            return transponderLabel(
                pointed("SatNo", kNetwork, "SatNo", QStringLiteral("Invalid Network")),
                r.number(row, r.column("Frequency")), r.number(row, r.column("Polarization")),
                r.number(row, r.column("SymbolRate")));
        case kService:
            return serviceLabel(text("ServiceName"), r.number(row, r.column("ServiceType")),
                                pointed("TransportNo", kTransponder, "TransportNo",
                                        QStringLiteral("no transponder")));
        case kConnect:
            return QStringLiteral("Connection ") + text("idx") + QStringLiteral(" (") +
                   pointed("SatNo", kNetwork, "SatNo", QStringLiteral("Invalid Network")) +
                   QLatin1Char(')');
        // Members are described in compareMembers, so they get no label here.
        default:
            return {};
        }
    }

    // The natural key of a row; pointing columns stand for the rows they lead to, as rows of
    // the working side where the opened row has a partner.
    QByteArray naturalKey(int side, TableId t, int row) {
        const TableRule &rule = rules()[t];
        const TableRows &r = rows(side, t);
        QByteArray key;
        for (const char *name : rule.naturalKey) {
            const Cell cell = r.at(row, r.column(name));
            const auto ref =
                std::find_if(rule.references.begin(), rule.references.end(),
                             [&](const Reference &x) { return !qstrcmp(x.column, name); });
            // A pointing column stands for the row it leads to. An opened row whose referent has a
            // working partner writes that partner as 'n', so both sides give the same key. For
            // example, an opened transponder pointing at network row 3, matched to working row 5,
            // keys as n5, the same as a working transponder pointing at row 5.
            int at = ref == rule.references.end() ? -1 : referent(side, *ref, cell);
            if (at >= 0 && side == 0 && match_[ref->table].newOfOld[at] >= 0) {
                at = match_[ref->table].newOfOld[at];
                key += 'n' + QByteArray::number(at);
            } else if (at >= 0) {
                key += (side == 0 ? 'o' : 'n') + QByteArray::number(at);
            } else {
                // A cell that does not point anywhere keys by its text; N stands for null, so null
                // and empty text differ.
                key += cell.null ? QByteArray("N") : QByteArray("v").append(cell.text);
            }
            key += '\x1f';
        }
        return key;
    }

    void matchRows(TableId t) {
        const TableRule &rule = rules()[t];
        const TableRows &o = rows(0, t), &n = rows(1, t);
        Match &m = match_[t];
        m.newOfOld.assign(o.rowCount(), -1);
        m.oldOfNew.assign(n.rowCount(), -1);
        // First pass: rows pair by equal rowid.
        QHash<int64_t, int> oldByRowid;
        oldByRowid.reserve(o.rowCount());
        for (int i = 0; i < o.rowCount(); ++i)
            oldByRowid.insert(o.rowids[i], i);
        std::vector<std::pair<int, int>> identity;
        for (const char *c : rule.identity)
            identity.emplace_back(o.column(c), n.column(c));
        for (int j = 0; j < n.rowCount(); ++j) {
            const auto it = oldByRowid.constFind(n.rowids[j]);
            if (it == oldByRowid.constEnd())
                continue;
            const int i = *it;
            // A rowid pair is refused only when every identity column differs. For example, an LNB
            // whose LoFreq, HiFreq, ThresholdFreq and LNBType all changed is taken as another LNB
            // reusing the rowid. Tables without identity columns accept every rowid pair.
            const bool other =
                !identity.empty() && std::all_of(identity.begin(), identity.end(), [&](auto c) {
                    return !(o.at(i, c.first) == n.at(j, c.second));
                });
            if (!other) {
                m.newOfOld[i] = j;
                m.oldOfNew[j] = i;
            }
        }
        if (rule.naturalKey.empty())
            return;
        // Opened rows left unpaired are grouped by natural key in row order; each unpaired working
        // row takes the first one left with its key, so duplicates pair in order.
        QHash<QByteArray, QList<int>> leftOver;
        for (int i = 0; i < o.rowCount(); ++i)
            if (m.newOfOld[i] < 0)
                leftOver[naturalKey(0, t, i)].append(i);
        if (leftOver.isEmpty())
            return;
        for (int j = 0; j < n.rowCount(); ++j) {
            if (m.oldOfNew[j] >= 0)
                continue;
            auto it = leftOver.find(naturalKey(1, t, j));
            if (it == leftOver.end() || it->isEmpty())
                continue;
            const int i = it->takeFirst();
            m.newOfOld[i] = j;
            m.oldOfNew[j] = i;
        }
    }

    // Pairs whose value in `column` is out of the order the others kept, per scope.
    std::vector<bool> outOfOrder(TableId t, const std::vector<std::pair<int, int>> &pairs,
                                 const char *column) {
        // Pairs are grouped by the working row's scope values and sorted by old number within each
        // group; the new numbers then go through longestRun. Pairs outside the run are out of
        // order. For example, new numbers 1,2,5,3,4 keep 1,2,3,4, so one inserted row shows as one
        // move instead of three renumberings.
        const TableRule &rule = rules()[t];
        const TableRows &o = rows(0, t), &n = rows(1, t);
        const int oc = o.column(column), nc = n.column(column);
        QHash<QByteArray, std::vector<int>> groups;
        for (int p = 0; p < static_cast<int>(pairs.size()); ++p) {
            QByteArray key;
            for (const char *s : rule.scope)
                key.append(n.at(pairs[p].second, n.column(s)).text).append('\x1f');
            groups[key].push_back(p);
        }
        std::vector<bool> out(pairs.size(), false);
        for (auto &group : groups) {
            // A stable sort keeps pairs with equal old numbers in opened row order.
            std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
                return o.number(pairs[a].first, oc) < o.number(pairs[b].first, oc);
            });
            std::vector<int64_t> values;
            values.reserve(group.size());
            for (int p : group)
                values.push_back(n.number(pairs[p].second, nc));
            const std::vector<bool> kept = longestRun(values);
            for (size_t k = 0; k < group.size(); ++k)
                out[group[k]] = !kept[k];
        }
        return out;
    }

    QString numberOf(int side, TableId t, int row) {
        const TableRows &r = rows(side, t);
        return r.text(row, r.column(rules()[t].number));
    }

    void compareTable(TableId t, TableChanges &out) {
        matchRows(t);
        const TableRule &rule = rules()[t];
        const TableRows &o = rows(0, t), &n = rows(1, t);
        const Match &m = match_[t];
        // Rows without a partner on the other side are listed as removed or added.
        for (int i = 0; i < o.rowCount(); ++i)
            if (m.newOfOld[i] < 0)
                out.removed << RowChange{label(0, t, i), numberOf(0, t, i), {}, {}};
        for (int j = 0; j < n.rowCount(); ++j)
            if (m.oldOfNew[j] < 0)
                out.added << RowChange{label(1, t, j), numberOf(1, t, j), {}, {}};

        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < o.rowCount(); ++i)
            if (m.newOfOld[i] >= 0)
                pairs.emplace_back(i, m.newOfOld[i]);
        const int on = o.column(rule.number), nn = n.column(rule.number);
        const std::vector<bool> moved = outOfOrder(t, pairs, rule.number);
        std::vector<std::vector<bool>> shifted;
        for (const char *s : rule.shifted)
            shifted.push_back(outOfOrder(t, pairs, s));

        // What each column of the working side is to the comparison.
        enum Role { kPlain, kSkip, kShifted, kPointing };
        std::vector<Role> role(n.columns.size(), kPlain);
        std::vector<int> oldColumn(n.columns.size(), -1), extra(n.columns.size(), -1);
        for (qsizetype c = 0; c < n.columns.size(); ++c) {
            const QString &name = n.columns[c];
            oldColumn[c] = o.column(name.toLatin1().constData());
            // Skipped: columns the opened side lacks, ignored columns, and the number column
            // itself, which is reported as a move instead.
            if (oldColumn[c] < 0 || contains(rule.ignored, name) ||
                name.compare(QLatin1String(rule.number), Qt::CaseInsensitive) == 0) {
                role[c] = kSkip;
            } else if (contains(rule.shifted, name)) {
                role[c] = kShifted;
                for (size_t s = 0; s < rule.shifted.size(); ++s)
                    if (name.compare(QLatin1String(rule.shifted[s]), Qt::CaseInsensitive) == 0)
                        extra[c] = static_cast<int>(s);
            } else {
                for (size_t r = 0; r < rule.references.size(); ++r)
                    if (name.compare(QLatin1String(rule.references[r].column),
                                     Qt::CaseInsensitive) == 0) {
                        role[c] = kPointing;
                        extra[c] = static_cast<int>(r);
                    }
            }
        }

        for (size_t p = 0; p < pairs.size(); ++p) {
            const auto [i, j] = pairs[p];
            // A move is reported only for an out-of-order pair whose number actually changed; when
            // every row's number shifts by one, the order is kept and nothing is reported.
            if (moved[p] && !(o.at(i, on) == n.at(j, nn)))
                out.moved << RowChange{label(1, t, j), n.text(j, nn), o.text(i, on), {}};
            QList<FieldChange> fields;
            for (qsizetype c = 0; c < n.columns.size(); ++c) {
                if (role[c] == kSkip)
                    continue;
                const Cell before = o.at(i, oldColumn[c]);
                const Cell after = n.at(j, static_cast<int>(c));
                if (role[c] == kPointing) {
                    const Reference &ref = rule.references[extra[c]];
                    const int ro = referent(0, ref, before), rn = referent(1, ref, after);
                    // Pointing cells count as the same when both referents exist and are matched
                    // to each other, or when neither resolves and the raw values are equal; a
                    // changed number that still leads to the matched row is not a change.
                    const bool same = ro >= 0 && rn >= 0 ? match_[ref.table].newOfOld[ro] == rn
                                                         : ro < 0 && rn < 0 && before == after;
                    if (!same)
                        fields << FieldChange{
                            n.columns[c],
                            ro >= 0 ? label(0, ref.table, ro) : QString::fromUtf8(before.text),
                            rn >= 0 ? label(1, ref.table, rn) : QString::fromUtf8(after.text)};
                    continue;
                }
                if (before == after)
                    continue;
                // A shifted column such as LCN is reported only when its pair is out of order for
                // that column, so a uniform renumbering is not reported.
                if (role[c] == kShifted && !shifted[extra[c]][p])
                    continue;
                fields << FieldChange{n.columns[c], QString::fromUtf8(before.text),
                                      QString::fromUtf8(after.text)};
            }
            if (!fields.isEmpty())
                out.changed << RowChange{label(1, t, j), n.text(j, nn), {}, fields};
        }
    }

    // Members are (list, service): a service's channel number may change under them.
    void compareMembers(TableChanges &out) {
        // The list's name from FavoriteList on that side, or "List n" when the list has no name.
        auto listName = [&](int side, const QString &listNo) {
            const TableRows &f = side_[side].favoriteLists;
            const int no = f.column("ListNo"), name = f.column("ListName");
            for (int r = 0; r < f.rowCount(); ++r)
                if (f.text(r, no) == listNo && !f.text(r, name).isEmpty())
                    return f.text(r, name);
            return QStringLiteral("List ") + listNo;
        };
        QHash<QByteArray, int> services[2];
        for (int s = 0; s < 2; ++s) {
            const TableRows &r = rows(s, kService);
            const int st = r.column("SysType"), ty = r.column("ServiceType"),
                      ch = r.column("ChannelNo");
            // Rows are walked backwards, so the first row wins when SysType, ServiceType and
            // ChannelNo repeat.
            for (int k = r.rowCount() - 1; k >= 0; --k)
                services[s].insert(joined({r.at(k, st).text, r.at(k, ty).text, r.at(k, ch).text}),
                                   k);
        }
        struct Entry {
            QByteArray key;
            int side;
            int row;
            int service;
        };
        auto entry = [&](int side, int row) {
            const TableRows &r = rows(side, kMember);
            const QByteArray list = r.at(row, r.column("ListNo")).text.toByteArray();
            const QByteArray channel = joined({r.at(row, r.column("SysType")).text,
                                               r.at(row, r.column("ServiceType")).text,
                                               r.at(row, r.column("ChannelNo")).text});
            // The key is the list plus the service. That is the working row ('n'), or the opened
            // row's partner when the service is matched. An opened service with no partner gives
            // 'o', and the raw channel gives 'c' when no service has it. A member therefore keeps
            // its key across a channel renumbering of a matched service.
            const int service = services[side].value(channel, -1);
            int shared = service;
            if (side == 0 && service >= 0)
                shared = match_[kService].newOfOld[service];
            QByteArray key = list + '\x1f';
            if (service < 0)
                key += 'c' + channel;
            else if (shared >= 0)
                key += 'n' + QByteArray::number(shared);
            else
                key += 'o' + QByteArray::number(service);
            return Entry{key, side, row, service};
        };
        QHash<QByteArray, int> now;
        const TableRows &n = rows(1, kMember), &o = rows(0, kMember);
        // Counts the working keys; each opened member uses up one, and an opened member whose key
        // has no count left is removed.
        for (int j = 0; j < n.rowCount(); ++j)
            ++now[entry(1, j).key];
        auto describe = [&](const Entry &e) {
            const TableRows &r = rows(e.side, kMember);
            const QString service =
                e.service >= 0 ? label(e.side, kService, e.service)
                               : QStringLiteral("channel ") + r.text(e.row, r.column("ChannelNo"));
            return listName(e.side, r.text(e.row, r.column("ListNo"))) + QStringLiteral(": ") +
                   service;
        };
        for (int i = 0; i < o.rowCount(); ++i) {
            const Entry e = entry(0, i);
            auto it = now.find(e.key);
            if (it != now.end() && *it > 0)
                --*it;
            else
                out.removed << RowChange{describe(e), {}, {}, {}};
        }
        // The counts still left are the surplus of working members; each one is listed once as
        // added, so duplicates add once per extra copy.
        for (int j = 0; j < n.rowCount(); ++j) {
            const Entry e = entry(1, j);
            auto it = now.find(e.key);
            if (it != now.end() && *it > 0) {
                --*it;
                out.added << RowChange{describe(e), {}, {}, {}};
            }
        }
    }

    Side side_[2];
    std::array<Match, kTableCount> match_;
};

struct Connection {
    sqlite3 *handle = nullptr;
    // sqlite3_close does nothing with a null handle, so it can run whether or not the open went
    // ahead.
    ~Connection() { sqlite3_close(handle); }
};

} // namespace

ChangeReview reviewChanges(WorkingDatabase &db) {
    const QString copy = openedTablesPath(db.path());
    Connection opened;
    // A missing copy, or one that cannot be opened read-only, throws SqlError.
    if (!QFileInfo(copy).isFile() ||
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &opened.handle, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        throw SqlError(QStringLiteral("0"),
                       QStringLiteral("No copy of the database as it was opened"));
    // Reviewer reads every table in its constructor, before the opened copy is closed on return;
    // the working side uses the database's own handle.
    return Reviewer(opened.handle, db.sqliteHandle()).run();
}

QStringList reviewText(const ChangeReview &review) {
    // An empty review gives a single line.
    if (review.isEmpty())
        return {QStringLiteral("No changes.")};
    QStringList lines;
    // A row without a number gets no number suffix.
    auto number = [](const QString &n) {
        return n.isEmpty() ? QString() : QStringLiteral(" (No. ") + n + QLatin1Char(')');
    };
    for (const TableChanges &t : review.tables) {
        lines << t.caption;
        for (const RowChange &r : t.added)
            lines << QStringLiteral("  Added: ") + r.row + number(r.number);
        for (const RowChange &r : t.removed)
            lines << QStringLiteral("  Removed: ") + r.row + number(r.number);
        for (const RowChange &r : t.moved)
            lines << QStringLiteral("  Moved: ") + r.row + QStringLiteral(" (No. ") + r.oldNumber +
                         QStringLiteral(" -> ") + r.number + QLatin1Char(')');
        for (const RowChange &r : t.changed) {
            lines << QStringLiteral("  Changed: ") + r.row + number(r.number);
            for (const FieldChange &f : r.fields)
                lines << QStringLiteral("    ") + f.field + QStringLiteral(": ") + f.before +
                             QStringLiteral(" -> ") + f.after;
        }
    }
    return lines;
}

} // namespace vantor
