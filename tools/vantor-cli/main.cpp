// vantor-cli: the program's file and box operations for scripts.
#include "cli.h"
#include "database/working_db.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

using namespace vantor::cli;

namespace {

// Appended to every help text, both the overview and a single command's help.
const char *const kGlobalHelp =
    "Global options (anywhere on the line):\n"
    "  --app-dir DIR   the application folder (Config, Temp, vaz32.ini)\n"
    "  --yes | --no    the answer to every question the operation asks;\n"
    "                  without either, a question fails the command\n"
    "  --answers LIST  the answers to the questions one by one in the order\n"
    "                  they are asked (yes,no,...); --yes or --no answer the rest\n"
    "  --json          machine-readable output where a command prints data\n"
    "  --layout FILE   load a product configuration file as the flash layout\n"
    "  --help          this text, or a command's own with the command\n"
    "Exit status: 0 success, 1 the operation failed, 2 usage error.\n";

// Flattens the groups in this order, which is the order of the overview. It is also the tie-break
// when two command names have the same length, since the first one matched is kept. The pointers
// point into static tables, so they stay valid for the whole run.
QList<const CommandDefinition *> allCommands() {
    QList<const CommandDefinition *> out;
    for (const auto *group :
         {&ssuCommands(), &shareBankCommands(), &databaseCommands(), &exchangeCommands(),
          &gridCommands(), &managerCommands(), &fileCommands(), &modeCommands(),
          &dbConfigCommands(), &boxCommands(), &keysCommands(), &paramsCommands(), &logoCommands(),
          &reviewCommands()})
        for (const CommandDefinition &c : *group)
            out << &c;
    return out;
}

// For example, "sharebank split" gives "vantor-cli sharebank split FILE DIR", and a command whose
// options include size, which takes a value, gains " [--size X]" before its operands.
QString usageLine(const CommandDefinition &c) {
    QString line = QStringLiteral("vantor-cli ") + QLatin1String(c.name);
    for (const OptionDefinition &o : c.options)
        line += QStringLiteral(" [--") + QLatin1String(o.name) +
                (o.takesValue ? QStringLiteral(" X]") : QStringLiteral("]"));
    // An empty operand string adds nothing, not even the blank.
    if (*c.operands)
        line += QLatin1Char(' ') + QLatin1String(c.operands);
    return line;
}

// fputs adds no newline; each text brings its own.
void printOut(const QString &text) {
    const QByteArray b = text.toLocal8Bit();
    std::fputs(b.constData(), stdout);
}

void printCommandHelp(const CommandDefinition &c) {
    QString text = QStringLiteral("Usage: ") + usageLine(c) + QLatin1Char('\n') +
                   QLatin1String(c.summary) + QLatin1Char('\n');
    if (!c.options.empty()) {
        text += QStringLiteral("Options:\n");
        // Each option with its " X" marker is left-aligned in 20 columns before its help text.
        for (const OptionDefinition &o : c.options)
            text +=
                QStringLiteral("  --%1%2\n")
                    .arg(QLatin1String(o.name) + (o.takesValue ? QStringLiteral(" X") : QString()),
                         -20)
                    .arg(QLatin1String(o.help));
    }
    printOut(text + QLatin1String(kGlobalHelp));
}

void printOverview(const QString &prefix) {
    QString text = QStringLiteral("Usage: vantor-cli [global options] COMMAND ...\nCommands:\n");
    // The summaries start in one column, one blank after the longest name.
    int width = 0;
    // For example, names "check" (5 letters) and "sharebank split" (15 letters) give a width of
    // 16.
    for (const CommandDefinition *c : allCommands())
        width = std::max(width, static_cast<int>(qstrlen(c->name)) + 1);
    for (const CommandDefinition *c : allCommands())
        if (prefix.isEmpty() || QLatin1String(c->name).startsWith(prefix))
            text += QStringLiteral("  %1%2\n")
                        .arg(QLatin1String(c->name), -width)
                        .arg(QLatin1String(c->summary));
    printOut(text + QLatin1String(kGlobalHelp));
}

} // namespace

namespace vantor::cli {

// Writes two lines to stderr and returns kUsage, so callers can return its result directly as the
// exit status.
int usageError(const QString &message, const CommandDefinition *command) {
    printError(QStringLiteral("vantor-cli: ") + message);
    printError(command ? QStringLiteral("Usage: ") + usageLine(*command)
                       : QStringLiteral("Try 'vantor-cli --help'."));
    return kUsage;
}

} // namespace vantor::cli

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
    const QStringList arguments = QCoreApplication::arguments();

    // Global options may stand anywhere; what is left names the command and its operands.
    GlobalOptions global;
    bool help = false;
    QStringList rest;
    // The first pass removes global options wherever they stand, even after the command's words or
    // after "--". Every other word, command options included, is kept in order in rest.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a == QLatin1String("--yes") || a == QLatin1String("--no")) {
            const bool yes = a == QLatin1String("--yes");
            // Repeating the same answer is accepted; only --yes together with --no fails.
            if (global.answer && *global.answer != yes)
                return usageError(QStringLiteral("--yes and --no exclude each other"));
            global.answer = yes;
        } else if (a == QLatin1String("--answers") || a.startsWith(QLatin1String("--answers="))) {
            QString list;
            // "--answers=yes,no" takes the text after '='; the bare form takes the next word as
            // the list.
            if (a.contains(QLatin1Char('=')))
                list = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            else if (i + 1 < arguments.size())
                list = arguments[++i];
            else
                return usageError(QStringLiteral("--answers needs a value"));
            // Empty items are skipped and each word is trimmed and lowercased, so " Yes,,no" gives
            // the answers yes and no.
            for (const QString &w : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString word = w.trimmed().toLower();
                if (word != QLatin1String("yes") && word != QLatin1String("no"))
                    return usageError(QStringLiteral("--answers takes yes and no, separated by "
                                                     "commas"));
                global.answers << (word == QLatin1String("yes"));
            }
        } else if (a == QLatin1String("--json")) {
            global.json = true;
        } else if (a == QLatin1String("--app-dir") || a == QLatin1String("--layout")) {
            if (i + 1 >= arguments.size())
                return usageError(a + QStringLiteral(" needs a value"));
            (a == QLatin1String("--app-dir") ? global.appDir : global.layoutFile) = arguments[++i];
        } else if (a.startsWith(QLatin1String("--app-dir="))) {
            // mid(10) skips the 10 characters of "--app-dir="; mid(9) below skips the 9 characters
            // of "--layout=".
            global.appDir = a.mid(10);
        } else if (a.startsWith(QLatin1String("--layout="))) {
            global.layoutFile = a.mid(9);
        } else {
            rest << a;
        }
    }

    // The longest command name that the leading words make.
    const CommandDefinition *command = nullptr;
    qsizetype words = 0;
    // Picks the longest command name that matches the leading words. For "sharebank split a b",
    // the two-word "sharebank split" beats any one-word name. The test name.size() <= words keeps
    // the first match among names of equal length.
    for (const CommandDefinition *c : allCommands()) {
        const QStringList name = QString::fromLatin1(c->name).split(QLatin1Char(' '));
        if (name.size() > rest.size() || name.size() <= words)
            continue;
        if (rest.mid(0, name.size()) == name) {
            command = c;
            words = name.size();
        }
    }
    if (!command) {
        const QString group = rest.isEmpty() ? QString() : rest.first();
        // A group is known when some command name begins with that first word followed by a blank,
        // as "sharebank" does.
        const bool knownGroup = !group.isEmpty() && [&] {
            for (const CommandDefinition *c : allCommands())
                if (QLatin1String(c->name).startsWith(group + QLatin1Char(' ')))
                    return true;
            return false;
        }();
        if (help) {
            // Help after a known group word lists only that group's commands; otherwise it lists
            // every command.
            printOverview(knownGroup ? group + QLatin1Char(' ') : QString());
            return kOk;
        }
        if (rest.isEmpty())
            return usageError(QStringLiteral("no command given"));
        // For a known group the whole remaining line is quoted; otherwise only the first word is.
        return usageError(knownGroup ? QStringLiteral("unknown command '") + rest.join(' ') + "'"
                                     : QStringLiteral("unknown command '") + group + "'");
    }
    if (help) {
        printCommandHelp(*command);
        return kOk;
    }

    Args args;
    // The second pass starts after the command's words. Every word after "--" becomes an operand,
    // even one that starts with "--".
    for (qsizetype i = words; i < rest.size(); ++i) {
        const QString &a = rest[i];
        // Any word that does not start with "--", a lone "-" included, is an operand.
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
            if (a == QLatin1String("--"))
                args.positionals << rest.mid(i + 1);
            else
                args.positionals << a;
            if (a == QLatin1String("--"))
                break;
            continue;
        }
        QString name = a.mid(2);
        std::optional<QString> inlineValue;
        // "--size=4096" splits into the name "size" and the inline value "4096".
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        const OptionDefinition *option = nullptr;
        // Only the command's own options are searched, since global options were removed in the
        // first pass.
        for (const OptionDefinition &o : command->options)
            if (name == QLatin1String(o.name))
                option = &o;
        if (!option)
            return usageError(QStringLiteral("unknown option --") + name, command);
        if (option->takesValue) {
            if (!inlineValue) {
                if (i + 1 >= rest.size())
                    return usageError(QStringLiteral("--") + name + " needs a value", command);
                // The next word is taken as the value even when it starts with "--".
                inlineValue = rest[++i];
            }
            args.values.insert(name, *inlineValue);
        } else {
            if (inlineValue)
                return usageError(QStringLiteral("--") + name + " takes no value", command);
            args.flags.insert(name);
        }
    }
    // Operand counts are checked only after every option has been parsed.
    if (args.positionals.size() < command->minPositionals ||
        args.positionals.size() > command->maxPositionals)
        return usageError(QStringLiteral("wrong number of operands"), command);

    // The context is built only after parsing, so help and usage errors never run the start-up.
    Context context(global);
    // A statement that fails where no command expects it (a damaged working database) ends
    // the run as failed with the engine's words, never as an abort.
    try {
        // Commands without needsStartUp run with no application folder, lock or layout loaded.
        if (command->needsStartUp && !context.startUp(arguments))
            return kFailed;
        return command->run(context, args);
    } catch (const vantor::SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.message());
        return kFailed;
    }
}
