// The transponders editor (tab 1 of the database window): the tree of the networks that own
// transponders, the DVB-S and DVB-T column sets, add (frmAddNewTransport), batch add from a
// text file, remove, clear, moves and cell edits. TransportNo runs over the whole table.
#pragma once

#include "editing/grid_editor.h"

namespace vantor {

class TransponderEditor : public GridEditor {
  public:
    // Starts on the DVB-S root.
    TransponderEditor() = default;

    const GridDescriptor &descriptor() const override;
    Scope scope() const override;
    Scope numberScope() const override { return {}; }
    const GridTexts &texts() const override;
    QString itemName() const override { return QStringLiteral("Transponder"); }
    const MoveDeclaration *moveDeclaration() const override;

    const QList<FormField> &addFields() const override;
    std::unique_ptr<EditForm> addForm(EditContext &ctx) override;
    EditResult add(EditContext &ctx, EditForm &form) override;
    EditResult remove(EditContext &ctx, const QList<int> &numbers) override;
    // Clears the chosen node: a network's transponders (the network stays) or every
    // transponder of a root's system type.
    EditResult clear(EditContext &ctx) override;

    // Roots "DVBT Networks" ("RT") and "DVBS Networks" ("RS"); under them "S" & SatNo for
    // each network that owns transponders.
    GridTree tree(WorkingDatabase &db) override;
    bool hasTree() const override { return true; }
    // "RS", "RT" or "S" & SatNo of a DVB-S or DVB-T network (with transponders or not).
    // Choosing a node copies the network names into the transponders' SatName first.
    bool chooseNode(WorkingDatabase &db, const QString &key) override;
    QString node() const override;
    // The root of the transponder's system type.
    void chooseNodeOf(WorkingDatabase &db, int number) override;
    const QList<NodeOption> &nodeOptions() const override;
    // A network node, or a root whose system type has a network.
    bool canAdd(WorkingDatabase &db) override;
    // A root takes no Remove or Clear, and Add only while no network of its type has
    // transponders (a network node under it is then the place to add; without one the
    // first transponder could not be added in the window).
    bool nodeTakesAdd(WorkingDatabase &db) override;
    bool nodeTakesRemove() const override { return satNo_ >= 0; }

    const QList<FileAction> &fileActions() const override;
    FileActionResult runFileAction(EditContext &ctx, const QString &verb,
                                   const QString &path) override;
    // Batch Add: blocks of a satellite name line and transponder lines ("C-" names:
    // "FFFF P SSSSS", "Ku" names: "FFFFF P SSSSS"), blocks apart by an empty line.
    FileActionResult batchAdd(EditContext &ctx, const QString &path);

    int sysType() const { return sysType_; }
    int satNo() const { return satNo_; } // -1 on a root

  private:
    int sysType_ = 0;
    int satNo_ = -1;
};

// The two column sets of gridTransport.
const GridDescriptor &dvbsTransponderGrid();
const GridDescriptor &dvbtTransponderGrid();

// The tree's text of a network: DVB-S "name[19.2E]", DVB-T the name.
QString transponderNodeText(const QString &name, double longitude, int sysType);

} // namespace vantor
