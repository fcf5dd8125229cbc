// The edit control a Text object is typed into where it stands; it shows the I-beam wherever the
// mouse is over it, whatever the view's tool cursor is.
#pragma once

#include "platform/framework.h"
#include "platform/framework/controls.h"

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit() = default;

protected:
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);

    HCURSOR m_hCursor = nullptr;  // loaded on the first request and kept

    DECLARE_MESSAGE_MAP()
};
