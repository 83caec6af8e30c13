/*
 * Keeps the two lists of a network transfer dialog, networks still available and networks chosen,
 * and moves entries between them by row. In export mode the networks come from SatNetwork and
 * every move to the right is taken. In import mode the lists come from a file, and each move to
 * the right first asks checkImportNetwork, which may refuse a network or stop a whole pass.
 */
#include "exchange_lists.h"

#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

QString exchangeEntryText(const FileNetwork &network) {
    // A DVB-S entry shows its longitude cut to a whole number: a network "Sat" at 19.2 shows as
    // "Sat[19]    DVB-S". sysType 1 shows as DVB-T and any other value as DVB-Other.
    if (network.sysType == 0)
        return network.name + QStringLiteral("[") +
               QString::number(static_cast<int>(network.longitude)) + QStringLiteral("]    DVB-S");
    return network.name +
           (network.sysType == 1 ? QStringLiteral("    DVB-T") : QStringLiteral("    DVB-Other"));
}

ExchangeLists::ExchangeLists(bool exportMode, WorkingDatabase &db, Prompter &prompter)
    : export_(exportMode), db_(db), prompter_(prompter) {}

void ExchangeLists::fillFromDatabase() {
    available_.clear();
    chosen_.clear();
    try {
        QSqlQuery q = db_.query(QStringLiteral(
            "SELECT SatName,Longitude,SysType,SatNo FROM SatNetwork ORDER BY SatNo"));
        while (q.next())
            available_ << FileNetwork{q.value(3).toString(), q.value(0).toString(),
                                      q.value(1).toDouble(), q.value(2).toInt()};
    } catch (const SqlError &e) {
        prompter_.warn(e.description(), QStringLiteral("DB Export"));
    }
}

void ExchangeLists::fillFromFile(const QList<FileNetwork> &networks) {
    available_ = networks;
    chosen_.clear();
}

ImportChoice ExchangeLists::check(const FileNetwork &network) {
    if (export_)
        return ImportChoice::Take;
    try {
        return checkImportNetwork(db_, network, prompter_);
    } catch (const SqlError &e) {
        prompter_.warn(e.description(), QStringLiteral("Import DB"));
        // A query error ends a move-all pass as if the user had stopped it.
        return ImportChoice::StopAll;
    }
}

bool ExchangeLists::moveRight(int row) {
    if (row < 0 || row >= available_.size() || check(available_[row]) != ImportChoice::Take)
        return false;
    chosen_ << available_.takeAt(row);
    return true;
}

bool ExchangeLists::moveLeft(int row) {
    if (row < 0 || row >= chosen_.size())
        return false;
    available_ << chosen_.takeAt(row);
    return true;
}

void ExchangeLists::moveAllRight() {
    if (export_) {
        // Export mode refills from the database, so every network ends up chosen whatever was
        // moved before.
        fillFromDatabase();
        chosen_ = available_;
        available_.clear();
        return;
    }
    // i advances only when a network stays, because takeAt shifts the next network into position
    // i.
    for (qsizetype i = 0; i < available_.size();) {
        const ImportChoice c = check(available_[i]);
        if (c == ImportChoice::StopAll)
            break;
        if (c == ImportChoice::Take)
            chosen_ << available_.takeAt(i);
        else
            ++i;
    }
}

void ExchangeLists::moveAllLeft() {
    if (export_) {
        fillFromDatabase();
        return;
    }
    available_ += chosen_;
    chosen_.clear();
}

QList<int> ExchangeLists::chosenSatNos() const {
    QList<int> out;
    for (const FileNetwork &n : chosen_)
        out << n.key.toInt();
    return out;
}

QStringList ExchangeLists::chosenKeys() const {
    QStringList out;
    for (const FileNetwork &n : chosen_)
        out << n.key;
    return out;
}

} // namespace vantor
