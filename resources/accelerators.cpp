/*
 * Builds the program's two keyboard shortcut tables, pairing each key and its modifiers with a
 * command id. One table belongs to the document window's menu and the other to the library maker.
 * The local functions return them by value, and the single outside entry point gathers them into a
 * vector.
 */
#include "resources/resource_tables.h"

namespace {

// With FVIRTKEY the key is a virtual-key code rather than a typed character. For letters that code
// equals the capital's ASCII value, which is why the entries can say 'N'.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
// Modifiers tell apart entries on the same key: Ctrl+A selects all, while Ctrl+Alt+A opens
// ID_OBJECTS_ANIMATION.
constexpr BYTE kCtrlAlt = FVIRTKEY | FCONTROL | FALT;

// The keys the document menu shows after its items' tabs.
QyAccelTable DocumentAccelerators() {
    // This table is identified by number and has a null name; the library maker's has number 0 and
    // a name instead.
    return {IDR_QLYTYPE,
            nullptr,
            {
                {kCtrl, 'N', ID_FILE_NEW},
                {kCtrl, 'O', ID_FILE_OPEN},
                {kCtrl, 'S', ID_FILE_SAVE},
                {kCtrl, 'P', ID_FILE_PRINT},
                {kCtrl, 'D', ID_FILE_APPLET_DETAILS},
                {kCtrl, 'T', ID_FILE_FIT_APPLET_TO_SELECTION},
                {kCtrl, 'J', ID_FILE_EXPORT_JAVA},
                {kCtrl, 'Z', ID_EDIT_UNDO},
                {kCtrl, 'X', ID_EDIT_CUT},
                {kCtrl, 'C', ID_EDIT_COPY},
                {kCtrl, 'V', ID_EDIT_PASTE},
                {kCtrl, 'A', ID_EDIT_SELECT_ALL},
                {kCtrl, 'L', ID_EDIT_VALUES},
                {kCtrl, 'I', ID_OBJECTS_OBJECT_DETAILS},
                {kCtrlAlt, 'A', ID_OBJECTS_ANIMATION},
                {kCtrl, VK_ADD, ID_OBJECTS_ZOOM_IN},
                {kCtrl, VK_SUBTRACT, ID_OBJECTS_ZOOM_OUT},
                {kCtrl, 'G', ID_OBJECTS_GROUP},
                {kCtrl, 'U', ID_OBJECTS_UNGROUP},
                {kCtrl, VK_OEM_PERIOD, ID_GRID_RIGHT},
                {kCtrl, VK_OEM_COMMA, ID_GRID_LEFT},
                {kCtrlAlt, VK_OEM_COMMA, ID_GRID_UP},
                {kCtrlAlt, VK_OEM_PERIOD, ID_GRID_DOWN},
                {kCtrl, 'R', ID_WINDOWS_RUN},
                {FVIRTKEY, VK_F1, ID_HELP},
            }};
}

// Copy, cut, paste and undo each have two shortcuts, such as Ctrl+C and Ctrl+Insert. Delete alone
// deletes, but Shift+Delete cuts.
QyAccelTable LibraryMakerAccelerators() {
    constexpr BYTE key = FVIRTKEY | FNOINVERT;
    return {0,
            QY_LIBRARY_MAKER_ACCEL,
            {
                {key | FCONTROL, 'C', ID_EDIT_COPY},
                {key | FCONTROL, VK_INSERT, ID_EDIT_COPY},
                {key | FCONTROL, 'X', ID_EDIT_CUT},
                {key | FSHIFT, VK_DELETE, ID_EDIT_CUT},
                {key | FCONTROL, 'V', ID_EDIT_PASTE},
                {key | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
                {key | FCONTROL, 'Z', ID_EDIT_UNDO},
                {key | FALT, VK_BACK, ID_EDIT_UNDO},
                {key, VK_DELETE, ID_EDIT_DELETE},
                {key | FCONTROL, 'N', ID_FILE_NEW_LIBRARY},
                {key | FCONTROL, 'O', ID_FILE_OPEN_LIBRARY},
                {key | FCONTROL, 'S', ID_FILE_SAVE_LIBRARY},
            }};
}

} // namespace

std::vector<QyAccelTable> QyBuildAccelerators() {
    return {DocumentAccelerators(), LibraryMakerAccelerators()};
}
