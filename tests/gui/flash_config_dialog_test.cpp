// The "Flash Configuration" dialog: filling, typing rules, the order of its checks, Apply,
// OK and Cancel, the read-only form while connected, loading and saving configuration files.
#include "flash_layout_fixture.h"
#include "gui_fixture.h"

#include "flash/flash_config_dialog.h"

#include "flash/product_config.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vantor;
using namespace vantor::gui;

class FlashConfigDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void fillsFromLayout();
    void typingRefusesBadKeys();
    void validationOrder_data();
    void validationOrder();
    void applyCopiesAndWritesConfigFile();
    void readOnlyWhileConnected();
    void loadAndSaveConfigFiles();
};

// Hex values appear in upper case with a "0X" prefix, while zero shows as a plain "0". Apply stays
// disabled until a configuration file is set, and from then on the title starts with that file's
// path.
void FlashConfigDialogTest::fillsFromLayout() {
    GuiFixture f;
    f.app.flashLayout = sampleFlashLayout();
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Flash Configuration"));
    QCOMPARE(dlg.field(LayoutField::FlashSize)->text(), QStringLiteral("0X800000"));
    QCOMPARE(dlg.field(LayoutField::LoaderStart)->text(), QStringLiteral("0"));
    QCOMPARE(dlg.field(LayoutField::VenderName)->text(), QStringLiteral("VANTOR"));
    QCOMPARE(dlg.endianBox()->currentText(), QStringLiteral("BIG"));
    QVERIFY(!dlg.applyButton()->isEnabled()); // no configuration file in use
    f.app.productConfigFile = f.path("Config/VT5600.ini");
    FlashConfigDialog withFile(f.app, f.prompter, f.dialogs);
    QCOMPARE(withFile.windowTitle(), f.app.productConfigFile + " - Flash Configuration");
}

// typeInto sends one key at a time, and a key that would make the text invalid is undone, keeping
// the previous text. For ShareVersion "2567", "25" is accepted, "256" is refused because it is
// above 255 and goes back to "25", and "257" is refused the same way. An accepted edit turns Apply
// on even though no configuration file is in use.
void FlashConfigDialogTest::typingRefusesBadKeys() {
    GuiFixture f;
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    dlg.show();
    QLineEdit *size = dlg.field(LayoutField::DBSize);
    typeInto(size, "0x10000");
    QCOMPARE(size->text(), QStringLiteral("0x10000"));
    QVERIFY(dlg.applyButton()->isEnabled());
    // Above 0x4000000, or not a number: the key is undone.
    typeInto(size, "0x40000001");
    QCOMPARE(size->text(), QStringLiteral("0x4000000"));
    typeInto(size, "12a");
    QCOMPARE(size->text(), QStringLiteral("12"));
    QLineEdit *dbVersion = dlg.field(LayoutField::DBVersion);
    typeInto(dbVersion, "655359");
    QCOMPARE(dbVersion->text(), QStringLiteral("65535"));
    QLineEdit *shareVersion = dlg.field(LayoutField::ShareVersion);
    typeInto(shareVersion, "2567");
    QCOMPARE(shareVersion->text(), QStringLiteral("25"));
    QVERIFY(layoutFieldAccepts(LayoutField::ShareVersion, "255"));
    QVERIFY(!layoutFieldAccepts(LayoutField::ShareVersion, "256"));
}

// Each row breaks one rule of the sample layout and names the field that should hold focus after
// the warning, which need not be the changed one. A bad DB backup size focuses DBStart, and an
// oversized App1 focuses FlashSize. For "logo", 0x7FFA0 plus 100 (0x64) is 0x80004, just above the
// 0x80000 share size. For "share", 0x790000 plus 0x80000 is 0x810000, which is above the 0x800000
// flash size.
void FlashConfigDialogTest::validationOrder_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // The enum values are stored as int because the data columns are declared as int.
    const auto row = [](const char *name, LayoutField fld, const char *text, const char *msg,
                        LayoutField focus) {
        QTest::newRow(name) << int(fld) << QString::fromLatin1(text) << QString::fromLatin1(msg)
                            << int(focus);
    };
    row("vendor", LayoutField::VenderName, "", "Error: Vender Name can not be null!",
        LayoutField::VenderName);
    row("chip", LayoutField::ChipType, "", "Error: Chip Type can not be null!",
        LayoutField::ChipType);
    row("model", LayoutField::ProductModel, "", "Error: Product Model can not be null!",
        LayoutField::ProductModel);
    row("version", LayoutField::SoftwareVersion, "", "Error: Software Version can not be null!",
        LayoutField::SoftwareVersion);
    row("db", LayoutField::DBBackupSize, "0x300000",
        "Error: DB start address + DB size + Backup size > Total flash bank!",
        LayoutField::DBStart);
    row("share", LayoutField::ShareStart, "0x790000",
        "Error: Share bank start address + Share size > Total flash bank!",
        LayoutField::ShareStart);
    row("logo", LayoutField::LogoMinSize, "0x7FFA0", "Error: LogoMinSize+100 > Share bank size!",
        LayoutField::LogoMinSize);
    row("loader", LayoutField::LoaderStart, "0x7F0000",
        "Error: Loader start address + Loader size > Total flash bank!", LayoutField::LoaderStart);
    row("app1", LayoutField::App1Start, "0x600000",
        "Error: App1 start address + App1 size > Total flash bank!", LayoutField::App1Start);
    row("app2", LayoutField::App2Start, "0x700000",
        "Error: App2 start address + App2 size > Total flash bank!", LayoutField::App2Start);
    row("private", LayoutField::PrivateStart, "0x7F8000",
        "Error:  Private Data start address +  Private Data size > Total flash bank!",
        LayoutField::PrivateStart);
    row("sum", LayoutField::App1Size, "0x600000",
        "Error: All banks' sum is bigger than total flash bank!", LayoutField::FlashSize);
}

// The dialog is shown and activated so that focusWidget reports the field that apply focuses. A
// failed apply returns false and shows exactly one warning, and the sample layout's values remain
// in the application state.
void FlashConfigDialogTest::validationOrder() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, focus);
    GuiFixture f;
    f.app.flashLayout = sampleFlashLayout();
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    dlg.show();
    dlg.activateWindow();
    dlg.field(static_cast<LayoutField>(field))->setText(text);
    QVERIFY(!dlg.apply());
    QCOMPARE(f.prompter.texts(), QStringList{message});
    QCOMPARE(f.prompter.shown()[0].icon, PromptIcon::Warning);
    QCOMPARE(dlg.focusWidget(), dlg.field(static_cast<LayoutField>(focus)));
    // The layout is untouched by a failed Apply.
    QCOMPARE(f.app.flashLayout.flashSize, 0x800000);
    QCOMPARE(f.app.flashLayout.venderName, QStringLiteral("VANTOR"));
}

// With a configuration file set, a valid Apply shows no prompt and turns Apply off again. It
// stores LITTLE as endian byte 0x80 with bigEndian false, and reads "0X10" as hex 16. It also
// rewrites the file so that readProductConfig reads those values back.
void FlashConfigDialogTest::applyCopiesAndWritesConfigFile() {
    GuiFixture f;
    f.app.flashLayout = sampleFlashLayout();
    f.app.productConfigFile = f.path("Config/VT5600.ini");
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    QVERIFY(dlg.applyButton()->isEnabled());
    dlg.endianBox()->setCurrentText("LITTLE");
    dlg.field(LayoutField::DBVersion)->setText("0X10");
    QVERIFY(dlg.apply());
    QVERIFY(f.prompter.shown().isEmpty());
    QVERIFY(!dlg.applyButton()->isEnabled());
    QCOMPARE(f.app.flashLayout.endianByte, uint8_t(0x80));
    QVERIFY(!f.app.flashLayout.bigEndian);
    QCOMPARE(f.app.flashLayout.dbVersion, uint16_t(16));
    FlashLayout back;
    QVERIFY(readProductConfig(f.app.productConfigFile, back, f.prompter));
    QCOMPARE(back.dbVersion, uint16_t(16));
    QCOMPARE(back.shareSize, 0x80000);
    // OK with nothing changed closes; Cancel closes without copying.
    dlg.ok();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    FlashConfigDialog other(f.app, f.prompter, f.dialogs);
    other.show();
    other.field(LayoutField::ShareVersion)->setText("9");
    other.cancelButton()->click();
    QCOMPARE(f.app.flashLayout.shareVersion, uint8_t(2));
}

// While connected, the fields, the endian box, Apply, Load and Save As are all disabled. Only OK
// stays enabled, so the form can still be closed.
void FlashConfigDialogTest::readOnlyWhileConnected() {
    GuiFixture f;
    f.app.flashLayout = sampleFlashLayout();
    f.app.connected = true;
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    QVERIFY(!dlg.field(LayoutField::FlashSize)->isEnabled());
    QVERIFY(!dlg.field(LayoutField::VenderName)->isEnabled());
    QVERIFY(!dlg.endianBox()->isEnabled());
    QVERIFY(!dlg.applyButton()->isEnabled());
    QVERIFY(!dlg.loadButton()->isEnabled());
    QVERIFY(!dlg.saveAsButton()->isEnabled());
    QVERIFY(dlg.okButton()->isEnabled());
}

// The saving dialog lives in its own block, so it is destroyed before the layout and file name are
// cleared and a new dialog loads the saved file.
void FlashConfigDialogTest::loadAndSaveConfigFiles() {
    GuiFixture f;
    const QString saved = f.path("Config/Saved.ini");
    f.app.flashLayout = sampleFlashLayout();
    {
        FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
        f.dialogs.queue(saved);
        dlg.saveConfigAs();
        QCOMPARE(f.app.productConfigFile, saved);
        QCOMPARE(dlg.windowTitle(), saved + " - Flash Configuration");
        QCOMPARE(f.dialogs.requests().last().filter,
                 QStringLiteral("KRX STB Flash Config Files (*.ini)|*.ini"));
        QVERIFY(QFile::exists(saved));
    }
    f.app.flashLayout = FlashLayout{};
    f.app.productConfigFile.clear();
    FlashConfigDialog dlg(f.app, f.prompter, f.dialogs);
    f.dialogs.queue(saved);
    // Load opens its dialog in app.configPath. It marks the layout valid, adopts the loaded file
    // as the configuration file and refills the fields. Apply is off because nothing has been
    // edited yet.
    dlg.loadConfigFile();
    QCOMPARE(f.dialogs.requests().last().startFolder, f.app.configPath);
    QVERIFY(f.app.flashLayout.valid);
    QCOMPARE(f.app.productConfigFile, saved);
    QCOMPARE(dlg.field(LayoutField::ShareStart)->text(), QStringLiteral("0X570000"));
    QVERIFY(!dlg.applyButton()->isEnabled());
    QVERIFY(dlg.saveAsButton()->isEnabled());
}

// Creates the application object and runs every private slot, including each data row of
// validationOrder.
QTEST_MAIN(FlashConfigDialogTest)
#include "flash_config_dialog_test.moc"
