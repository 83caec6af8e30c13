// One group's value page of the System parameter window: a label and a field per visible
// parameter, three to a row; a drop-down list for an Item, a text box for a String or an
// Integer. Fields follow the parameter's Editable mark.
#pragma once

#include "syspara/sys_param.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace vantor {
class SystemParameters;
}

namespace vantor::gui {

class ParamValuePage : public QWidget {
    Q_OBJECT
  public:
    ParamValuePage(SystemParameters &params, ParamGroup group, QWidget *parent = nullptr);

    // The fields built again from the group's definitions.
    void rebuild();
    // With a share bank under edit the fields show the values and take input; otherwise
    // they are empty and locked.
    void showValues(bool shareBank);

    ParamGroup group() const { return group_; }
    // The field of a parameter by its position in the group (nullptr when hidden).
    QWidget *field(int index) const;

  signals:
    // A value was changed by the user; `choice` for a drop-down list.
    void valueEdited(bool choice);

  private:
    struct Field {
        int index;
        QWidget *widget;
    };
    QWidget *makeField(const SysParam &p, int index);

    SystemParameters &params_;
    ParamGroup group_;
    QWidget *grid_ = nullptr;
    QList<Field> fields_;
    bool shareBank_ = false;
};

} // namespace vantor::gui
