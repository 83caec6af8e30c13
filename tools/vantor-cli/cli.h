// The command-line front end: its command table, the parsed arguments of one run and what
// every command shares (application state, prompter, output form).
#pragma once

#include "cli_prompter.h"
#include "shell/app_state.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {
struct CreateWizardEntry;
class WorkingDatabase;
} // namespace vantor

namespace vantor::cli {

enum ExitStatus { kOk = 0, kFailed = 1, kUsage = 2 };

struct OptionDefinition {
    const char *name; // without the leading "--"
    bool takesValue;
    const char *help;
};

struct Args {
    QMap<QString, QString> values;
    QSet<QString> flags;
    QStringList positionals;

    bool has(const char *name) const {
        return flags.contains(QLatin1String(name)) || values.contains(QLatin1String(name));
    }
    QString value(const char *name) const { return values.value(QLatin1String(name)); }
};

struct GlobalOptions {
    QString appDir; // empty: the per-user folder
    std::optional<bool> answer;
    QList<bool> answers; // --answers: one per question, in the order they are asked
    bool json = false;
    QString layoutFile; // product configuration file to load as the flash layout
};

class Context;
using CommandFn = std::function<int(Context &, const Args &)>;

struct CommandDefinition {
    const char *name;     // "header", "sharebank split" ...
    const char *operands; // usage text after the options
    const char *summary;
    std::vector<OptionDefinition> options;
    int minPositionals;
    int maxPositionals;
    CommandFn run;
    bool needsStartUp = true;
};

// Each group of commands lists its own.
const QList<CommandDefinition> &ssuCommands();
const QList<CommandDefinition> &shareBankCommands();
const QList<CommandDefinition> &databaseCommands();
// The service and connection exchange files.
const QList<CommandDefinition> &exchangeCommands();
const QList<CommandDefinition> &boxCommands();
const QList<CommandDefinition> &fileCommands();
// "db <table> <verb>" for every grid editor, generated from their declarations.
const QList<CommandDefinition> &gridCommands();
// "db manager": the Channel Manager.
const QList<CommandDefinition> &managerCommands();
// "db mode ...": the connection modes' names and current modes.
const QList<CommandDefinition> &modeCommands();
// "dbconfig ...": the user database configurations.
const QList<CommandDefinition> &dbConfigCommands();
const QList<CommandDefinition> &keysCommands();
const QList<CommandDefinition> &paramsCommands();
const QList<CommandDefinition> &logoCommands();
// "db diff", "db duplicates": the review of changes and the duplicate finder.
const QList<CommandDefinition> &reviewCommands();

// Ends the file under edit that 'file open' left for later runs (session file, database
// marker, kept sub-files): a command that rebuilds the working database for another file.
void dropFileSession(const AppState &app);
// The working database an open loads into: the one an earlier run left while a file is
// open there (so a refused or failed open leaves that file's tables and session as they
// were), else a fresh one made by the program's start-up. False after a message.
bool workingDatabaseForOpen(Context &ctx);

class Context {
  public:
    explicit Context(GlobalOptions options);

    // The start-up steps the commands rely on: application folder, library state, layout.
    bool startUp(const QStringList &arguments);

    const GlobalOptions &options() const { return options_; }
    CliPrompter &prompter() { return prompter_; }
    AppState &app() { return app_; }

    // The exit status of a command that did `ok`: a question left unanswered fails it.
    int status(bool ok) const { return ok && !prompter_.unanswered() ? kOk : kFailed; }

    // Printed data: text lines, or one JSON document with --json.
    void printLine(const QString &line) const;
    // A line of values taken from the data (names can hold any character): tabs, line
    // breaks and the backslash as escapes, so one line stays one line.
    void printDataLine(const QString &line) const;
    void printJson(const QJsonObject &object) const;
    void printJson(const QJsonArray &array) const;

  private:
    GlobalOptions options_;
    CliPrompter prompter_;
    AppState app_;
};

// Tabs, line breaks and the backslash written as \t, \n, \r and \\ (as "db dump" writes
// cells): a value of the text output never splits its line or column.
QString escapedText(const QString &text);

// A usage error: the message and the command's usage line, status 2.
int usageError(const QString &message, const CommandDefinition *command = nullptr);

// Parses a number as the program's number fields do ("0X" hexadecimal or decimal); a
// usage error names the option otherwise.
std::optional<int32_t> numberOption(const Args &args, const char *name,
                                    const CommandDefinition &cmd);

// The working database that "db open" left, with the file it holds; none after a message.
bool openWorkingDatabase(Context &ctx);

// The Create Wizard from options (commands that make a file under a new header).
std::vector<OptionDefinition> headerOptions(std::vector<OptionDefinition> more);
bool wizardEntryFromOptions(const Args &args, const CommandDefinition &cmd, CreateWizardEntry &e);
bool runCreateWizard(Context &ctx, CreateWizardEntry &e, SsuHeader &header);
// "FILE: N bytes written", or its JSON form.
void printCreated(Context &ctx, const QString &path);
// The row counts of the database tables after an open ("FILE: SatNetwork n, ..."); false,
// with the engine's error said, when the tables cannot be counted.
bool printDatabaseCounts(Context &ctx, WorkingDatabase &db, const QString &file);

} // namespace vantor::cli
