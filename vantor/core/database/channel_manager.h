// frmChannelManager ("Channel Manager") without the window: favourite-list membership and
// the lock, scramble and skip flags of many services at once. The dialog works on copies
// (tmpFavorite, tmpManager); nothing reaches the real tables before Apply.
#pragma once

#include "editing/edit_command.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vantor {

class WorkingDatabase;

enum class ManagerPage { Favourite, Lock, Scramble, Skip };

// One entry of a page's lists: the channel number is the entry's data, the text only shows.
struct ManagerEntry {
    int channelNo;
    QString text; // "0012 Name"
};

class ChannelManager {
  public:
    static constexpr int kNoList = 255;

    // Load: the copies are made anew. Throws SqlError.
    ChannelManager(WorkingDatabase &db, int serviceType);

    // "Select Favorite:": "1-MUSIC" ... for the lists the database keeps.
    const QStringList &favouriteLists() const { return lists_; }
    // Entry k of the favourite box makes list k + 1 current.
    void chooseList(int index);
    int list() const { return list_; }
    void setServiceType(int type);
    void setSysType(int type);
    int serviceType() const { return serviceType_; }
    int sysType() const { return sysType_; }

    // A page's lists, sorted by channel number: right is in the list / locked / scrambled /
    // skipped, left the others. Throws SqlError.
    QList<ManagerEntry> left(ManagerPage page);
    QList<ManagerEntry> right(ManagerPage page);
    // ">>" and "<<" with the selected entries' channel numbers. Throws SqlError.
    void moveRight(ManagerPage page, const QList<int> &channels);
    void moveLeft(ManagerPage page, const QList<int> &channels);

    bool applyEnabled() const { return pending_; }
    // "&Apply": the flags and favourite members of every system and service type are
    // written in one transaction.
    EditOutcome apply(EditContext &ctx);

    // The page's name on the command line ("favourite", "lock", "scramble", "skip").
    static std::optional<ManagerPage> pageNamed(const QString &name);

  private:
    QList<ManagerEntry> entries(ManagerPage page, bool inRight);
    void setFlag(ManagerPage page, const QList<int> &channels, int value);

    WorkingDatabase &db_;
    QStringList lists_;
    int list_ = kNoList;
    int serviceType_;
    int sysType_ = 0;
    bool pending_ = false;
};

// The favourite lists' fixed names, in list order.
const QStringList &favouriteListNames();

} // namespace vantor
