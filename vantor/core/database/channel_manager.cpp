/*
 * Keeps the Channel Manager's edits in the scratch tables tmpFavorite and tmpManager. The
 * constructor refills both from FavoriteListMember and SatService; the pages' lists and the
 * ">>"/"<<" moves then read and write only those copies, and apply writes them back into the real
 * tables inside one undoable edit. Every page query is filtered by the current list, service type
 * and system type, so callers set these before asking for a page's lists. pending_ turns on after
 * any non-empty move and turns off only after an apply that ends Done.
 */
#include "channel_manager.h"

#include "room.h"
#include "undo_log.h"
#include "working_db.h"

namespace vantor {

namespace {

// The tmpManager column that holds a flag page's value. Favourite has no such column and yields
// nullptr, so every caller takes its favourite branch before splicing this text into SQL.
const char *flagField(ManagerPage page) {
    switch (page) {
    case ManagerPage::Lock:
        return "ParentLock";
    case ManagerPage::Scramble:
        return "Scramble";
    case ManagerPage::Skip:
        return "Skip";
    case ManagerPage::Favourite:
        break;
    }
    return nullptr;
}

} // namespace

// Built once, on first use. Name i belongs to the i-th list the constructor finds.
const QStringList &favouriteListNames() {
    static const QStringList kNames = {QStringLiteral("MUSIC"),    QStringLiteral("SPORTS"),
                                       QStringLiteral("SHOPPING"), QStringLiteral("TRAFFIC"),
                                       QStringLiteral("MOVIE"),    QStringLiteral("NEWS"),
                                       QStringLiteral("FAV_1"),    QStringLiteral("FAV_2")};
    return kNames;
}

// Exact, case-sensitive match, so "Favourite" or "LOCK" give nullopt.
std::optional<ManagerPage> ChannelManager::pageNamed(const QString &name) {
    if (name == QLatin1String("favourite"))
        return ManagerPage::Favourite;
    if (name == QLatin1String("lock"))
        return ManagerPage::Lock;
    if (name == QLatin1String("scramble"))
        return ManagerPage::Scramble;
    if (name == QLatin1String("skip"))
        return ManagerPage::Skip;
    return std::nullopt;
}

ChannelManager::ChannelManager(WorkingDatabase &db, int serviceType)
    : db_(db), serviceType_(serviceType) {
    {
        // Both copies are emptied before refilling, so a new manager over the same database starts
        // from the real tables and not from an earlier dialog's unapplied moves.
        WorkingDatabase::Transaction t(db_);
        db_.exec(QStringLiteral("DELETE FROM tmpFavorite"));
        db_.exec(QStringLiteral("DELETE FROM tmpManager"));
        // DISTINCT keeps each (list, service type, channel, system type) membership once in the
        // copy, even when the real table repeats it.
        db_.exec(QStringLiteral("INSERT INTO tmpFavorite (ListNo, ServiceType, ChannelNo, SysType) "
                                "SELECT DISTINCT ListNo, ServiceType, ChannelNo, SysType FROM "
                                "FavoriteListMember"));
        db_.exec(QStringLiteral(
            "INSERT INTO tmpManager (ServiceType,ChannelNo,ServiceName,ParentLock,Scramble,Skip,"
            "SysType) SELECT ServiceType,ChannelNo,ServiceName,ParentLock,Scramble,Skip,SysType "
            "FROM SatService"));
        t.commit();
    }
    // Only lists numbered up to the file's room for favourite lists are offered. Each is labelled
    // with its own ListNo and the fixed name at its position, so if ListNo 3 is the first row
    // found, it shows as "3-MUSIC".
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT ListNo FROM FavoriteList WHERE ListNo<=? ORDER BY ListNo"),
                  {fileRoom(db_, RoomKind::FavoriteLists)});
    // Stops at whichever runs out first, the rows or the eight names, so at most eight lists
    // appear.
    for (int i = 0; q.next() && i < favouriteListNames().size(); ++i)
        lists_ << q.value(0).toString() + QStringLiteral("-") + favouriteListNames()[i];
    // On activation: the system type that has services of the type, the first list.
    sysType_ = db_.countRows(QStringLiteral("FROM SatService WHERE ServiceType=? AND SysType=0"),
                             {serviceType_}) > 0
                   ? 0
                   : 1;
    // list_ becomes 1 whatever ListNo the first entry has, matching chooseList's index + 1. With
    // no lists it stays kNoList, and favourite moves are ignored.
    if (!lists_.isEmpty())
        list_ = 1;
}

void ChannelManager::chooseList(int index) {
    // An out-of-range index leaves the current list unchanged. Index 2 makes list 3 current.
    if (index >= 0 && index < lists_.size())
        list_ = index + 1;
}

void ChannelManager::setServiceType(int type) {
    // Any value other than 1, such as 2 or -1, selects type 0.
    serviceType_ = type == 1 ? 1 : 0;
}

void ChannelManager::setSysType(int type) {
    // Any value other than 1 selects system type 0.
    sysType_ = type == 1 ? 1 : 0;
}

QList<ManagerEntry> ChannelManager::entries(ManagerPage page, bool inRight) {
    QSqlQuery q;
    // Favourite page: right holds the SatService channels that tmpFavorite lists for the current
    // list, and left holds the rest, made by splicing in "NOT". The subquery ties SysType to the
    // outer row.
    if (page == ManagerPage::Favourite) {
        q = db_.query(QStringLiteral("SELECT ChannelNo, ServiceName FROM SatService WHERE "
                                     "ServiceType=? AND SysType=? AND ChannelNo ") +
                          (inRight ? QString() : QStringLiteral("NOT ")) +
                          QStringLiteral("IN (SELECT ChannelNo FROM tmpFavorite WHERE "
                                         "SysType=SatService.SysType AND ServiceType=? AND "
                                         "ListNo=?) ORDER BY ChannelNo"),
                      {serviceType_, sysType_, serviceType_, list_});
    } else {
        // (IFNULL(flag, 0)=1) is compared with 1 or 0, so a NULL or any value other than 1 counts
        // as unset and lands on the left.
        q = db_.query(QStringLiteral("SELECT ChannelNo, ServiceName FROM tmpManager WHERE "
                                     "ServiceType=? AND SysType=? AND (IFNULL(") +
                          QLatin1String(flagField(page)) +
                          QStringLiteral(", 0)=1) = ? ORDER BY ChannelNo"),
                      {serviceType_, sysType_, inRight ? 1 : 0});
    }
    QList<ManagerEntry> out;
    while (q.next()) {
        const int c = q.value(0).toInt();
        // Zero-padded to four digits: channel 12 named "News" shows as "0012 News". Wider numbers
        // are not cut.
        out << ManagerEntry{c, QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0')) +
                                   QLatin1Char(' ') + q.value(1).toString()};
    }
    return out;
}

QList<ManagerEntry> ChannelManager::left(ManagerPage page) {
    return entries(page, false);
}

QList<ManagerEntry> ChannelManager::right(ManagerPage page) {
    return entries(page, true);
}

void ChannelManager::setFlag(ManagerPage page, const QList<int> &channels, int value) {
    WorkingDatabase::Transaction t(db_);
    QString sql;
    // Favourite: a non-zero value adds the membership only if it is absent, and zero deletes it.
    // Flag pages store value itself in the page's column of the matching copy rows.
    if (page == ManagerPage::Favourite)
        sql = value
                  ? QStringLiteral("INSERT INTO tmpFavorite (ListNo,SysType,ServiceType,ChannelNo) "
                                   "SELECT ?,?,?,? WHERE NOT EXISTS (SELECT 1 FROM tmpFavorite "
                                   "WHERE ListNo=? AND SysType=? AND ServiceType=? AND "
                                   "ChannelNo=?)")
                  : QStringLiteral("DELETE FROM tmpFavorite WHERE ListNo=? AND SysType=? AND "
                                   "ServiceType=? AND ChannelNo=?");
    else
        sql = QStringLiteral("UPDATE tmpManager SET ") + QLatin1String(flagField(page)) +
              QStringLiteral("=? WHERE SysType=? AND ServiceType=? AND ChannelNo=?");
    QSqlQuery q = db_.prepare(sql);
    // The guarded insert has eight placeholders, the same four values twice (once for the row,
    // once for NOT EXISTS), so index i takes binds[i % 4]. On flag pages the first bind is the
    // flag value, not the list.
    const bool twice = page == ManagerPage::Favourite && value;
    for (int c : channels) {
        const QVariantList binds{page == ManagerPage::Favourite ? list_ : value, sysType_,
                                 serviceType_, c};
        for (int i = 0; i < (twice ? 8 : 4); ++i)
            q.bindValue(i, binds[i % 4]);
        WorkingDatabase::run(q);
    }
    t.commit();
    // Set whenever channels were given, even if no copy row actually changed.
    if (!channels.isEmpty())
        pending_ = true;
}

void ChannelManager::moveRight(ManagerPage page, const QList<int> &channels) {
    // Without a current list a favourite move is dropped silently.
    if (page == ManagerPage::Favourite && list_ == kNoList)
        return;
    setFlag(page, channels, 1);
}

void ChannelManager::moveLeft(ManagerPage page, const QList<int> &channels) {
    if (page == ManagerPage::Favourite && list_ == kNoList)
        return;
    setFlag(page, channels, 0);
}

EditOutcome ChannelManager::apply(EditContext &ctx) {
    // runEdit is given the two real tables the lambda rewrites.
    const UndoLog::Caption named(ctx.db, QStringLiteral("Apply Channel Manager"));
    // The UPDATE touches only services whose copy exists and differs; IS NOT also counts a change
    // to or from NULL. Services with no copy row keep their flags.
    const EditOutcome o = runEdit(
        ctx, QStringLiteral("Channel Manager"),
        {QStringLiteral("SatService"), QStringLiteral("FavoriteListMember")}, [&] {
            // Each service takes the flags of its copy: same system type, service
            // type and channel number.
            ctx.db.exec(QStringLiteral(
                "UPDATE SatService SET ParentLock = m.ParentLock, Scramble = m.Scramble, "
                "Skip = m.Skip FROM tmpManager AS m WHERE m.SysType = SatService.SysType "
                "AND m.ServiceType = SatService.ServiceType AND m.ChannelNo = "
                "SatService.ChannelNo AND (SatService.ParentLock IS NOT m.ParentLock OR "
                "SatService.Scramble IS NOT m.Scramble OR SatService.Skip IS NOT m.Skip)"));
            // Membership is replaced wholesale from the copy, covering every list, system type and
            // service type, not just the ones on screen.
            ctx.db.exec(QStringLiteral("DELETE FROM FavoriteListMember"));
            ctx.db.exec(QStringLiteral(
                "INSERT INTO FavoriteListMember (ListNo, ServiceType, ChannelNo, SysType) "
                "SELECT DISTINCT ListNo, ServiceType, ChannelNo, SysType FROM tmpFavorite"));
        });
    // A failed or cancelled apply leaves Apply enabled so the edits can be retried.
    if (o == EditOutcome::Done)
        pending_ = false;
    return o;
}

} // namespace vantor
