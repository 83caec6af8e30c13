/*
 * Answers whether the page takes a key by searching the keys its commands() declares at the moment
 * of the call.
 */
#include "editor_page.h"

namespace vantor::gui {

bool EditorPage::takes(const QString &key) const {
    for (const PageCommand &c : commands())
        if (key == QLatin1String(c.key))
            return true;
    return false;
}

} // namespace vantor::gui
