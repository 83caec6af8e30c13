// The grid editors of the database window that the command line offers as "db <name>".
#include "connect_editor.h"
#include "lnb_editor.h"
#include "network_editor.h"
#include "service_editor.h"
#include "transponder_editor.h"

namespace vantor {

// Each entry pairs a command-line name and its help text with a factory that builds a new editor
// on every call. The list itself is built once, on first use, and the same list is returned
// afterwards.
const QList<GridEditorEntry> &gridEditors() {
    static const QList<GridEditorEntry> kEditors = {
        {"network", "DVB-S networks (satellites)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<NetworkEditor>(); }},
        {"transponder", "transponders (NO = TransportNo)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<TransponderEditor>(); }},
        {"service", "TV or radio services (NO = ChannelNo of the system and service type)",
         []() -> std::unique_ptr<GridEditor> {
             // This entry always builds its editor with kTvService as the service type.
             return std::make_unique<ServiceEditor>(kTvService);
         }},
        {"lnb", "LNBs (NO = idx)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<LnbEditor>(); }},
        {"connect", "dish connections of all modes (NO = idx; --mode: one mode's)",
         []() -> std::unique_ptr<GridEditor> { return std::make_unique<ConnectEditor>(); }},
    };
    return kEditors;
}

} // namespace vantor
