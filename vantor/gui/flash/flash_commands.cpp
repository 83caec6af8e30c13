/*
 * Registers three main-window commands and runs each: the flash layout dialog, writing an Auto SSU
 * file for a chosen SSU file, and a CRC check of a chosen file.
 */
#include "flash_commands.h"

#include "flash_config_dialog.h"

#include "shell/main_window.h"

#include "flash/auto_ssu.h"
#include "flash/codec_operations.h"
#include "flash/ssu_header.h"
#include "shell/app_state.h"
#include "shell/prompter.h"
#include <QFileInfo>

namespace vantor::gui {

FlashCommands::FlashCommands(MainWindow &window) : QObject(&window), w_(window) {
    w_.setCommand(QStringLiteral("FLASHLAYOUT"), [this] { flashLayoutConfig(); });
    w_.setCommand(QStringLiteral("AUTOSSU"), [this] { autoSsu(); });
    w_.setCommand(QStringLiteral("CHECKCRC"), [this] { checkFileCrc(); });
}

void FlashCommands::flashLayoutConfig() {
    FlashConfigDialog dlg(w_.app(), w_.prompter(), w_.fileDialogs().dialogs(), &w_);
    dlg.exec();
    // Emitted after OK and Cancel alike, since exec's result is not checked.
    emit layoutDialogClosed();
}

void FlashCommands::autoSsu() {
    const QString ssu = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::Open);
    if (ssu.isEmpty() || !checkSsuFile(ssu, w_.app().workSsuHeader, w_.prompter()))
        return;
    FileRequest r;
    r.title = QStringLiteral("Auto SSU");
    r.filter = QStringLiteral("DEFAULT File (*.RST)|*.RST");
    r.defaultName = QStringLiteral("DEFAULT.RST");
    // The save dialog starts in the SSU file's folder; an empty result, or one equal to the bare
    // default name, ends the command.
    r.startFolder = QFileInfo(ssu).absolutePath();
    r.save = true;
    const QString rst = w_.fileDialogs().dialogs().choose(&w_, r);
    if (rst.isEmpty() || rst == r.defaultName)
        return;
    writeAutoSsu(ssu, rst, w_.prompter());
}

void FlashCommands::checkFileCrc() {
    const QString path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::Open);
    if (path.isEmpty())
        return;
    // Qualified so the core function is called rather than this member of the same name.
    vantor::checkFileCrc(path, w_.prompter());
}

} // namespace vantor::gui
