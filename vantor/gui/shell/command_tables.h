// The main window's toolbar buttons and menu entries, declared once: the window builds its
// toolbar and menus from these tables, and tests check them against the same tables.
#pragma once

namespace vantor::gui {

// One toolbar button. The picture names follow the keys of toolbarIcon's table: the SEND button
// shows "DOWNLOAD" and RECV shows "UPLOAD".
struct ToolButtonDef {
    const char *key;     // button key; also the command it runs
    const char *picture; // image list key
    const char *tooltip; // nullptr: none
    // False for DISCONNECT, for every button listed in kEditingButtons, and for separators SEP3 to
    // SEP7 between them; every other entry starts visible.
    bool shownAtStart;
};

// In toolbar order; keys beginning "SEP" are separators.
inline constexpr ToolButtonDef kToolButtons[] = {
    {"NEW", "NEW", "Create a FLASH bank file", true},
    {"OPEN", "OPEN", "Open File...", true},
    {"SAVE", "SAVE", nullptr, false},
    {"SAVEAS", "SAVEAS", nullptr, false},
    {"SEP1", nullptr, nullptr, true},
    {"CONNECT", "CONNECT", "Connect to STB...", true},
    {"DISCONNECT", "DISCONNECT", nullptr, false},
    {"SEP2", nullptr, nullptr, true},
    {"SEND", "DOWNLOAD", "Send file to STB...", true},
    {"RECV", "UPLOAD", "Receive file from STB...", true},
    {"SEP3", nullptr, nullptr, false},
    {"SORT", "SORT", nullptr, false},
    {"SEP4", nullptr, nullptr, false},
    {"MOVEUP", "MOVEUP", nullptr, false},
    {"MOVEDOWN", "MOVEDOWN", nullptr, false},
    {"SEP5", nullptr, nullptr, false},
    {"ADD", "ADD", nullptr, false},
    {"REMOVE", "DELETE", nullptr, false},
    {"CLEAR", "CLEAR", nullptr, false},
    {"SEP6", nullptr, nullptr, false},
    {"MOVETO", "MOVETO", nullptr, false},
    {"SEP7", nullptr, nullptr, false},
    {"CHANNELMANAGER", "CHANNELMANAGER", nullptr, false},
    {"SEP8", nullptr, nullptr, true},
    {"CONFIG", "CONFIG", "Conmmunication Configuration", true},
    {"FLASHLAYOUT", "FLASHLAYOUT", "Set/View the flash layout", true},
    {"SEP9", nullptr, nullptr, true},
    {"HELP", "HELP", "About...", true},
    {"SEP10", nullptr, nullptr, true},
};

// The CONFIG button's tooltip after the first one was replaced.
inline constexpr const char *kConfigTooltip = "Change the Configuration setting";

// The editing buttons that only the database and editor tabs show.
inline constexpr const char *kEditingButtons[] = {"SAVE",     "SAVEAS",        "SORT",   "MOVEUP",
                                                  "MOVEDOWN", "ADD",           "REMOVE", "CLEAR",
                                                  "MOVETO",   "CHANNELMANAGER"};

// A top-level menu; its name is what the menu field of kMenuEntries refers to.
struct MenuDef {
    const char *name;    // "mnuFile" ...
    const char *caption; // "&File" ...
};

// In menu-bar order; "Test" is the only caption without an & accelerator.
inline constexpr MenuDef kMenus[] = {
    {"mnuFile", "&File"}, {"mnuCommand", "&Command"}, {"mnuEdit", "&Edit"},
    {"mnuView", "&View"}, {"mnuHelp", "&Help"},       {"mnuTest", "Test"},
};

// One menu entry. Its menu field may name either a top-level menu or another entry: the five "Show
// ..." entries sit under "mnuOpt_StbTest", which is itself an entry of mnuCommand with an empty
// command.
struct MenuEntryDef {
    const char *menu;     // the menu (or submenu) it sits in
    const char *name;     // entry name
    const char *caption;  // nullptr: a separator
    const char *shortcut; // "" none
    const char *command;  // command key, "" for an entry that does nothing
};

// Separators have a nullptr caption, an empty shortcut and an empty command, and their names
// contain SEP. Several entries run the same command as a toolbar button: "mnuEdit_Remove" runs
// REMOVE, and "mnuView_FieldOrder" runs SORT. Three Test entries and the Stb test parent have an
// empty command.
inline constexpr MenuEntryDef kMenuEntries[] = {
    {"mnuFile", "mnuFile_New", "&New", "Ctrl+N", "NEW"},
    {"mnuFile", "mnuFile_Open", "&Open", "Ctrl+O", "OPEN"},
    {"mnuFile", "mnuFile_OpenImage", "Open image", "", "OPENIMAGE"},
    {"mnuFile", "mnuFile_Save", "&Save", "Ctrl+S", "SAVE"},
    {"mnuFile", "mnuFile_SaveAs", "Save &As", "", "SAVEAS"},
    {"mnuFile", "mnuFile_ReviewChanges", "Review Chan&ges...", "", "REVIEWCHANGES"},
    {"mnuFile", "mnuFile_ExportImageBin", "export image.bin", "", "EXPORTIMAGEBIN"},
    {"mnuFile", "mnuFile_ExportImageRcu", "export image.rcu", "", "EXPORTIMAGERCU"},
    {"mnuFile", "mnuFile_SEP1", nullptr, "", ""},
    {"mnuFile", "mnuFile_SuperSSU", "Convert to S&uper SSU", "", "SUPERSSU"},
    {"mnuFile", "mnuFile_AutoSSU", "A&uto SSU", "", "AUTOSSU"},
    {"mnuFile", "mnuFile_SEP2", nullptr, "", ""},
    {"mnuFile", "mnuFile_Config", "&Configuration", "", "CONFIG"},
    {"mnuFile", "mnuFile_Export", "&Export", "", "EXPORT"},
    {"mnuFile", "mnuFile_Import", "&Import", "", "IMPORT"},
    // Shown while the database window is active with a database file.
    {"mnuFile", "mnuFile_SEPDB", nullptr, "", ""},
    {"mnuFile", "mnuFile_ExportDB", "&Export DB", "", "EXPORTDB"},
    {"mnuFile", "mnuFile_ImportDB", "&Import DB", "", "IMPORTDB"},
    {"mnuFile", "mnuFile_SEP3", nullptr, "", ""},
    {"mnuFile", "mnuFile_Exit", "E&xit", "", "EXIT"},
    {"mnuCommand", "mnuOpt_Connect", "Con&nect to STB...", "", "CONNECT"},
    {"mnuCommand", "mnuOpt_Disconnect", "D&isconnect from STB...", "", "DISCONNECT"},
    {"mnuCommand", "mnuOpt_Send", "&Send File...", "", "SEND"},
    {"mnuCommand", "mnuOpt_Receive", "&Receive File...", "", "RECV"},
    {"mnuCommand", "mnuOpt_StbTest", "Stb test", "", ""},
    {"mnuOpt_StbTest", "mnuStbTest_PowerLogo", "Show Power Logo", "", "STBTEST_POWERLOGO"},
    {"mnuOpt_StbTest", "mnuStbTest_TVLogo", "Show TV Logo", "", "STBTEST_TVLOGO"},
    {"mnuOpt_StbTest", "mnuStbTest_RadioLogo", "Show Radio Logo", "", "STBTEST_RADIOLOGO"},
    {"mnuOpt_StbTest", "mnuStbTest_DefDB", "Show DefDB", "", "STBTEST_DEFDB"},
    {"mnuOpt_StbTest", "mnuStbTest_IRKey", "Show IR Key", "", "STBTEST_IRKEY"},
    {"mnuCommand", "mnuOpt_SEP1", nullptr, "", ""},
    {"mnuCommand", "mnuOpt_FlashLayout", "Flash &Layout Config", "", "FLASHLAYOUT"},
    {"mnuCommand", "mnuOpt_DBConfig", "DB Config", "", "DBCONFIG"},
    {"mnuEdit", "mnuEdit_Undo", "&Undo", "Ctrl+Z", "UNDO"},
    {"mnuEdit", "mnuEdit_Redo", "&Redo", "Ctrl+Shift+Z", "REDO"},
    {"mnuEdit", "mnuEdit_SEPUndo", nullptr, "", ""},
    {"mnuEdit", "mnuEdit_Add", "Add &New", "", "ADD"},
    {"mnuEdit", "mnuEdit_Remove", "&Remove", "", "REMOVE"},
    {"mnuEdit", "mnuEdit_Clear", "Remove &All", "", "CLEAR"},
    {"mnuEdit", "mnuEdit_MoveDown", "Move &Down", "", "MOVEDOWN"},
    {"mnuEdit", "mnuEdit_MoveUp", "Move &Up", "", "MOVEUP"},
    {"mnuEdit", "mnuEdit_MoveTo", "&Move To...", "Ctrl+M", "MOVETO"},
    {"mnuEdit", "mnuEdit_ChannelManager", "&Channel Manager", "", "CHANNELMANAGER"},
    {"mnuEdit", "mnuEdit_FindDuplicates", "Find D&uplicates...", "", "FINDDUPLICATES"},
    {"mnuView", "mnuView_FieldOrder", "Field &Order", "", "SORT"},
    {"mnuView", "mnuView_Refresh", "&Refresh", "F5", "REFRESH"},
    {"mnuHelp", "mnuHelp_About", "&About", "", "HELP"},
    {"mnuTest", "mnuTest_CurFileType", "Msg g_CurFileType", "", "TEST_CURFILETYPE"},
    {"mnuTest", "mnuTest_CheckCRC", "Check File CRC", "", "CHECKCRC"},
    {"mnuTest", "mnuTest_CheckAllF", "Check all F", "", ""},
    {"mnuTest", "mnuTest_RefreshGridTV", "Refresh GridTV", "", "REFRESHGRIDTV"},
    {"mnuTest", "mnuTest_ShowGlobal", "Show global", "", ""},
    {"mnuTest", "mnuTest_InternalVersion", "Show Internal Version", "", "TEST_VERSION"},
    {"mnuTest", "mnuTest_SetGlobal", "Set Global", "", ""},
};

// Tabs in order: key and caption.
struct TabDef {
    // The key that names the tab, as "LOGO" for the logo page.
    const char *key;
    const char *caption;
};

// In tab order; the position of each entry is its Tab value, so kTabs[kTabLogo] is {"LOGO", "STB
// Logo"}.
inline constexpr TabDef kTabs[] = {
    {"STBINFO", "STB Information"}, {"RC", "RC  Key Mapping"}, {"SYSPARA", "System parameter"},
    {"LOGO", "STB Logo"},           {"Database", "Database"},
};

// Each value is an index into kTabs, so adding or reordering a tab means changing both.
enum Tab { kTabStbInfo = 0, kTabRC = 1, kTabSysPara = 2, kTabLogo = 3, kTabDatabase = 4 };

} // namespace vantor::gui
