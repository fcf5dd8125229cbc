/*
 * Draws a field as a framed box with the name of its bound value, and runs the edit controls that
 * show and change that value's text. Field and input box keep just the value's id and look the
 * value up at each use, so a missing value is an ordinary case that leaves the name or text out.
 * CreateInputBox makes a box, Create gives it a control and ShowValue fills it; CommitAll later
 * carries the typed text back along the chain. The boxes are linked by raw pointers, and
 * DestroyChain frees those behind the first.
 */
#include "objects/text_field.h"

#include "interactivity/action_host.h"
#include "interactivity/named_value.h"
#include "objects/text_graphic.h"
#include "platform/framework.h"
#include "platform/framework/controls.h"

namespace {

constexpr COLORREF FIELD_FILL = 0xFFFFFF;
constexpr COLORREF FIELD_FRAME = 0x888888;
constexpr int FIELD_FRAME_WIDTH = 2;
// Lines break only where the name has line breaks; an ampersand is a letter.
constexpr UINT NAME_FORMAT = DT_NOPREFIX;
static_assert(NAME_FORMAT == 0x800);
// WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_DLGFRAME, ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN.
constexpr DWORD INPUT_BOX_STYLE = 0x54401044;

CNamedValue* FindIn(const CActionHost* doc, LONG valueId) {
    // Id 0 means unbound, so it is never looked up.
    return doc && valueId != 0 ? doc->FindValue(valueId) : nullptr;
}

}  // namespace

CTextField::CTextField() : CGraphic(GRAPHIC_TEXTFIELD) {}

CTextField::CTextField(const RECT& rect) : CGraphic(GRAPHIC_TEXTFIELD, rect) {}

CTextField::~CTextField() = default;

// --- the bound value

CNamedValue* CTextField::FindBoundValue() const {
    if (m_nValueId == 0) return nullptr;
    // Looked up every time: the value may have been renamed or deleted, and a copy of the field may
    // sit in another document.
    return FindIn(QyTextGraphicHost()->FindDocumentOfObject(this), m_nValueId);
}

CNamedValue* CTextField::BindValue(LONG valueId) {
    // The id is kept even when no such value is found, so a later lookup can still succeed.
    m_nValueId = valueId;
    return FindBoundValue();
}

// --- drawing

void CTextField::BeginClip(const RECT* clip, CDC* dc) {
    if (m_tools.IsSelected()) EndClip(dc);  // an unpaired BeginClip: put that one back first
    BeginBaseClip(clip, dc);
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc) return;
    // The new pen and brush go straight to m_tools; the field keeps no other handle to them.
    m_tools.Select(hdc, CreatePen(PS_SOLID, FIELD_FRAME_WIDTH, FIELD_FRAME), CreateSolidBrush(FIELD_FILL));
}

void CTextField::DrawShape(const RECT* bounds, CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!bounds || !hdc) return;
    Rectangle(hdc, bounds->left, bounds->top, bounds->right, bounds->bottom);
    CNamedValue* value = FindBoundValue();
    // The box is already painted at this point, so an unbound field still shows as an empty frame.
    if (!value || value->GetName().IsEmpty()) return;
    RECT inside = *bounds;
    // Keeps the text off the 2-pixel frame: bounds of 0,0 to 100,20 leave 2,2 to 98,18. DrawText
    // clips to that rectangle, so a long name is cut off.
    InflateRect(&inside, -2, -2);
    const CString& name = value->GetName();
    ::DrawText(hdc, name.GetString(), name.GetLength(), &inside, NAME_FORMAT);
}

void CTextField::EndClip(CDC* dc) {
    m_tools.Restore(dc ? dc->GetSafeHdc() : nullptr);
    EndBaseClip(dc);
}

// --- records

int CTextField::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    writer.Int(m_nValueId);
    return writer.Written();
}

int CTextField::Load(const BYTE* data, int length) {
    if (!data || length < TEXT_FIELD_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    // Read into a scratch object first, so that a damaged record leaves this one as it was.
    CTextField read;
    CFieldReader reader(data, length);
    if (!read.ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    const LONG valueId = reader.Int();
    if (!reader.Ok()) return GRAPHIC_BAD_RECORD;
    // Just the base part is copied: the scratch field's own id is still 0, and the one read is set
    // next.
    CGraphic::CopyFrom(&read);
    m_nValueId = valueId;
    return TEXT_FIELD_RECORD_SIZE;
}

// --- copies

void CTextField::CopyFrom(const CTextField* other) {
    // The qualifier is needed: this class's CopyFrom hides the base's, and an unqualified call
    // would call itself. m_tools is left out because it belongs to a drawing in progress.
    CGraphic::CopyFrom(other);
    m_nValueId = other->m_nValueId;
}

std::unique_ptr<CGraphic> CTextField::Clone() const {
    auto copy = std::make_unique<CTextField>();
    copy->CopyFrom(this);
    return copy;
}

// --- Run mode

CInputBox* CTextField::CreateInputBox(CActionHost* doc, int controlId) const {
    auto* box = new CInputBox(controlId);
    const CRect visible = GetVisibleRect();
    if (box->Create(doc, &visible, m_nValueId) != 0) {
        // The failed box has no control, so its destructor has nothing to destroy.
        delete box;
        return nullptr;
    }
    return box;
}

CInputBox::CInputBox(int controlId) : m_nControlId(controlId) {}

// Frees the box's own control but not the boxes linked behind it; DestroyChain does that.
CInputBox::~CInputBox() { DestroyEdit(); }

int CInputBox::Create(CActionHost* doc, const RECT* rect, LONG valueId) {
    // The document is not owned and has to outlive the box, since each value lookup goes through
    // this pointer.
    m_pDoc = doc;
    if (rect) m_rect = *rect;
    m_nValueId = valueId;
    HWND view = doc ? doc->GetFirstViewWindow() : nullptr;
    if (!view) return -1;
    // A second Create replaces the control. Without a view the function has returned before this,
    // and an earlier control stays.
    DestroyEdit();
    CEdit* edit = QyTextGraphicHost()->CreateInPlaceEdit();
    if (!edit) return -1;
    if (!edit->Create(INPUT_BOX_STYLE, m_rect, CWnd::FromHandle(view), static_cast<UINT>(m_nControlId))) {
        delete edit;
        return -1;
    }
    // Set only once the window exists, so the other methods can take a non-null m_pEdit as a
    // working control.
    m_pEdit = edit;
    ShowValue();
    return 0;
}

CNamedValue* CInputBox::FindValue() const { return FindIn(m_pDoc, m_nValueId); }

void CInputBox::ShowValue() {
    CNamedValue* value = FindValue();
    if (!m_pEdit || !value) return;
    const std::optional<CString> text = value->m_valCurrent.ToText(TRUE);
    // A value that yields no text empties the control, so nothing old stays visible.
    m_pEdit->SetWindowText(text ? text->GetString() : "");
}

void CInputBox::CommitOne() {
    CNamedValue* value = FindValue();
    if (!m_pEdit || !value) return;
    CString text;
    m_pEdit->GetWindowText(text);
    value->m_valCurrent.FromText(text);
}

// The box must not be in the chain already: linking it again would close a loop, and the walks
// along m_pNext would not end.
void CInputBox::Append(CInputBox* first, CInputBox* box) {
    if (!first || !box || first == box) return;
    CInputBox* last = first;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = box;
}

void CInputBox::DestroyEdit() {
    if (!m_pEdit) return;
    m_pEdit->DestroyWindow();
    delete m_pEdit;
    // Cleared so that a repeated call, or the destructor afterwards, does nothing.
    m_pEdit = nullptr;
}

void CInputBox::DestroyChain(CInputBox* first) {
    if (!first) return;
    CInputBox* box = first->m_pNext;
    // Unlinked before the deleting starts, so first never points at a freed box.
    first->m_pNext = nullptr;
    while (box) {
        // The link has to be read before the box that holds it is deleted.
        CInputBox* next = box->m_pNext;
        delete box;
        box = next;
    }
}

void CInputBox::Refresh(LONG valueId) {
    for (CInputBox* box = this; box; box = box->m_pNext)
        if (box->m_nValueId == valueId) box->ShowValue();
}

// Call it on the first box to reach the whole chain. If two boxes share a value and hold "5" and
// "9", the first writes 5, the second is refreshed to the value's new text and writes that back,
// so the 9 is dropped.
void CInputBox::CommitAll() {
    for (CInputBox* box = this; box; box = box->m_pNext) {
        box->CommitOne();
        // Later boxes of the same value show what was just written before their own text is read.
        if (box->m_pNext && box->FindValue()) box->m_pNext->Refresh(box->m_nValueId);
    }
}

BOOL CInputBox::ContainsWindow(const CWnd* window) const {
    HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    // A window without a handle is turned away first, or it would match a control that has no
    // handle either.
    if (!hwnd) return FALSE;
    for (const CInputBox* box = this; box; box = box->m_pNext)
        if (box->m_pEdit && box->m_pEdit->GetSafeHwnd() == hwnd) return TRUE;
    return FALSE;
}
