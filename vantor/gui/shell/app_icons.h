// Toolbar pictures by key: the desktop theme's icon when it has one, else a Qt standard one.
#pragma once

#include <QIcon>
#include <QString>

namespace vantor::gui {

QIcon toolbarIcon(const QString &pictureKey);

} // namespace vantor::gui
