// The command keys of the toolbar and menu tables: the keys the main window looks handlers
// up by and the pages declare; a test checks that every key reaches a handler.
#pragma once

namespace vantor::gui::cmd {

inline constexpr char kNew[] = "NEW";
inline constexpr char kOpen[] = "OPEN";
inline constexpr char kOpenImage[] = "OPENIMAGE";
inline constexpr char kSave[] = "SAVE";
inline constexpr char kSaveAs[] = "SAVEAS";
inline constexpr char kExportImageBin[] = "EXPORTIMAGEBIN";
inline constexpr char kExportImageRcu[] = "EXPORTIMAGERCU";
inline constexpr char kSuperSsu[] = "SUPERSSU";
inline constexpr char kAutoSsu[] = "AUTOSSU";
inline constexpr char kConfig[] = "CONFIG";
inline constexpr char kExport[] = "EXPORT";
inline constexpr char kImport[] = "IMPORT";
inline constexpr char kExportDb[] = "EXPORTDB";
inline constexpr char kImportDb[] = "IMPORTDB";
inline constexpr char kExit[] = "EXIT";
inline constexpr char kExitDisconnect[] = "EXIT_DISCONNECT";
inline constexpr char kConnect[] = "CONNECT";
inline constexpr char kDisconnect[] = "DISCONNECT";
inline constexpr char kSend[] = "SEND";
inline constexpr char kReceive[] = "RECV";
inline constexpr char kFlashLayout[] = "FLASHLAYOUT";
inline constexpr char kDbConfig[] = "DBCONFIG";
inline constexpr char kUndo[] = "UNDO";
inline constexpr char kRedo[] = "REDO";
inline constexpr char kAdd[] = "ADD";
inline constexpr char kRemove[] = "REMOVE";
inline constexpr char kClear[] = "CLEAR";
inline constexpr char kMoveUp[] = "MOVEUP";
inline constexpr char kMoveDown[] = "MOVEDOWN";
inline constexpr char kMoveTo[] = "MOVETO";
inline constexpr char kChannelManager[] = "CHANNELMANAGER";
inline constexpr char kSort[] = "SORT";
inline constexpr char kRefresh[] = "REFRESH";
inline constexpr char kHelp[] = "HELP";
inline constexpr char kCheckCrc[] = "CHECKCRC";
inline constexpr char kRefreshGridTv[] = "REFRESHGRIDTV";
inline constexpr char kTestCurFileType[] = "TEST_CURFILETYPE";
inline constexpr char kTestVersion[] = "TEST_VERSION";
inline constexpr char kStbTestPowerLogo[] = "STBTEST_POWERLOGO";
inline constexpr char kStbTestTvLogo[] = "STBTEST_TVLOGO";
inline constexpr char kStbTestRadioLogo[] = "STBTEST_RADIOLOGO";
inline constexpr char kStbTestDefDb[] = "STBTEST_DEFDB";
inline constexpr char kStbTestIrKey[] = "STBTEST_IRKEY";
inline constexpr char kReviewChanges[] = "REVIEWCHANGES";
inline constexpr char kFindDuplicates[] = "FINDDUPLICATES";

// The keys a page may declare: the main window shows, enables and captions their buttons
// and entries as the page of the current tab says, and hides them for every other page.
inline constexpr const char *kPageCommands[] = {
    kSort,           kMoveUp,  kMoveDown, kAdd,      kRemove, kClear, kMoveTo,
    kChannelManager, kRefresh, kExportDb, kImportDb, kUndo,   kRedo,
};

} // namespace vantor::gui::cmd
