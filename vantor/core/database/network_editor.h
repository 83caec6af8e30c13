// The networks editor (tab 0 of the database window): DVB-S networks, their grid, add,
// remove, clear, move and cell edits, and the default DVB-T network.
#pragma once

#include "editing/grid_editor.h"

namespace vantor {

// SatConnect.SatNo of a connection without a satellite; never given to a network.
inline constexpr int kNoSatelliteNo = 255;

class NetworkEditor : public GridEditor {
  public:
    const GridDescriptor &descriptor() const override;
    Scope scope() const override;
    const GridTexts &texts() const override;
    QString itemName() const override { return QStringLiteral("Network"); }
    bool sortMarksModified() const override { return true; }
    const MoveDeclaration *moveDeclaration() const override;

    const QList<FormField> &addFields() const override;
    std::unique_ptr<EditForm> addForm(EditContext &ctx) override;
    EditResult add(EditContext &ctx, EditForm &form) override;
    EditResult remove(EditContext &ctx, const QList<int> &numbers) override;
    EditResult clear(EditContext &ctx) override;

  protected:
    bool acceptCell(EditContext &ctx, const QVariantList &key, const ColumnDescriptor &column,
                    const QVariant &value) override;
};

// The network grid's declaration (also the command line's "db network").
const GridDescriptor &networkGrid();

// The number a new network gets: the largest SatNo of all networks + 1, never 255.
int nextSatNo(WorkingDatabase &db);

// CreateNetWork: adds the network "DefaultNet-T" when no DVB-T network exists and the file
// has room for it (else "The satellite list is full!!", Refused).
EditOutcome createNetWork(EditContext &ctx);

// The tables whose rows keep a copy of their network's name (SatName beside SatNo).
const QStringList &networkNameCopies();

// Brings those copies up to date: each network's current name; for transponders and
// connections "Invalid Network" at SatNo 255; empty when the network is gone. Run inside the
// command (or load) that changed the networks, so the copies share its history step. The
// number of rows it changed; throws SqlError.
int keepNetworkNameCopies(WorkingDatabase &db, const QStringList &tables = networkNameCopies());

// getNetWorkNameList: the SatName of every DVB-S network ordered by SatNo.
QStringList getNetWorkNameList(WorkingDatabase &db);

} // namespace vantor
