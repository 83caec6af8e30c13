// frmAddNewTransport ("Add New Transport"): the DVB S or DVB T frame of a new transponder,
// the typing rules of its fields and the ordered checks of OK.
#pragma once

#include "editing/edit_form.h"

namespace vantor {

// A DVB-S network the "SatName:" list offers.
struct NetworkChoice {
    int satNo;
    QString name;
};

class AddNewTransportForm : public EditForm {
  public:
    enum Field {
        kTpNo,
        // DVB S
        kFreqS,
        kSymbolRate,
        kSatName,
        kPolarization,
        kOnid,
        kTsid,
        // DVB T
        kFrequency,
        kBandwidth,
        kConstellation,
        kHpCodeRate,
        kLpCodeRate,
        kGi,
        kFft,
        kHierarchy,
    };

    // `sysType` 0 shows the DVB S frame, 1 the DVB T frame; "TP No.:" starts at `maxNo` and
    // takes minNo .. maxNo; `networks` fill the DVB S name list with `satId` chosen.
    AddNewTransportForm(int sysType, int maxNo, int minNo, int satId,
                        QList<NetworkChoice> networks);

    QString title() const override { return QStringLiteral("Add New Transport"); }
    QString frame() const override;
    const QList<FormField> &fields() const override;
    // Every field of both frames (the command line's options and FIELD=VALUE names).
    static const QList<FormField> &allFields();
    QStringList choices(int id) const override;
    TypedText type(int id, const QString &before, const QString &after) const override;
    std::optional<FormError> leave(int id) override;
    std::optional<FormError> validate() override;

    int sysType() const { return sysType_; }

    // Results, after validate() accepted the form.
    int number() const { return value(kTpNo); }
    int satId() const; // the SatNo of the network picked (DVB S), else the one given
    // A typed field's number, or a choice field's position in its list.
    int value(int id) const;

  private:
    int sysType_, maxNo_, minNo_, satId_;
    QList<NetworkChoice> networks_;
};

} // namespace vantor
