// The definition manager page of the System parameter window: the group selector, the
// group's parameters, the parameter form with its item editor, and Apply, Cancel, Resume,
// Import and Export. Every step is the core's DefinitionManager; the page only shows it.
#pragma once

#include "syspara/definition_manager.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantor {
class Prompter;
class SystemParameters;
} // namespace vantor

namespace vantor::gui {

class FileDialogs;

class DefinitionManagerPage : public QWidget {
    Q_OBJECT
  public:
    DefinitionManagerPage(SystemParameters &params, Prompter &prompter, FileDialogs &dialogs,
                          QString configFolder, QWidget *parent = nullptr);

    DefinitionManager &manager() { return manager_; }
    // Chooses the first group when none is chosen yet.
    void ensureGroup();
    // The form as the user left it.
    ParamForm form() const;

    // Buttons and fields by caption or role, for the window tests.
    QPushButton *button(const QString &caption) const;
    QComboBox *groupSelector() const { return groups_; }
    QListWidget *parameterList() const { return list_; }
    QListWidget *itemList() const { return items_; }
    QLineEdit *nameEdit() const { return name_; }
    QLineEdit *lengthEdit() const { return length_; }
    QLineEdit *newPositionEdit() const { return newPosition_; }
    QLineEdit *itemEdit() const { return itemText_; }
    QComboBox *typeBox() const { return type_; }

  private:
    // The form when the user has edited it, else nothing.
    const ParamForm *pending();
    void chooseGroup(int index);
    void selectParameter(int row);
    void refresh();
    void fillForm();
    void formChanged();
    void typeChanged();
    void commit();
    void addItem();
    void importDefinitions();
    void exportDefinitions();
    QPushButton *addButton(const QString &caption, void (DefinitionManagerPage::*slot)());
    QPushButton *addButton(const QString &caption, std::function<void()> run);

    SystemParameters &params_;
    Prompter &prompter_;
    FileDialogs &dialogs_;
    QString configFolder_;
    DefinitionManager manager_;
    bool formEdited_ = false;
    bool filling_ = false;
    ParamForm pendingForm_;

    QComboBox *groups_;
    QListWidget *list_;
    QLineEdit *position_;
    QLineEdit *newPosition_;
    QLineEdit *name_;
    QComboBox *type_;
    QLineEdit *length_;
    QLabel *unit_;
    QLineEdit *itemText_;
    QListWidget *items_;
    QWidget *itemEditor_;
    QCheckBox *visible_;
    QCheckBox *editable_;
    QList<QPushButton *> buttons_;
};

} // namespace vantor::gui
