/*
 * Hosts the System parameter tab and builds its pages lazily. The constructor makes only the use
 * box, the tab widget and the connections. firstLoad makes the value pages and the manager page,
 * then loads the definitions; it runs on the first call to parameters() or when the main window
 * shows this tab. activate shows the values again and reruns pageChanged, which keeps the user off
 * the Setting and UsrIf pages while the use box is off and recaptions File > Export and Import for
 * the page. hideEvent puts those entries back for the other tabs.
 */
#include "sys_para_page.h"

#include "definition_manager_page.h"
#include "param_value_page.h"
#include "shell/command_keys.h"
#include "shell/main_window.h"

#include "shell/app_state.h"
#include "shell/document.h"
#include "syspara/param_sub_files.h"
#include "syspara/system_parameters.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// Page captions, in page order.
constexpr const char *kPageCaptions[] = {"Setting Parameter", "UsrIf Parameter",
                                         "Parameter Manager", "Customize parameter"};

} // namespace

SysParaPage::SysParaPage(MainWindow &window, QWidget *parent)
    : EditorPage(parent), window_(window), params_(new SystemParameters(this)) {
    setObjectName(QStringLiteral("frmSysPara"));
    params_->setConfigFolder(window.app().configPath);
    auto *lay = new QVBoxLayout(this);
    useBox_ = new QCheckBox(QStringLiteral("Use Setting|usrif parameter"), this);
    // clicked comes only from the user, so the setChecked calls elsewhere in this class neither
    // change the stored flag nor mark the page modified.
    connect(useBox_, &QCheckBox::clicked, this, [this](bool on) {
        params_->setUseSysPara(on);
        emit modified();
    });
    lay->addWidget(useBox_);
    pages_ = new QTabWidget(this);
    lay->addWidget(pages_, 1);
    // Keeps the box in step with the stored flag whenever the values change.
    connect(params_, &SystemParameters::valuesChanged, this,
            [this] { useBox_->setChecked(params_->useSysPara()); });
    connect(params_, &SystemParameters::definitionsChanged, this, &SysParaPage::definitionsChanged);
    connect(&window, &MainWindow::tabShown, this, [this](int tab) {
        if (tab == kTabSysPara)
            activate();
    });
    // The sub-files get a callback instead of params_ itself, so their use of the parameters goes
    // through parameters() and loads the definitions first.
    subFiles_ = std::make_unique<ParamSubFiles>(
        window.app().document, [this]() -> SystemParameters & { return parameters(); });
}

SysParaPage::~SysParaPage() = default;

SystemParameters &SysParaPage::parameters() {
    firstLoad();
    return *params_;
}

void SysParaPage::firstLoad() {
    if (loaded_)
        return;
    // The order of the addTab calls makes each tab index match the Page enumerator that
    // pageChanged switches on: Setting 0, UsrIf 1, manager 2, Customize 3.
    for (ParamGroup g : {ParamGroup::Setting, ParamGroup::UsrIf}) {
        values_[groupIndex(g)] = new ParamValuePage(*params_, g, pages_);
        pages_->addTab(values_[groupIndex(g)], QLatin1String(kPageCaptions[groupIndex(g)]));
    }
    manager_ =
        new DefinitionManagerPage(*params_, window_.prompter(), window_.fileDialogs().dialogs(),
                                  window_.app().configPath, pages_);
    pages_->addTab(manager_, QLatin1String(kPageCaptions[kManagerPage]));
    values_[groupIndex(ParamGroup::Customize)] =
        new ParamValuePage(*params_, ParamGroup::Customize, pages_);
    pages_->addTab(values_[groupIndex(ParamGroup::Customize)],
                   QLatin1String(kPageCaptions[kCustomizePage]));
    for (ParamValuePage *page : values_)
        connect(page, &ParamValuePage::valueEdited, this, &SysParaPage::valueEdited);
    // The pages exist before the definitions arrive: loading them rebuilds the fields.
    loaded_ = true;
    // definitionsChanged returns early while loaded_ is false, so loaded_ must be set before this
    // call for the pages to be rebuilt.
    params_->openDefinitions(window_.prompter());
    params_->setUseSysPara(false);
    useBox_->setChecked(false);
    // currentChanged is connected only after this, so this selection does not run pageChanged;
    // activate calls it itself.
    pages_->setCurrentIndex(kCustomizePage);
    manager_->ensureGroup();
    connect(pages_, &QTabWidget::currentChanged, this, &SysParaPage::pageChanged);
}

ParamValuePage *SysParaPage::valuePage(ParamGroup g) const {
    return values_[groupIndex(g)];
}

void SysParaPage::activate() {
    firstLoad();
    showValues();
    pageChanged(pages_->currentIndex());
}

void SysParaPage::showValues() {
    if (!loaded_)
        return;
    const bool shareBank = window_.app().document.isShareBank();
    useBox_->setChecked(params_->useSysPara());
    for (ParamValuePage *page : values_)
        page->showValues(shareBank);
}

void SysParaPage::pageChanged(int index) {
    // The redirect emits currentChanged, which runs pageChanged again with kManagerPage to set the
    // entries there.
    if ((index == kSettingPage || index == kUsrIfPage) && !params_->useSysPara()) {
        pages_->setCurrentIndex(kManagerPage); // comes back here for the manager page
        return;
    }
    switch (index) {
    case kSettingPage:
        showDataEntries(QStringLiteral("&Export Setting Parameter"),
                        QStringLiteral("&Import Setting Parameter"), true);
        break;
    case kUsrIfPage:
        showDataEntries(QStringLiteral("&Export usrif_Parameter"),
                        QStringLiteral("&Import usrif_Parameter"), true);
        break;
    case kManagerPage:
        // Keeps the captions of the page shown before but disables them: coming from Setting,
        // "&Export Setting Parameter" stays, greyed.
        showDataEntries(exportCaption_, importCaption_, false);
        manager_->ensureGroup();
        break;
    default:
        break;
    }
    const Document &doc = window_.app().document;
    // Runs on every page switch except the redirect above, including the Customize page, whose
    // entries are left unchanged.
    window_.setModified(kActiveShareBank, doc.shareModified() || doc.dbModified());
}

// Both commands share one enabled flag, set by showDataEntries.
QList<PageCommand> SysParaPage::commands() const {
    return {PageCommand{cmd::kExport, exportCaption_, dataEntriesEnabled_},
            PageCommand{cmd::kImport, importCaption_, dataEntriesEnabled_}};
}

void SysParaPage::showDataEntries(const QString &exportCaption, const QString &importCaption,
                                  bool enabled) {
    exportCaption_ = exportCaption;
    importCaption_ = importCaption;
    dataEntriesEnabled_ = enabled;
    emit commandsChanged();
    // Set on the entries as well: the main window captions only the keys it lists as page
    // commands.
    QAction *exportEntry = window_.entry(QStringLiteral("mnuFile_Export"));
    QAction *importEntry = window_.entry(QStringLiteral("mnuFile_Import"));
    exportEntry->setText(exportCaption);
    importEntry->setText(importCaption);
    exportEntry->setEnabled(enabled);
    importEntry->setEnabled(enabled);
}

void SysParaPage::hideEvent(QHideEvent *event) {
    // The other tabs find the entries as they were before this one renamed them.
    QAction *exportEntry = window_.entry(QStringLiteral("mnuFile_Export"));
    QAction *importEntry = window_.entry(QStringLiteral("mnuFile_Import"));
    // Restores the plain captions and enabled state whatever page was last shown.
    exportEntry->setText(QStringLiteral("&Export"));
    importEntry->setText(QStringLiteral("&Import"));
    exportEntry->setEnabled(true);
    importEntry->setEnabled(true);
    EditorPage::hideEvent(event);
}

void SysParaPage::valueEdited(bool choice) {
    // A drop-down choice always marks the page modified; a typed edit does so only with a share
    // bank under edit.
    if (choice || window_.app().document.isShareBank())
        emit modified();
}

void SysParaPage::definitionsChanged(int group) {
    if (!loaded_)
        return;
    // A negative group rebuilds every value page; otherwise only the page whose group index
    // matches.
    for (ParamGroup g : kParamGroups)
        if (group < 0 || group == groupIndex(g))
            values_[groupIndex(g)]->rebuild();
    showValues();
}

} // namespace vantor::gui
