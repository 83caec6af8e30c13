// The two lists of the DB Export / DB Import window: the networks left out and the networks
// picked for the service file, with the moves between them. In export mode the entries are
// the database's networks (key: the SatNo); in import mode those of a loaded service file
// (key: "Net-n"), and a network is picked only after its overwrite question.
#pragma once

#include "service_file.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vantor {

class Prompter;
class WorkingDatabase;

// An entry as the lists show it: "name[longitude]    DVB-S", "name    DVB-T" or
// "name    DVB-Other".
QString exchangeEntryText(const FileNetwork &network);

class ExchangeLists {
  public:
    ExchangeLists(bool exportMode, WorkingDatabase &db, Prompter &prompter);

    const QList<FileNetwork> &available() const { return available_; }
    const QList<FileNetwork> &chosen() const { return chosen_; }

    // Every network of the database on the left, none picked (export mode).
    void fillFromDatabase();
    // The networks of a loaded file on the left, none picked (import mode).
    void fillFromFile(const QList<FileNetwork> &networks);

    // ">>": the left entry at `row` to the end of the right list; in import mode only when
    // its question allows. True when it moved.
    bool moveRight(int row);
    // "<<": the right entry at `row` to the end of the left list.
    bool moveLeft(int row);
    // "all >>": in export mode every network of the database; in import mode each left entry
    // in turn whose question allows, until a Cancel.
    void moveAllRight();
    // "<< all".
    void moveAllLeft();

    // The picked networks' SatNos (export mode) and file keys (import mode).
    QList<int> chosenSatNos() const;
    QStringList chosenKeys() const;

  private:
    ImportChoice check(const FileNetwork &network);

    bool export_;
    WorkingDatabase &db_;
    Prompter &prompter_;
    QList<FileNetwork> available_;
    QList<FileNetwork> chosen_;
};

} // namespace vantor
