#include "cli.h"

#include "flash/product_config.h"
#include "shell/number_text.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace vantor::cli {

namespace {
constexpr int kFolderLockWaitMs = 5000;
}

Context::Context(GlobalOptions options)
    : options_(std::move(options)), prompter_(options_.answer, options_.answers) {}

bool Context::startUp(const QStringList &) {
    // The folder the program would use: --app-dir, else the per-user folder seeded from
    // the installed defaults.
    QStringList folderArgs;
    if (!options_.appDir.isEmpty())
        folderArgs << QStringLiteral("--app-dir") << options_.appDir;
    const QString folder = resolveAppFolder(folderArgs, installedShareFolder());
    if (!QDir().mkpath(folder)) {
        printError(QStringLiteral("vantor-cli: cannot use the application folder ") + folder);
        return false;
    }
    routeLibraryMessages(&prompter_);
    // The program's start-up up to the working database, which stays as an earlier run left
    // it ("db open" rebuilds it).
    // The folder's lock is held for this run only: a later run finds the working database as
    // this one left it. Another process holding it is waited for a moment, then refused.
    if (!runSettingsStartup(app_, prompter_, folder, {}, kFolderLockWaitMs))
        return false;

    if (!options_.layoutFile.isEmpty()) {
        if (!QFileInfo::exists(options_.layoutFile)) {
            printError(QStringLiteral("vantor-cli: no such layout file ") + options_.layoutFile);
            return false;
        }
        if (!readProductConfig(options_.layoutFile, app_.flashLayout, prompter_))
            return false;
    }
    return true;
}

void Context::printLine(const QString &line) const {
    const QByteArray b = line.toLocal8Bit();
    std::fprintf(stdout, "%s\n", b.constData());
}

QString escapedText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void Context::printDataLine(const QString &line) const {
    printLine(escapedText(line));
}

void Context::printJson(const QJsonObject &object) const {
    const QByteArray b = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

void Context::printJson(const QJsonArray &array) const {
    const QByteArray b = QJsonDocument(array).toJson(QJsonDocument::Indented);
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

std::optional<int32_t> numberOption(const Args &args, const char *name,
                                    const CommandDefinition &cmd) {
    const auto v = parseNumberText(args.value(name));
    if (!v)
        usageError(QStringLiteral("--") + QLatin1String(name) +
                       QStringLiteral(" needs a number (decimal or 0X hexadecimal)"),
                   &cmd);
    return v;
}

} // namespace vantor::cli
