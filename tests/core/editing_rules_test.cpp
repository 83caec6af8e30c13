// Keystroke checks, cell checks and the Add New Network form.
#include "database/network_editor.h"
#include "database/network_forms.h"
#include "editing/cell_rules.h"
#include "editing/typing.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Returns the descriptor held in networkGrid().columns at the index column() gives for the field
// name, so the cell rules below run on the same descriptors the network grid uses.
const ColumnDescriptor &networkColumn(const char *field) {
    return networkGrid().columns[networkGrid().column(field)];
}

// Text typed key by key into a cell of the column, as a grid editor admits it.
QString typeKeys(const ColumnDescriptor &c, const QString &keys) {
    // Each key is offered as the current text plus that key, and the text admitTyping returns
    // becomes the base for the next key. A refused key is therefore dropped while later keys are
    // still tried: "-12" in TunerNo keeps only "1".
    QString text;
    for (QChar k : keys)
        text =
            admitTyping(text, text + k, [&](const QString &t) { return cellAccepts(c, t); }).text;
    return text;
}

TEST(TypingTest, BreakingCharactersAreRemovedPasteIncluded) {
    // The rule passes at most four characters that parseDecimal accepts. Each case gives the text
    // before and after an edit, the text kept and where the cursor lands. Pasting "1x9z2" over
    // "12" keeps the passing "192" with the cursor at 2.
    const auto digits = [](const QString &t) { return t.size() <= 4 && parseDecimal(t); };
    struct Case {
        QString before, after, kept;
        int cursor;
    } cases[] = {
        {"12", "123", "123", 3},   {"12", "12a", "12", 2},
        {"12", "1x9z2", "192", 2}, // paste in the middle keeps what passes
        {"", "98765", "9876", 4},  // the fifth digit breaks the length
        {"12", "2", "2", 0},       // a removal that passes
        {"1.5", "1.", "1.", 2},
    };
    for (const Case &c : cases) {
        const Admitted a = admitTyping(c.before, c.after, digits);
        EXPECT_EQ(a.text, c.kept) << c.after.toStdString();
        EXPECT_EQ(a.cursor, c.cursor) << c.after.toStdString();
    }
    // A removal that breaks the rule keeps the text.
    EXPECT_EQ(admitTyping("ab", "b", [](const QString &t) { return t.startsWith('a'); }).text,
              "ab");
}

TEST(TypingTest, Decimals) {
    // Accepted forms include an optional sign, a bare leading or trailing point and surrounding
    // spaces. An empty, sign-only or point-only text is refused, and so are an exponent, a hex
    // prefix, a comma and a second point.
    for (const char *ok : {"12", "-3", "+4", "12.", ".5", " 7 "})
        EXPECT_TRUE(parseDecimal(ok)) << ok;
    for (const char *bad : {"", "-", ".", "1e3", "0x1", "1,5", "1.2.3"})
        EXPECT_FALSE(parseDecimal(bad)) << bad;
}

TEST(CellRulesTest, KeystrokesInNetworkCells) {
    // Longitude takes one digit after the point, so the last 4 of "12.34" is refused; the third
    // digit of "-400" is refused as well.
    EXPECT_EQ(typeKeys(networkColumn("Longitude"), "12.34"), "12.3");
    EXPECT_EQ(typeKeys(networkColumn("Longitude"), "-400"), "-40");
    EXPECT_EQ(typeKeys(networkColumn("TunerNo"), "-12"), "1");
    // SatName drops both quote characters as they are typed and stops plain text at 16 characters.
    EXPECT_EQ(typeKeys(networkColumn("SatName"), "It's \"x\""), "Its x");
    EXPECT_EQ(typeKeys(networkColumn("SatName"), QString(20, 'n')), QString(16, 'n'));
    // Any character above 127 leaves room for (16 - 1) / 2 = 7 characters.
    EXPECT_EQ(typeKeys(networkColumn("SatName"), QString::fromUtf8("\u00e9abcdefgh")),
              QString::fromUtf8("\u00e9abcdef"));
    EXPECT_FALSE(cellAccepts(networkColumn("ShowIdx"), "1"));
}

TEST(CellRulesTest, ShownTextOfStoredValues) {
    // A list column shows a stored index by its name and reads a name back as its index. A stored
    // 99 still shows a text, and an unknown name comes back marked refused instead of with a
    // value.
    ColumnDescriptor list{
        .field = "LNBType", .kind = ColumnKind::List, .list = &ValueLists::listLnbType};
    EXPECT_EQ(cellText(list, 2), "Ku band");
    EXPECT_EQ(cellText(list, 99), "MDU4");
    EXPECT_EQ(cellValue(list, "Uni-C").value, 4);
    EXPECT_TRUE(cellValue(list, "nope").refused);
    // 12.300000190734863 is the float nearest 12.3, and the cell shows it as "12.3".
    EXPECT_EQ(cellText(networkColumn("Longitude"), 12.300000190734863), "12.3");
    EXPECT_EQ(cellText(networkColumn("Longitude"), QVariant()), "");
}

TEST(AddNewNetworkFormTest, TypingAndLeaving) {
    // A form built with 4, 1 and no name check starts with No "4" and TunerNo "0". type() keeps
    // the old text when the new one breaks a field's rule, and a refused quote in the name also
    // carries a Warning message.
    AddNewNetworkForm f(4, 1, {});
    EXPECT_EQ(f.text(AddNewNetworkForm::kNo), "4");
    EXPECT_EQ(f.text(AddNewNetworkForm::kTunerNo), "0");
    EXPECT_EQ(f.type(AddNewNetworkForm::kNo, "4", "4a").text, "4");
    EXPECT_EQ(f.type(AddNewNetworkForm::kNo, "", "1234567").text, "123456");
    EXPECT_EQ(f.type(AddNewNetworkForm::kTunerNo, "", "2").text, "");
    const TypedText quote = f.type(AddNewNetworkForm::kSatelliteName, "Ast", "Ast'");
    EXPECT_EQ(quote.text, "Ast");
    ASSERT_TRUE(quote.message);
    EXPECT_EQ(quote.message->text, "Don't allow input {',\"} character!!");
    EXPECT_EQ(quote.message->title, "Warning");

    // leave() checks one field as focus leaves it. An empty longitude passes here though
    // validate() names it, and the overflow text differs from the one validate() gives.
    struct Case {
        int field;
        QString text;
        QString message; // "" passes
    } cases[] = {
        {AddNewNetworkForm::kLongitude, "", ""},
        {AddNewNetworkForm::kLongitude, "360",
         "Overflow!!\r\nLongitude range is (-359.9) - (+359.9)"},
        {AddNewNetworkForm::kLongitude, "1x", "Invalid format!"},
        {AddNewNetworkForm::kTunerNo, "", "Invalid format!"},
        {AddNewNetworkForm::kTunerNo, "1", ""},
    };
    for (const Case &c : cases) {
        f.setText(c.field, c.text);
        const auto e = f.leave(c.field);
        EXPECT_EQ(e && e->message ? e->message->text : QString(), c.message)
            << c.text.toStdString();
    }
}

// Each row breaks one field and expects validate() to name that field and give its message, or -1
// when the form is accepted.
TEST(AddNewNetworkFormTest, OkChecksInOrder) {
    struct Case {
        QString no, name, longitude, tuner;
        int field; // -1: accepted
        QString message;
    } cases[] = {
        {"", "Sat", "1", "0", AddNewNetworkForm::kNo, "The No. :4 to 1."},
        {"5", "Sat", "1", "0", AddNewNetworkForm::kNo, "The No. :4 to 1."},
        {"2", "Sat", "", "0", AddNewNetworkForm::kLongitude, ""},
        {"2", "Sat", "x", "0", AddNewNetworkForm::kLongitude, "Invalid format!"},
        {"2", "Sat", "-360", "0", AddNewNetworkForm::kLongitude,
         "Overflow!!\r\nLongitude range is between -359.9 and 359.9"},
        {"2", " ", "1", "0", AddNewNetworkForm::kSatelliteName, ""},
        {"2", "Sat", "1", "", AddNewNetworkForm::kTunerNo, ""},
        {"2", "It's", "1", "0", AddNewNetworkForm::kSatelliteName, ""},
        {"2", " Taken ", "1", "0", AddNewNetworkForm::kSatelliteName,
         "Satellite Name:Taken  has Exist!"},
        {"2", " Sat ", "12.37", "1", -1, ""},
    };
    for (const Case &c : cases) {
        // Each row gets a fresh form whose name check reports only "Taken" as existing. The padded
        // " Taken " still matches, so the name is trimmed before the check.
        AddNewNetworkForm f(4, 1, [](const QString &n) { return n == "Taken"; });
        f.setText(AddNewNetworkForm::kNo, c.no);
        f.setText(AddNewNetworkForm::kSatelliteName, c.name);
        f.setText(AddNewNetworkForm::kLongitude, c.longitude);
        f.setText(AddNewNetworkForm::kTunerNo, c.tuner);
        const auto e = f.validate();
        EXPECT_EQ(e ? e->field : -1, c.field) << c.name.toStdString() << c.longitude.toStdString();
        EXPECT_EQ(e && e->message ? e->message->text : QString(), c.message);
        // In the accepted row the form returns the values parsed from its texts: the trimmed name,
        // the cut longitude, tuner 1 and number 2.
        if (!e) {
            EXPECT_EQ(f.name(), "Sat");
            EXPECT_EQ(f.text(AddNewNetworkForm::kLongitude), "12.3"); // cut, not rounded
            EXPECT_DOUBLE_EQ(f.longitude(), 12.3);
            EXPECT_EQ(f.tunerNo(), 1);
            EXPECT_EQ(f.number(), 2);
        }
    }
}

} // namespace
