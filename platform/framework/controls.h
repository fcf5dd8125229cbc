// The control objects: thin wrappers that send the control messages.
#pragma once

#include "platform/framework/afx_constants.h"
#include "platform/framework/control_classes.h"
#include "platform/user/cwnd.h"

// Both messages carry the kind of image in wParam. CStatic passes IMAGE_BITMAP, which is why it
// can cast the results to HBITMAP.
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define IMAGE_BITMAP 0

// A label or picture. Like the other controls here it keeps no state of its own: the values live
// in the window, so the setters can be const.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Statics created without an id share the default one, so pass a distinct id if the control
    // must be found by it later.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // SS_BITMAP statics show a bitmap at its own size; the caller keeps the bitmap.
    HBITMAP SetBitmap(HBITMAP bitmap) const {
        // Returns the bitmap shown before, which is the caller's chance to delete it if it is no
        // longer needed.
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

// Covers push buttons, check boxes, radio buttons and group boxes; the style given to Create
// decides which.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state box.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Sets the pressed look only; the check mark is separate and goes through SetCheck.
    void SetState(BOOL highlight) const { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The low word holds the BS_ bits and the high word the general WS_ bits. A style of
    // 0x50010009 gives 0x0009, an automatic radio button.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) const { SendMessage(BM_SETSTYLE, style, redraw); }
};

// A push button drawn with bitmaps: up, down (while pressed), focused and disabled.
class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    ~CBitmapButton() override;
    BOOL LoadBitmaps(LPCSTR up, LPCSTR down = nullptr, LPCSTR focus = nullptr, LPCSTR disabled = nullptr);
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    // Takes over the dialog's button and loads the bitmaps named by its caption + "U", "D", "F", "X".
    BOOL AutoLoad(UINT id, CWnd* parent);
    // The button takes the size of its up bitmap.
    void SizeToContent();
    // The object owns these handles: LoadBitmaps deletes them before loading others and the
    // destructor deletes what is left. Null means no such picture. Code that deletes one from
    // outside must also set it to null, or it is deleted twice.
    HBITMAP m_hbmUp = nullptr, m_hbmDown = nullptr, m_hbmFocus = nullptr, m_hbmDisabled = nullptr;

private:
    // Must run again after the handles change, because the widget keeps the icon built from the
    // earlier ones.
    void Show();
};

// Positions are zero-based character offsets, and the end of a selection is the offset just after
// its last character.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // By the Win32 rule 0 does not forbid typing but sets the largest limit. The limit applies to
    // what the user enters, not to text set by the program.
    void LimitText(int chars = 0) const { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        // The window writes through both pointers, which must point to DWORDs, hence the locals.
        // This form has no 16-bit limit, unlike the packed one below.
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    // Packs the start in the low word and the end in the high word: a selection from 3 to 7 gives
    // 0x00070003. Use the two-argument form for text longer than 65535 characters.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    // 0 and -1 select all the text; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE) const {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        // EM_SETSEL does not bring the caret into view by itself.
        if (!noScroll) SendMessage(EM_SCROLLCARET);
    }
    // With nothing selected the text is inserted at the caret. The zero wParam asks for a change
    // that cannot be undone.
    void ReplaceSel(LPCSTR text, BOOL = FALSE) const { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    BOOL CanUndo() const { return SendMessage(EM_CANUNDO) != 0; }
    BOOL Undo() const { return SendMessage(EM_UNDO) != 0; }
    void EmptyUndoBuffer() const { SendMessage(EM_EMPTYUNDOBUFFER); }
    BOOL GetModify() const { return SendMessage(EM_GETMODIFY) != 0; }
    void SetModify(BOOL modified = TRUE) const { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) const { return SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)) != 0; }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    void Copy() const { SendMessage(WM_COPY); }
    void Cut() const { SendMessage(WM_CUT); }
    void Paste() const { SendMessage(WM_PASTE); }
    // Deletes the selection without touching the clipboard, unlike Cut.
    void Clear() const { SendMessage(WM_CLEAR); }
};

// Indexes start at 0. Failures come back as negative values, LB_ERR (-1) or LB_ERRSPACE (-2), so
// test results before using them as an index.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Returns where the item landed. In a sorted list that need not be the end, so use this index
    // for SetItemData.
    int AddString(LPCSTR text) const { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index of -1 appends. The item goes exactly where asked, even in a sorted list.
    int InsertString(int index, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Returns how many items remain. Later items move down by one, so delete from the highest
    // index when removing several.
    int DeleteString(UINT index) const { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() const { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection and also returns LB_ERR, which is no failure in that case.
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    int SetSel(int index, BOOL select = TRUE) const {
        // The order is swapped against the parameters: the flag goes in wParam and the index in
        // lParam. This is for multiple-selection lists, where an index of -1 means all items.
        return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), static_cast<LPARAM>(index)));
    }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // The array must have room for maxItems ints; the result is how many were filled in.
    int GetSelItems(int maxItems, int* items) const {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
    }
    // The buffer must hold GetTextLen(index) + 1 characters, as no size is passed. The CString
    // form takes care of this.
    int GetText(int index, LPSTR buffer) const {
        return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    // Matches the beginning of an item, ignoring case. The search starts after the start index and
    // wraps round, so -1 searches from the top.
    int FindString(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // An error also comes back as -1, so stored data of that value cannot be told from a bad
    // index.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data) const {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) const { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
};

// Works on the drop-down list with the CB_ counterparts of the list box messages, and CB_ERR is
// likewise -1.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text) const { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) const { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection and the text shown in the edit part.
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    void GetLBText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data) const {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The upper limit goes in the low word, the reverse of the parameter order. Each limit has 16
    // bits: -5 to 100 is sent as 0xFFFB0064.
    void SetRange(int lower, int upper) const { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void GetRange(int& lower, int& upper) const {
        const DWORD r = static_cast<DWORD>(SendMessage(UDM_GETRANGE));
        // The casts to short restore the sign: 0xFFFB reads as -5, where the bare word would give
        // 65531.
        upper = static_cast<short>(LOWORD(r));
        lower = static_cast<short>(HIWORD(r));
    }
    int SetPos(int pos) const { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0))); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    // Returns the previous buddy. A null pointer is sent as a null handle.
    CWnd* SetBuddy(CWnd* buddy) const {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE) const {
        // Here the minimum is in the low word, unlike the spin button. Both are cut to 16 bits:
        // 100000 would arrive as 0x86A0.
        SendMessage(TBM_SETRANGE, static_cast<WPARAM>(redraw), MAKELPARAM(minPos, maxPos));
    }
    // The limit fills lParam by itself, so this and SetRangeMax can take values too large for
    // SetRange.
    void SetRangeMin(int minPos, BOOL redraw = FALSE) const { SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minPos); }
    void SetRangeMax(int maxPos, BOOL redraw = FALSE) const { SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxPos); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    // TRUE makes the slider redraw at the new position.
    void SetPos(int pos) const { SendMessage(TBM_SETPOS, TRUE, pos); }
    void SetTicFreq(int freq) const { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(freq)); }
    // The step for Page Up, Page Down and clicks in the channel; SetLineSize is the step for the
    // arrow keys. Both return the old size.
    int SetPageSize(int size) const { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) const { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Both limits travel as 16-bit halves, so the parameters are short.
    void SetRange(short lower, short upper) const { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    // Returns the position before the change, as OffsetPos and StepIt do.
    int SetPos(int pos) const { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) const { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) const { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    // Advances by the amount given to SetStep. By the Win32 rule a step past the upper limit
    // starts again from the lower one.
    int StepIt() const { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    void GetRange(int& lower, int& upper) const {
        PBRANGE range{};
        // The limits come back through the structure as full ints; TRUE only chooses which limit
        // is the return value, unused here.
        SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        lower = range.iLow, upper = range.iHigh;
    }
};
