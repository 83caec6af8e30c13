/*
 * Maps toolbar picture keys to icons. For the key's entry in kIcons, each comma-separated theme
 * name is tried in order, first plain and then with a "-symbolic" suffix, and the first one the
 * icon theme has is returned. If the theme has none of them, the entry's QStyle standard pixmap is
 * used. An unknown key gives a null QIcon.
 */
#include "app_icons.h"

#include <QApplication>
#include <QStyle>

namespace vantor::gui {

namespace {

// One key's lookup: the theme names to try, and the style pixmap to use when the theme has none of
// them.
struct IconChoice {
    const char *key;
    const char *themeNames; // comma-separated, first found wins
    QStyle::StandardPixmap fallback;
};

// Keys are compared exactly and case-sensitively; they are picture keys, not command keys, so for
// example the REMOVE button's picture is "DELETE".
const IconChoice kIcons[] = {
    {"NEW", "document-new", QStyle::SP_FileIcon},
    {"OPEN", "document-open", QStyle::SP_DialogOpenButton},
    {"SAVE", "document-save", QStyle::SP_DialogSaveButton},
    {"SAVEAS", "document-save-as", QStyle::SP_DriveFDIcon},
    {"CONNECT", "network-wired,network-transmit-receive", QStyle::SP_DriveNetIcon},
    {"DISCONNECT", "network-offline,network-wired-disconnected", QStyle::SP_BrowserStop},
    {"DOWNLOAD", "go-bottom,document-send,go-down", QStyle::SP_ArrowDown},
    {"UPLOAD", "go-top,document-revert,go-up", QStyle::SP_ArrowUp},
    {"SORT", "view-sort-ascending", QStyle::SP_FileDialogListView},
    {"MOVEUP", "go-up", QStyle::SP_ArrowUp},
    {"MOVEDOWN", "go-down", QStyle::SP_ArrowDown},
    {"ADD", "list-add", QStyle::SP_FileDialogNewFolder},
    {"DELETE", "list-remove", QStyle::SP_TrashIcon},
    {"CLEAR", "edit-clear-all,edit-clear", QStyle::SP_DialogResetButton},
    {"MOVETO", "go-jump", QStyle::SP_ArrowRight},
    {"CHANNELMANAGER", "view-list,view-list-symbolic", QStyle::SP_FileDialogDetailedView},
    {"CONFIG", "preferences-system,emblem-system", QStyle::SP_ComputerIcon},
    {"FLASHLAYOUT", "drive-harddisk,media-flash", QStyle::SP_DriveHDIcon},
    {"HELP", "help-about,help-browser", QStyle::SP_MessageBoxQuestion},
};

} // namespace

QIcon toolbarIcon(const QString &pictureKey) {
    // With no theme name set, Adwaita is chosen; this sets the theme for the whole application,
    // not just the toolbar.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    for (const IconChoice &c : kIcons) {
        if (pictureKey != QLatin1String(c.key))
            continue;
        const QStringList names = QString::fromLatin1(c.themeNames).split(QLatin1Char(','));
        for (const QString &n : names) {
            if (QIcon::hasThemeIcon(n))
                return QIcon::fromTheme(n);
            // For "CLEAR" the order tried is edit-clear-all, edit-clear-all-symbolic, edit-clear,
            // edit-clear-symbolic, then SP_DialogResetButton.
            if (QIcon::hasThemeIcon(n + QStringLiteral("-symbolic")))
                return QIcon::fromTheme(n + QStringLiteral("-symbolic"));
        }
        // The first entry whose key matches decides the result, so any later duplicate key is
        // never reached.
        return QApplication::style()->standardIcon(c.fallback);
    }
    return {};
}

} // namespace vantor::gui
