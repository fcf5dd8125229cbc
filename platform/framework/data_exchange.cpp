// Data exchange and validation: texts to numbers with the framework's messages, checks, radio groups,
// list indexes, control objects.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/framework/afx_text.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() { m_bFailed = TRUE; }

void CDataExchange::Undo() {
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) (*it)();
    m_undo.clear();
}

namespace {

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    return p;
}

CString WindowText(HWND hwnd) {
    CString text;
    const int length = GetWindowTextLength(hwnd);
    char* buffer = text.GetBuffer(length + 1);
    GetWindowText(hwnd, buffer, length + 1);
    text.ReleaseBuffer();
    return text;
}

// Messages given by id are shown with the icon the framework adds to a plain OK box.
void FailWith(CDataExchange* pDX, UINT promptId) {
    AfxMessageBox(promptId, MB_ICONEXCLAMATION, promptId);
    pDX->Fail();
}

void FailRange(CDataExchange* pDX, UINT promptId, const CString& minText, const CString& maxText) {
    CString prompt;
    AfxFormatString2(prompt, promptId, minText, maxText);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, promptId);
    pDX->Fail();
}

CString Decimal(long long v) { return CString(std::to_string(v)); }

}  // namespace

BOOL QyParseInt(const char* text, long* value) {
    const char* p = SkipBlanks(text ? text : "");
    if (!*p) return FALSE;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || *SkipBlanks(end) || v < LONG_MIN || v > LONG_MAX) return FALSE;
    *value = static_cast<long>(v);
    return TRUE;
}

BOOL QyParseUInt(const char* text, unsigned long* value) {
    const char* p = SkipBlanks(text ? text : "");
    if (!*p || *p == '-') return FALSE;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || *SkipBlanks(end) || v > ULONG_MAX) return FALSE;
    *value = static_cast<unsigned long>(v);
    return TRUE;
}

BOOL QyParseDouble(const char* text, double* value) {
    const char* p = SkipBlanks(text ? text : "");
    if (!*p) return FALSE;
    // Only plain decimal numbers: no hexadecimal floats, infinities or NaNs.
    for (const char* q = p; *q; ++q)
        if (std::strchr("xXnNiI", *q)) return FALSE;
    char* end = nullptr;
    errno = 0;
    const double v = ParseDoubleCLocale(p, &end);
    if (end == p || errno == ERANGE || *SkipBlanks(end) || !std::isfinite(v)) return FALSE;
    *value = v;
    return TRUE;
}

CString QyFormatFloat(double value, int digits) {
    CString s;
    s.Format("%.*g", digits, value);
    return s;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(value);
        value = WindowText(control);
    } else {
        SetWindowText(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        long v = 0;
        if (!QyParseInt(WindowText(control), &v) || v < INT_MIN || v > INT_MAX) return FailWith(pDX, AFX_IDP_PARSE_INT);
        pDX->Keep(value);
        value = static_cast<int>(v);
    } else {
        SetWindowText(control, Decimal(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        unsigned long v = 0;
        if (!QyParseUInt(WindowText(control), &v) || v > UINT_MAX) return FailWith(pDX, AFX_IDP_PARSE_UINT);
        pDX->Keep(value);
        value = static_cast<UINT>(v);
    } else {
        SetWindowText(control, Decimal(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!QyParseDouble(WindowText(control), &v) || std::fabs(v) > FLT_MAX) return FailWith(pDX, AFX_IDP_PARSE_REAL);
        pDX->Keep(value);
        value = static_cast<float>(v);
    } else {
        SetWindowText(control, QyFormatFloat(value, FLT_DIG));
    }
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!QyParseDouble(WindowText(control), &v)) return FailWith(pDX, AFX_IDP_PARSE_REAL);
        pDX->Keep(value);
        value = v;
    } else {
        SetWindowText(control, QyFormatFloat(value, DBL_DIG));
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(value);
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    } else {
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(value);
        value = -1;
    }
    int index = 0;
    for (HWND h = control; h; h = GetWindow(h, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        if (h != control && (style & WS_GROUP)) break;
        const DWORD type = style & BS_TYPEMASK;
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
        if (pDX->m_bSaveAndValidate) {
            if (SendMessage(h, BM_GETCHECK, 0, 0)) value = index;
        } else {
            SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

namespace {

// The selection index of a list or combo box, by its get and set messages.
void ExchangeIndex(CDataExchange* pDX, int id, int& index, UINT getMessage, UINT setMessage) {
    if (pDX->Failed()) return;
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(index);
        index = static_cast<int>(SendMessage(control, getMessage, 0, 0));
    } else {
        SendMessage(control, setMessage, static_cast<WPARAM>(index), 0);
    }
}

// Whole-number ranges share one check and one message.
template <class T> void CheckIntRange(CDataExchange* pDX, T value, T minVal, T maxVal) {
    if (pDX->Failed() || !pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal)
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, Decimal(static_cast<long long>(minVal)), Decimal(static_cast<long long>(maxVal)));
}

}  // namespace

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) { ExchangeIndex(pDX, id, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) { ExchangeIndex(pDX, id, index, CB_GETCURSEL, CB_SETCURSEL); }

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (pDX->Failed() || control.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (pDX->Failed()) return;
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > maxChars) {
            CString prompt;
            AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, Decimal(maxChars));
            AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { CheckIntRange(pDX, value, minVal, maxVal); }

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { CheckIntRange(pDX, value, minVal, maxVal); }

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { CheckIntRange(pDX, value, minVal, maxVal); }

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
    if (pDX->Failed() || !pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal)
        FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, QyFormatFloat(minVal, FLT_DIG), QyFormatFloat(maxVal, FLT_DIG));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    if (pDX->Failed() || !pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal)
        FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, QyFormatFloat(minVal, DBL_DIG), QyFormatFloat(maxVal, DBL_DIG));
}
