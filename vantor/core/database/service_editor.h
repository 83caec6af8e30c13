// The services editor (tabs 2 "TV Channel" and 3 "Radio Channel" of the database window):
// the tree of the networks and transponders that carry services of the tab's type, the
// service grid, add (frmAddNewChannel), remove, clear, moves that wrap round and carry the
// LCN and the favourite memberships along, and cell edits. A service is named by
// (SysType, ServiceType, ChannelNo); channel numbers run 1..n per system and service type.
#pragma once

#include "editing/grid_editor.h"

namespace vantor {

inline constexpr int kTvService = 0;
inline constexpr int kRadioService = 1;

class ServiceEditor : public GridEditor {
  public:
    // Starts on the DVB-S root.
    explicit ServiceEditor(int serviceType);

    const GridDescriptor &descriptor() const override;
    Scope scope() const override;
    // Channel numbers count among the services of the node's system type and the tab's type.
    Scope numberScope() const override;
    const GridTexts &texts() const override;
    QString itemName() const override;
    const MoveDeclaration *moveDeclaration() const override { return &move_; }

    const QList<FormField> &addFields() const override;
    std::unique_ptr<EditForm> addForm(EditContext &ctx) override;
    // Every service's LCN grows by one, the new one takes LCN 1; channels and favourite
    // members from the new number up move up by one.
    EditResult add(EditContext &ctx, EditForm &form) override;
    // Each service's LCN is read from the table; the LCNs above it close the gap.
    EditResult remove(EditContext &ctx, const QList<int> &numbers) override;
    // The node's services of the tab's type and their favourite memberships; LCNs stay.
    EditResult clear(EditContext &ctx) override;
    bool wrapsMoves() const override { return true; }

    // Roots "RT" ("DVBT Network List") and "RS" ("DVBS Network List"); networks "ST" or
    // "SS" & SatNo in four digits; transponders the network key & "TP" & TransportNo.
    GridTree tree(WorkingDatabase &db) override;
    bool hasTree() const override { return true; }
    // Also "N" & SatNo (the network's node) and "P" & TransportNo (the transponder's).
    bool chooseNode(WorkingDatabase &db, const QString &key) override;
    QString node() const override;
    // The root of the service's system type.
    void chooseNodeOf(WorkingDatabase &db, int number) override;
    const QList<NodeOption> &nodeOptions() const override;
    bool canAdd(WorkingDatabase &db) override;

    // "--tv", "--radio".
    const QList<EditorSwitch> &switches() const override;
    void setSwitch(const QString &name) override;

    int serviceType() const { return serviceType_; }
    int sysType() const { return sysType_; }
    void setServiceType(int type);

  protected:
    // The LCN of the moved service goes to the target number, the LCNs between shift;
    // favourite members follow their services.
    bool moveStep(WorkingDatabase &db, int from, int to) override;
    QStringList moveTables() const override;

  private:
    void updateMove();

    int serviceType_;
    int sysType_ = 0;
    int satNo_ = -1;
    int transportNo_ = -1;
    MoveDeclaration move_;
};

// The service grid of the TV and the radio tab.
const GridDescriptor &serviceGrid(int serviceType);

// Tree texts: a transponder "TP12 (   11958 KHz,27500 KS)".
QString serviceTransponderText(int transportNo, qint64 frequency, qint64 symbolRate);

} // namespace vantor
