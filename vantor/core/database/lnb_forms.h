// frmAddNewLNB ("Add New LNB") and frmAddNewConnect ("Add New Connect"): the fields of a new
// LNB or connection, their typing rules and the ordered checks of OK.
#pragma once

#include "editing/edit_form.h"

namespace vantor {

// A form whose fields are a "No." and further fields that each are typed digits below a
// limit or picked from a value list; OK checks the number's range, then that every field
// holds a value.
class NumberedAddForm : public EditForm {
  public:
    TypedText type(int id, const QString &before, const QString &after) const override;
    std::optional<FormError> validate() override;

    // Results, after validate() accepted the form.
    int number() const { return text(numberField_).toInt(); }
    // A typed field's number, or a choice field's position in its list.
    int value(int id) const;

  protected:
    NumberedAddForm(int numberField, int maxNo, int minNo);
    // The limit a typed field's number stays below (0: digits only).
    virtual int64_t limitOf(int) const { return 0; }
    // Fields start as the form was opened: "No." at the largest, lists on their first entry.
    void presetChoices();

    int numberField_, maxNo_, minNo_;
};

class AddNewLnbForm : public NumberedAddForm {
  public:
    enum Field { kNo, kLoFreq, kHiFreq, kThresholdFreq, kLnbType, kCircularLnbType };

    AddNewLnbForm(int maxNo, int minNo);

    QString title() const override { return QStringLiteral("Add New LNB"); }
    const QList<FormField> &fields() const override { return fieldList(); }
    static const QList<FormField> &fieldList();
    QStringList choices(int id) const override;

  protected:
    int64_t limitOf(int id) const override;
};

// A DVB-S network the "Network:" list offers.
struct ConnectNetwork {
    int satNo;
    QString name;
};

class AddNewConnectForm : public NumberedAddForm {
  public:
    enum Field {
        kNo,
        kNetwork,
        kLnbIdx,
        kDiseqcMode,
        kDiseqcRepeat,
        kDiseqcPort,
        kTone22K,
        kMotorPosition,
        kLnbPower,
        kUncommitted,
        kToneburst,
        kPolarization,
    };

    // `groupIdx` is the mode the connection joins.
    AddNewConnectForm(int maxNo, int minNo, int groupIdx, QList<ConnectNetwork> networks);

    QString title() const override { return QStringLiteral("Add New Connect"); }
    const QList<FormField> &fields() const override { return fieldList(); }
    static const QList<FormField> &fieldList();
    QStringList choices(int id) const override;
    TypedText type(int id, const QString &before, const QString &after) const override;
    // "LNB Idx:" becomes "(Invalid LNB)" unless it holds 1 .. 32.
    std::optional<FormError> leave(int id) override;

    int groupIdx() const { return groupIdx_; }
    int satNo() const;  // 255 for "Invalid Network"
    int lnbIdx() const; // 0 for "(Invalid LNB)"

  private:
    int groupIdx_;
    QList<ConnectNetwork> networks_;
};

} // namespace vantor
