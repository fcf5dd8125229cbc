/*
 * Answers WM_SETCURSOR itself; TRUE stops further handling from replacing the I-beam.
 */
#include "app/in_place_edit.h"

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CInPlaceEdit::OnSetCursor(CWnd*, UINT, UINT) {
    if (!m_hCursor) m_hCursor = ::LoadCursor(nullptr, IDC_IBEAM);
    ::SetCursor(m_hCursor);
    return TRUE;
}
