// A working database with a small hand-made channel list for the editor tests:
//   DVB-S networks A, B, C (ShowIdx = SatNo = 1, 2, 3) and the DVB-T network T (SatNo 4);
//   transponders 1, 2 of A, 3 of B, 4 of C, 5 of T;
//   DVB-S TV channels 1..4 on transponders 1..4, DVB-S radio channel 1 on 3, DVB-T TV 1 on 5;
//   favourite members of DVB-S TV 2 and 3, DVB-S radio 1 and DVB-T TV 1;
//   connections 1 (B), 2 (C) and 3 (no satellite, SatNo 255).
#pragma once

#include "core_fixture.h"
#include "database/working_db.h"
#include "editing/edit_command.h"

#include <memory>

class EditingTest : public CoreTest {
  protected:
    EditingTest();

    // The context of the commands; `modifiedMarks` counts the modified marks they set.
    vantor::EditContext context();
    // Runs statements (';'-separated, no values) on the working database.
    void sql(const QString &statements);

    // "ShowIdx:SatName:SatNo" of the DVB-S networks in ShowIdx order.
    QStringList networks();
    // The network (by name) each transponder, service, favourite member and connection
    // belongs to: "tp<no>=<name>", "srv<sys>.<type>.<ch>=<name>", "fav<sys>.<type>.<ch>=<name>",
    // "con<idx>=<name or ->".
    QStringList owners();
    // One column of a query, as text, in order.
    QStringList column(const QString &select);
    int count(const QString &from);

    std::unique_ptr<vantor::WorkingDatabase> db;
    int modifiedMarks = 0;
};
