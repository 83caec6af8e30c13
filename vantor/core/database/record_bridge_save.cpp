// SaveRecordBuffer: working tables -> record buffer file. Each table is read once in the
// order the file needs (networks by SatNo, transponders by TransportNo within a network,
// services by type and channel within a transponder) and the file is built in memory, then
// written in one go.
#include "name_codec.h"
#include "record_bridge.h"
#include "record_layout.h"
#include "working_db.h"

#include "../shell/ansi_text.h"
#include "../shell/file_replace.h"
#include "../shell/prompter.h"

#include "dbcodec.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

namespace vantor {

namespace {

const QString kSaveTitle = QStringLiteral("Save Database to File");

void put(unsigned char *record, const BitField &f, int64_t value) {
    KRXWriteBits(record, f.bit, f.width, static_cast<uint32_t>(value));
}

unsigned char *at(QByteArray &b, qsizetype pos) {
    return reinterpret_cast<unsigned char *>(b.data()) + pos;
}

// One row of a query, with its columns looked up by name once.
struct Rows {
    QList<QVariantList> rows;
    QHash<QString, int> index;
    int64_t get(const QVariantList &row, const char *column) const {
        const auto it = index.find(QLatin1String(column));
        if (it == index.end())
            return 0;
        const double d = row[it.value()].toDouble();
        return static_cast<int64_t>(std::nearbyint(d));
    }
    QString text(const QVariantList &row, const char *column) const {
        const auto it = index.find(QLatin1String(column));
        return it == index.end() ? QString() : row[it.value()].toString();
    }
};

Rows readAll(WorkingDatabase &db, const QString &sql) {
    Rows r;
    QSqlQuery q = db.query(sql);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.index.insert(rec.fieldName(i), i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        r.rows << row;
    }
    return r;
}

QString num(int64_t v) {
    return QString::number(v);
}

void status(const StatusSink &sink, const QString &text) {
    if (sink)
        sink(text);
}

QByteArray build(WorkingDatabase &db, Prompter &prompter, const StatusSink &sink) {
    const int maxGroups = KRXGetDBMaxNum(4, 0);
    QByteArray out(rb::kHeaderSize, '\0');
    out[rb::kFormatAt] = 1;
    int ui = db.MaxValue(QStringLiteral("CurrUIGroupIdx"), QStringLiteral(" FROM SatGroup"));
    int scan = db.MaxValue(QStringLiteral("CurrGroupIdx"), QStringLiteral(" FROM SatGroup"));
    if (ui >= maxGroups || ui < 0)
        ui = 0;
    if (scan >= maxGroups || scan < 0)
        scan = 0;
    // The header holds one byte for each of these counts.
    const int groups = std::clamp(db.CountConnectionGroups(), 0, std::min(maxGroups, 255));
    const int connects = std::clamp(db.CountRows(QStringLiteral("FROM SatConnect")), 0, 255);
    const int lnbs = std::clamp(db.CountRows(QStringLiteral("FROM SatLNB")), 0, 255);
    if (connects == 0)
        prompter.warn(QStringLiteral("Warning DB Connect number=0"));
    out[rb::kUIGroupAt] = static_cast<char>(ui);
    out[rb::kScanGroupAt] = static_cast<char>(scan);
    out[rb::kGroupCountAt] = static_cast<char>(groups);
    out[rb::kConnectCountAt] = static_cast<char>(connects);
    out[rb::kLnbCountAt] = static_cast<char>(lnbs);

    if (groups > 0) {
        const Rows g = readAll(db, QStringLiteral("SELECT GroupIdx, COUNT(GroupIdx) as totalGroup "
                                                  "FROM SatConnect GROUP BY GroupIdx  ORDER BY "
                                                  "GroupIdx "));
        for (int i = 0; i < groups; ++i) {
            QByteArray e(rb::kGroupSize, '\0');
            if (i < g.rows.size())
                put(at(e, 0), rb::kGroupConnections, g.get(g.rows[i], "totalGroup"));
            out += e;
        }
        // Satellite row = number of satellite networks with a smaller SatNo.
        QList<int64_t> satNos;
        for (const QVariantList &r :
             readAll(db, QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=0")).rows)
            satNos << static_cast<int64_t>(std::nearbyint(r[0].toDouble()));
        std::sort(satNos.begin(), satNos.end());
        const Rows a =
            readAll(db, QStringLiteral("SELECT * FROM SatConnect ORDER BY GroupIdx,idx"));
        for (int i = 0; i < connects; ++i) {
            QByteArray e(rb::kConnectASize, '\0');
            if (i < a.rows.size()) {
                const auto &r = a.rows[i];
                const int64_t satNo = a.get(r, "SatNo");
                int64_t row =
                    std::lower_bound(satNos.begin(), satNos.end(), satNo) - satNos.begin();
                // "No satellite" keeps its mark unless a network really has that number.
                if (satNo == rb::kNoSatellite &&
                    !std::binary_search(satNos.begin(), satNos.end(), satNo))
                    row = rb::kNoSatellite;
                const int64_t lnb = a.get(r, "LNBIdx");
                put(at(e, 0), rb::kConnSatRow, row);
                put(at(e, 0), rb::kConnLnbIndex, lnb >= 1 ? lnb - 1 : rb::kNoLnb);
                put(at(e, 0), rb::kConnUsed, a.get(r, "Used"));
            }
            out += e;
        }
        const Rows l = readAll(db, QStringLiteral("SELECT * FROM SatLNB ORDER BY idx"));
        for (int i = 0; i < lnbs; ++i) {
            QByteArray e(rb::kLnbSize, '\0');
            if (i < l.rows.size())
                for (const BitField &f : rb::kLnb)
                    put(at(e, 0), f, l.get(l.rows[i], f.column));
            out += e;
        }
        const Rows b = readAll(db, QStringLiteral("SELECT * FROM SatConnect ORDER BY idx"));
        for (int i = 0; i < connects; ++i) {
            QByteArray e(rb::kConnectBSize, '\0');
            if (i < b.rows.size())
                for (const BitField &f : rb::kConnectB)
                    put(at(e, 0), f, b.get(b.rows[i], f.column));
            out += e;
        }
    }

    // Favourite masks per (system type, service type, channel).
    auto favKey = [](int64_t y, int64_t s, int64_t c) {
        return num(y) + QLatin1Char('/') + num(s) + QLatin1Char('/') + num(c);
    };
    QHash<QString, uint32_t> favourites;
    for (const QVariantList &r :
         readAll(db, QStringLiteral("SELECT SysType, ServiceType, ChannelNo, ListNo FROM "
                                    "FavoriteListMember"))
             .rows) {
        const int list = r[3].toInt();
        if (list >= 1 && list <= 8)
            favourites[favKey(r[0].toLongLong(), r[1].toLongLong(), r[2].toLongLong())] |=
                1u << (list - 1);
    }
    const Rows nets = readAll(db, QStringLiteral("SELECT * FROM SatNetwork ORDER BY SatNo"));
    const Rows tps =
        readAll(db, QStringLiteral("SELECT * FROM SatTransponder ORDER BY TransportNo"));
    const Rows srvs = readAll(db, QStringLiteral("SELECT * FROM SatService ORDER BY "
                                                 "ServiceType, ChannelNo"));
    QHash<int64_t, QList<int>> tpsOfNet, srvsOfTp;
    for (int i = 0; i < tps.rows.size(); ++i)
        tpsOfNet[tps.get(tps.rows[i], "SatNo")] << i;
    for (int i = 0; i < srvs.rows.size(); ++i)
        srvsOfTp[srvs.get(srvs.rows[i], "TransportNo")] << i;

    int netCount = 0, tpCount = 0, srvCount = 0;
    for (const QVariantList &net : nets.rows) {
        const int64_t sysType = nets.get(net, "SysType");
        if (sysType < 0 || sysType > 1)
            continue; // only satellite and terrestrial networks travel in the buffer
        status(sink, QStringLiteral("Saving satellite ") + num(netCount + 1));
        const qsizetype netAt = out.size();
        out += QByteArray(rb::kNetworkSize, '\0');
        put(at(out, netAt), rb::kNetSysType, sysType);
        EncodeName(nets.text(net, "SatName"), out, static_cast<int>(netAt) + rb::kNetNameAt,
                   rb::kNetNameSize);
        const double lon = net[nets.index.value(QStringLiteral("Longitude"))].toDouble();
        put(at(out, netAt), rb::kNetLongitude, static_cast<int64_t>(std::nearbyint(lon * 10)));
        for (const BitField &f : rb::kNetPlain)
            put(at(out, netAt), f, nets.get(net, f.column));
        int written = 0;
        for (int ti : tpsOfNet.value(nets.get(net, "SatNo"))) {
            const QVariantList &tp = tps.rows[ti];
            status(sink, QStringLiteral("Saving TP ") + num(tpCount + 1));
            const qsizetype tpAt = out.size();
            out += QByteArray(rb::kTransponderSize, '\0');
            if (sysType == 0) {
                for (const BitField &f : rb::kSatTp)
                    put(at(out, tpAt), f, tps.get(tp, f.column));
                put(at(out, tpAt), rb::kSatTpNetIndex, netCount);
            } else {
                for (const BitField &f : rb::kTerTp)
                    put(at(out, tpAt), f, tps.get(tp, f.column));
            }
            int services = 0;
            for (int si : srvsOfTp.value(tps.get(tp, "TransportNo"))) {
                const QVariantList &srv = srvs.rows[si];
                status(sink, QStringLiteral("Saving service ") + num(srvCount + 1));
                const qsizetype srvAt = out.size();
                out += QByteArray(rb::kServiceSize, '\0');
                unsigned char *rec = at(out, srvAt);
                for (const BitField &f : rb::kService)
                    put(rec, f, srvs.get(srv, f.column));
                const int64_t serviceType = srvs.get(srv, "ServiceType");
                // An unedited name goes back byte for byte.
                QByteArray raw;
                if (srvs.get(srv, "FLAG") == 0 &&
                    rawNameFromHex(srvs.text(srv, "Temp"), rb::kSrvNameSize, raw))
                    out.replace(srvAt + rb::kSrvNameAt, rb::kSrvNameSize, raw);
                else
                    EncodeName(srvs.text(srv, "ServiceName"), out,
                               static_cast<int>(srvAt) + rb::kSrvNameAt, rb::kSrvNameSize);
                QByteArray lang =
                    AnsiCodePage::encode(srvs.text(srv, "AudioLang")).left(rb::kSrvAudioLangSize);
                lang.resize(rb::kSrvAudioLangSize, '\0');
                out.replace(srvAt + rb::kSrvAudioLangAt, rb::kSrvAudioLangSize, lang);
                rec = at(out, srvAt);
                put(rec, rb::kSrvFavorites,
                    favourites.value(favKey(sysType, serviceType, srvs.get(srv, "ChannelNo"))));
                put(rec, rb::kSrvTypeWord, serviceType);
                ++services;
                ++srvCount;
            }
            put(at(out, tpAt), rb::kTpServiceCount, services);
            ++written;
            ++tpCount;
        }
        put(at(out, netAt), rb::kNetTpCount, written);
        ++netCount;
    }
    put(at(out, 0), rb::kNetworkCount, netCount);
    put(at(out, 0), rb::kTransponderCount, tpCount);
    put(at(out, 0), rb::kServiceCount, srvCount);
    return out;
}

} // namespace

bool SaveRecordBuffer(const QString &path, WorkingDatabase &db, Prompter &prompter,
                      const StatusSink &sink) {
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
        status(sink, QString());
        prompter.tell(e.description(), kSaveTitle);
        return false;
    }
    status(sink, QString());
    if (!replaceFileContents(path, data)) {
        prompter.tell(QStringLiteral("File access denided!!"));
        return false;
    }
    return true;
}

} // namespace vantor
