// The link windows without a box: STB information and its layout picture, the
// Configuration dialog, the receive type dialog and the transfer window.
#include "gui_fixture.h"

#include "link/config_dialog.h"
#include "link/connecting_window.h"
#include "link/flash_layout_bar.h"
#include "link/link_commands.h"
#include "link/receive_type_dialog.h"
#include "link/stb_info_page.h"
#include "link/transfer_window.h"

#include "link/link_operation.h"
#include "link/port_settings.h"
#include "link/transfer_view.h"
#include "shell/ini_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

using namespace vantor;
using namespace vantor::gui;

namespace {

// A layout with no second application and with sizes whose display the tests check.
FlashLayout boxLayout() {
    FlashLayout l;
    l.valid = true;
    l.bigEndian = true;
    // The page reads the endianness from this byte alone: 0 shows BIG and 0x81 shows LITTLE, while
    // bigEndian stays true.
    l.endianByte = 0;
    l.venderName = "VANTOR";
    l.chipType = "VC3100";
    l.productModel = "VT5600";
    l.softwareVersion = "2.10";
    l.nimType = "DVBS2-NIM";
    l.ramSize = 256;
    // Shown as 0X2000 bytes, since 64 x 128 = 8192.
    l.e2promSize = 64;
    l.flashSize = 0x800000;
    l.loaderSize = 0x20000;
    l.app1Start = 0x20000;
    l.app1Size = 0x300000;
    l.app2Start = 0x320000;
    l.app2Size = 0; // no second application
    l.privateStart = 0x520000;
    l.privateSize = 0x10000;
    l.dbStart = 0x530000;
    l.dbSize = 0x20000;
    // The bar's database part spans both: 0x20000 + 0x20000 = 0x40000.
    l.dbBackupSize = 0x20000;
    l.shareStart = 0x570000;
    l.shareSize = 0x80000;
    return l;
}

} // namespace

// Each slot builds what it needs, so the tests do not depend on each other.
class LinkWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void stbInfoClearedWithoutLayout();
    void stbInfoShowsLayout();
    void layoutBarPlacesParts();
    void configDialogLoadsSettings();
    void configDialogAppliesAllKeys();
    void configDialogRefusesBadPort();
    void configDialogWithoutPorts();
    void hostAddressRule_data();
    void hostAddressRule();
    void receiveTypeEnabling();
    void receiveTypeCustomizeFields();
    void receiveTypeChecks();
    void transferWindowShowsView();
    void commandsRefusedWithoutLink();
};

void LinkWindowsTest::stbInfoClearedWithoutLayout() {
    GuiFixture f;
    StbInfoPage page(f.app);
    // Without a flash layout, every caption's value is empty.
    for (const QString &c : StbInfoPage::captions())
        QVERIFY2(page.value(c).isEmpty(), qPrintable(c));
    QVERIFY(page.layoutBar()->parts().isEmpty());
}

void LinkWindowsTest::stbInfoShowsLayout() {
    GuiFixture f;
    // Set before the page is built; later changes show only after refresh().
    f.app.flashLayout = boxLayout();
    f.app.productConfigFile = f.path("Config/VT5600.ini");
    StbInfoPage page(f.app);
    QCOMPARE(page.value("Endian:"), QStringLiteral("BIG"));
    QCOMPARE(page.value("Vender Name:"), QStringLiteral("VANTOR"));
    QCOMPARE(page.value("Product Model:"), QStringLiteral("VT5600"));
    QCOMPARE(page.value("Main Chip Name:"), QStringLiteral("VC3100"));
    QCOMPARE(page.value("Software Version:"), QStringLiteral("2.10"));
    QCOMPARE(page.value("NIM Type:"), QStringLiteral("DVBS2-NIM"));
    QCOMPARE(page.value("SDRAM Size:"), QStringLiteral("256 Mbits"));
    QCOMPARE(page.value("E2PROM Size:"), QStringLiteral("0X2000 Bytes"));
    QCOMPARE(page.value("Flash Size:"), QStringLiteral("0X800000 Bytes"));
    QCOMPARE(page.value("Current Flash Layout Configuration File:"), f.app.productConfigFile);
    // Zero sizes show "0"; a little-endian system byte shows LITTLE.
    f.app.flashLayout.ramSize = 0;
    f.app.flashLayout.e2promSize = 0;
    f.app.flashLayout.endianByte = 0x81;
    page.refresh();
    QCOMPARE(page.value("SDRAM Size:"), QStringLiteral("0"));
    QCOMPARE(page.value("E2PROM Size:"), QStringLiteral("0"));
    QCOMPARE(page.value("Endian:"), QStringLiteral("LITTLE"));
    // Cleared again when the layout goes.
    f.app.flashLayout.reset();
    // After reset(), the refresh empties the values and the bar.
    page.refresh();
    QVERIFY(page.value("Vender Name:").isEmpty());
    QVERIFY(page.layoutBar()->parts().isEmpty());
}

void LinkWindowsTest::layoutBarPlacesParts() {
    // The bar needs no application state.
    FlashLayoutBar bar;
    // 800 pixels wide, so one pixel stands for 0x800000 / 800 = 10485.76 bytes.
    bar.resize(800, 24);
    FlashLayout l = boxLayout();
    bar.setLayout(l);
    QStringList names;
    for (const auto &p : bar.parts())
        names << p.name;
    // The second application has no size and is left out; the loader is always drawn.
    QCOMPARE(names, (QStringList{"Loader", "1st App", "Share Bank", " Private Data ", "Database"}));
    const auto &db = bar.parts().last();
    QCOMPARE(db.color, QColor(Qt::magenta));
    QCOMPARE(db.size, qint64(0x40000)); // database and its backup
    // 0x530000 / 0x800000 = 83/128, and 83/128 of 800 is 518.75, truncated to 518.
    QCOMPARE(bar.partRect(db).x(), int(0x530000 * 800.0 / 0x800000));
    // 0x300000 / 0x800000 = 3/8, and 3/8 of 800 is 300 pixels.
    QCOMPARE(bar.partRect(bar.parts()[1]).width(), int(0x300000 * 800.0 / 0x800000));
    QCOMPARE(bar.parts()[0].color, QColor(Qt::yellow));
    QCOMPARE(bar.parts()[2].color, QColor(Qt::red));
    QStringList legend;
    for (const auto &p : FlashLayoutBar::legend())
        legend << p.name;
    // The legend lists all seven kinds, including ones absent from this layout.
    QCOMPARE(legend, (QStringList{"Loader", "1st App", "2nd App", "Database", "Share Bank",
                                  " Private Data ", "Other Banks"}));
    // Hovering a partition names it with its start address and size.
    QCOMPARE(bar.toolTipAt(bar.partRect(db).center()),
             QStringLiteral("Database\nStart address: 0X530000\nSize: 0X40000"));
    QCOMPARE(bar.toolTipAt(bar.partRect(bar.parts()[0]).center()),
             QStringLiteral("Loader\nStart address: 0\nSize: 0X20000"));
    // The share bank, the part that ends highest, ends at 0x5F0000, which is x = 593.75, so x =
    // 799 lies past every part and names the rest of the flash.
    QCOMPARE(bar.toolTipAt(QPoint(799, 12)), QStringLiteral("Other Banks\nFlash size: 0X800000"));
    // A zero flash size gives no parts and no tooltip anywhere.
    l.flashSize = 0;
    bar.setLayout(l);
    QVERIFY(bar.parts().isEmpty());
    QVERIFY(bar.toolTipAt(QPoint(10, 12)).isEmpty());
}

void LinkWindowsTest::configDialogLoadsSettings() {
    GuiFixture f;
    // Port 2 selects COM2; the settings string gives speed, parity letter, data bits and stop bits
    // in that order.
    f.app.connect.commPort = 2;
    f.app.connect.settings = "9600,e,7,2";
    f.app.connect.handshaking = 2;
    // connectDevice picks the link option, and handshaking 2 shows as RTS.
    f.app.connect.connectDevice = 2;
    ConfigDialog dlg(f.app, f.prompter, {{"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyUSB0"}});
    QCOMPARE(dlg.portBox()->currentText(), QStringLiteral("COM2"));
    QCOMPARE(dlg.speedBox()->currentText(), QStringLiteral("9600"));
    QCOMPARE(dlg.parityBox()->currentText(), QStringLiteral("Even"));
    QCOMPARE(dlg.dataBitsBox()->currentText(), QStringLiteral("7"));
    QCOMPARE(dlg.stopBitsBox()->currentText(), QStringLiteral("2"));
    QCOMPARE(dlg.handshakingBox()->currentText(), QStringLiteral("RTS"));
    QVERIFY(dlg.linkOption(2)->isChecked());
    // Apply stays disabled while the dialog matches the stored settings.
    QVERIFY(!dlg.applyButton()->isEnabled());
    // The path field shows defaultDevicePath(2), not the device listed with COM2.
    QCOMPARE(dlg.devicePathEdit()->text(), defaultDevicePath(2));
    // No port named by the settings: the first is chosen and Apply starts enabled.
    f.app.connect.commPort = 7;
    ConfigDialog other(f.app, f.prompter, {{"COM1", "/dev/ttyS0"}});
    QCOMPARE(other.portBox()->currentText(), QStringLiteral("COM1"));
    QVERIFY(other.applyButton()->isEnabled());
}

void LinkWindowsTest::configDialogAppliesAllKeys() {
    GuiFixture f;
    ConfigDialog dlg(f.app, f.prompter, {{"COM1", "/dev/ttyS0"}, {"COM12", "/dev/ttyUSB3"}});
    // Choosing a port fills in its listed device path and enables Apply.
    dlg.portBox()->setCurrentIndex(1);
    QCOMPARE(dlg.devicePathEdit()->text(), QStringLiteral("/dev/ttyUSB3"));
    QVERIFY(dlg.applyButton()->isEnabled());
    dlg.speedBox()->setCurrentText("57600");
    dlg.parityBox()->setCurrentText("Odd");
    dlg.handshakingBox()->setCurrentIndex(3);
    // apply() stores the number taken from the port name, 12 from COM12, and rebuilds the settings
    // string with the unchanged 8 data bits and 1 stop bit.
    QVERIFY(dlg.apply());
    QVERIFY(!dlg.applyButton()->isEnabled());
    QCOMPARE(f.app.connect.commPort, int16_t(12));
    QCOMPARE(f.app.connect.settings, QStringLiteral("57600,o,8,1"));
    IniFile ini(f.app.iniFile);
    ini.load();
    // The CONNECT section's first seven keys come in this order, with the names spelled as
    // written.
    QCOMPARE(ini.keys("CONNECT").mid(0, 7),
             (QStringList{"CommPort", "Settings", "Handshaking", "DeviceName", "HostAddress",
                          "PorNumber", "ConnectDevice"}));
    QCOMPARE(ini.readString("CONNECT", "Handshaking", ""), QStringLiteral("3"));
    // The device path is stored under port 12.
    QCOMPARE(readDevicePath(f.app.iniFile, 12), QStringLiteral("/dev/ttyUSB3"));
}

void LinkWindowsTest::configDialogRefusesBadPort() {
    GuiFixture f;
    ConfigDialog dlg(f.app, f.prompter, {{"CX", "/dev/ttyS0"}});
    // A port name without a number is refused, and no ini file is written.
    QVERIFY(!dlg.apply());
    QCOMPARE(f.prompter.texts(), QStringList{"Com Port error"});
    QCOMPARE(f.prompter.shown()[0].title, QStringLiteral("RS232 Configuration"));
    QVERIFY(!QFile::exists(f.app.iniFile));
}

void LinkWindowsTest::configDialogWithoutPorts() {
    GuiFixture f;
    ConfigDialog dlg(f.app, f.prompter, {});
    // An empty port list is reported while the dialog is being built.
    QCOMPARE(f.prompter.texts(), QStringList{"Read RS232 port error"});
    QCOMPARE(dlg.portBox()->count(), 0);
    // A typed device path (a pseudo-terminal) is still taken.
    dlg.devicePathEdit()->setText(f.path("tty"));
    QVERIFY(dlg.apply());
    // The typed path is stored under the current port number.
    QCOMPARE(readDevicePath(f.app.iniFile, f.app.connect.commPort), f.path("tty"));
}

// Four dot-separated fields, each non-empty and at most 255.
void LinkWindowsTest::hostAddressRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ok") << "192.168.1.20" << true;
    QTest::newRow("three fields") << "192.168.1" << false;
    QTest::newRow("empty field") << "192..1.2" << false;
    QTest::newRow("256") << "10.0.0.256" << false;
    QTest::newRow("255") << "255.255.255.255" << true;
}

void LinkWindowsTest::hostAddressRule() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(ConfigDialog::hostAddressValid(text), valid);
}

void LinkWindowsTest::receiveTypeEnabling() {
    GuiFixture f;
    FlashLayout l = boxLayout();
    ReceiveTypeDialog dlg(l, f.prompter);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Receive Type"));
    // Nine options, the first of them, Database, checked by default.
    QCOMPARE(dlg.optionCount(), 9);
    QCOMPARE(dlg.option(0)->text(), QStringLiteral("Database"));
    QVERIFY(dlg.option(0)->isChecked());
    QVERIFY(!dlg.option(4)->isEnabled()); // second application has no size
    QVERIFY(dlg.option(3)->isEnabled());
    l.dbSize = 0;
    ReceiveTypeDialog noDb(l, f.prompter);
    // With no database size, the Database option is disabled and unchecked.
    QVERIFY(!noDb.option(0)->isEnabled());
    QVERIFY(!noDb.option(0)->isChecked());
}

void LinkWindowsTest::receiveTypeCustomizeFields() {
    GuiFixture f;
    FlashLayout none; // no box information: 64 MiB limit
    ReceiveTypeDialog dlg(none, f.prompter);
    dlg.show();
    // The start field is enabled only while option 8 is checked.
    QVERIFY(!dlg.startEdit()->isEnabled());
    dlg.option(8)->setChecked(true);
    QVERIFY(dlg.startEdit()->isEnabled());
    // Without box information, 0x4000000 (64 MiB) is the largest start accepted.
    typeInto(dlg.startEdit(), "0x4000000");
    QCOMPARE(dlg.startEdit()->text(), QStringLiteral("0x4000000"));
    typeInto(dlg.lengthEdit(), "0x40000001");
    // Each key that would pass the limit is refused, so typing 0x40000001 stops at 0x4000000.
    QCOMPARE(dlg.lengthEdit()->text(), QStringLiteral("0x4000000"));
    FlashLayout small = boxLayout();
    ReceiveTypeDialog boxDlg(small, f.prompter);
    boxDlg.show();
    boxDlg.option(8)->setChecked(true);
    // With a layout the limit is its flash size, 0x800000, so the final 1 is refused.
    typeInto(boxDlg.startEdit(), "0x8000001");
    QCOMPARE(boxDlg.startEdit()->text(), QStringLiteral("0x800000"));
}

void LinkWindowsTest::receiveTypeChecks() {
    GuiFixture f;
    FlashLayout l = boxLayout();
    ReceiveTypeDialog dlg(l, f.prompter);
    dlg.show();
    dlg.option(8)->setChecked(true);
    // ok() checks the start first and then the length, reports the first one that is empty and
    // moves the focus there.
    dlg.ok();
    QCOMPARE(f.prompter.texts().last(),
             QStringLiteral("Please input the customize start address!"));
    QCOMPARE(dlg.focusWidget(), dlg.startEdit());
    dlg.startEdit()->setText("0x1000");
    dlg.ok();
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Please input the customize Lenght!"));
    // The length may be decimal: 4096 here, with the start given as 0x1000.
    dlg.lengthEdit()->setText("4096");
    dlg.ok();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.request());
    QCOMPARE(dlg.request()->fileType, 8);
    QCOMPARE(dlg.request()->start, 0x1000u);
    QCOMPARE(dlg.request()->length, 4096u);
    // The share bank option gives type 6.
    ReceiveTypeDialog share(l, f.prompter);
    share.option(6)->setChecked(true);
    share.ok();
    QCOMPARE(share.request()->fileType, 6);
}

void LinkWindowsTest::transferWindowShowsView() {
    // The window is driven by views alone, with no link behind it.
    TransferWindow w;
    TransferView v;
    v.direction = TransferView::kReceive;
    v.caption = "Receive data with 1K-XModem CRC protocol.";
    v.pathName = "/tmp/x.ssu";
    v.package = "3";
    v.retry = "0";
    v.totalRetry = "1";
    v.amount = "3KB / 65KB";
    v.elapsed = "00:00:01";
    v.rate = "3,072 bps";
    v.data = "3KB";
    v.percent = "4%";
    v.progress = 3;
    v.progressMax = 65;
    w.showView(v);
    // A receive view shows the receive page and its labels.
    QVERIFY(!w.sendPageShown());
    QCOMPARE(w.windowTitle(), v.caption);
    QCOMPARE(w.value("Package:"), QStringLiteral("3"));
    QCOMPARE(w.value("Receive:"), QStringLiteral("3KB / 65KB"));
    QCOMPARE(w.value("Timer:"), QStringLiteral("00:00:01"));
    QCOMPARE(w.value("Rate:"), QStringLiteral("3,072 bps"));
    QCOMPARE(w.value("Data:"), QStringLiteral("3KB"));
    QCOMPARE(w.progressBar()->value(), 3);
    QCOMPARE(w.percentText(), QStringLiteral("4%"));
    v.direction = TransferView::kSend;
    v.amount = "1KB / 5KB";
    v.remain = "00:00:04";
    v.progressVisible = false;
    v.percent = "Please wait for STB write flash...";
    w.showView(v);
    // Switching the direction to send shows the send page with its remaining time, and
    // progressVisible false hides the bar.
    QVERIFY(w.sendPageShown());
    QCOMPARE(w.value("Send:"), QStringLiteral("1KB / 5KB"));
    QCOMPARE(w.value("Expect Remain Time:"), QStringLiteral("00:00:04"));
    QVERIFY(w.progressBar()->isHidden());
    QSignalSpy cancel(&w, &TransferWindow::cancelRequested);
    // Each click on Cancel emits cancelRequested once.
    w.cancelButton()->click();
    QCOMPARE(cancel.size(), 1);
}

void LinkWindowsTest::commandsRefusedWithoutLink() {
    GuiFixture f;
    auto *link = new LinkCommands(*f.window);
    QCOMPARE(f.window->page(kTabStbInfo), link->stbInfoPage());
    // Send, Receive and the test commands need a connected box; no dialog is shown.
    f.window->runCommand("SEND");
    f.window->runCommand("RECV");
    f.window->runCommand("STBTEST_IRKEY");
    QCOMPARE(f.prompter.texts(),
             (QStringList{"Please Connect to STB first!", "Please Connect to STB first!",
                          "Please Connect to STB first!"}));
    // The first refusal comes in an information box and the second in a warning.
    QCOMPARE(f.prompter.shown()[0].icon, PromptIcon::Information);
    QCOMPARE(f.prompter.shown()[1].icon, PromptIcon::Warning);
    QVERIFY(f.dialogs.requests().isEmpty());
    // Only RS232 links are supported.
    f.prompter.clear();
    f.app.connect.connectDevice = 1;
    // connectDevice 1 is refused with the usb message and 2 with the ethernet message.
    f.window->runCommand("CONNECT");
    f.app.connect.connectDevice = 2;
    f.window->runCommand("CONNECT");
    QCOMPARE(f.prompter.texts(), (QStringList{"Now do not support the usb communication",
                                              "Now do not support the ethernet communication"}));
    // A refused Connect leaves the connecting window hidden and the toolbar and tabs enabled.
    QVERIFY(!link->connectingWindow()->isVisible());
    QVERIFY(f.window->toolBar()->isEnabled());
    QVERIFY(f.window->tabBar()->isEnabled());
    QVERIFY(!f.app.connected);
    // A save question answered Cancel stops Connect before anything else.
    f.prompter.clear();
    // With unsaved database changes, Connect asks about them first; Cancel stops it after that
    // single question.
    f.app.document.setDbModified(true);
    f.prompter.queue(PromptAnswer::Cancel);
    f.window->runCommand("CONNECT");
    QCOMPARE(f.prompter.shown().size(), 1);
    // No operation was started: none exists, or the one there is not running.
    QVERIFY(link->running() == nullptr || !link->running()->isRunning());
}

QTEST_MAIN(LinkWindowsTest)
#include "link_windows_test.moc"
