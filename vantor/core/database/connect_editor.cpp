/*
 * Implements the connections grid over SatConnect. connectGrid declares the columns, while tree
 * and chooseNode pick a mode, kept in group_ with -1 for the root. scope and clear work on that
 * mode only, but connection numbers run across all modes. Adding takes two calls: addForm checks
 * room and gathers the DVB-S networks, then add inserts the row at the end and moves it to the
 * requested number inside one undoable edit. Choosing a SatName cell also writes the matching
 * SatNo through linkedCells, and mode names come from the group-name file through connect_modes.
 */
#include "connect_editor.h"

#include "connect_modes.h"
#include "lnb_forms.h"
#include "network_editor.h"
#include "room.h"
#include "undo_log.h"
#include "working_db.h"

#include "editing/remove_rows.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

// SysType of satellite networks; every SatNetwork query here filters on it.
constexpr int kSatellite = 0;
const QString kAddTitle = QStringLiteral("Add New Connect");
const QString kConnectionsFull = QStringLiteral("The Connect list is full!!");
const QString kTable = QStringLiteral("SatConnect");

// A centred list column captioned with its field name. Ties in its sort fall back to idx, so equal
// values keep connection order.
ColumnDescriptor listed(const char *field, QStringList ValueLists::*list, int widthTwips = 1500) {
    return {.field = field,
            .caption = field,
            .centred = true,
            .widthTwips = widthTwips,
            .kind = ColumnKind::List,
            .list = list,
            .sortField = field,
            .thenBy = "idx"};
}

} // namespace

// SatNo and GroupIdx are loaded but hidden. LNBIdx accepts input from 0 to 64, but only
// kFirstLnb..kLastValidLnb count as an LNB, and other values are marked with kInvalidLnb.
const GridDescriptor &connectGrid() {
    static const GridDescriptor kDescriptor{
        "SatConnect",
        {
            {.field = "idx",
             .caption = "No.",
             .centred = true,
             .extraTwips = 300,
             .sortField = "idx"},
            {.field = "SatNo", .shown = false},
            {.field = "SatName",
             .caption = "SatName",
             .widthTwips = 2000,
             .kind = ColumnKind::Choice,
             .sortField = "SatName",
             .thenBy = "idx"},
            {.field = "LNBIdx",
             .caption = "LNB No.",
             .centred = true,
             .extraTwips = 500,
             .kind = ColumnKind::Integer,
             .minimum = 0,
             .maximum = 64,
             .invalidText = kInvalidLnb,
             .validMinimum = kFirstLnb,
             .validMaximum = kLastValidLnb,
             .sortField = "LNBIdx",
             .thenBy = "idx"},
            listed("Used", &ValueLists::listNy, 600),
            listed("DiSEqCMode", &ValueLists::listDiseqcVer),
            listed("DiSEqCPort", &ValueLists::listDiseqcPort),
            listed("DiSEqCRepeat", &ValueLists::listRepeat),
            listed("MotorPosition", &ValueLists::listMotorPos),
            listed("Tone22K", &ValueLists::listOnOffAuto),
            listed("LNBPower", &ValueLists::listNoneOnOff),
            listed("Uncommitted", &ValueLists::listUncommitted),
            listed("Toneburst", &ValueLists::listOffAB),
            listed("Polarization", &ValueLists::listPolarization),
            {.field = "GroupIdx", .shown = false},
        },
        {QStringLiteral("idx")},
        "idx",
        "idx",
        0,
    };
    return kDescriptor;
}

const GridDescriptor &ConnectEditor::descriptor() const {
    return connectGrid();
}

Scope ConnectEditor::scope() const {
    // On the root (group_ -1) the scope is empty, so the grid shows every mode's connections.
    if (group_ >= 0)
        return {{"GroupIdx", group_}};
    return {};
}

const GridTexts &ConnectEditor::texts() const {
    static const GridTexts kTexts{
        QStringLiteral("WARNING!!"),  kAddTitle,
        QStringLiteral("WARNING!!"),  QStringLiteral("Please only select one Connect to move."),
        QStringLiteral("Move to..."), QStringLiteral("Connect No."),
    };
    return kTexts;
}

const MoveDeclaration *ConnectEditor::moveDeclaration() const {
    // One static declaration, also used by add's moveRow, that shifts SatConnect rows by idx.
    static const MoveDeclaration kMove{"SatConnect", "idx", {}, nullptr, {}};
    return &kMove;
}

const QList<FormField> &ConnectEditor::addFields() const {
    return AddNewConnectForm::fieldList();
}

QString ConnectEditor::groupNameFile(const WorkingDatabase &db) const {
    // With no file given, the path is derived from the database's current path on every call.
    return groupNameFile_.isEmpty() ? groupNameFileOf(db) : groupNameFile_;
}

QStringList ConnectEditor::modeNames(const WorkingDatabase &db) const {
    return getGroupName(groupNameFile(db));
}

QList<ModeEntry> ConnectEditor::modes(WorkingDatabase &db) const {
    // The names are read only while a file is active; otherwise no mode entries are listed and the
    // tree shows just the root.
    return fileActive() ? modeEntries(db, modeNames(db)) : QList<ModeEntry>();
}

GridTree ConnectEditor::tree(WorkingDatabase &db) {
    GridNode root{QStringLiteral("R"), QStringLiteral("Connect Mode"), {}};
    // Mode g gets the key "S" followed by g, e.g. "S2".
    for (const ModeEntry &e : modes(db))
        root.children << GridNode{QStringLiteral("S") + QString::number(e.group), e.text, {}};
    return {{root}, QStringLiteral("R")};
}

bool ConnectEditor::chooseNode(WorkingDatabase &db, const QString &key) {
    int group = -1;
    if (key != QLatin1String("R")) {
        bool ok = false;
        // "S" followed by a number is accepted only if that group appears among modes(db). A bare
        // "S", any other prefix, an unknown group or a database error returns false and leaves
        // group_ unchanged. For example, "S3" fails when only modes 0 to 2 exist and no connection
        // uses group 3.
        group = key.startsWith(QLatin1Char('S')) ? key.mid(1).toInt(&ok) : -1;
        if (!ok)
            return false;
        try {
            bool found = false;
            for (const ModeEntry &e : modes(db))
                found = found || e.group == group;
            if (!found)
                return false;
        } catch (const SqlError &) {
            return false;
        }
    }
    group_ = group;
    return true;
}

QString ConnectEditor::node() const {
    return group_ < 0 ? QStringLiteral("R") : QStringLiteral("S") + QString::number(group_);
}

const QList<NodeOption> &ConnectEditor::nodeOptions() const {
    static const QList<NodeOption> kOptions = {
        {"mode", "S", true, "the connections of the mode with this number (0, 1, ...)"},
    };
    return kOptions;
}

bool ConnectEditor::canAdd(WorkingDatabase &db) {
    try {
        // Adding needs at least one satellite network; a query error disables it instead of
        // throwing.
        return db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=?"), {kSatellite}) > 0;
    } catch (const SqlError &) {
        return false;
    }
}

QStringList ConnectEditor::cellChoices(WorkingDatabase &db, const ColumnDescriptor &column) {
    if (qstrcmp(column.field, "SatName") != 0)
        return {};
    // The network names come first, with kInvalidNetwork added as the last choice.
    return getNetWorkNameList(db) << QString::fromLatin1(kInvalidNetwork);
}

QList<CellWrite> ConnectEditor::linkedCells(EditContext &ctx, const ColumnDescriptor &column,
                                            const QVariant &value) {
    if (qstrcmp(column.field, "SatName") != 0)
        return {};
    int satNo = kNoSatelliteNo;
    // kInvalidNetwork, or a name no satellite network has, writes kNoSatelliteNo into SatNo. When
    // names repeat, the lowest SatNo wins.
    if (value.toString() != QLatin1String(kInvalidNetwork)) {
        QSqlQuery q = ctx.db.query(QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=? "
                                                  "AND SatName=? ORDER BY SatNo LIMIT 1"),
                                   {kSatellite, value});
        if (q.next())
            satNo = q.value(0).toInt();
    }
    return {{descriptor().column(QStringLiteral("SatNo")), satNo}};
}

std::unique_ptr<EditForm> ConnectEditor::addForm(EditContext &ctx) {
    // Room is checked before any query, so a full list shows its message without opening a form.
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Connections, kConnectionsFull, kAddTitle))
        return nullptr;
    try {
        QList<ConnectNetwork> networks;
        QSqlQuery q = ctx.db.query(QStringLiteral("SELECT SatNo, SatName FROM SatNetwork WHERE "
                                                  "SysType=? ORDER BY SatNo"),
                                   {kSatellite});
        while (q.next())
            networks << ConnectNetwork{q.value(0).toInt(), q.value(1).toString()};
        // The form proposes the next free number, never goes below 1, joins the current mode (mode
        // 0 on the root) and lists networks in SatNo order.
        return std::make_unique<AddNewConnectForm>(
            maxNumber(ctx.db) + 1, std::max(minNumber(ctx.db), 1), std::max(group_, 0), networks);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), QStringLiteral("WARNING!!"));
        return nullptr;
    }
}

EditResult ConnectEditor::add(EditContext &ctx, EditForm &form) {
    // Relies on form being the AddNewConnectForm that addForm created.
    auto &f = static_cast<AddNewConnectForm &>(form);
    using F = AddNewConnectForm;
    // A connection in a mode the file does not keep would be dropped by the save as well.
    try {
        // Room is checked for the form's mode before anything is written.
        if (!connectionFits(ctx.db, f.groupIdx())) {
            ctx.prompter.tell(kConnectionsFull, kAddTitle);
            return {EditOutcome::Refused, 0};
        }
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), kAddTitle);
        return {EditOutcome::Failed, 0};
    }
    int target = 0;
    const UndoLog::Caption named(ctx.db, addCaption());
    const EditOutcome o = runEdit(ctx, texts().editTitle, {kTable}, [&] {
        // Recomputed inside the edit. The target is clamped to 1..n: with 10 connections a request
        // for 50 goes to 11 and a request for 0 goes to 1.
        const int n = maxNumber(ctx.db) + 1;
        target = std::clamp(f.number(), 1, n);
        const int satNo = f.satNo();
        QString name = QString::fromLatin1(kInvalidNetwork);
        if (satNo != kNoSatelliteNo) {
            QSqlQuery q = ctx.db.query(
                QStringLiteral("SELECT SatName FROM SatNetwork WHERE SatNo=?"), {satNo});
            // The name is taken again from the chosen SatNo, and is empty if that network is no
            // longer there.
            name = q.next() ? q.value(0).toString() : QString();
        }
        // The row is inserted at the end with Used set to 1, and moveRow then shifts it to target,
        // renumbering the rows in between.
        ctx.db.exec(QStringLiteral("INSERT INTO SatConnect(idx , GroupIdx , SatNo , SatName , "
                                   "LNBIdx ,Used , DiSEqCMode ,DiSEqCPort ,DiSEqCRepeat ,"
                                   "MotorPosition ,Tone22K ,LNBPower ,Uncommitted ,Toneburst ,"
                                   "Polarization ) VALUES (?,?,?,?,?,1,?,?,?,?,?,?,?,?,?)"),
                    {n, f.groupIdx(), satNo, name, f.lnbIdx(), f.value(F::kDiseqcMode),
                     f.value(F::kDiseqcPort), f.value(F::kDiseqcRepeat), f.value(F::kMotorPosition),
                     f.value(F::kTone22K), f.value(F::kLnbPower), f.value(F::kUncommitted),
                     f.value(F::kToneburst), f.value(F::kPolarization)});
        moveRow(ctx.db, *moveDeclaration(), n, target);
    });
    if (o != EditOutcome::Done)
        return {o, 0};
    // When a mode is selected, the view follows the new connection's mode; on the root it stays on
    // the root.
    if (group_ >= 0)
        group_ = f.groupIdx();
    // The final number is returned so the caller can select the new row.
    return {o, target};
}

EditResult ConnectEditor::remove(EditContext &ctx, const QList<int> &numbers) {
    const RemoveDeclaration removal{
        QStringLiteral("Are you sure to remove the Connect info?"),
        QStringLiteral("Remove Selected Connect"),
        "SatConnect",
        "idx",
        std::nullopt,
        [](WorkingDatabase &db) { db.renumberConnections(); },
        texts().editTitle,
        {kTable},
    };
    const UndoLog::Caption named(ctx.db, removeCaption(numbers));
    return removeRows(ctx, removal, numbers);
}

EditResult ConnectEditor::clear(EditContext &ctx) {
    if (!askYes(ctx, QStringLiteral("Are you sure to clear the Connect info?"),
                QStringLiteral("Clear Connect Info")))
        return {EditOutcome::Cancelled, 0};
    const UndoLog::Caption named(ctx.db, clearCaption());
    return {runEdit(ctx, texts().editTitle, {kTable},
                    [&] {
                        // Unlike remove, no renumbering follows, so the remaining numbers keep
                        // their gaps.
                        if (group_ >= 0)
                            ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect WHERE GroupIdx=?"),
                                        {group_});
                        else
                            ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect"));
                    }),
            0};
}

} // namespace vantor
