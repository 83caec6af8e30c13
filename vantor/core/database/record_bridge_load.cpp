// loadRecordBuffer: record buffer file -> working tables. The whole load is one
// transaction with prepared statements; the next free numbers (ShowIdx, SatNo, TransportNo,
// ChannelNo) are read once with maxValue and then counted up, which gives the same numbers
// as asking maxValue + 1 before every insert, since nothing else writes meanwhile.
#include "../shell/outside_file.h"
#include "bulk_statement.h"
#include "name_codec.h"
#include "network_editor.h"
#include "record_access.h"
#include "record_bridge.h"
#include "sort_type.h"
#include "undo_log.h"
#include "working_db.h"

#include "../shell/ansi_text.h"
#include "../shell/prompter.h"

#include "dbcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <array>

namespace vantor {

namespace {

// The largest file passed to readOutsideFile, 64 MiB; a larger file is refused there with its
// cause.
constexpr qint64 kMaxRecordBufferSize = 64 * 1024 * 1024;
const QString kLoadTitle = QStringLiteral("Load File to Database");

// The buffer ended before an entry it announced.
struct Truncated {};

// Reads f.width bits starting at bit f.bit of the record through the codec library, in whichever
// byte order the library currently has set.
uint32_t field(const unsigned char *record, const BitField &f) {
    return KRXInBits(record, f.bit, f.width);
}

QString num(int64_t v) {
    return QString::number(v);
}

// Walks the buffer once, front to back, through take(). The layout is the header, then the
// installation block when there are groups, then each network followed by its transponder entries,
// each followed by its service entries. The counters below hand out new numbers that continue
// after the rows already in the tables.
class Loader {
  public:
    Loader(const QByteArray &data, WorkingDatabase &db, Prompter &prompter,
           const StatusSink &status)
        : data_(data), db_(db), prompter_(prompter), status_(status) {}

    void run();

  private:
    // Every read goes through here, so pos_ only moves forward. Running past the end throws
    // Truncated, which loadRecordBuffer reports as "Input past end of file".
    const unsigned char *take(int size) {
        if (pos_ + size > data_.size())
            throw Truncated{};
        const auto *p = reinterpret_cast<const unsigned char *>(data_.constData()) + pos_;
        pos_ += size;
        return p;
    }
    void say(const QString &text, const QString &title = {}) { prompter_.tell(text, title); }
    void loadTables(int networks, int headerServices);
    int32_t insertNetwork(const unsigned char *rec, QString &name);
    int32_t insertTransponder(const unsigned char *rec, int sysType, int32_t satNo,
                              const QString &satName);
    void insertService(const unsigned char *rec, int sysType, int32_t transportNo, int32_t satNo,
                       const QString &satName);
    void loadInstallation(const QByteArray &nvm, int ui, int scan, int groups, int connects,
                          int lnbs);

    // References only: the Loader is built as a temporary inside loadRecordBuffer, while the data
    // and sink it refers to are still alive.
    const QByteArray &data_;
    WorkingDatabase &db_;
    Prompter &prompter_;
    const StatusSink &status_;
    qsizetype pos_ = 0;

    // The codec library's limits, set in run(); favLists_ is capped at 8 list bits.
    int maxTp_ = 0, maxSrv_ = 0, favLists_ = 0;
    // The last ShowIdx given for each system type 0 to 2, indexed by SysType.
    std::array<int32_t, 3> showIdx_{};
    int32_t satNo_ = 0, transportNo_ = 0;
    // The last ChannelNo for each (SysType, ServiceType) pair, seeded from the table the first
    // time the pair is met.
    QMap<std::pair<int, int>, int32_t> channelNo_;
    // Created in loadTables; tpInsert_[0] takes satellite transponders and tpInsert_[1]
    // terrestrial ones, indexed by SysType.
    std::unique_ptr<BulkStatement> netInsert_, tpInsert_[2], srvInsert_, favInsert_;
};

// For example, table "T" with columns {"A","B"} gives "INSERT INTO T (A,B) VALUES (?,?)".
QString insertStatement(const QString &table, const QStringList &columns) {
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
           columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QLatin1Char(')');
}

// The column names come in array order, so the insert code must bind the values in that same array
// order.
template <size_t N> QStringList columnsOf(const std::array<BitField, N> &fields) {
    QStringList out;
    for (const BitField &f : fields)
        out << QLatin1String(f.name);
    return out;
}

// The installation block is taken from the buffer right after the header but loaded only at the
// end. Its satellite rows refer to the SatNo values that the networks get, so the networks must be
// in the tables first. It is still loaded when the networks are refused for their count.
void Loader::run() {
    const unsigned char *h = take(rb::kHeaderSize);
    const int ui = h[byteAt(rb::kUiGroupIdx)], scan = h[byteAt(rb::kScanGroupIdx)];
    const int groups = h[byteAt(rb::kGroupCount)], connects = h[byteAt(rb::kConnectCount)],
              lnbs = h[byteAt(rb::kLnbCount)];
    const int networks = static_cast<int>(field(h, rb::kNetCount));
    const int services = static_cast<int>(field(h, rb::kSrvCount));
    storeSortType(db_, h[byteAt(rb::kSortType)]);
    QByteArray nvm;
    // The block's size is the sum of its four parts. When groups is 0 nothing is taken, and the
    // networks follow the header directly.
    if (groups > 0) {
        const int size = groups * rb::kGroupEntrySize + connects * nvm::kConnectASize +
                         lnbs * nvm::kLnbSize + connects * nvm::kConnectBSize;
        nvm = QByteArray(reinterpret_cast<const char *>(take(size)), size);
    }
    const int maxNet = KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0);
    maxTp_ = KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0);
    maxSrv_ = KRXGetDBMaxNum(KRX_MAX_SERVICES, 0);
    favLists_ = std::min(KRXGetDBMaxNum(KRX_MAX_FAVORITE_LISTS, 0), 8);
    const QString satTitle = QStringLiteral("Load satellite to Database");
    if (networks == 0)
        say(QStringLiteral("Network total number = 0"), satTitle);
    else if (networks > maxNet)
        say(QStringLiteral("Network total number(") + num(networks) +
                QStringLiteral(") > Max number(") + num(maxNet) + QLatin1Char(')'),
            satTitle);
    else
        loadTables(networks, services);
    if (status_)
        status_(QString());
    if (groups > 0)
        loadInstallation(nvm, ui, scan, groups, connects, lnbs);
}

void Loader::loadTables(int networks, int headerServices) {
    for (int t = 0; t < 3; ++t)
        showIdx_[t] = db_.maxValue(QStringLiteral("ShowIdx"),
                                   QStringLiteral("FROM SatNetwork WHERE Systype=") + num(t));
    satNo_ = db_.maxValue(QStringLiteral("SatNo"), QStringLiteral("FROM SatNetwork "));
    transportNo_ =
        db_.maxValue(QStringLiteral("TransportNo"), QStringLiteral("FROM SatTransponder "));
    netInsert_ = std::make_unique<BulkStatement>(
        db_, insertStatement(QStringLiteral("SatNetwork"),
                             {"ShowIdx", "SatNo", "SatName", "Longitude", "NimNo", "SysType",
                              "IFChannelIdx", "IFFreqIdx", "TunerNo"}));
    const QStringList common{"TransportNo", "SatNo", "SatName", "SysType"};
    tpInsert_[0] = std::make_unique<BulkStatement>(
        db_, insertStatement(QStringLiteral("SatTransponder"), common + columnsOf(tp::kSatFields)));
    tpInsert_[1] = std::make_unique<BulkStatement>(
        db_, insertStatement(QStringLiteral("SatTransponder"), common + columnsOf(tp::kTerFields)));
    srvInsert_ = std::make_unique<BulkStatement>(
        db_, insertStatement(
                 QStringLiteral("SatService"),
                 QStringList{"ChannelNo", "TransportNo", "SatNo", "SatName", "Temp", "SysType"} +
                     columnsOf(srv::kFields) + QStringList{"ServiceName", "AudioLang", "FLAG"}));
    favInsert_ = std::make_unique<BulkStatement>(
        db_, QStringLiteral("INSERT INTO FavoriteListMember (ListNo,SysType,ServiceType,ChannelNo) "
                            "VALUES (?,?,?,?)"));

    int runningTp = 0, runningSrv = 0;
    bool tpMessageShown = false;
    for (int k = 1; k <= networks; ++k) {
        if (status_)
            status_(QStringLiteral("Load satellite ") + num(k) + QLatin1Char('/') + num(networks) +
                    QStringLiteral("..."));
        const unsigned char *net = take(net::kSize);
        const int sysType = static_cast<int>(field(net, net::kSysType));
        // A system type above 2 would index past showIdx_. The load stops here, and the rows
        // inserted so far stay, since loadRecordBuffer commits them.
        if (sysType > 2) {
            say(QStringLiteral("Error:System type = ") + num(sysType), QStringLiteral("Error"));
            say(QStringLiteral("Error : System type=") + num(sysType));
            return;
        }
        QString satName;
        const int32_t satNo = insertNetwork(net, satName);
        const int tps = static_cast<int>(field(net, net::kTpCount));
        // A skipped transponder's entries are still taken, so the read position stays aligned with
        // the next entry.
        bool leave = false; // the rest of this network is walked over, not loaded
        for (int t = 0; t < tps; ++t) {
            const unsigned char *tp = take(rb::kTpEntrySize);
            const int count = static_cast<int>(field(tp, rb::kTpServiceCount));
            int32_t transportNo = 0;
            if (!leave) {
                ++runningTp;
                // runningTp counts only transponders that are not skipped, so once past maxTp_
                // every later transponder, in any network, also goes over and is skipped. The
                // message is shown once.
                if (runningTp > maxTp_) {
                    if (!tpMessageShown)
                        say(QStringLiteral("TP number(") + num(runningTp) +
                                QStringLiteral(") > Max number(") + num(maxTp_) + QLatin1Char(')'),
                            QStringLiteral("Load TP to Database"));
                    tpMessageShown = true;
                    leave = true;
                }
            }
            // Only system types 0 and 1 get transponder rows. For type 2, transportNo stays 0, so
            // its services are walked over at the check below.
            if (!leave && sysType <= 1)
                transportNo = insertTransponder(tp, sysType, satNo, satName);
            if (!leave) {
                // The library maximum is tested before the header's total. For example, with
                // maxSrv_ 4000 and a total of 3000, a transponder with 3500 services asks against
                // "Service total number(3000". Answering No skips the rest of this network.
                QString limit;
                if (count > maxSrv_)
                    limit = QStringLiteral("Max number(") + num(maxSrv_);
                else if (count > headerServices)
                    limit = QStringLiteral("Service total number(") + num(headerServices);
                if (!limit.isEmpty() &&
                    prompter_.ask(QStringLiteral("TP(") + num(transportNo) +
                                      QStringLiteral(")->Service number(") + num(count) +
                                      QStringLiteral(") > ") + limit +
                                      QStringLiteral("). Do you continue to Load?"),
                                  QStringLiteral("Load srv to Database"), PromptButtons::YesNo,
                                  PromptIcon::Question) != PromptAnswer::Yes)
                    leave = true;
            }
            for (int s = 0; s < count; ++s) {
                const unsigned char *srv = take(rb::kSrvEntrySize);
                if (leave || transportNo == 0)
                    continue;
                // Reaching the service maximum ends the whole load here; the remaining entries are
                // not read.
                if (runningSrv + 1 > maxSrv_) {
                    say(QStringLiteral("Service number(") + num(runningSrv + 1) +
                            QStringLiteral(") > Max number(") + num(maxSrv_) + QLatin1Char(')'),
                        QStringLiteral("Load srv to Database"));
                    return;
                }
                ++runningSrv;
                insertService(srv, sysType, transportNo, satNo, satName);
            }
        }
    }
}

int32_t Loader::insertNetwork(const unsigned char *rec, QString &name) {
    const int sysType = static_cast<int>(field(rec, net::kSysType));
    // A network with no name gets one from its new number, for example "DefaultNet- S-7" for SatNo
    // 7.
    const int32_t satNo = ++satNo_;
    const QByteArray bytes(reinterpret_cast<const char *>(rec), net::kSize);
    name = decodeName(bytes, byteAt(net::kSatName), byteWidth(net::kSatName));
    if (name.isEmpty())
        name = QStringLiteral("DefaultNet- ") + QStringLiteral("S-") + num(satNo);
    // The 16-bit field holds signed tenths of a degree, so 65436 becomes -100, which is stored as
    // -10.0.
    int32_t lon = static_cast<int32_t>(field(rec, net::kLongitude));
    if (lon >= 32768)
        lon -= 65536;
    BulkStatement &q = *netInsert_;
    int i = 0;
    // The binds follow the insert's column order: the first six in the order listed there, then
    // kPlainFields for the remaining columns.
    q.bind(i++, ++showIdx_[sysType]);
    q.bind(i++, satNo);
    q.bind(i++, name);
    q.bind(i++, lon / 10.0);
    q.bind(i++, field(rec, net::kNimNo));
    q.bind(i++, sysType);
    for (const BitField &f : net::kPlainFields)
        q.bind(i++, field(rec, f));
    q.run();
    return satNo;
}

int32_t Loader::insertTransponder(const unsigned char *rec, int sysType, int32_t satNo,
                                  const QString &satName) {
    BulkStatement &q = *tpInsert_[sysType];
    const int32_t transportNo = ++transportNo_;
    int i = 0;
    q.bind(i++, transportNo);
    q.bind(i++, satNo);
    q.bind(i++, satName);
    q.bind(i++, sysType);
    if (sysType == 0)
        for (const BitField &f : tp::kSatFields)
            q.bind(i++, field(rec, f));
    else
        for (const BitField &f : tp::kTerFields)
            q.bind(i++, field(rec, f));
    q.run();
    return transportNo;
}

void Loader::insertService(const unsigned char *rec, int sysType, int32_t transportNo,
                           int32_t satNo, const QString &satName) {
    // A service's ChannelNo counts within its (SysType, ServiceType) pair, continuing after the
    // largest number already in the table.
    const int serviceType = static_cast<int>(field(rec, srv::kServiceType));
    const auto key = std::make_pair(sysType, serviceType);
    auto it = channelNo_.find(key);
    if (it == channelNo_.end())
        it = channelNo_.insert(
            key, db_.maxValue(QStringLiteral("ChannelNo"),
                              QStringLiteral("FROM SatService WHERE SysType=") + num(sysType) +
                                  QStringLiteral(" AND ServiceType=") + num(serviceType)));
    const int32_t channelNo = ++it.value();
    const QByteArray bytes(reinterpret_cast<const char *>(rec), srv::kSize);
    QByteArray lang = bytes.mid(byteAt(srv::kAudioLang), byteWidth(srv::kAudioLang));
    // The audio language ends at its first NUL byte, if it has one, before it is decoded.
    if (const qsizetype nul = lang.indexOf('\0'); nul >= 0)
        lang.truncate(nul);

    BulkStatement &q = *srvInsert_;
    int i = 0;
    q.bind(i++, channelNo);
    q.bind(i++, transportNo);
    q.bind(i++, satNo);
    q.bind(i++, satName);
    // Temp keeps the raw name bytes as hex and FLAG is bound 0, so a save writes the name back
    // byte for byte unless the row's FLAG is later changed.
    q.bind(i++, rawNameHex(bytes, byteAt(srv::kServiceName), byteWidth(srv::kServiceName)));
    q.bind(i++, sysType);
    for (const BitField &f : srv::kFields)
        q.bind(i++, field(rec, f));
    q.bind(i++, decodeName(bytes, byteAt(srv::kServiceName), byteWidth(srv::kServiceName)));
    q.bind(i++, AnsiCodePage::decode(lang));
    q.bind(i++, 0);
    q.run();

    // Bit list-1 of the mask puts the service in that list; for example, mask 0b101 adds it to
    // lists 1 and 3.
    const uint32_t mask = field(rec, srv::kFavorites);
    for (int list = 1; list <= favLists_; ++list) {
        if (!(mask & (1u << (list - 1))))
            continue;
        favInsert_->bind(0, list);
        favInsert_->bind(1, sysType);
        favInsert_->bind(2, serviceType);
        favInsert_->bind(3, channelNo);
        favInsert_->run();
    }
}

void Loader::loadInstallation(const QByteArray &nvm, int ui, int scan, int groups, int connects,
                              int lnbs) {
    const auto *base = reinterpret_cast<const unsigned char *>(nvm.constData());
    const unsigned char *groupAt = base;
    // The block's parts follow each other in the order run() summed them: groups, connection part
    // A, LNBs, connection part B.
    const unsigned char *connA = groupAt + groups * rb::kGroupEntrySize;
    const unsigned char *lnbAt = connA + connects * nvm::kConnectASize;
    const unsigned char *connB = lnbAt + lnbs * nvm::kLnbSize;

    QSqlQuery g = db_.prepare(QStringLiteral(
        "INSERT INTO SatGroup (idx,MaxConnect,CurrGroupIdx,CurrUIGroupIdx) VALUES (?,?,?,?)"));
    QList<int> maxConnect;
    for (int i = 0; i < groups; ++i) {
        maxConnect << static_cast<int>(
            field(groupAt + i * rb::kGroupEntrySize, rb::kGroupConnects));
        g.bindValue(0, i);
        g.bindValue(1, maxConnect.back());
        // The current group indices are clamped to the last group; a scan index of 5 with 3 groups
        // stores 2. Every group row gets the same values.
        g.bindValue(2, std::min(scan, groups - 1));
        g.bindValue(3, std::min(ui, groups - 1));
        WorkingDatabase::run(g);
    }

    // Satellite rows count the satellite networks in SatNo order.
    QList<int32_t> satellites;
    {
        // A connection's satellite row is a position in this list, so row 0 is the DVB-S network
        // with the lowest SatNo.
        QSqlQuery s = db_.query(QStringLiteral(
            "SELECT SatNo AS FdValue FROM SatNetwork WHERE SysType=0 ORDER BY SatNo"));
        while (s.next())
            satellites << s.value(0).toInt();
    }
    QSqlQuery a = db_.prepare(QStringLiteral(
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,LNBIdx,Used) VALUES (?,?,?,?,?)"));
    int group = 0, inGroup = 0;
    for (int i = 0; i < connects; ++i) {
        // Connections fill the groups in order; any beyond the last group's count stay in it.
        while (group < groups - 1 && inGroup >= maxConnect[group]) {
            ++group;
            inGroup = 0;
        }
        ++inGroup;
        const unsigned char *rec = connA + i * nvm::kConnectASize;
        const int row = static_cast<int>(field(rec, nvm::kConnectASatRow));
        // The no-satellite marker is stored as it is, and a row past the satellite list gets SatNo
        // 0.
        const int32_t satNo = row == nvm::kNoSatellite  ? nvm::kNoSatellite
                              : row < satellites.size() ? satellites[row]
                                                        : 0;
        const int lnb = static_cast<int>(field(rec, nvm::kConnectALnbIndex));
        a.bindValue(0, i + 1);
        a.bindValue(1, group);
        a.bindValue(2, satNo);
        // LNB indices are stored one-based, so a connection without an LNB gets 0.
        a.bindValue(3, lnb == nvm::kNoLnb ? 0 : lnb + 1);
        a.bindValue(4, field(rec, nvm::kConnectAUsed));
        WorkingDatabase::run(a);
    }

    QSqlQuery l = db_.prepare(
        insertStatement(QStringLiteral("SatLNB"), QStringList{"idx"} + columnsOf(nvm::kLnbFields)));
    for (int i = 0; i < lnbs; ++i) {
        const unsigned char *rec = lnbAt + i * nvm::kLnbSize;
        l.bindValue(0, i + 1);
        int c = 1;
        for (const BitField &f : nvm::kLnbFields)
            l.bindValue(c++, field(rec, f));
        WorkingDatabase::run(l);
    }

    QStringList sets;
    for (const BitField &f : nvm::kConnectBFields)
        sets << QLatin1String(f.name) + QStringLiteral("=?");
    // Part B of each connection updates the row inserted above with idx j+1, so this must run
    // after the insert loop.
    QSqlQuery b = db_.prepare(QStringLiteral("UPDATE SatConnect set ") +
                              sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE idx=?"));
    for (int j = 0; j < connects; ++j) {
        const unsigned char *rec = connB + j * nvm::kConnectBSize;
        int c = 0;
        for (const BitField &f : nvm::kConnectBFields)
            b.bindValue(c++, field(rec, f));
        b.bindValue(c, j + 1);
        WorkingDatabase::run(b);
    }
}

} // namespace

int64_t loadRecordBuffer(const QString &path, WorkingDatabase &db, Prompter &prompter,
                         const StatusSink &status) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        prompter.tell(QStringLiteral("The file, ") + path + QStringLiteral(", is not exist."),
                      QStringLiteral("Parse DefDB File "));
        return 0;
    }
    QString cause;
    // Any read failure, such as an oversized file, comes back with its cause, which is shown here.
    const auto read = readOutsideFile(path, kMaxRecordBufferSize, &cause);
    if (!read) {
        prompter.tell(cause, kLoadTitle);
        return 0;
    }
    const QByteArray &data = *read;
    // The file length is returned unless a failure below sets it to 0.
    int64_t result = data.size();
    try {
        // The inner catches report a truncated buffer or SQL error without leaving the
        // transaction, so the rows inserted before the failure are still committed.
        WorkingDatabase::Transaction t(db);
        try {
            Loader(data, db, prompter, status).run();
        } catch (const Truncated &) {
            prompter.tell(QStringLiteral("Input past end of file"), kLoadTitle);
            result = 0;
        } catch (const SqlError &e) {
            prompter.tell(e.description(), kLoadTitle);
            result = 0;
        }
        // The connections' copies of their networks' names (the file keeps none), as part of
        // the load; the other tables got theirs with their rows.
        try {
            // Only SatConnect is brought up to date here, since the other tables received network
            // names as their rows were inserted.
            keepNetworkNameCopies(db, {QStringLiteral("SatConnect")});
        } catch (const SqlError &) {
            // Only the names the connection grid shows would be missing.
        }
        // A load is no step: the tables as loaded are where the history starts.
        db.history().clear();
        // What was loaded before a failure stays, as it would row by row.
        t.commit();
    } catch (const SqlError &e) {
        prompter.tell(e.description(), kLoadTitle);
        result = 0;
    }
    if (status)
        status(QString());
    return result;
}

} // namespace vantor
