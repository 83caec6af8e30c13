// The connections editor (tab 5 of the database window): which satellite is reached through
// which LNB with which switching settings, grouped in modes. The tree beside the grid is the
// mode tree (root "Connect Mode", a node per mode); connection numbers run over all modes.
#pragma once

#include "connect_modes.h"
#include "editing/grid_editor.h"

namespace vantor {

inline constexpr char kInvalidNetwork[] = "Invalid Network";
inline constexpr char kInvalidLnb[] = "(Invalid LNB)";
// A connection's LNBIdx names an LNB only within 1 .. 32; anything else is none.
inline constexpr int kFirstLnb = 1;
inline constexpr int kLastValidLnb = 32;

class ConnectEditor : public GridEditor {
  public:
    // Mode names come from `groupNameFile`; empty: the file beside the working database
    // (groupNameFileOf).
    explicit ConnectEditor(QString groupNameFile = {}) : groupNameFile_(std::move(groupNameFile)) {}

    const GridDescriptor &descriptor() const override;
    // The chosen mode's connections (all of them on the root).
    Scope scope() const override;
    Scope numberScope() const override { return {}; }
    const GridTexts &texts() const override;
    QString itemName() const override { return QStringLiteral("Connection"); }
    const MoveDeclaration *moveDeclaration() const override;

    const QList<FormField> &addFields() const override;
    // The new connection joins the chosen mode (mode 0 on the root).
    std::unique_ptr<EditForm> addForm(EditContext &ctx) override;
    EditResult add(EditContext &ctx, EditForm &form) override;
    EditResult remove(EditContext &ctx, const QList<int> &numbers) override;
    // The chosen mode's connections, or all of them on the root; numbers are not closed up.
    EditResult clear(EditContext &ctx) override;

    // Root "R" ("Connect Mode"), under it "S" & g for each of `modes`.
    GridTree tree(WorkingDatabase &db) override;
    bool hasTree() const override { return true; }
    // "R" or "S" & g of a mode entry; copies the network names into SatName first.
    bool chooseNode(WorkingDatabase &db, const QString &key) override;
    QString node() const override;
    const QList<NodeOption> &nodeOptions() const override;
    bool clearNeedsNode() const override { return false; }
    // While DVB-S networks exist.
    bool canAdd(WorkingDatabase &db) override;

    // SatName: the DVB-S network names by SatNo, then "Invalid Network".
    QStringList cellChoices(WorkingDatabase &db, const ColumnDescriptor &column) override;

    int mode() const { return group_; } // -1 on the root
    QString groupNameFile(const WorkingDatabase &db) const;
    QStringList modeNames(const WorkingDatabase &db) const;
    // The entries of the mode tree and the two mode boxes (modeEntries); none while no
    // database file is active.
    QList<ModeEntry> modes(WorkingDatabase &db) const;

  protected:
    // A network name brings its SatNo (255 for "Invalid Network").
    QList<CellWrite> linkedCells(EditContext &ctx, const ColumnDescriptor &column,
                                 const QVariant &value) override;

  private:
    QString groupNameFile_;
    int group_ = -1;
};

// gridConnect's declaration (also the command line's "db connect").
const GridDescriptor &connectGrid();

} // namespace vantor
