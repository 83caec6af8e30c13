// The grid editors of the database window that the command line offers as "db <name>".
#include "network_editor.h"
#include "transponder_editor.h"

namespace vantor {

const QList<GridEditorEntry> &gridEditors() {
    static const QList<GridEditorEntry> editors = {
        {"network", "DVB-S networks (satellites)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<NetworkEditor>(); }},
        {"transponder", "transponders (NO = TransportNo)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<TransponderEditor>(); }},
    };
    return editors;
}

} // namespace vantor
