/*
 * Describes the program's five menus as plain data. Small helpers turn a text, a command id and
 * flags into one QyMenuItem, and larger functions nest those items into pop-ups and pair each
 * finished tree with its resource id. The Library, Windows and Help parts are shared between the
 * main frame and document menus, and the standard Edit entries between the document and library
 * maker menus, so a change in one shared function shows up in both. QyBuildMenus is the one
 * function visible outside and collects the results. No state is kept, so every call builds new
 * lists.
 */
#include "resources/resource_tables.h"

namespace {

// Makes a leaf entry with no children. In the text, & marks the letter that picks the item and the
// part after \t is the key shown at the right. That part is display only: the key works through an
// accelerator, so both must be changed together. Passing flags replaces the MF_STRING default, but
// MF_STRING is 0 in Windows, so MF_GRAYED alone still gives a text item.
QyMenuItem Item(const char* text, UINT id, UINT flags = MF_STRING) {
    return {text, id, flags, {}};
}
// A separator has null text and id 0, so code that walks the items must check the flags before
// reading the text. It still takes up a menu position.
QyMenuItem Separator() {
    return {nullptr, 0, MF_SEPARATOR, {}};
}
// A pop-up opens its children and sends no command of its own, so its id stays 0. The children are
// taken by value and moved into the item, which then owns the whole subtree.
QyMenuItem Popup(const char* text, std::vector<QyMenuItem> items) {
    return {text, 0, MF_POPUP, std::move(items)};
}

// Undo and the clipboard commands, then the menu's own items.
std::vector<QyMenuItem> EditItems(std::vector<QyMenuItem> rest) {
    // These five entries take positions 0 to 4, counting the separator after Undo. Nothing divides
    // Paste from what follows, so a caller that wants a line there must start its own list with a
    // Separator.
    std::vector<QyMenuItem> items = {
        Item("&Undo\tCtrl+Z", ID_EDIT_UNDO),   Separator(),
        Item("Cu&t\tCtrl+X", ID_EDIT_CUT),     Item("&Copy\tCtrl+C", ID_EDIT_COPY),
        Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
    };
    // Appends in the given order. Moving is harmless because rest is this function's own copy, and
    // it spares copying nested children.
    for (QyMenuItem& item : rest)
        items.push_back(std::move(item));
    return items;
}

QyMenuItem LibraryMenu() {
    return Popup("&Library", {
                                 Item("&New...", ID_LIBRARY_NEW),
                                 Item("&Edit...", ID_LIBRARY_EDIT),
                                 Item("&Add to Toolbar...", ID_LIBRARY_ADD_TO_TOOLBAR),
                             });
}

// Returns a bare list rather than a finished pop-up, so that the main frame can use it as the
// whole Windows menu while DocumentMenu puts further entries before and after it.
std::vector<QyMenuItem> WindowAndToolbarItems() {
    return {
        Item("&Action Control", ID_WINDOWS_ACTION_CONTROL),
        Item("Color &Palette", ID_WINDOWS_COLOR_PALETTE),
        Separator(),
        Item("&Command Toolbar", ID_VIEW_TOOLBAR),
        Item("&Main Toolbar", ID_WINDOWS_MAIN_TOOLBAR),
        Item("&Object Toolbar", ID_WINDOWS_OBJECT_TOOLBAR),
        Item("&Library Toolbar", ID_WINDOWS_LIBRARY_TOOLBAR),
    };
}

QyMenuItem HelpMenu() {
    return Popup("&Help", {
                              Item("&Search...", ID_HELP_SEARCH),
                              Item("&Contents...", ID_HELP_CONTENTS),
                              Separator(),
                              Item("&About Quillory...", ID_APP_ABOUT),
                          });
}

// Without documents there is no accelerator table, so these items show no keys.
QyMenuResource MainFrameMenu() {
    // The grayed "Recent File" entry holds the place of the recent file list: MFC looks for
    // ID_FILE_MRU_FILE1 and writes the file names there. Keep one item with that id in the menu.
    return {IDR_MAINFRAME,
            {
                Popup("&File",
                      {
                          Item("&New", ID_FILE_NEW),
                          Item("&Open...", ID_FILE_OPEN),
                          Separator(),
                          Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                          Separator(),
                          Item("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                          Separator(),
                          Item("E&xit", ID_APP_EXIT),
                      }),
                LibraryMenu(),
                Popup("&Windows", WindowAndToolbarItems()),
                HelpMenu(),
            }};
}

// The Launch With pop-up is inserted at position 14 of File, right after "Export Others...".
QyMenuResource DocumentMenu() {
    // The list grows in display order: Run and a separator, the seven shared entries, another
    // separator and the three window arranging commands, 13 positions in all.
    std::vector<QyMenuItem> windows = {Item("&Run\tCtrl+R", ID_WINDOWS_RUN), Separator()};
    for (QyMenuItem& item : WindowAndToolbarItems())
        windows.push_back(std::move(item));
    windows.push_back(Separator());
    windows.push_back(Item("Ca&scade", ID_WINDOW_CASCADE));
    windows.push_back(Item("&Tile", ID_WINDOW_TILE_HORZ));
    windows.push_back(Item("Arrange &Icons", ID_WINDOW_ARRANGE));

    // Positions in File count from 0 and include separators: New is 0, the first separator 5 and
    // "Export Others..." 13, which makes 14 the place right after it. Adding or removing any entry
    // above that point shifts the number.
    return {IDR_QLYTYPE,
            {
                Popup("&File",
                      {
                          Item("&New\tCtrl+N", ID_FILE_NEW),
                          Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                          Item("&Close", ID_FILE_CLOSE),
                          Item("&Save\tCtrl+S", ID_FILE_SAVE),
                          Item("Save &As...", ID_FILE_SAVE_AS),
                          Separator(),
                          Item("Applet &Details...\tCtrl+D", ID_FILE_APPLET_DETAILS),
                          Item("&Fit Applet To Selection\tCtrl+T", ID_FILE_FIT_APPLET_TO_SELECTION),
                          Separator(),
                          Item("&Import...", ID_FILE_IMPORT),
                          Separator(),
                          Item("Export To &Java Powered Applet...\tCtrl+J", ID_FILE_EXPORT_JAVA),
                          Separator(),
                          Item("&Export Others...", ID_FILE_EXPORT_OTHERS),
                          Separator(),
                          Item("&Print...\tCtrl+P", ID_FILE_PRINT),
                          Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                          Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                          Separator(),
                          Item("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                          Separator(),
                          Item("E&xit", ID_APP_EXIT),
                      }),
                Popup("&Edit", EditItems({
                                   Item("Paste &Special", ID_EDIT_PASTE_REPLACE),
                                   Item("&Delete", ID_EDIT_DELETE),
                                   Separator(),
                                   Item("Select &All\tCtrl+A", ID_EDIT_SELECT_ALL),
                                   Separator(),
                                   Item("Va&lues...\tCtrl+L", ID_EDIT_VALUES),
                               })),
                Popup("&Objects",
                      {
                          Item("Object &Details...\tCtrl+I", ID_OBJECTS_OBJECT_DETAILS),
                          Item("&Animation...\tCtrl+Alt+A", ID_OBJECTS_ANIMATION),
                          Item("&Key Color...", ID_OBJECTS_KEY_COLOR),
                          Separator(),
                          Item("Bring To &Front", ID_OBJECTS_BRING_TO_FRONT),
                          Item("Send To &Back", ID_OBJECTS_SEND_TO_BACK),
                          Item("Move For&ward", ID_OBJECTS_MOVE_FORWARD),
                          Item("Move Bac&kward", ID_OBJECTS_MOVE_BACKWARD),
                          Separator(),
                          Popup("A&lign",
                                {
                                    Item("&Left Edges", ID_ALIGN_LEFT_EDGES),
                                    Item("&Right Edges", ID_ALIGN_RIGHT_EDGES),
                                    Item("&Top Edges", ID_ALIGN_TOP_EDGES),
                                    Item("&Bottom Edges", ID_ALIGN_BOTTOM_EDGES),
                                    Item("&Horizontal Centers", ID_ALIGN_HORIZONTAL_CENTERS),
                                    Item("&Vertical Centers", ID_ALIGN_VERTICAL_CENTERS),
                                }),
                          Separator(),
                          Item("Original Si&ze", ID_OBJECTS_ORIGINAL_SIZE),
                          Item("Zoom &In\tCtrl +", ID_OBJECTS_ZOOM_IN),
                          Item("Zoom &Out\tCtrl -", ID_OBJECTS_ZOOM_OUT),
                          Separator(),
                          Item("&Group\tCtrl+G", ID_OBJECTS_GROUP),
                          Item("&Ungroup\tCtrl+U", ID_OBJECTS_UNGROUP),
                          Separator(),
                          Item("Flip &Horizontally", ID_FLIP_HORIZONTALLY),
                          Item("Flip &Vertically", ID_FLIP_VERTICALLY),
                          Item("Rotate &CW", ID_ROTATE_CW),
                          Item("Rotate CC&W", ID_ROTATE_CCW),
                          Separator(),
                          Item("Grid Rig&ht\tCtrl+.", ID_GRID_RIGHT),
                          Item("Grid L&eft\tCtrl+,", ID_GRID_LEFT),
                          Item("Grid U&p\tCtrl+Alt+,", ID_GRID_UP),
                          Item("Grid Do&wn\tCtrl+Alt+.", ID_GRID_DOWN),
                      }),
                Popup("&Text", {Item("&Font...", ID_TEXT_FONT)}),
                LibraryMenu(),
                Popup("&Windows", std::move(windows)),
                HelpMenu(),
            }};
}

// The single outer pop-up is a wrapper, since Windows tracks a pop-up and not a menu bar; its
// entries are what the user sees. They reuse the menu bar's command ids. The edit entries are
// written out because EditItems would add a separator after Undo.
QyMenuResource DocumentPopupMenu() {
    return {IDR_DOC_POPUP,
            {
                Popup("DocPopup",
                      {
                          Item("Color &Palette", ID_WINDOWS_COLOR_PALETTE),
                          Item("Object &Details...", ID_OBJECTS_OBJECT_DETAILS),
                          Item("&Animation...", ID_OBJECTS_ANIMATION),
                          Item("Applet D&etails...", ID_FILE_APPLET_DETAILS),
                          Separator(),
                          Item("&Undo\tCtrl+Z", ID_EDIT_UNDO),
                          Item("Cu&t\tCtrl+X", ID_EDIT_CUT),
                          Item("&Copy\tCtrl+C", ID_EDIT_COPY),
                          Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
                          Item("Select &All\tCtrl+A", ID_EDIT_SELECT_ALL),
                      }),
            }};
}

// Cut, Copy, Paste and Delete carry the same ids as in the Edit menu, though the labels speak of
// actions. The id alone therefore does not tell whether an action or an object is meant.
QyMenuResource ShuffleMenu() {
    return {IDR_SHUFFLE,
            {
                Popup("shuffle",
                      {
                          Item("Move Up", ID_ACTION_MOVE_UP),
                          Item("Move Down", ID_ACTION_MOVE_DOWN),
                          Separator(),
                          Item("Cut Action", ID_EDIT_CUT),
                          Item("Copy Action", ID_EDIT_COPY),
                          Item("Paste Action", ID_EDIT_PASTE),
                          Item("Delete Action", ID_EDIT_DELETE),
                      }),
            }};
}

// The library file commands have ids of their own, such as ID_FILE_NEW_LIBRARY instead of
// ID_FILE_NEW, while "Add Library to Toolbar" shares its id with the Library menu. In Edit, Delete
// follows Paste directly at position 5.
QyMenuResource LibraryMakerMenu() {
    return {IDR_LIBRARY_MAKER,
            {
                Popup("&File",
                      {
                          Item("&New Library...\tCtrl+N", ID_FILE_NEW_LIBRARY),
                          Item("&Open Library...\tCtrl+O", ID_FILE_OPEN_LIBRARY),
                          Item("&Close Library", ID_FILE_CLOSE_LIBRARY),
                          Separator(),
                          Item("&Save Library\tCtril+S", ID_FILE_SAVE_LIBRARY),
                          Item("Save Library &As...", ID_FILE_SAVE_LIBRARY_AS),
                          Separator(),
                          Item("&Import File...", ID_FILE_IMPORT_FILE),
                          Separator(),
                          Item("Add &Library to Toolbar", ID_LIBRARY_ADD_TO_TOOLBAR),
                      }),
                Popup("&Edit", EditItems({Item("&Delete\tDel", ID_EDIT_DELETE)})),
            }};
}

} // namespace

// A menu function in this unnamed namespace has no effect until it is listed here. The ids come
// out as 128, 129, 169, 237 and 152, which is not sorted, so find a menu by its id.
std::vector<QyMenuResource> QyBuildMenus() {
    return {MainFrameMenu(), DocumentMenu(), DocumentPopupMenu(), ShuffleMenu(), LibraryMakerMenu()};
}
