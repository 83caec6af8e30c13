// vantor-cli db diff and db duplicates: a saved file opened again reviews as unchanged; edits
// through the grid commands read back as text and JSON; duplicates of two kinds.
#include "cli_runner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Fixture for the diff and duplicates tests: a 7-bank file with network Ku Sat, one transponder at
// 11720 H 27500, and TV services One, Two and Three with ServiceID 1, 2 and 3 on it.
class CliReviewTest : public CliTest {
  protected:
    void SetUp() override {
        newOpenDatabase();
        ASSERT_EQ(run({"db", "network", "add", "Ku Sat", "--longitude", "19.2"}).status, 0);
        ASSERT_EQ(run({"db", "transponder", "add", "--net", "1", "Frequency=11720",
                       "SymbolRate=27500", "Polarization=H"})
                      .status,
                  0);
        for (const QStringList &s :
             {QStringList{"One", "ServiceID=1"}, QStringList{"Two", "ServiceID=2"},
              QStringList{"Three", "ServiceID=3"}})
            add(s);
        // Saving and then opening the same file gives db diff its baseline: the opened file
        // already holds the three services, so the fresh state reviews as "No changes.".
        ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
        ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    }
    // An ASSERT inside this void helper only leaves the helper, so the calling test keeps running
    // after a failed add and fails again on its own checks.
    void add(const QStringList &args) {
        const CliResult r = run(QStringList{"db", "service", "add", "--tp", "1"} + args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // EXPECT rather than ASSERT lets the helper return a value; when the command fails or prints
    // no JSON, the parsed document is null and its object is empty, so every lookup gives an empty
    // array of size 0.
    QJsonObject json(const QStringList &args) {
        const CliResult r = run(QStringList{"--json"} + args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
};

TEST_F(CliReviewTest, DiffOfTheFileAsOpened) {
    CliResult r = run({"db", "diff"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "No changes.\n");
    EXPECT_EQ(json({"db", "diff"})["tables"].toArray().size(), 0);

    // Traced numbers: moving 3 to 1 gives Three No. 1, One No. 2 and Two (now Deux) No. 3; Four is
    // appended as No. 4. Only the service the move named is reported as moved, not One, which
    // shifted from 1 to 2.
    ASSERT_EQ(run({"db", "service", "set", "2", "ServiceName=Deux"}).status, 0);
    ASSERT_EQ(run({"db", "service", "move", "3", "1"}).status, 0);
    add({"Four", "ServiceID=4"});
    r = run({"db", "diff"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Services\n"
                     "  Added: Four (TV, Ku Sat 11720 H 27500) (No. 4)\n"
                     "  Moved: Three (TV, Ku Sat 11720 H 27500) (No. 3 -> 1)\n"
                     "  Changed: Deux (TV, Ku Sat 11720 H 27500) (No. 3)\n"
                     "    ServiceName: Two -> Deux\n")
        << r.out.toStdString();

    // In the JSON form the diff numbers are strings, while the duplicates rows below carry their
    // number as an integer.
    const QJsonArray tables = json({"db", "diff"})["tables"].toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonObject services = tables[0].toObject();
    EXPECT_EQ(services["table"].toString(), "SatService");
    EXPECT_EQ(services["added"].toArray()[0].toObject()["number"].toString(), "4");
    EXPECT_EQ(services["moved"].toArray()[0].toObject()["oldNumber"].toString(), "3");
    const QJsonObject field =
        services["changed"].toArray()[0].toObject()["fields"].toArray()[0].toObject();
    EXPECT_EQ(field["field"].toString(), "ServiceName");
    EXPECT_EQ(field["before"].toString(), "Two");
    EXPECT_EQ(field["after"].toString(), "Deux");
}

TEST_F(CliReviewTest, DuplicatesOfNameAndIdentifiers) {
    CliResult r = run({"db", "duplicates"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "No duplicates.\n");
    // The same name as One on its transponder, the identifiers of Two.
    add({"One", "ServiceID=2"});
    const QJsonArray groups = json({"db", "duplicates"})["groups"].toArray();
    // The identifier group is listed before the name group.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toObject()["kind"].toString(), "service-ids");
    EXPECT_EQ(groups[1].toObject()["kind"].toString(), "service-name");
    QStringList numbers;
    for (const QJsonValue &g : groups)
        for (const QJsonValue &row : g.toObject()["rows"].toArray())
            numbers << QString::number(row.toObject()["number"].toInt());
    // Rows flattened group by group: service-ids gives 2, 4, then service-name gives 1, 4.
    EXPECT_EQ(numbers, (QStringList{"2", "4", "1", "4"}));
    r = run({"db", "duplicates"});
    EXPECT_TRUE(r.out.startsWith("Services: same OrgNID ")) << r.out.toStdString();
}

// A name can hold any character: tabs, line breaks and backslashes come out escaped in
// every text output, one row per line, as "db dump" writes them.
TEST_F(CliReviewTest, NamesAreEscapedInTheTextOutput) {
    // char(9) is a tab and char(10) a line break; the C++ "\\" puts one backslash at the end of
    // the name. Every network is renamed, and only services One and Two (ServiceID 1 and 2) get
    // the new name.
    sql("UPDATE SatNetwork SET SatName='Ku' || char(9) || 'Sat'; "
        "UPDATE SatService SET ServiceName='A' || char(9) || 'B' || char(10) || 'C\\' "
        "WHERE ServiceID IN (1, 2)");
    CliResult r = run({"db", "network", "list"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Index 1 is the first row after the header; the columns stay split by real tabs while the tab
    // inside the name comes out as \t.
    EXPECT_EQ(r.out.split('\n')[1], "1\tKu\\tSat\t19.2\t0") << r.out.toStdString();

    r = run({"db", "service", "list"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty piece after the final line break.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString(); // the header and three rows
    // Service No. 1 (One): the tab and line break come out as \t and \n, and the single backslash
    // is doubled.
    EXPECT_TRUE(lines[1].contains("\tA\\tB\\nC\\\\\t")) << r.out.toStdString();

    r = run({"db", "diff"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("    ServiceName: One -> A\\tB\\nC\\\\\n")) << r.out.toStdString();
    // The diff text holds no raw tab at all, so its indentation is spaces and the names are
    // escaped.
    EXPECT_FALSE(r.out.contains('\t')) << r.out.toStdString();

    r = run({"db", "duplicates"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Services 1 and 2 now share a name on the same transponder, so they form a name group that
    // shows the escaped name.
    EXPECT_TRUE(r.out.contains("  No. 1 A\\tB\\nC\\\\")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains('\t')) << r.out.toStdString();
}

TEST_F(CliReviewTest, DiffNeedsAnOpenedDatabase) {
    // With this file in app/Temp removed, db diff has no opened file to compare against and exits
    // with status 1.
    QFile::remove(path("app/Temp/vantor-cli.open"));
    const CliResult r = run({"db", "diff"});
    EXPECT_EQ(r.status, 1);
}

} // namespace
