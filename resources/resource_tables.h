// The program's resources as plain data: string table, menus, accelerators, dialog templates,
// toolbars and the ids of its pictures. The window layer builds its real resources from these.
#pragma once

#include <vector>

#include "platform/base/types.h"
#include "platform/user/constants.h"
#include "platform/user/menu.h"
#include "resources/resource_ids.h"

// Flags and styles with their documented values, for layers that do not define them yet.
#ifndef DS_3DLOOK
#define DS_3DLOOK 0x0004L
#endif
#ifndef DS_SETFONT
#define DS_SETFONT 0x40L
#endif
#ifndef DS_MODALFRAME
#define DS_MODALFRAME 0x80L
#endif
#ifndef DS_CENTER
#define DS_CENTER 0x0800L
#endif

#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000L
#endif
#ifndef BS_DEFPUSHBUTTON
#define BS_DEFPUSHBUTTON 0x00000001L
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003L
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x00000007L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009L
#endif
#ifndef BS_OWNERDRAW
#define BS_OWNERDRAW 0x0000000BL
#endif
#ifndef BS_NOTIFY
#define BS_NOTIFY 0x00004000L
#endif

#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x0080L
#endif

#ifndef SS_LEFT
#define SS_LEFT 0x00000000L
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x00000001L
#endif
#ifndef SS_BLACKFRAME
#define SS_BLACKFRAME 0x00000007L
#endif
#ifndef SS_LEFTNOWORDWRAP
#define SS_LEFTNOWORDWRAP 0x0000000CL
#endif
#ifndef SS_BITMAP
#define SS_BITMAP 0x0000000EL
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
#ifndef SS_NOTIFY
#define SS_NOTIFY 0x00000100L
#endif
#ifndef SS_SUNKEN
#define SS_SUNKEN 0x00001000L
#endif

#ifndef LBS_NOTIFY
#define LBS_NOTIFY 0x0001L
#endif
#ifndef LBS_SORT
#define LBS_SORT 0x0002L
#endif
#ifndef LBS_OWNERDRAWFIXED
#define LBS_OWNERDRAWFIXED 0x0010L
#endif
#ifndef LBS_HASSTRINGS
#define LBS_HASSTRINGS 0x0040L
#endif
#ifndef LBS_NOINTEGRALHEIGHT
#define LBS_NOINTEGRALHEIGHT 0x0100L
#endif
#ifndef LBS_EXTENDEDSEL
#define LBS_EXTENDEDSEL 0x0800L
#endif
#ifndef LBS_DISABLENOSCROLL
#define LBS_DISABLENOSCROLL 0x1000L
#endif

#ifndef CBS_DROPDOWNLIST
#define CBS_DROPDOWNLIST 0x0003L
#endif
#ifndef CBS_OWNERDRAWFIXED
#define CBS_OWNERDRAWFIXED 0x0010L
#endif
#ifndef CBS_AUTOHSCROLL
#define CBS_AUTOHSCROLL 0x0040L
#endif
#ifndef CBS_HASSTRINGS
#define CBS_HASSTRINGS 0x0200L
#endif

#ifndef TBS_AUTOTICKS
#define TBS_AUTOTICKS 0x0001
#endif
#ifndef TBS_HORZ
#define TBS_HORZ 0x0000
#endif
#ifndef TBS_BOTTOM
#define TBS_BOTTOM 0x0000
#endif

#ifndef UDS_SETBUDDYINT
#define UDS_SETBUDDYINT 0x0002
#endif
#ifndef UDS_ALIGNRIGHT
#define UDS_ALIGNRIGHT 0x0004
#endif
#ifndef UDS_AUTOBUDDY
#define UDS_AUTOBUDDY 0x0010
#endif
#ifndef UDS_ARROWKEYS
#define UDS_ARROWKEYS 0x0020
#endif

// Control classes as the window layer names them.
#define QY_CLASS_BUTTON "Button"
#define QY_CLASS_EDIT "Edit"
#define QY_CLASS_STATIC "Static"
#define QY_CLASS_LISTBOX "ListBox"
#define QY_CLASS_COMBOBOX "ComboBox"
#define QY_CLASS_TRACKBAR "msctls_trackbar32"
#define QY_CLASS_UPDOWN "msctls_updown32"
#define QY_CLASS_PROGRESS "msctls_progress32"

struct QyStringEntry {
    UINT id;
    const char* text; // Windows-1252 bytes, as the program shows them
};

struct QyMenuItem {
    const char* text; // with "&" mnemonics and "\t" before the accelerator; nullptr for a separator
    UINT id;          // command id; 0 for separators and pop-ups
    UINT flags;       // MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED
    std::vector<QyMenuItem> items; // a pop-up's own items
};

// A menu resource is a bar of items; pop-up menus loaded by id are the bar's first pop-up.
struct QyMenuResource {
    UINT id;
    std::vector<QyMenuItem> items;
};

struct QyAccelEntry {
    BYTE flags; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;   // virtual key with FVIRTKEY, else a character
    WORD command;
};

struct QyAccelTable {
    UINT id;          // 0 for a named table
    const char* name; // nullptr for a numbered table
    std::vector<QyAccelEntry> entries;
};

// Positions and sizes are in dialog units.
struct QyDialogControl {
    const char* className;
    const char* text;
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    UINT imageId; // bitmap of an SS_BITMAP static, else 0
};

struct QyDialogTemplate {
    UINT id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* fontName;
    WORD pointSize;
    std::vector<QyDialogControl> controls;
};

struct QyToolBarResource {
    UINT id;
    WORD imageWidth, imageHeight; // each button's picture, in pixels
    std::vector<UINT> commands;   // ID_SEPARATOR marks a separator
};

enum class QyPictureKind { Bitmap, Icon, Cursor };

// The art is drawn elsewhere; this lists what must exist.
struct QyPictureEntry {
    QyPictureKind kind;
    UINT id;          // 0 for a named picture
    const char* name; // nullptr for a numbered picture
};

struct QyResourceTables {
    std::vector<QyStringEntry> strings;
    std::vector<QyMenuResource> menus;
    std::vector<QyAccelTable> accelerators;
    std::vector<QyDialogTemplate> dialogs;
    std::vector<QyToolBarResource> toolbars;
    std::vector<QyPictureEntry> pictures;

    // nullptr when there is no such resource.
    const char* FindString(UINT id) const;
    const QyMenuResource* FindMenu(UINT id) const;
    const QyAccelTable* FindAccelerators(UINT id) const;
    const QyAccelTable* FindAccelerators(const char* name) const;
    const QyDialogTemplate* FindDialog(UINT id) const;
    const QyToolBarResource* FindToolBar(UINT id) const;
    const QyPictureEntry* FindPicture(QyPictureKind kind, UINT id) const;
    const QyPictureEntry* FindPicture(QyPictureKind kind, const char* name) const;
};

// Built on first use; lives for the whole process.
const QyResourceTables& QuilloryResources();

// Parts of the tables, one per source file.
std::vector<QyStringEntry> QyBuildStringTable();
std::vector<QyMenuResource> QyBuildMenus();
std::vector<QyAccelTable> QyBuildAccelerators();
std::vector<QyDialogTemplate> QyBuildDialogs();
std::vector<QyToolBarResource> QyBuildToolBars();
std::vector<QyPictureEntry> QyBuildPictures();
