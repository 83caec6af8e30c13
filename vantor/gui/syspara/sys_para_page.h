// The System parameter window (tab SYSPARA): the "Use Setting|usrif parameter" box over four
// pages, the Setting values, the UsrIf values, the definition manager and the Customize
// values. It holds the parameters of the share bank under edit: the document hands it the
// bank's "syspara.bin" and "cuspara.bin" and takes them back on Save.
#pragma once

#include "shell/editor_page.h"
#include "syspara/sys_param.h"

class QCheckBox;
class QTabWidget;

#include <memory>

namespace vantor {
class ParamSubFiles;
class SystemParameters;
} // namespace vantor

namespace vantor::gui {

class DefinitionManagerPage;
class MainWindow;
class ParamValuePage;

class SysParaPage : public EditorPage {
    Q_OBJECT
  public:
    enum Page { kSettingPage = 0, kUsrIfPage = 1, kManagerPage = 2, kCustomizePage = 3 };

    explicit SysParaPage(MainWindow &window, QWidget *parent = nullptr);
    ~SysParaPage() override;

    // File > Export and Import: captioned for the Setting and UsrIf pages, disabled on the
    // manager page; on this tab they start nothing.
    QList<PageCommand> commands() const override;
    void runCommand(const QString &) override {}

    // The parameters, their definitions loaded on first use.
    SystemParameters &parameters();
    // The values shown again (a share bank under edit) or emptied (none).
    void showValues();

    QCheckBox *useBox() const { return useBox_; }
    QTabWidget *pages() const { return pages_; }
    ParamValuePage *valuePage(ParamGroup g) const;
    DefinitionManagerPage *managerPage() const { return manager_; }

  protected:
    void hideEvent(QHideEvent *event) override;

  private:
    void firstLoad();
    void activate();
    void pageChanged(int index);
    void valueEdited(bool choice);
    void definitionsChanged(int group);
    void showDataEntries(const QString &exportCaption, const QString &importCaption, bool enabled);

    MainWindow &window_;
    SystemParameters *params_;
    // "syspara.bin" and "cuspara.bin" of the share bank under edit come and go through these.
    std::unique_ptr<ParamSubFiles> subFiles_;
    bool loaded_ = false;
    QCheckBox *useBox_;
    QTabWidget *pages_;
    ParamValuePage *values_[kParamGroupCount] = {};
    DefinitionManagerPage *manager_ = nullptr;
    QString exportCaption_ = QStringLiteral("&Export");
    QString importCaption_ = QStringLiteral("&Import");
    bool dataEntriesEnabled_ = true;
};

} // namespace vantor::gui
