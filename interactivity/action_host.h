// What actions need of the document they belong to: objects and named values by id, and the
// window whose key presses interrupt a running list. The document implements it.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CNamedValue;

class CActionHost {
public:
    virtual ~CActionHost() = default;
    // The name of the object with the id, as its 32-byte name buffer holds it; FALSE when there is none.
    virtual BOOL GetObjectName(LONG id, CString& name) const = 0;
    // The named value with the id, or nullptr.
    virtual CNamedValue* FindValue(LONG id) const = 0;
    // The document's first view; nullptr takes a key press for any window.
    virtual HWND GetFirstViewWindow() const = 0;
};
