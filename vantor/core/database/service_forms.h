// frmAddNewChannel ("Add New Channel"): the network and transponder of a new service, its
// channel number, name, PIDs and audio settings, the typing rules of the fields and the
// ordered checks of OK.
#pragma once

#include "editing/edit_form.h"

namespace vantor {

// The service name's byte limit (the grid's and the dialog's name rule).
inline constexpr int kServiceNameLimit = 24;

struct ChannelTransponderChoice {
    int transportNo;
    QString text; // "TP12 (11958,27500)"
};

// A network of the system type that owns transponders.
struct ChannelNetworkChoice {
    int satNo;
    QString text; // "Astra[019.2] "
    QList<ChannelTransponderChoice> transponders;
};

class AddNewChannelForm : public EditForm {
  public:
    enum Field {
        kNetwork,
        kTransport,
        kChannelNo,
        kProgramName,
        kServiceId,
        kVideoPid,
        kAudioPid,
        kPcrPid,
        kPmtPid,
        kAudioMode,
        kAudioVol,
        kLock,
        kScramble,
    };

    struct Setup {
        int serviceType = 0; // m_nSrvType
        int sysType = 0;
        int satNo = -1;       // -1: the first network
        int transportNo = -1; // -1: the network's first transponder
        int audioMode = 0;
        int audioVol = 0;
        int lower = 1; // the channel numbers the new service may take
        int upper = 1;
        QList<ChannelNetworkChoice> networks;
    };

    explicit AddNewChannelForm(Setup setup);

    QString title() const override { return QStringLiteral("Add New Channel"); }
    const QList<FormField> &fields() const override;
    static const QList<FormField> &fieldList();
    QStringList choices(int id) const override;
    void choose(int id, const QString &text) override;
    TypedText type(int id, const QString &before, const QString &after) const override;
    std::optional<FormError> validate() override;

    int serviceType() const { return setup_.serviceType; }
    int sysType() const { return setup_.sysType; }
    // Results, after validate() accepted the form. -1 / 0 when the lists are empty.
    int satNo() const;
    int transportNo() const;
    int channelNo() const { return value(kChannelNo); }
    QString programName() const { return text(kProgramName).trimmed(); }
    // A typed field's number (0 when empty), a check box's 1 or 0, a list's position.
    int value(int id) const;

  private:
    int networkIndex() const;
    void chooseNetwork(int index);

    Setup setup_;
};

} // namespace vantor
