// The control window classes (EDIT, BUTTON, STATIC, LISTBOX, COMBOBOX, msctls_updown32,
// msctls_trackbar32, msctls_progress32).
#pragma once

#include "platform/user/window.h"

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// Registers the classes once, and the dialogs' class "#32770"; the application, dialogs and the control
// objects call it before they make windows.
void QyEnsureControlClasses();

// A class of windows the framework makes itself (dialogs, the MDI area): the default window procedure,
// the arrow cursor and a system colour behind.
LPCSTR QyRegisterPlainClass(LPCSTR name, int background);
