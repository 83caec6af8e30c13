/*
 * Turns classic pipe-separated filter strings into Qt name filters, answers a request either with
 * a QFileDialog or with queued scripted answers, and builds the SSU and generic requests of the
 * main window. MainFileDialogs fills a FileRequest, and run() adds the remembered start folder,
 * asks the FileDialogs object and restores the application folder as the current folder. On
 * success it remembers the chosen file's folder for the next dialog of the same kind. A save
 * result that isReadOnlyFile reports comes back empty, like a cancelled one.
 */
#include "file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "shell/file_replace.h"

namespace vantor::gui {

// Parts are read two at a time, name then pattern. Example: "Flash Data File (*.ssu)|*.ssu|ALL
// (*.*)|*.*" gives "Flash Data File (*.ssu)" and "ALL (*)".
QStringList qtFilters(const QString &classicFilter) {
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    // The i + 1 bound drops a trailing name that has no pattern after it, instead of reading past
    // the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // Classic lists separate patterns with ';' and Qt with spaces, so "*.bin;*.rcu" becomes
        // "*.bin *.rcu".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the name.
        if (name.contains(QLatin1Char('(')))
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed();
        // A name that is only parentheses, such as "(*.bin)", is left empty above and gives just
        // "(*.bin)".
        out << (name.isEmpty() ? QStringLiteral("(%1)").arg(pattern)
                               : QStringLiteral("%1 (%2)").arg(name, pattern));
    }
    return out;
}

// Takes the text inside the last parentheses, or the whole string when there are none. It returns
// the extension only for a single "*.ext" pattern: "Flash Data File (*.ssu)" gives "ssu", while
// "ALL (*)" and "(*.bin *.rcu)" give "".
QString filterSuffix(const QString &qtFilter) {
    const qsizetype open = qtFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = qtFilter.lastIndexOf(QLatin1Char(')'));
    const QString patterns =
        open >= 0 && close > open ? qtFilter.mid(open + 1, close - open - 1) : qtFilter;
    const QString p = patterns.trimmed();
    // A space means several patterns, so no single suffix can be picked.
    if (p.contains(QLatin1Char(' ')) || !p.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = p.mid(2);
    // A pattern such as "*.s*" still has a wildcard after the dot and gives no suffix.
    return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString()
                                                                                  : suffix;
}

// Maps the request onto a modal QFileDialog and returns the first selected file, or "" on cancel
// or when nothing was selected.
QString QtFileDialogs::choose(QWidget *parent, const FileRequest &request) {
    QFileDialog dlg(parent, request.title, request.startFolder);
    const QStringList filters = qtFilters(request.filter);
    dlg.setNameFilters(filters);
    // selectedFilter counts from 1. A value outside 1..count leaves the dialog's own choice of
    // filter.
    if (request.selectedFilter >= 1 && request.selectedFilter <= filters.size())
        dlg.selectNameFilter(filters[request.selectedFilter - 1]);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save dialogs, and open dialogs without mustExist, accept names of files that do not exist
    // yet.
    dlg.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::ReadOnly, false);
    if (!request.defaultSuffix.isEmpty()) {
        dlg.setDefaultSuffix(request.defaultSuffix);
    } else if (request.save) {
        // A name typed without an extension takes the one of the filter chosen ("*.ssu").
        dlg.setDefaultSuffix(filterSuffix(dlg.selectedNameFilter()));
        // The suffix follows every later change of filter, so switching to "(*.bin)" makes a bare
        // typed name end in .bin.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                         [&dlg](const QString &f) { dlg.setDefaultSuffix(filterSuffix(f)); });
    }
    if (!request.defaultName.isEmpty())
        dlg.selectFile(request.defaultName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

// The request is recorded before answering, so tests can also inspect requests that found the
// queue empty. Answers come in the order they were queued.
QString ScriptedFileDialogs::choose(QWidget *, const FileRequest &request) {
    requests_.push_back(request);
    if (answers_.empty())
        return {};
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

// Builds the request for one of the three SSU dialogs and runs it from the remembered SSU folder.
// The extension matters only for Save As: "bin" preselects filter 2 and "rcu" filter 3, compared
// case-insensitively. Anything else keeps filter 1, the .ssu one.
QString MainFileDialogs::ssuFile(QWidget *parent, SsuDialogKind kind, const QString &defaultName,
                                 const QString &extension) {
    FileRequest r;
    r.defaultName = defaultName;
    switch (kind) {
    case SsuDialogKind::Open:
        r.title = QStringLiteral("Open");
        r.filter = QStringLiteral("Received Flash Data Files (*.ssu)|*.ssu|ALL (*.*)|*.*");
        r.mustExist = true;
        break;
    case SsuDialogKind::New:
        r.title = QStringLiteral("New");
        r.filter = QStringLiteral("Flash Data File (*.ssu)|*.ssu");
        // A save dialog: it asks before an existing file is replaced.
        r.save = true;
        break;
    case SsuDialogKind::SaveAs:
        r.title = QStringLiteral("Save As");
        r.filter = QStringLiteral("Flash Data File (*.ssu)|*.ssu|(*.bin)|*.bin|(*.rcu)|*.rcu");
        r.save = true;
        if (extension.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0)
            r.selectedFilter = 2;
        else if (extension.compare(QLatin1String("rcu"), Qt::CaseInsensitive) == 0)
            r.selectedFilter = 3;
        break;
    }
    return run(parent, r, ssuFolder_);
}

QString MainFileDialogs::genericFile(QWidget *parent, SsuDialogKind kind, const QString &extension,
                                     const QString &defaultName) {
    FileRequest r;
    r.title = kind == SsuDialogKind::Open  ? QStringLiteral("Open")
              : kind == SsuDialogKind::New ? QStringLiteral("New")
                                           : QStringLiteral("Save As");
    r.filter = QStringLiteral("*.%1|*.%1|*.*|*.*").arg(extension);
    r.defaultSuffix = extension;
    r.defaultName = defaultName;
    r.save = kind == SsuDialogKind::SaveAs;
    r.mustExist = kind == SsuDialogKind::Open;
    return run(parent, r, genericFolder_);
}

// The request is taken by value, so the start folder is filled in on a copy. remembered is
// ssuFolder_ or genericFolder_, so each kind of dialog keeps its own last folder.
QString MainFileDialogs::run(QWidget *parent, FileRequest request, QString &remembered) {
    request.startFolder = remembered.isEmpty() ? appFolder_ : remembered;
    const QString path = dialogs_.choose(parent, request);
    // The current folder goes back to the application folder on every outcome, cancel included.
    QDir::setCurrent(appFolder_);
    if (path.isEmpty())
        return {};
    // Read-only results are refused as the dialog itself would.
    const QFileInfo fi(path);
    if (request.save && isReadOnlyFile(path))
        return {};
    // Only a returned path updates the remembered folder. Cancelled or refused choices keep the
    // old start folder.
    remembered = fi.absolutePath();
    return path;
}

// A name without '/' counts as bare and selects the application folder. Otherwise the file's
// absolute folder becomes current, with a relative name resolved against the current folder; for
// example "C:/data/a.ssu" makes "C:/data" current.
void changeToFileFolder(const QString &file, const QString &appFolder) {
    if (!file.contains(QLatin1Char('/'))) {
        QDir::setCurrent(appFolder);
        return;
    }
    QDir::setCurrent(QFileInfo(file).absolutePath());
}

} // namespace vantor::gui
