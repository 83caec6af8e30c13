// The LNB editor (tab 4 of the database window): the LNB table, add (frmAddNewLNB), remove,
// clear, moves and cell edits. Connections point at LNBs by number and follow every move;
// a removed LNB's connections are removed or left without an LNB.
#pragma once

#include "editing/grid_editor.h"

namespace vantor {

class LnbEditor : public GridEditor {
  public:
    const GridDescriptor &descriptor() const override;
    Scope scope() const override { return {}; }
    const GridTexts &texts() const override;
    QString itemName() const override { return QStringLiteral("LNB"); }
    const MoveDeclaration *moveDeclaration() const override;

    const QList<FormField> &addFields() const override;
    std::unique_ptr<EditForm> addForm(EditContext &ctx) override;
    EditResult add(EditContext &ctx, EditForm &form) override;
    // The connections of removed LNBs go with them (Yes) or keep LNB number 0 (No); the
    // numbers of the other LNBs close up and their connections follow.
    EditResult remove(EditContext &ctx, const QList<int> &numbers) override;
    EditResult clear(EditContext &ctx) override;
};

// gridLNB's declaration (also the command line's "db lnb").
const GridDescriptor &lnbGrid();

} // namespace vantor
