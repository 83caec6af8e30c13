// The System parameter window: first load, the page rules, the value fields and their typing
// rules, and the definition manager page driving the core.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "shell/command_tables.h"
#include "syspara/definition_manager_page.h"
#include "syspara/param_value_page.h"
#include "syspara/sys_para_page.h"
#include "syspara/system_parameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace vantor;
using namespace vantor::gui;

// Each slot runs on a fresh GuiFixture. Its config directory holds the SysPara.cfg written in
// init, and the System parameter page is installed on the main window.
class SysParaPageTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void firstLoadAndPageRules();
    void valuesOnlyWithAShareBank();
    void fieldsRefuseWhatDoesNotFit();
    void managerCommitAndApplyRebuildTheFields();

  private:
    SysParaPage *page() const { return page_; }
    std::unique_ptr<GuiFixture> f_;
    // Created in init and handed to the window through setPage. It is used only while f_ lives,
    // and cleanup ends that.
    SysParaPage *page_ = nullptr;
};

void SysParaPageTest::init() {
    f_ = std::make_unique<GuiFixture>();
    // The definitions are written before the page is built, so the page finds them.
    QFile cfg(f_->app.configPath + "SysPara.cfg");
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    // In these tests the third number bounds each field: 8 bits for Level, 16 for Name and Id. A
    // fourth number of 0 (Hidden) leaves the parameter without a field, and a fifth of 0 (Locked)
    // gives a disabled field.
    cfg.write("[SETTPARA]\nPARAM=Mode.0.2.1.1.Off,On,Auto;Level.2.8.1.1.;Name.1.16.1.1.;"
              "Locked.2.8.1.0.;Hidden.2.8.0.1.\n"
              "[USRIFPARA]\nPARAM=Logo.2.8.1.1.\n[CUSTOMIZEPARA]\nPARAM=Id.2.16.1.1.\n");
    cfg.close();
    page_ = new SysParaPage(*f_->window);
    f_->window->setPage(kTabSysPara, page_);
}

void SysParaPageTest::cleanup() {
    f_.reset();
}

void SysParaPageTest::firstLoadAndPageRules() {
    MainWindow &w = *f_->window;
    w.selectTab(kTabSysPara);
    // The first selection shows the Customize page with the use mark off. The manager's group
    // selector and the first tab both name the Setting group.
    QCOMPARE(page()->pages()->currentIndex(), int(SysParaPage::kCustomizePage));
    QVERIFY(!page()->useBox()->isChecked());
    QCOMPARE(page()->managerPage()->groupSelector()->currentText(), QString("Setting Parameter"));
    QCOMPARE(page()->pages()->tabText(0), QString("Setting Parameter"));

    // Without the mark the Setting page gives way to the manager page.
    page()->pages()->setCurrentIndex(SysParaPage::kSettingPage);
    QCOMPARE(page()->pages()->currentIndex(), int(SysParaPage::kManagerPage));
    // On the manager page both File menu entries are disabled.
    QVERIFY(!w.entry("mnuFile_Export")->isEnabled());
    QVERIFY(!w.entry("mnuFile_Import")->isEnabled());

    // Clicking the mark sets useSysPara. After that the Setting page can be chosen, and the File
    // entries carry the name of the chosen page.
    page()->useBox()->click();
    QVERIFY(page()->parameters().useSysPara());
    page()->pages()->setCurrentIndex(SysParaPage::kSettingPage);
    QCOMPARE(page()->pages()->currentIndex(), int(SysParaPage::kSettingPage));
    QCOMPARE(w.entry("mnuFile_Export")->text(), QString("&Export Setting Parameter"));
    page()->pages()->setCurrentIndex(SysParaPage::kUsrIfPage);
    QCOMPARE(w.entry("mnuFile_Import")->text(), QString("&Import usrif_Parameter"));

    // Leaving the tab gives the entries back their plain text and state.
    w.selectTab(kTabStbInfo);
    QCOMPARE(w.entry("mnuFile_Export")->text(), QString("&Export"));
    QVERIFY(w.entry("mnuFile_Import")->isEnabled());
}

void SysParaPageTest::valuesOnlyWithAShareBank() {
    MainWindow &w = *f_->window;
    SystemParameters &params = page()->parameters();
    params.setBigEndian(true);
    // UsrIf Logo 0; Setting Mode 3, Level 5, Name "hi", Locked 0, Hidden 0.
    const QByteArray sys = QByteArray::fromHex("010000c14068690000");
    params.loadSysPara(sys, f_->prompter);
    // The Customize group is read from its own bytes, and its two bytes show as "0XBEEF" in the Id
    // field.
    params.loadCusPara(QByteArray::fromHex("beef"), f_->prompter);
    w.selectTab(kTabSysPara);
    ParamValuePage *setting = page()->valuePage(ParamGroup::Setting);
    auto *mode = qobject_cast<QComboBox *>(setting->field(0));
    QVERIFY(mode);
    // With no share-bank header the fields stay disabled and the combo chooses nothing (-1), even
    // though values are loaded.
    QVERIFY(!mode->isEnabled());
    QCOMPARE(mode->currentIndex(), -1);

    SsuHeader bank;
    bank.fileType = KRX_FILE_SHARE_BANK;
    f_->app.document.setHeader(bank);
    // Switching away and back makes the page read the new header. With a share bank the mark comes
    // on and the loaded values show.
    w.selectTab(kTabStbInfo);
    w.selectTab(kTabSysPara);
    QVERIFY(page()->useBox()->isChecked());
    QVERIFY(mode->isEnabled());
    QCOMPARE(mode->currentText(), QString("Auto")); // stored 3 of three choices
    QCOMPARE(qobject_cast<QLineEdit *>(setting->field(1))->text(), QString("5"));
    QCOMPARE(qobject_cast<QLineEdit *>(setting->field(2))->text(), QString("hi"));
    // Locked gives a disabled field, and Hidden gives none, so field(4) is null.
    QVERIFY(!setting->field(3)->isEnabled());
    QVERIFY(setting->field(4) == nullptr);
    auto *id = qobject_cast<QLineEdit *>(page()->valuePage(ParamGroup::Customize)->field(0));
    QCOMPARE(id->text(), QString("0XBEEF"));
    // Showing loaded values does not mark the share data modified.
    QVERIFY(!f_->app.document.shareModified());
}

void SysParaPageTest::fieldsRefuseWhatDoesNotFit() {
    MainWindow &w = *f_->window;
    SsuHeader bank;
    bank.fileType = KRX_FILE_SHARE_BANK;
    f_->app.document.setHeader(bank);
    SystemParameters &params = page()->parameters();
    // Seven zero bytes make every value 0, so Mode starts at its first choice.
    params.loadSysPara(QByteArray(7, '\0'), f_->prompter);
    w.selectTab(kTabSysPara);
    ParamValuePage *setting = page()->valuePage(ParamGroup::Setting);

    auto *level = qobject_cast<QLineEdit *>(setting->field(1));
    // typeInto sends one character at a time. "25" fits in 8 bits (at most 255) but "256" does
    // not, so the last keystroke is refused, 25 is stored, and the share data is marked modified.
    typeInto(level, "256");
    QCOMPARE(level->text(), QString("25"));
    QCOMPARE(params.group(ParamGroup::Setting)[1].value, 25u);
    QVERIFY(f_->app.document.shareModified());

    auto *name = qobject_cast<QLineEdit *>(setting->field(2));
    // Name's 16 bits hold two characters here, so "c" is refused.
    typeInto(name, "abc");
    QCOMPARE(name->text(), QString("ab"));
    QCOMPARE(params.group(ParamGroup::Setting)[2].text, QString("ab"));

    auto *id = qobject_cast<QLineEdit *>(page()->valuePage(ParamGroup::Customize)->field(0));
    // Id's 16 bits hold at most 0xFFFF. A trailing "1" would make 0xFFFF1, so it is refused, and
    // the text keeps the lower case as typed.
    typeInto(id, "0xffff1");
    QCOMPARE(id->text(), QString("0xffff"));
    QCOMPARE(params.group(ParamGroup::Customize)[0].value, 0xFFFFu);

    auto *mode = qobject_cast<QComboBox *>(setting->field(0));
    mode->setFocus();
    // Down moves Mode from 0 to choice 1, and the choice is written straight to the parameter.
    QTest::keyClick(mode, Qt::Key_Down);
    QCOMPARE(params.group(ParamGroup::Setting)[0].value, 1u);
}

void SysParaPageTest::managerCommitAndApplyRebuildTheFields() {
    MainWindow &w = *f_->window;
    w.selectTab(kTabSysPara);
    page()->pages()->setCurrentIndex(SysParaPage::kManagerPage);
    DefinitionManagerPage *m = page()->managerPage();
    // Row 1 is Level, the second definition in the file.
    m->parameterList()->setCurrentRow(1);
    QCOMPARE(m->nameEdit()->text(), QString("Level"));
    typeInto(m->nameEdit(), "Volume");
    m->button("modify Sure")->click();
    QCOMPARE(m->parameterList()->item(1)->text(), QString("Volume"));

    // The item editor: a name already listed is refused with its name in the message.
    m->parameterList()->setCurrentRow(0);
    typeInto(m->itemEdit(), "On");
    QTest::keyClick(m->itemEdit(), Qt::Key_Return);
    QCOMPARE(f_->prompter.texts().last(), QString("Then Item Name:Onalready exists!"));
    // The refused "On" leaves Off, On and Auto, three items.
    QCOMPARE(m->itemList()->count(), 3);

    // A field that fails gets the focus and the selection stays.
    typeInto(m->lengthEdit(), "0");
    m->parameterList()->setCurrentRow(2);
    QCOMPARE(f_->prompter.texts().last(), QString("'Parameter Lenght(BIT)' Must > 0!"));
    QCOMPARE(m->manager().selected(), 0);
    // Putting Mode's length back to 2 lets Apply pass the check.
    typeInto(m->lengthEdit(), "2");

    // Apply saves SysPara.cfg and rebuilds the value fields. A label now reads Volume, and the
    // file keeps Level's other numbers under the new name.
    m->button("Apply")->click();
    QCOMPARE(f_->prompter.texts().last(), QString("Parameter save OK"));
    auto *label = page()->valuePage(ParamGroup::Setting)->findChild<QLabel *>();
    QVERIFY(label);
    const auto labels = page()->valuePage(ParamGroup::Setting)->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [](QLabel *l) { return l->text() == QLatin1String("Volume"); }));
    QFile cfg(f_->app.configPath + "SysPara.cfg");
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QVERIFY(cfg.readAll().contains("Volume.2.8.1.1."));
}

QTEST_MAIN(SysParaPageTest)
#include "sys_para_page_test.moc"
