// db <table> <verb>: the database window's grid commands on the working database that
// "db open" left, one dispatcher for every grid editor. Columns, their checks and the add
// dialog's fields come from the editor's declarations; every command runs the same core
// function as the window, with the same questions and messages.
#include "cli.h"

#include "database/working_db.h"
#include "editing/cell_rules.h"
#include "editing/grid_editor.h"
#include "editing/grid_model.h"
#include "editing/typing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <deque>

namespace vantor::cli {

namespace {

// Names and usage texts of the generated commands live as long as the program.
const char *keep(const QString &text) {
    // A deque never moves its existing elements on push_back, so every pointer returned earlier
    // stays valid. The texts are never freed.
    static std::deque<QByteArray> texts;
    texts.push_back(text.toUtf8());
    return texts.back().constData();
}

// The editor and its context over the working database; none after a message.
struct Session {
    // editor and ctx are owned through unique_ptr, so a Session can be moved out through the
    // optional.
    std::unique_ptr<GridEditor> editor;
    std::unique_ptr<EditContext> ctx;
};

std::optional<Session> openSession(Context &ctx, const GridEditorEntry &entry, const Args &args) {
    Session s;
    // Every command run gets a fresh editor from the entry's factory.
    s.editor = entry.make();
    // The editor's switches (--tv, --radio) exclude each other.
    QString given;
    // Switches are set in declaration order. A second switch given ends the command before the
    // database is opened.
    for (const EditorSwitch &w : s.editor->switches()) {
        if (!args.has(w.name))
            continue;
        if (!given.isEmpty()) {
            printError(QStringLiteral("vantor-cli: --") + given + QStringLiteral(" and --") +
                       QLatin1String(w.name) + QStringLiteral(" exclude each other"));
            return std::nullopt;
        }
        given = QLatin1String(w.name);
        s.editor->setSwitch(given);
    }
    if (!openWorkingDatabase(ctx))
        return std::nullopt;
    // The edit context holds the working database and the prompter, with its last member left
    // empty.
    s.ctx = std::make_unique<EditContext>(EditContext{*ctx.app().db, ctx.prompter(), {}});
    return s;
}

// A form's message is shown with only an Ok button, so nothing is decided by it.
void showMessage(Context &ctx, const FormMessage &m) {
    ctx.prompter().ask(m.text, m.title, PromptButtons::Ok, m.icon);
}

int refuse(const QString &what) {
    printError(QStringLiteral("vantor-cli: refused: ") + what);
    return kFailed;
}

// Any outcome other than Refused or Failed counts as success.
int finish(Context &ctx, const EditResult &r) {
    return ctx.status(r.outcome != EditOutcome::Refused && r.outcome != EditOutcome::Failed);
}

// "12" gives 12; "12a" or "" gives no value.
std::optional<int> number(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The add dialog's label without its trailing colon, for example "Name:" becomes "Name".
QString fieldName(const FormField &f) {
    QString label = QString::fromUtf8(f.label);
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

// The tree node the options name (at most one; `required` for commands that act on the
// node); without one the editor's own. False after a message.
bool chooseNode(Session &s, const Args &args, bool required) {
    // Editors without a tree ignore node options.
    GridEditor &e = *s.editor;
    if (!e.hasTree())
        return true;
    QString key, given;
    // A value option's key is its prefix followed by the value; a flag's key is the prefix alone.
    // Two node options are refused.
    for (const NodeOption &o : e.nodeOptions()) {
        if (!args.has(o.name))
            continue;
        if (!given.isEmpty()) {
            printError(QStringLiteral("vantor-cli: --") + given + QStringLiteral(" and --") +
                       QLatin1String(o.name) + QStringLiteral(" exclude each other"));
            return false;
        }
        given = QLatin1String(o.name);
        key = QLatin1String(o.keyPrefix) + (o.takesValue ? args.value(o.name) : QString());
    }
    if (given.isEmpty()) {
        if (required) {
            QStringList names;
            for (const NodeOption &o : e.nodeOptions())
                names << QStringLiteral("--") + QLatin1String(o.name);
            printError(QStringLiteral("vantor-cli: one of ") + names.join(QStringLiteral(", ")) +
                       QStringLiteral(" is needed"));
            return false;
        }
        // With no node option and none required, the editor's current node is chosen again against
        // the database.
        key = e.node();
    }
    if (!e.chooseNode(s.ctx->db, key)) {
        printError(QStringLiteral("vantor-cli: no such node: --") + given + QLatin1Char(' ') +
                   args.value(given.toLatin1().constData()));
        return false;
    }
    return true;
}

int runList(Context &ctx, const GridEditorEntry &entry, const Args &args) {
    auto s = openSession(ctx, entry, args);
    if (!s || !chooseNode(*s, args, false))
        return kFailed;
    // All rows are fetched first, so rowCount covers the whole grid, not just a first batch.
    GridModel model(*s->editor, *s->ctx);
    model.fetchAll();
    const GridDescriptor &descriptor = s->editor->descriptor();
    if (ctx.options().json) {
        QJsonArray rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QJsonObject o;
            for (int c = 0; c < descriptor.columns.size(); ++c) {
                const ColumnDescriptor &col = descriptor.columns[c];
                // JSON has every column, shown or hidden, keyed by field name. Columns picked from
                // a list and name columns give their shown text; the others give the stored value.
                o[QLatin1String(col.field)] =
                    pickedFromList(col.kind) || col.kind == ColumnKind::Name
                        ? QJsonValue(model.index(r, c).data().toString())
                        : QJsonValue::fromVariant(model.stored(r, c));
            }
            rows.append(o);
        }
        ctx.printJson(rows);
        return ctx.status(true);
    }
    // Text output is tab-separated, with shown columns only, under a caption header. Cells are
    // escaped so a tab or line break in a value cannot break the layout.
    QStringList header;
    for (const ColumnDescriptor &c : descriptor.columns)
        if (c.shown)
            header << QString::fromLatin1(c.caption);
    ctx.printLine(header.join(QLatin1Char('\t')));
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < descriptor.columns.size(); ++c)
            if (descriptor.columns[c].shown)
                cells << escapedText(model.index(r, c).data().toString());
        ctx.printLine(cells.join(QLatin1Char('\t')));
    }
    return ctx.status(true);
}

int runAdd(Context &ctx, const GridEditorEntry &entry, const Args &args,
           const CommandDefinition &self) {
    auto s = openSession(ctx, entry, args);
    if (!s || !chooseNode(*s, args, false))
        return kFailed;
    // The add target is checked before the form is built, so a refused add asks no questions.
    if (!s->editor->canAdd(s->ctx->db))
        return refuse(QStringLiteral("no target for a new row here"));
    std::unique_ptr<EditForm> form = s->editor->addForm(*s->ctx);
    if (!form)
        return kFailed;
    // FIELD=VALUE operands name the form's assignable fields; the others fill its operands.
    QMap<int, QString> assigned;
    QStringList operands;
    for (const QString &a : args.positionals) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const FormField *target = nullptr;
        // The name is first looked up among the assignable fields of all add frames; a name
        // assignable nowhere becomes a plain operand. If several fields match, the last one is
        // taken.
        for (const FormField &f : s->editor->addFields())
            if (f.assign && eq > 0 &&
                a.left(eq).compare(QLatin1String(f.cliName), Qt::CaseInsensitive) == 0)
                target = &f;
        if (!target) {
            operands << a;
            continue;
        }
        const FormField *here = nullptr;
        // The name must also belong to the form this node uses. An assignable field of another
        // frame is a usage error.
        for (const FormField &f : form->fields())
            if (f.assign && a.left(eq).compare(QLatin1String(f.cliName), Qt::CaseInsensitive) == 0)
                here = &f;
        if (!here)
            return usageError(QStringLiteral("not a field of the ") +
                                  (form->frame().isEmpty() ? form->title() : form->frame()) +
                                  QStringLiteral(" form: ") + a.left(eq),
                              &self);
        // Values are kept by field id, so a repeated FIELD takes its last value.
        assigned[here->id] = a.mid(eq + 1);
    }
    // The given values as if typed into the empty fields (a choice field's as the entry
    // picked); a character the field refuses refuses the value.
    int operand = 0;
    QList<int> given;
    // Form fields are filled in their own order: an assigned value first, else the next operand
    // for an operand field, else the option of the same cliName.
    for (const FormField &f : form->fields()) {
        if (!f.cliName)
            continue;
        QString value;
        if (f.assign && assigned.contains(f.id)) {
            value = assigned.value(f.id);
            // A choice is matched exactly first, then case-insensitively. The entry's own text is
            // set directly, without typing checks.
            if (f.choice) {
                const QStringList entries = form->choices(f.id);
                qsizetype at = entries.indexOf(value);
                if (at < 0)
                    for (qsizetype i = 0; i < entries.size() && at < 0; ++i)
                        if (entries[i].compare(value, Qt::CaseInsensitive) == 0)
                            at = i;
                if (at < 0)
                    return refuse(QLatin1String(f.cliName) + QStringLiteral(" \"") + value +
                                  QStringLiteral("\" (one of ") +
                                  entries.join(QStringLiteral(", ")) + QStringLiteral(")"));
                form->setText(f.id, entries[at]);
                continue;
            }
        } else if (f.operand) {
            // Missing operands leave their fields empty; validate below decides whether that is
            // allowed.
            if (operand >= operands.size())
                continue;
            value = operands[operand++];
        } else if (args.values.contains(QLatin1String(f.cliName))) {
            value = args.values.value(QLatin1String(f.cliName));
        } else {
            continue;
        }
        // The value is typed into an empty field. The field's message is shown even when the whole
        // value is accepted.
        const TypedText typed = form->type(f.id, {}, value);
        if (typed.message)
            showMessage(ctx, *typed.message);
        if (typed.text != value)
            return refuse(fieldName(f) + QStringLiteral(" \"") + value + QStringLiteral("\""));
        form->setText(f.id, value);
        given << f.id;
    }
    // Operands left over after every operand field has one are a usage error.
    if (operand < operands.size())
        return usageError(QStringLiteral("unexpected operand: ") + operands[operand], &self);
    // Leave checks run on the given fields in form order, and the first failure refuses the add.
    // Only then does validate check the whole form.
    for (int id : given)
        if (const auto e = form->leave(id)) {
            if (e->message)
                showMessage(ctx, *e->message);
            return refuse(fieldName(*form->field(id)) + QStringLiteral(" \"") + form->text(id) +
                          QStringLiteral("\""));
        }
    if (const auto e = form->validate()) {
        if (e->message)
            showMessage(ctx, *e->message);
        return refuse(fieldName(*form->field(e->field)) + QStringLiteral(" \"") +
                      form->text(e->field) + QStringLiteral("\""));
    }
    const EditResult r = s->editor->add(*s->ctx, *form);
    // The new row's number is printed only when the add is done.
    if (r.done())
        ctx.printLine(QStringLiteral("added No. ") + QString::number(r.selectNo));
    return finish(ctx, r);
}

// "No." operands that name existing rows; none after a message.
std::optional<QList<int>> rowNumbers(Session &s, const QStringList &operands) {
    // Each operand must be an integer naming an existing row; the first bad one stops with its
    // text.
    QList<int> out;
    for (const QString &t : operands) {
        const auto n = number(t);
        if (!n || s.editor->keyOfNumber(s.ctx->db, *n).isEmpty()) {
            printError(QStringLiteral("vantor-cli: no row No. ") + t);
            return std::nullopt;
        }
        out << *n;
    }
    return out;
}

int runRemove(Context &ctx, const GridEditorEntry &entry, const Args &args) {
    auto s = openSession(ctx, entry, args);
    if (!s || !chooseNode(*s, args, false))
        return kFailed;
    const auto numbers = rowNumbers(*s, args.positionals);
    if (!numbers)
        return kFailed;
    return finish(ctx, s->editor->remove(*s->ctx, *numbers));
}

int runClear(Context &ctx, const GridEditorEntry &entry, const Args &args) {
    auto s = openSession(ctx, entry, args);
    // Whether clear needs a node option depends on the editor.
    if (!s || !chooseNode(*s, args, s->editor->clearNeedsNode()))
        return kFailed;
    return finish(ctx, s->editor->clear(*s->ctx));
}

int runMove(Context &ctx, const GridEditorEntry &entry, const Args &args) {
    auto s = openSession(ctx, entry, args);
    if (!s || !chooseNode(*s, args, false))
        return kFailed;
    // FROM... TO: several rows move together, as a drag of them in the window does.
    const QString toText = args.positionals.last();
    const auto from = rowNumbers(*s, args.positionals.mid(0, args.positionals.size() - 1));
    if (!from)
        return kFailed;
    // The Move To dialog's check of the target.
    auto form = s->editor->moveToForm(*s->ctx, from->first());
    if (!form)
        return kFailed;
    const TypedText typed = form->type(ChannelMoveToForm::kMoveTo, {}, toText);
    form->setText(ChannelMoveToForm::kMoveTo, typed.text);
    // The comparison is with the trimmed text, so surrounding spaces do not refuse a target that
    // the typing otherwise accepts.
    if (typed.text != toText.trimmed())
        return refuse(QStringLiteral("TO \"") + toText + QStringLiteral("\""));
    if (const auto e = form->validate()) {
        if (e->message)
            showMessage(ctx, *e->message);
        return refuse(QStringLiteral("TO \"") + toText + QStringLiteral("\""));
    }
    // Several rows go through moveRows to the form's target; a single row goes through moveTo with
    // the form itself.
    if (from->size() > 1)
        return finish(ctx, s->editor->moveRows(*s->ctx, *from, form->target()));
    return finish(ctx, s->editor->moveTo(*s->ctx, *form));
}

int runSet(Context &ctx, const GridEditorEntry &entry, const Args &args,
           const CommandDefinition &self) {
    auto s = openSession(ctx, entry, args);
    if (!s || !chooseNode(*s, args, false))
        return kFailed;
    const auto no = rowNumbers(*s, {args.positionals[0]});
    if (!no)
        return kFailed;
    // The row's key is read before chooseNodeOf switches to the node of the row, whose columns the
    // descriptor then gives.
    const QVariantList key = s->editor->keyOfNumber(s->ctx->db, no->first());
    // The columns of the row's kind (a tree's node may choose them).
    s->editor->chooseNodeOf(s->ctx->db, no->first());
    const GridDescriptor &descriptor = s->editor->descriptor();
    // Every value is checked before any is written, so a refusal changes nothing.
    QList<CellWrite> writes;
    for (const QString &a : args.positionals.mid(1)) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // An operand without '=' or with an empty name gives column -1.
        const int column = eq > 0 ? descriptor.column(a.left(eq)) : -1;
        if (!descriptor.editable(column))
            return usageError(QStringLiteral("not a field to set: ") + a.left(eq), &self);
        const ColumnDescriptor &c = descriptor.columns[column];
        const QString value = a.mid(eq + 1);
        // Typed columns are checked one character at a time with cellAccepts. Columns picked from
        // a list skip that check and are judged only by checkCellForStore.
        if (!pickedFromList(c.kind) && admitTyping({}, value, [&](const QString &t) {
                                           return cellAccepts(c, t);
                                       }).text != value)
            return refuse(QLatin1String(c.field) + QStringLiteral(" \"") + value +
                          QStringLiteral("\""));
        const GridEditor::CellCheck check =
            s->editor->checkCellForStore(*s->ctx, key, column, value);
        // Failed and Refused both end before any cell is written. Only Done queues a write with
        // the checked value; any other outcome queues nothing.
        if (check.outcome == EditOutcome::Failed)
            return finish(ctx, {EditOutcome::Failed, 0});
        if (check.outcome == EditOutcome::Refused)
            return refuse(QLatin1String(c.field) + QStringLiteral(" \"") + value +
                          QStringLiteral("\""));
        if (check.outcome == EditOutcome::Done)
            writes << CellWrite{column, check.value};
    }
    // All queued cells of the row are written in one call, which may have none to write.
    const EditOutcome o = s->editor->writeCells(*s->ctx, key, writes);
    return finish(ctx, {o, 0});
}

// File actions choose no node and take the file as their only operand.
int runFileAction(Context &ctx, const GridEditorEntry &entry, const char *verb, const Args &args) {
    auto s = openSession(ctx, entry, args);
    if (!s)
        return kFailed;
    const FileActionResult r =
        s->editor->runFileAction(*s->ctx, QLatin1String(verb), args.positionals[0]);
    // The action's report and each indented detail line go to standard error.
    if (!r.report.isEmpty())
        printError(r.report);
    for (const QString &line : r.details)
        printError(QStringLiteral("  ") + escapedText(line));
    return finish(ctx, {r.outcome, 0});
}

// Runs once, through gridCommands(). For every editor it makes list, add, remove, clear, an
// optional move, set, and one command per file action.
QList<CommandDefinition> build() {
    QList<CommandDefinition> out;
    for (const GridEditorEntry &e : gridEditors()) {
        const QString prefix = QStringLiteral("db ") + QLatin1String(e.name) + QLatin1Char(' ');
        const QString rows = QLatin1String(e.summary);
        // The add dialog's fields make the add command's operands and options.
        std::unique_ptr<GridEditor> editor = e.make();
        QStringList operands;
        std::vector<OptionDefinition> options;
        int required = 0;
        const GridDescriptor &descriptor = editor->descriptor();
        QStringList settable;
        // Settable fields are the shown columns that are not Locked, in column order.
        for (const ColumnDescriptor &c : descriptor.columns)
            if (c.shown && c.kind != ColumnKind::Locked)
                settable << QLatin1String(c.field);
        // The lambdas keep this pointer, so they rely on the entries of gridEditors() staying in
        // place for the program's life.
        const GridEditorEntry *entry = &e;
        // A tree's nodes: options of the commands that show or act on a node.
        std::vector<OptionDefinition> nodeOptions;
        for (const EditorSwitch &w : editor->switches())
            nodeOptions.push_back({w.name, false, w.help});
        for (const NodeOption &o : editor->nodeOptions())
            nodeOptions.push_back({o.name, o.takesValue, o.help});
        out.push_back({keep(prefix + "list"), "",
                       keep(QStringLiteral("print the grid of ") + rows +
                            QStringLiteral(" (--json: objects keyed by field name)")),
                       nodeOptions, 0, 0,
                       [entry](Context &ctx, const Args &a) { return runList(ctx, *entry, a); }});
        // The add command's options start with the node options, so an add field of the same name
        // is skipped below.
        options.insert(options.end(), nodeOptions.begin(), nodeOptions.end());
        QStringList assignable;
        for (const FormField &f : editor->addFields()) {
            if (!f.cliName)
                continue;
            // Each assignable name is listed once. A field already present as an option, from a
            // node or another frame, is skipped. Operand fields become required operands, and
            // every other field becomes a value option with its label as help.
            if (f.assign) {
                if (!assignable.contains(QLatin1String(f.cliName)))
                    assignable << QLatin1String(f.cliName);
            } else if (std::any_of(options.begin(), options.end(), [&](const OptionDefinition &o) {
                           return qstrcmp(o.name, f.cliName) == 0;
                       })) {
                continue; // both frames have it
            } else if (f.operand) {
                operands << QString::fromUtf8(f.cliName);
                ++required;
            } else {
                options.push_back({f.cliName, true, keep(fieldName(f))});
            }
        }
        if (!assignable.isEmpty())
            operands << QStringLiteral("FIELD=VALUE...");
        // The index lets the lambda find its own definition in gridCommands() at run time; it
        // stays right because kCommands is initialised from this list unchanged.
        const qsizetype addIndex = out.size();
        out.push_back(
            {keep(prefix + "add"),
             keep(operands.join(' ')),
             keep(assignable.isEmpty()
                      ? QStringLiteral("add a row as the Add New dialog does")
                      : QStringLiteral("add a row as the Add New dialog does; FIELD is ") +
                            assignable.join(QStringLiteral(" | ")) +
                            QStringLiteral(" (lists by their shown text)")),
             options,
             required,
             assignable.isEmpty() ? required : 1 << 20,
             {}});
        out[addIndex].run = [entry, addIndex](Context &ctx, const Args &a) {
            return runAdd(ctx, *entry, a, gridCommands()[addIndex]);
        };
        out.push_back({keep(prefix + "remove"), "NO...",
                       keep(QStringLiteral("remove the rows with these numbers (\"No.\"), in "
                                           "this order")),
                       nodeOptions, 1, 1 << 20,
                       [entry](Context &ctx, const Args &a) { return runRemove(ctx, *entry, a); }});
        out.push_back({keep(prefix + "clear"), "",
                       keep(editor->clearNeedsNode()
                                ? QStringLiteral("remove every row of the node (one option needed)")
                            : editor->hasTree()
                                ? QStringLiteral("remove every row of the node (none: all rows)")
                                : QStringLiteral("remove every row")),
                       nodeOptions, 0, 0,
                       [entry](Context &ctx, const Args &a) { return runClear(ctx, *entry, a); }});
        // A move command exists only for editors that declare one.
        if (editor->moveDeclaration())
            out.push_back(
                {keep(prefix + "move"), "FROM... TO",
                 keep(QStringLiteral("move the row No. FROM to place TO (several rows: together, "
                                     "in their order, the first to TO)")),
                 nodeOptions, 2, 1 << 20,
                 [entry](Context &ctx, const Args &a) { return runMove(ctx, *entry, a); }});
        const qsizetype setIndex = out.size();
        // set needs NO and at least one FIELD=VALUE, hence at least two operands.
        out.push_back({keep(prefix + "set"),
                       "NO FIELD=VALUE...",
                       keep(QStringLiteral("change cells of row NO; FIELD is ") +
                            settable.join(QStringLiteral(" | "))),
                       nodeOptions,
                       2,
                       1 << 20,
                       {}});
        out[setIndex].run = [entry, setIndex](Context &ctx, const Args &a) {
            return runSet(ctx, *entry, a, gridCommands()[setIndex]);
        };
        for (const FileAction &action : editor->fileActions()) {
            // The verb is copied into kept storage so the lambda's pointer lasts as long as the
            // program.
            const char *verb = keep(QLatin1String(action.verb));
            out.push_back({keep(prefix + QLatin1String(action.verb)),
                           "FILE",
                           keep(QLatin1String(action.summary) +
                                QStringLiteral(" (what it did on standard error)")),
                           {},
                           1,
                           1,
                           [entry, verb](Context &ctx, const Args &a) {
                               return runFileAction(ctx, *entry, verb, a);
                           }});
        }
    }
    return out;
}

} // namespace

const QList<CommandDefinition> &gridCommands() {
    // Built on the first call. The run lambdas that call gridCommands() execute only after that,
    // so initialisation does not recurse.
    static const QList<CommandDefinition> kCommands = build();
    return kCommands;
}

} // namespace vantor::cli
