#include "objects/text_graphic.h"

#include <cstring>

#include "images/dib_surface.h"
#include "platform/framework.h"
#include "platform/framework/controls.h"
#include "platform/gdi/gdi_classes.h"
#include "platform/user/input.h"

namespace {

CTextGraphicHost g_plainHost;
CTextGraphicHost* g_host = nullptr;

// Word-wrapped, unclipped, and an ampersand is a letter like any other.
constexpr UINT TEXT_DRAW_FORMAT = DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;
static_assert(TEXT_DRAW_FORMAT == 0x910);
constexpr UINT TEXT_MEASURE_FORMAT = TEXT_DRAW_FORMAT | DT_CALCRECT;
// WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_DLGFRAME, ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN.
constexpr DWORD EDITOR_STYLE = 0x54401044;
constexpr UINT EDITOR_ID = 1;

}  // namespace

void CTextGraphicHost::GetDefaultFont(LOGFONT* font, COLORREF* color) {
    *font = LOGFONT{};
    font->lfHeight = -12;
    *color = 0;
}

CEdit* CTextGraphicHost::CreateInPlaceEdit() { return new CEdit; }

CTextGraphicHost* QyTextGraphicHost() { return g_host ? g_host : &g_plainHost; }

void QySetTextGraphicHost(CTextGraphicHost* host) { g_host = host; }

CTextGraphic::CTextGraphic() : CGraphic(GRAPHIC_TEXT) { QyTextGraphicHost()->GetDefaultFont(&m_lfFont, &m_crText); }

CTextGraphic::CTextGraphic(const RECT& rect) : CGraphic(GRAPHIC_TEXT, rect) {
    QyTextGraphicHost()->GetDefaultFont(&m_lfFont, &m_crText);
}

CTextGraphic::~CTextGraphic() = default;

// --- font and colour

BOOL CTextGraphic::GetFont(LOGFONT* font, COLORREF* color) const {
    if (font) *font = m_lfFont;
    if (color) *color = m_crText;
    return TRUE;
}

BOOL CTextGraphic::SetFont(const LOGFONT* font, COLORREF color, CWnd* view) {
    if (font) m_lfFont = *font;
    m_crText = color;
    m_pFont.reset();
    FitToText(view, nullptr);
    return TRUE;
}

void CTextGraphic::EnsureFont() {
    if (m_pFont) return;
    auto font = std::make_unique<CFont>();
    if (font->CreateFontIndirect(&m_lfFont)) m_pFont = std::move(font);
}

void CTextGraphic::SelectTextState(HDC hdc) {
    if (!hdc) return;
    if (m_bStateSaved) RestoreTextState(hdc);  // an unpaired start: put that one back first
    EnsureFont();
    m_hOldFont = m_pFont ? SelectObject(hdc, m_pFont->GetSafeHandle()) : nullptr;
    m_nOldBkMode = ::SetBkMode(hdc, TRANSPARENT);
    m_crOldText = ::SetTextColor(hdc, m_crText);
    m_bStateSaved = TRUE;
}

void CTextGraphic::RestoreTextState(HDC hdc) {
    if (!m_bStateSaved) return;
    if (hdc) {
        if (m_hOldFont) SelectObject(hdc, m_hOldFont);
        ::SetBkMode(hdc, m_nOldBkMode);
        ::SetTextColor(hdc, m_crOldText);
    }
    m_hOldFont = nullptr;
    m_bStateSaved = FALSE;
}

// --- text and measuring

void CTextGraphic::SetText(const CString& text, CWnd* view) { FitToText(view, &text); }

void CTextGraphic::FitToText(CWnd* view, const CString* newText) {
    HWND hwnd = view ? view->GetSafeHwnd() : nullptr;
    HDC hdc = ::GetDC(hwnd);
    SelectTextState(hdc);
    if (newText) m_strText = *newText;
    if (hdc) {
        RECT measured = m_rect;
        ::DrawText(hdc, m_strText.GetString(), m_strText.GetLength(), &measured, TEXT_MEASURE_FORMAT);
        // The width is the object's; only the bottom follows the wrapped lines.
        measured.left = m_rect.left;
        measured.right = m_rect.right;
        if (!EqualRect(&measured, &m_rect)) SetRect(&measured);
    }
    RestoreTextState(hdc);
    if (hdc) ::ReleaseDC(hwnd, hdc);
}

// --- drawing

void CTextGraphic::BeginClip(const RECT* clip, CDC* dc) {
    BeginBaseClip(clip, dc);
    SelectTextState(dc ? dc->GetSafeHdc() : nullptr);
}

void CTextGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    if (!bounds || !dc || m_strText.IsEmpty()) return;
    RECT r = *bounds;
    dc->DrawText(m_strText, &r, TEXT_DRAW_FORMAT);
}

void CTextGraphic::EndClip(CDC* dc) {
    RestoreTextState(dc ? dc->GetSafeHdc() : nullptr);
    EndBaseClip(dc);
}

BOOL CTextGraphic::HitTest(const POINT* point) const {
    if (!CGraphic::HitTest(point)) return FALSE;
    if (!(GetAsyncKeyState(VK_SHIFT) & 0x8000)) return TRUE;
    const CRect visible = GetVisibleRect();
    // The margin around the rectangle holds no letters.
    if (!visible.PtInRect(*point)) return FALSE;
    // Only the pixel under the point counts: the object is drawn shifted so that this pixel is the
    // one of a tiny surface, however large the object is.
    CDibSurface ink;
    if (ink.Create(1, 1, 1, TRUE) != 0) return TRUE;
    ink.Fill(0xFFFFFF);
    CDC* dc = ink.GetDC(nullptr);
    if (!dc) return TRUE;
    CRect bounds = m_rect;
    CRect clip = visible;
    bounds.OffsetRect(-point->x, -point->y);
    clip.OffsetRect(-point->x, -point->y);
    // The ink is drawn black whatever the text's colour, so light text has letters to hit too.
    auto* self = const_cast<CTextGraphic*>(this);
    const COLORREF color = m_crText;
    self->m_crText = 0;
    self->DrawClipped(&bounds, &clip, dc);
    self->m_crText = color;
    ink.ReleaseDC();
    GdiFlush();
    return (ink.GetPixel(0, 0) & 0xFFFFFF) != 0xFFFFFF;
}

// --- the in-place editor

CEdit* CTextGraphic::CreateEditor(CWnd* parent, int bottom) {
    CRect rect = m_rect;
    rect.bottom = bottom;
    CEdit* edit = QyTextGraphicHost()->CreateInPlaceEdit();
    if (!edit) return nullptr;
    if (!edit->Create(EDITOR_STYLE, rect, parent, EDITOR_ID)) {
        delete edit;
        return nullptr;
    }
    EnsureFont();
    edit->SetWindowText(m_strText.GetString());
    edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont ? m_pFont->GetSafeHandle() : nullptr), FALSE);
    return edit;
}

// --- records

int CTextGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    writer.Int(static_cast<LONG>(m_crText));
    std::memcpy(buffer + writer.Written(), &m_lfFont, sizeof m_lfFont);
    CFieldWriter tail(buffer + TEXT_RECORD_SIZE - 4);
    tail.Int(m_strText.GetLength());
    std::memcpy(buffer + TEXT_RECORD_SIZE, m_strText.GetString(), static_cast<size_t>(m_strText.GetLength()));
    return TEXT_RECORD_SIZE + m_strText.GetLength();
}

int CTextGraphic::Load(const BYTE* data, int length) {
    if (!data || length < TEXT_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    // Read into a scratch object first, so that a damaged record leaves this one as it was.
    CTextGraphic read;
    CFieldReader reader(data, length);
    if (!read.ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    const COLORREF color = static_cast<COLORREF>(reader.Int());
    LOGFONT font;
    std::memcpy(&font, data + GRAPHIC_RECORD_SIZE + 4, sizeof font);
    // A face name that fills its field has no terminator of its own.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    CFieldReader tail(data + TEXT_RECORD_SIZE - 4, length - (TEXT_RECORD_SIZE - 4));
    const LONG n = tail.Int();
    if (!reader.Ok() || !tail.Ok() || !tail.Holds(n, 1)) return GRAPHIC_BAD_RECORD;

    CGraphic::CopyFrom(&read);
    m_crText = color;
    m_lfFont = font;
    m_strText = CString(reinterpret_cast<const char*>(data) + TEXT_RECORD_SIZE, static_cast<int>(n));
    m_pFont.reset();
    return TEXT_RECORD_SIZE + static_cast<int>(n);
}

// --- copies

void CTextGraphic::CopyFrom(const CTextGraphic* other) {
    CGraphic::CopyFrom(other);
    m_pFont.reset();
    m_hOldFont = nullptr;
    m_bStateSaved = FALSE;
    m_nOldBkMode = 0;
    m_crOldText = 0;
    m_strText = other->m_strText;
    m_lfFont = other->m_lfFont;
    m_crText = other->m_crText;
}

std::unique_ptr<CGraphic> CTextGraphic::Clone() const {
    auto copy = std::make_unique<CTextGraphic>();
    copy->CopyFrom(this);
    return copy;
}
