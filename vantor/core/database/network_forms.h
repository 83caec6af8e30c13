// frmAddNewNetwork ("Add New Network(dvb-s)"): the fields of a new satellite, their typing
// rules, the checks on leaving a field and the ordered checks of OK.
#pragma once

#include "editing/edit_form.h"

#include <functional>

namespace vantor {

inline constexpr int kNetworkNameLimit = 16;

class AddNewNetworkForm : public EditForm {
  public:
    enum Field { kNo, kSatelliteName, kLongitude, kTunerNo, kNimNo };

    // The "No.:" range (the new place is `maxNo`, where the field starts); `nameTaken`
    // tells whether a network already has the name.
    AddNewNetworkForm(int maxNo, int minNo, std::function<bool(const QString &)> nameTaken);

    QString title() const override { return QStringLiteral("Add New Network(dvb-s)"); }
    const QList<FormField> &fields() const override { return fieldList(); }
    static const QList<FormField> &fieldList();
    TypedText type(int id, const QString &before, const QString &after) const override;
    std::optional<FormError> leave(int id) override;
    std::optional<FormError> validate() override;

    int maxNo() const { return maxNo_; }
    int minNo() const { return minNo_; }

    // Results, after validate() accepted the form.
    QString name() const { return text(kSatelliteName).trimmed(); }
    double longitude() const; // one digit after the point
    int nimNo() const { return text(kNimNo).toInt(); }
    int tunerNo() const { return text(kTunerNo).toInt(); }
    int number() const;

  private:
    int maxNo_, minNo_;
    std::function<bool(const QString &)> nameTaken_;
};

} // namespace vantor
