/*
 * Edits the flash layout held in the application state. The constructor builds one label and
 * editor per layout field definition, and fill copies the state into them. Each user edit enables
 * Apply, which marks unapplied changes. applyTo reads the controls back, validates them, stores
 * the layout in the state and optionally writes it to a config file; Apply, OK and Save Config As
 * all go through it.
 */
#include "flash_config_dialog.h"

#include "shell/file_dialogs.h"
#include "shell/typing_guard.h"

#include "flash/product_config.h"
#include "shell/app_state.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
const char kTitle[] = "Flash Configuration";
const char kIniFilter[] = "KRX STB Flash Config Files (*.ini)|*.ini";
} // namespace

FlashConfigDialog::FlashConfigDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                                     QWidget *parent)
    : QDialog(parent), app_(app), prompter_(prompter), dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmFlashLayout"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int i = 0;
    for (const LayoutFieldDef &d : flashLayoutFields()) {
        // Fields run down in columns of 11 rows, each field taking a label column and an editor
        // column. For example, the 14th field (i = 13) lands at row 2, with its label in grid
        // column 2 and its editor in column 3.
        const int row = i % 11, col = (i / 11) * 2;
        ++i;
        grid->addWidget(new QLabel(QString::fromLatin1(d.label), this), row, col);
        if (d.field == LayoutField::Endian) {
            endianBox_ = new QComboBox(this);
            endianBox_->addItems({QStringLiteral("BIG"), QStringLiteral("LITTLE")});
            grid->addWidget(endianBox_, row, col + 1);
            // The filling_ guard keeps fill's programmatic index changes from enabling Apply. The
            // lambdas touch applyButton_ only when fired, after it is made below.
            connect(endianBox_, &QComboBox::currentIndexChanged, this, [this] {
                if (!filling_)
                    applyButton_->setEnabled(true);
            });
            continue;
        }
        auto *e = new QLineEdit(this);
        e->setMinimumWidth(150);
        edits_.insert(int(d.field), e);
        grid->addWidget(e, row, col + 1);
        const LayoutField f = d.field;
        // Fields with a maximum accept only typing that layoutFieldAccepts allows; the others are
        // free text of at most 16 characters.
        if (d.max > 0)
            guardNumberTyping(e, [f](const QString &t) { return layoutFieldAccepts(f, t); });
        else
            e->setMaxLength(16);
        // textEdited fires only on user typing, so setText in fill needs no guard here.
        connect(e, &QLineEdit::textEdited, this, [this] { applyButton_->setEnabled(true); });
    }
    lay->addLayout(grid);

    auto *row = new QHBoxLayout;
    loadButton_ = new QPushButton(QStringLiteral("Load Config File"), this);
    saveAsButton_ = new QPushButton(QStringLiteral("Save Config As.."), this);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton_ = new QPushButton(QStringLiteral("Apply"), this);
    row->addWidget(loadButton_);
    row->addWidget(saveAsButton_);
    row->addStretch();
    row->addWidget(okButton_);
    row->addWidget(cancelButton_);
    row->addWidget(applyButton_);
    lay->addLayout(row);
    connect(loadButton_, &QPushButton::clicked, this, &FlashConfigDialog::loadConfigFile);
    connect(saveAsButton_, &QPushButton::clicked, this, &FlashConfigDialog::saveConfigAs);
    connect(applyButton_, &QPushButton::clicked, this, &FlashConfigDialog::apply);
    connect(okButton_, &QPushButton::clicked, this, &FlashConfigDialog::ok);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    fill();
    // Apply starts enabled only when a product config file is named.
    applyButton_->setEnabled(!app_.productConfigFile.isEmpty());
    // While connected, only OK stays enabled.
    if (app_.connected) {
        // The layout came from the box: shown, not edited.
        for (QLineEdit *e : std::as_const(edits_))
            e->setEnabled(false);
        endianBox_->setEnabled(false);
        for (QPushButton *b : {applyButton_, saveAsButton_, loadButton_, cancelButton_})
            b->setEnabled(false);
    }
}

void FlashConfigDialog::updateCaption() {
    setWindowTitle(app_.productConfigFile.isEmpty()
                       ? QString::fromLatin1(kTitle)
                       : app_.productConfigFile + QStringLiteral(" - ") +
                             QString::fromLatin1(kTitle));
}

void FlashConfigDialog::fill() {
    filling_ = true;
    const FlashLayout &l = app_.flashLayout;
    endianBox_->setCurrentText(layoutFieldText(l, LayoutField::Endian));
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        it.value()->setText(layoutFieldText(l, static_cast<LayoutField>(it.key())));
    filling_ = false;
    updateCaption();
}

FlashLayout FlashConfigDialog::fromControls() const {
    FlashLayout l = app_.flashLayout;
    setLayoutField(l, LayoutField::Endian, endianBox_->currentText());
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        setLayoutField(l, static_cast<LayoutField>(it.key()), it.value()->text());
    return l;
}

bool FlashConfigDialog::applyTo(const QString &configFile) {
    FlashLayout l = fromControls();
    // The endian box has no line edit, so field() yields null for it and nothing is focused.
    if (const auto error = validateFlashLayoutForm(l)) {
        prompter_.warn(error->message);
        if (QLineEdit *e = field(error->field)) {
            e->setFocus();
            e->selectAll();
        }
        return false;
    }
    l.valid = true;
    app_.flashLayout = l;
    QString cause;
    // An empty path updates only the in-memory layout. A failed write is reported, but the layout
    // stays applied and true is returned.
    if (!configFile.isEmpty() && !writeProductConfig(configFile, l, &cause))
        prompter_.warn(withCause(QString::fromLatin1(kCreateConfigFailed), cause));
    applyButton_->setEnabled(false);
    return true;
}

bool FlashConfigDialog::apply() {
    return applyTo(app_.productConfigFile);
}

void FlashConfigDialog::ok() {
    // Apply runs only when edits are pending; a failed check keeps the dialog open.
    if (applyButton_->isEnabled() && !apply())
        return;
    accept();
}

void FlashConfigDialog::loadConfigFile() {
    FileRequest r;
    r.title = QStringLiteral("Load Config File");
    r.filter = QString::fromLatin1(kIniFilter);
    r.startFolder = app_.configPath;
    r.mustExist = true;
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty() || !loadFlashConfigFile(app_, path, prompter_))
        return;
    fill();
    // The loaded values match the state, so nothing is pending.
    applyButton_->setEnabled(false);
    saveAsButton_->setEnabled(true);
}

void FlashConfigDialog::saveConfigAs() {
    FileRequest r;
    r.title = QStringLiteral("Save Config As");
    r.filter = QString::fromLatin1(kIniFilter);
    r.startFolder = app_.configPath;
    r.save = true;
    r.defaultSuffix = QStringLiteral("ini");
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty() || !applyTo(path))
        return;
    // Reached only after the layout passed the check; the new file becomes the one Apply writes to
    // and the caption names.
    app_.productConfigFile = path;
    updateCaption();
}

} // namespace vantor::gui
