// The key grid of the infrared, front-panel and RE tabs on the shared grid mechanism: the
// keys of the list under edit of one kind are copied into the working table RCKeyMaps (one
// row per command code, scoped by KeyKind) when the list is chosen or changed, and a cell
// stored in the grid is written back into the key maps in the same step. The key maps stay
// what the share bank saves; the table only carries the grid.
#pragma once

#include "key_maps.h"

#include "editing/grid_editor.h"

#include <functional>

namespace vantor {

class KeyMapSession;

enum KeyGridColumn { kKeyCodeColumn, kKeyNameColumn, kKeyNameIdxColumn };

class KeyGridEditor : public GridEditor {
  public:
    KeyGridEditor(KeyMapSession &session, KeyKind kind);

    KeyKind kind() const { return kind_; }

    // Copies the key list under edit into RCKeyMaps (no rows without a share bank or for a
    // list too long to show) and announces the change.
    void fill(WorkingDatabase &db);

    const GridDescriptor &descriptor() const override { return descriptor_; }
    Scope scope() const override;
    const GridTexts &texts() const override;
    const MoveDeclaration *moveDeclaration() const override { return nullptr; }

    // Keys are added and removed through the key maps (the New Key dialog), not as rows.
    const QList<FormField> &addFields() const override;
    std::unique_ptr<EditForm> addForm(EditContext &) override { return nullptr; }
    EditResult add(EditContext &, EditForm &) override { return {}; }
    EditResult remove(EditContext &, const QList<int> &) override { return {}; }
    EditResult clear(EditContext &) override { return {}; }

    // The cell is checked and written as every grid's, then the key function goes into the
    // key maps; the modified mark follows both. A typed number must be a number.
    EditOutcome storeCell(EditContext &ctx, const QVariantList &key, int column,
                          const QString &text) override;

  private:
    KeyMapSession &session_;
    KeyKind kind_;
    GridDescriptor descriptor_;
};

} // namespace vantor
