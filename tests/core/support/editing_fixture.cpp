/*
 * Builds the working database for the editor tests and reads it back as text. The constructor
 * creates the Temp folder, creates the database in it, then fills the tables through `sql`.
 * `context` gives commands that database and a callback that counts modified marks. `column`,
 * `networks` and `owners` turn query results into string lists that tests compare whole.
 */
#include "editing_fixture.h"

#include <QDir>

using namespace vantor;

EditingTest::EditingTest() {
    // The database file lives in the Temp folder, which must exist before the database is created.
    QDir().mkpath(app.tempPath);
    db = WorkingDatabase::create(app.dbFile, prompter);
    // Network 4 has SysType 1, so `networks` leaves it out. Connection 3 has SatNo 255, which
    // matches no network, so `owners` reports it as "con3=-".
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES (1,1,'A',19.2,0,0,0,0,0),(2,2,'B',13,0,0,0,0,1),"
        "(3,3,'C',-5,0,0,0,0,0),(1,4,'T',0,0,1,0,0,0);"
        "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,SysType) "
        "VALUES (1,1,'A',11000,27500,0),(2,1,'A',11100,27500,0),(3,2,'B',11200,27500,0),"
        "(4,3,'C',11300,27500,0),(5,4,'T',474000,8,1);"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
        "SysType) VALUES (1,1,1,'A',0,'a1',0),(2,2,1,'A',0,'a2',0),(3,3,2,'B',0,'b3',0),"
        "(4,4,3,'C',0,'c4',0),(1,3,2,'B',1,'b-radio',0),(1,5,4,'T',0,'t1',1);"
        "INSERT INTO FavoriteListMember (ListNo,ServiceType,ChannelNo,SysType) VALUES "
        "(1,0,2,0),(1,0,3,0),(2,1,1,0),(1,0,1,1);"
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used) VALUES "
        "(1,0,2,'B',1,1),(2,0,3,'C',1,1),(3,0,255,'',0,0)");
}

EditContext EditingTest::context() {
    return EditContext{*db, prompter, [this] { ++modifiedMarks; }};
}

// Splits on every ';', so a statement with a ';' inside a string value cannot be run this way.
// Empty pieces, such as the one after a trailing ';', are skipped.
void EditingTest::sql(const QString &statements) {
    for (const QString &s : statements.split(';', Qt::SkipEmptyParts))
        db->exec(s);
}

QStringList EditingTest::column(const QString &select) {
    QStringList out;
    QSqlQuery q = db->query(select);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int EditingTest::count(const QString &from) {
    return db->countRows(from);
}

QStringList EditingTest::networks() {
    return column("SELECT ShowIdx || ':' || SatName || ':' || SatNo FROM SatNetwork "
                  "WHERE SysType=0 ORDER BY ShowIdx");
}

QStringList EditingTest::owners() {
    // A correlated subquery that turns a row's SatNo into its network name, or '-' when no network
    // matches. Below, the alias x. is replaced by each table's own alias.
    const QString name =
        "IFNULL((SELECT n.SatName FROM SatNetwork n WHERE n.SatNo = x.SatNo), '-')";
    QStringList out =
        column("SELECT 'tp' || TransportNo || '=' || " + QString(name).replace("x.", "t.") +
               " FROM SatTransponder t ORDER BY TransportNo");
    out += column("SELECT 'srv' || SysType || '.' || ServiceType || '.' || ChannelNo || '=' || " +
                  QString(name).replace("x.", "s.") +
                  " FROM SatService s ORDER BY SysType, ServiceType, ChannelNo");
    // A favourite member is matched to a service by system type, service type and channel number,
    // then through that service's SatNo to a network. For example, member (0,0,2) finds service a2
    // on SatNo 1 and gives "fav0.0.2=A".
    out += column("SELECT 'fav' || f.SysType || '.' || f.ServiceType || '.' || f.ChannelNo || '=' "
                  "|| IFNULL((SELECT n.SatName FROM SatService s JOIN SatNetwork n ON n.SatNo = "
                  "s.SatNo WHERE s.SysType = f.SysType AND s.ServiceType = f.ServiceType AND "
                  "s.ChannelNo = f.ChannelNo), '-') FROM FavoriteListMember f ORDER BY f.SysType, "
                  "f.ServiceType, f.ChannelNo");
    out += column("SELECT 'con' || idx || '=' || " + QString(name).replace("x.", "c.") +
                  " FROM SatConnect c ORDER BY idx");
    return out;
}
