// The resource registry: string tables, menus, accelerators, dialog templates, toolbars, bitmaps, icons,
// cursors and raw resources, filled by code at start-up, one set of tables per module.
#pragma once

#include <QImage>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"
#include "platform/user/menu.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// A resource name: a number (MAKEINTRESOURCE) or a string, compared without case.
struct QyResName {
    UINT id = 0;
    CString name;
    QyResName(UINT n) : id(n) {}  // NOLINT: numbers name resources as often as strings
    QyResName(int n) : id(static_cast<UINT>(n)) {}  // NOLINT
    QyResName(LPCSTR s);  // NOLINT
    bool operator<(const QyResName& o) const;
};

// One menu item of a menu resource; popup items carry their own items.
struct QyMenuItemSpec {
    UINT flags = 0;  // MF_STRING, MF_SEPARATOR, MF_GRAYED, MF_CHECKED; MF_POPUP for a pop-up
    UINT id = 0;
    const char* text = "";
    std::vector<QyMenuItemSpec> popup;

    QyMenuItemSpec(UINT f, UINT i = 0, const char* t = "") : flags(f), id(i), text(t) {}
    // A pop-up and its items.
    QyMenuItemSpec(const char* t, std::vector<QyMenuItemSpec> items, UINT f = 0)
        : flags(f | MF_POPUP), text(t), popup(std::move(items)) {}
};

// A control of a dialog template. Coordinates are dialog units.
struct QyDialogItem {
    CString className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", "msctls_..."
    CString text;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // left, top, right, bottom in dialog units
    UINT imageId = 0;  // the bitmap of an SS_BITMAP static
};

struct QyDialogResource {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // dialog units
    CString caption;
    CString fontFace;
    WORD pointSize = 8;
    std::vector<QyDialogItem> items;
};

struct QyToolbarSpec {
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<UINT> commands;  // 0 is a separator
};

// The program's own module, and further modules (the Dibkit library) with tables of their own.
HINSTANCE QyProgramModule();
HINSTANCE QyRegisterModule(const char* name);
// Where resources are looked up when the module argument is nullptr (AfxGetResourceHandle).
HINSTANCE QyResourceModule();
void QySetResourceModule(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Registration. A second registration of the same name replaces the first.
void QyAddString(HINSTANCE module, UINT id, const char* text);
void QyAddMenu(HINSTANCE module, QyResName name, std::vector<QyMenuItemSpec> items);
void QyAddAccelerators(HINSTANCE module, QyResName name, std::vector<ACCEL> entries);
void QyAddDialog(HINSTANCE module, QyResName name, QyDialogResource dialog);
void QyAddToolbar(HINSTANCE module, QyResName name, QyToolbarSpec toolbar);
// A packed DIB (BITMAPINFOHEADER, colour table, bits), as a bitmap resource holds it.
void QyAddBitmap(HINSTANCE module, QyResName name, std::vector<BYTE> packedDib);
void QyAddCursor(HINSTANCE module, QyResName name, const QImage& image, POINT hotspot);
// An icon may bring a 16 x 16 picture besides its own; DrawIconEx at 16 x 16 uses it unstretched.
void QyAddIcon(HINSTANCE module, QyResName name, const QImage& image, const QImage& small = QImage());
void QyAddRaw(HINSTANCE module, LPCSTR type, QyResName name, std::vector<BYTE> bytes);

// Lookups.
// Copies at most maxCount - 1 bytes and a terminator; 0 when the string does not exist.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int maxCount);
BOOL QyLoadString(UINT id, CString& out);
HMENU LoadMenu(HINSTANCE module, LPCSTR name);
HACCEL LoadAccelerators(HINSTANCE module, LPCSTR name);
// A bitmap in the screen's 32-bit format; nullptr when missing or when its bytes do not hold what its
// header says.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
const QyDialogResource* QyFindDialog(HINSTANCE module, QyResName name);
const QyToolbarSpec* QyFindToolbar(HINSTANCE module, QyResName name);
// Dialog units to pixels with the fixed base units (8 x 16).
BOOL QyMapDialogRect(LPRECT rect);

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);

// For LoadCursor and LoadIcon with a module.
HCURSOR QyLoadResourceCursor(HINSTANCE module, LPCSTR name);
HICON QyLoadResourceIcon(HINSTANCE module, LPCSTR name);
