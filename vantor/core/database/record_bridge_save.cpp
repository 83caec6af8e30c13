// saveRecordBuffer: working tables -> record buffer file. Each table is read once in the
// order the file needs (networks by SatNo, transponders by TransportNo within a network,
// services by type and channel within a transponder) and the file is built in memory, then
// written in one go.
#include "bulk_statement.h"
#include "name_codec.h"
#include "record_access.h"
#include "record_bridge.h"
#include "room.h"
#include "sort_type.h"
#include "working_db.h"

#include "../shell/ansi_text.h"
#include "../shell/file_replace.h"
#include "../shell/prompter.h"

#include "dbcodec.h"

#include <QHash>
#include <array>
#include <cmath>
#include <vector>

namespace vantor {

namespace {

const QString kSaveTitle = QStringLiteral("Save Database to File");

// Converts the value to 32 bits, which is modular, so a negative value reaches the library writer
// as its two's complement, together with the field's bit position and width.
void put(unsigned char *record, const BitField &f, int64_t value) {
    KRXWriteBits(record, f.bit, f.width, static_cast<uint32_t>(value));
}

// The raw service name bytes the save writes: those kept in Temp while FLAG is 0.
bool keptRawName(int64_t flag, const QString &temp, QByteArray &raw) {
    // Because of short-circuiting, the hex text is decoded only when FLAG is 0. Raw is filled only
    // when this returns true. The expected length is the width of the service name field.
    return flag == 0 && rawNameFromHex(temp, byteWidth(srv::kServiceName), raw);
}

// The pointer is only good until the array grows or is replaced into, since either can move its
// storage. Callers therefore fetch it again after each append or replace.
unsigned char *at(QByteArray &b, qsizetype pos) {
    return reinterpret_cast<unsigned char *>(b.data()) + pos;
}

// A whole query in memory: numbers of every column, texts of the columns asked for.
struct Rows {
    // num holds every column of the row in query order. text holds only the requested text
    // columns, in the order of textColumns.
    struct Row {
        std::vector<double> num;
        QStringList text;
    };
    std::vector<Row> rows;
    QStringList names;
    QList<int> textColumns;

    // A case-insensitive linear search where the first match wins. A column the query lacks gives
    // -1.
    int column(const char *name) const {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Resolves a field table's column names once, so the loops can index by position. A field with
    // no matching column gets -1, which integer() turns into 0.
    template <size_t N> std::array<int, N> columns(const std::array<BitField, N> &fields) const {
        std::array<int, N> out{};
        for (size_t i = 0; i < N; ++i)
            out[i] = column(fields[i].name);
        return out;
    }
    // A missing column, NaN (the only value with d != d) or a magnitude beyond about 9.2e18 all
    // yield 0. Other values are rounded with the current rounding mode, which by default sends 2.5
    // to 2 and 3.5 to 4.
    static int64_t integer(const Row &r, int column) {
        if (column < 0)
            return 0;
        const double d = r.num[column];
        if (!(d == d) || d > 9.2e18 || d < -9.2e18)
            return 0;
        return static_cast<int64_t>(std::nearbyint(d));
    }
    int64_t get(const Row &r, const char *name) const { return integer(r, column(name)); }
    // Maps the column to its slot among the requested text columns. A column that was not
    // requested gives an empty string.
    QString text(const Row &r, const char *name) const {
        const qsizetype i = textColumns.indexOf(column(name));
        return i < 0 ? QString() : r.text[i];
    }
};

// Runs the statement to its end and keeps every row in the order the SQL returns them. Texts are
// read only for the names in texts, looked up through the statement.
Rows readAll(WorkingDatabase &db, const QString &sql, const QStringList &texts = {}) {
    Rows r;
    BulkStatement q(db, sql);
    const int n = q.columnCount();
    for (int i = 0; i < n; ++i)
        r.names << q.columnName(i);
    for (const QString &t : texts)
        r.textColumns << q.column(t.toLatin1().constData());
    while (q.next()) {
        Rows::Row row;
        row.num.resize(n);
        for (int i = 0; i < n; ++i)
            row.num[i] = q.number(i);
        for (int c : r.textColumns)
            row.text << q.text(c);
        r.rows.push_back(std::move(row));
    }
    return r;
}

QString num(int64_t v) {
    return QString::number(v);
}

// The sink may be empty, so it is called only when set.
void status(const StatusSink &sink, const QString &text) {
    if (sink)
        sink(text);
}

// Builds the whole file image in memory. A fixed header comes first. When there is at least one
// group, the group, connection A, LNB and connection B sections follow. Then each written network
// is followed by its transponders, and each transponder by its services. The three header totals
// and the per-network and per-transponder counts are patched in once their entries have been
// written.
QByteArray build(WorkingDatabase &db, Prompter &prompter, const StatusSink &sink) {
    const int maxGroups = KRXGetDBMaxNum(KRX_MAX_GROUPS, 0);
    QByteArray out(rb::kHeaderSize, '\0');
    // The format byte is always 1.
    out[byteAt(rb::kFormat)] = 1;
    int ui = db.maxValue(QStringLiteral("CurrUIGroupIdx"), QStringLiteral(" FROM SatGroup"));
    int scan = db.maxValue(QStringLiteral("CurrGroupIdx"), QStringLiteral(" FROM SatGroup"));
    // An out-of-range current group index, including -1 when no index is found, falls back to
    // group 0.
    if (ui >= maxGroups || ui < 0)
        ui = 0;
    if (scan >= maxGroups || scan < 0)
        scan = 0;
    // The header holds one byte for each of these counts. The groups are the modes by
    // position: every mode up to the highest one in use gets its entry (an empty one 0), so
    // modes 0, 2, 5 come back as 0, 2, 5; LNBs without connections still need one group
    // to travel with.
    const int groups = std::clamp(roomRows(db, RoomKind::Modes), 0, std::min(maxGroups, 255));
    const int connects = std::clamp(db.countRows(QStringLiteral("FROM SatConnect")), 0, 255);
    const int lnbs = std::clamp(db.countRows(QStringLiteral("FROM SatLNB")), 0, 255);
    // Zero connections only raises a warning; the save still goes on.
    if (connects == 0)
        prompter.warn(QStringLiteral("Warning DB Connect number=0"));
    out[byteAt(rb::kUiGroupIdx)] = static_cast<char>(ui);
    out[byteAt(rb::kScanGroupIdx)] = static_cast<char>(scan);
    out[byteAt(rb::kGroupCount)] = static_cast<char>(groups);
    out[byteAt(rb::kConnectCount)] = static_cast<char>(connects);
    out[byteAt(rb::kLnbCount)] = static_cast<char>(lnbs);
    out[byteAt(rb::kSortType)] = static_cast<char>(readSortType(db));

    // The four NVM sections are written only when there is at least one group, whatever the
    // connection and LNB counts say.
    if (groups > 0) {
        const Rows g = readAll(db, QStringLiteral("SELECT GroupIdx, COUNT(GroupIdx) as totalGroup "
                                                  "FROM SatConnect GROUP BY GroupIdx  ORDER BY "
                                                  "GroupIdx "));
        // Maps a group index to its number of connections. Groups with no connections get 0
        // through the default of value(). For example, with three groups and connections only in
        // groups 0 and 2, the middle entry is 0.
        QHash<int64_t, int64_t> inGroup;
        for (const Rows::Row &r : g.rows)
            inGroup.insert(g.get(r, "GroupIdx"), g.get(r, "totalGroup"));
        for (int i = 0; i < groups; ++i) {
            QByteArray e(rb::kGroupEntrySize, '\0');
            put(at(e, 0), rb::kGroupConnects, inGroup.value(i, 0));
            out += e;
        }
        // Satellite row = number of satellite networks with a smaller SatNo.
        QList<int64_t> satNos;
        for (const Rows::Row &r :
             readAll(db, QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=0")).rows)
            satNos << Rows::integer(r, 0);
        // Sorted, so lower_bound counts the smaller SatNos. With satellite SatNos {3, 7, 9}, SatNo
        // 7 gives row 1, and SatNo 8, which matches no network, gives row 2.
        std::sort(satNos.begin(), satNos.end());
        const Rows a =
            readAll(db, QStringLiteral("SELECT * FROM SatConnect ORDER BY GroupIdx,idx"));
        // Exactly `connects` entries are written. If there are fewer rows, the rest stay zero; if
        // there are more than 255, the extras are dropped.
        for (int i = 0; i < connects; ++i) {
            QByteArray e(nvm::kConnectASize, '\0');
            if (static_cast<size_t>(i) < a.rows.size()) {
                const auto &r = a.rows[i];
                const int64_t satNo = a.get(r, "SatNo");
                int64_t row =
                    std::lower_bound(satNos.begin(), satNos.end(), satNo) - satNos.begin();
                // "No satellite" keeps its mark unless a network really has that number.
                if (satNo == nvm::kNoSatellite &&
                    !std::binary_search(satNos.begin(), satNos.end(), satNo))
                    row = nvm::kNoSatellite;
                const int64_t lnb = a.get(r, "LNBIdx");
                put(at(e, 0), nvm::kConnectASatRow, row);
                // LNBIdx counts from 1 in the table and from 0 in the file. A value of 0 or below
                // is written as the no-LNB mark.
                put(at(e, 0), nvm::kConnectALnbIndex, lnb >= 1 ? lnb - 1 : nvm::kNoLnb);
                put(at(e, 0), nvm::kConnectAUsed, a.get(r, "Used"));
            }
            out += e;
        }
        const Rows l = readAll(db, QStringLiteral("SELECT * FROM SatLNB ORDER BY idx"));
        for (int i = 0; i < lnbs; ++i) {
            QByteArray e(nvm::kLnbSize, '\0');
            if (static_cast<size_t>(i) < l.rows.size())
                for (const BitField &f : nvm::kLnbFields)
                    put(at(e, 0), f, l.get(l.rows[i], f.name));
            out += e;
        }
        // Loading pairs the two connection sections by position: both in the same order.
        const Rows b =
            readAll(db, QStringLiteral("SELECT * FROM SatConnect ORDER BY GroupIdx,idx"));
        for (int i = 0; i < connects; ++i) {
            QByteArray e(nvm::kConnectBSize, '\0');
            if (static_cast<size_t>(i) < b.rows.size())
                for (const BitField &f : nvm::kConnectBFields)
                    put(at(e, 0), f, b.get(b.rows[i], f.name));
            out += e;
        }
    }

    // Favourite masks per (system type, service type, channel).
    auto favKey = [](int64_t y, int64_t s, int64_t c) {
        return num(y) + QLatin1Char('/') + num(s) + QLatin1Char('/') + num(c);
    };
    QHash<QString, uint32_t> favourites;
    for (const Rows::Row &r :
         readAll(db, QStringLiteral("SELECT SysType, ServiceType, ChannelNo, ListNo FROM "
                                    "FavoriteListMember"))
             .rows) {
        const int64_t list = Rows::integer(r, 3);
        // List numbers 1 to 8 set bits 0 to 7, so list 3 sets the value 4. Other list numbers are
        // ignored, and repeated members just set the same bit again.
        if (list >= 1 && list <= 8)
            favourites[favKey(Rows::integer(r, 0), Rows::integer(r, 1), Rows::integer(r, 2))] |=
                1u << (list - 1);
    }
    const Rows nets = readAll(db, QStringLiteral("SELECT * FROM SatNetwork ORDER BY SatNo"),
                              {QStringLiteral("SatName")});
    // Sorted by TransportNo. Because the per-network lists below are filled in row order, each
    // network's transponders keep that order.
    const Rows tps =
        readAll(db, QStringLiteral("SELECT * FROM SatTransponder ORDER BY TransportNo"));
    const Rows srvs = readAll(
        db,
        QStringLiteral("SELECT * FROM SatService ORDER BY "
                       "ServiceType, ChannelNo"),
        {QStringLiteral("ServiceName"), QStringLiteral("Temp"), QStringLiteral("AudioLang")});
    const auto netPlain = nets.columns(net::kPlainFields);
    const auto satTp = tps.columns(tp::kSatFields);
    const auto terTp = tps.columns(tp::kTerFields);
    const auto service = srvs.columns(srv::kFields);
    const int netSys = nets.column("SysType"), netSatNo = nets.column("SatNo"),
              netLon = nets.column("Longitude"), tpSatNo = tps.column("SatNo"),
              tpNo = tps.column("TransportNo"), srvTp = srvs.column("TransportNo"),
              srvType = srvs.column("ServiceType"), srvFlag = srvs.column("FLAG"),
              srvChannel = srvs.column("ChannelNo");
    // Index lists into tps and srvs, keyed by SatNo and by TransportNo. They are filled in row
    // order, so services stay ordered by type and then channel within each transponder.
    QHash<int64_t, QList<int>> tpsOfNet, srvsOfTp;
    for (size_t i = 0; i < tps.rows.size(); ++i)
        tpsOfNet[Rows::integer(tps.rows[i], tpSatNo)] << static_cast<int>(i);
    for (size_t i = 0; i < srvs.rows.size(); ++i)
        srvsOfTp[Rows::integer(srvs.rows[i], srvTp)] << static_cast<int>(i);

    int netCount = 0, tpCount = 0, srvCount = 0;
    for (const Rows::Row &net : nets.rows) {
        const int64_t sysType = Rows::integer(net, netSys);
        // A skipped network does not advance netCount, and its transponders and services are not
        // written at all.
        if (sysType < 0 || sysType > 1)
            continue; // only satellite and terrestrial networks travel in the buffer
        status(sink, QStringLiteral("Saving satellite ") + num(netCount + 1));
        const qsizetype netAt = out.size();
        out += QByteArray(net::kSize, '\0');
        put(at(out, netAt), net::kSysType, sysType);
        encodeName(nets.text(net, "SatName"), out, static_cast<int>(netAt) + byteAt(net::kSatName),
                   byteWidth(net::kSatName));
        // Longitude is stored in tenths, so 19.2 becomes 192. A missing column gives 0.
        const double lon = netLon < 0 ? 0 : net.num[netLon];
        put(at(out, netAt), net::kLongitude, static_cast<int64_t>(std::nearbyint(lon * 10)));
        for (size_t f = 0; f < net::kPlainFields.size(); ++f)
            put(at(out, netAt), net::kPlainFields[f], Rows::integer(net, netPlain[f]));
        int written = 0;
        // Transponders are matched to the network by SatNo only. Transponders whose SatNo belongs
        // to no written network never reach the file.
        for (int ti : tpsOfNet.value(Rows::integer(net, netSatNo))) {
            const Rows::Row &tp = tps.rows[ti];
            status(sink, QStringLiteral("Saving TP ") + num(tpCount + 1));
            const qsizetype tpAt = out.size();
            out += QByteArray(rb::kTpEntrySize, '\0');
            if (sysType == 0) {
                for (size_t f = 0; f < tp::kSatFields.size(); ++f)
                    put(at(out, tpAt), tp::kSatFields[f], Rows::integer(tp, satTp[f]));
                // At this point netCount is the 0-based position of this network among the
                // networks already written.
                put(at(out, tpAt), tp::kSatNetworkOrder, netCount);
            } else {
                for (size_t f = 0; f < tp::kTerFields.size(); ++f)
                    put(at(out, tpAt), tp::kTerFields[f], Rows::integer(tp, terTp[f]));
            }
            int services = 0;
            // Services are matched by TransportNo alone.
            for (int si : srvsOfTp.value(Rows::integer(tp, tpNo))) {
                const Rows::Row &srv = srvs.rows[si];
                status(sink, QStringLiteral("Saving service ") + num(srvCount + 1));
                const qsizetype srvAt = out.size();
                out += QByteArray(rb::kSrvEntrySize, '\0');
                unsigned char *rec = at(out, srvAt);
                // The numeric fields are written first; the name and audio language bytes are
                // overwritten afterwards.
                for (size_t f = 0; f < srv::kFields.size(); ++f)
                    put(rec, srv::kFields[f], Rows::integer(srv, service[f]));
                const int64_t serviceType = Rows::integer(srv, srvType);
                // An unedited name goes back byte for byte.
                QByteArray raw;
                if (keptRawName(Rows::integer(srv, srvFlag), srvs.text(srv, "Temp"), raw))
                    out.replace(srvAt + byteAt(srv::kServiceName), byteWidth(srv::kServiceName),
                                raw);
                else
                    encodeName(srvs.text(srv, "ServiceName"), out,
                               static_cast<int>(srvAt) + byteAt(srv::kServiceName),
                               byteWidth(srv::kServiceName));
                // The language is encoded through the ANSI code page, cut to the field width, and
                // padded with zero bytes when it is shorter.
                QByteArray lang = AnsiCodePage::encode(srvs.text(srv, "AudioLang"))
                                      .left(byteWidth(srv::kAudioLang));
                lang.resize(byteWidth(srv::kAudioLang), '\0');
                out.replace(srvAt + byteAt(srv::kAudioLang), byteWidth(srv::kAudioLang), lang);
                // The replaces above can move the array's storage, so the record pointer is
                // fetched again.
                rec = at(out, srvAt);
                // The key uses the network's system type rather than a column of the service row.
                // A service with no favourite membership gets a mask of 0.
                put(rec, srv::kFavorites,
                    favourites.value(favKey(sysType, serviceType, Rows::integer(srv, srvChannel))));
                put(rec, rb::kSrvEntryType, serviceType);
                ++services;
                ++srvCount;
            }
            // Each transponder's service count is patched in only after all its services have been
            // appended.
            put(at(out, tpAt), rb::kTpServiceCount, services);
            ++written;
            ++tpCount;
        }
        put(at(out, netAt), net::kTpCount, written);
        ++netCount;
    }
    // The totals count only the entries actually written, summed across all written networks.
    put(at(out, 0), rb::kNetCount, netCount);
    put(at(out, 0), rb::kTpCount, tpCount);
    put(at(out, 0), rb::kSrvCount, srvCount);
    return out;
}

} // namespace

// The existing file is removed before the image is built, so a failed build leaves no file behind.
// An SqlError from the build is reported with its description, and the save returns true only if
// the final write also succeeds.
bool saveRecordBuffer(const QString &path, WorkingDatabase &db, Prompter &prompter,
                      const StatusSink &sink) {
    // If the old file cannot be removed, the user is told the directory is read only and nothing
    // is built.
    if (!removeFileForce(path)) {
        prompter.tell(
            QStringLiteral("The Application Directory is read only, please change its attribute."),
            kSaveTitle);
        return false;
    }
    QByteArray data;
    try {
        data = build(db, prompter, sink);
    } catch (const SqlError &e) {
        // Clears the progress text before the message is shown.
        status(sink, QString());
        prompter.tell(e.description(), kSaveTitle);
        return false;
    }
    status(sink, QString());
    QString cause;
    if (!replaceFileContents(path, data, &cause)) {
        prompter.tell(replaceFailureText(QStringLiteral("File access denided!!"), path, cause));
        return false;
    }
    return true;
}

// Returns 1 when the kept raw bytes decode to something other than the current name, so the next
// save encodes the new name instead of copying the raw bytes. For example, FLAG 0 with raw bytes
// decoding to "BBC" and the name "BBC One" gives 1. In every other case the flag is returned
// unchanged.
int64_t serviceNameFlag(int64_t flag, const QString &temp, const QString &name) {
    QByteArray raw;
    if (keptRawName(flag, temp, raw) && decodeName(raw, 0, byteWidth(srv::kServiceName)) != name)
        return 1;
    return flag;
}

} // namespace vantor
