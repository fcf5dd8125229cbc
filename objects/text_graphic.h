// CTextGraphic: a block of text in one font and one colour, word-wrapped inside the object's
// rectangle and drawn on a transparent background. Its height follows the text: changing the text or
// the font measures the wrapped text at the current width and takes that as the bounds.
#pragma once

#include <memory>

#include "objects/graphic.h"
#include "platform/base/cstring.h"

class CActionHost;
class CEdit;
class CFont;

// Base record, colour, the LOGFONT and the text length; the text's bytes follow.
constexpr int TEXT_RECORD_SIZE = GRAPHIC_RECORD_SIZE + 4 + static_cast<int>(sizeof(LOGFONT)) + 4;
static_assert(TEXT_RECORD_SIZE == 124);

// What text objects and text fields ask of the program around it: the font and colour new text takes,
// the edit control text is typed into, and the document a field's value lives in. The document's host
// answers it once the application runs.
class CTextGraphicHost {
public:
    virtual ~CTextGraphicHost() = default;

    // The plain host: a 12-pixel default face in black.
    virtual void GetDefaultFont(LOGFONT* font, COLORREF* color);
    // A new, not yet created edit control; the caller creates and owns it.
    virtual CEdit* CreateInPlaceEdit();
    // The open document whose object list holds the graphic; the plain host knows of none.
    virtual CActionHost* FindDocumentOfObject(const CGraphic* /*graphic*/) { return nullptr; }
};

// The installed host, or a plain one.
CTextGraphicHost* QyTextGraphicHost();
// nullptr goes back to the plain host.
void QySetTextGraphicHost(CTextGraphicHost* host);

class CTextGraphic : public CGraphic {
public:
    // Empty text in the application's current text font and colour.
    CTextGraphic();
    explicit CTextGraphic(const RECT& rect);
    ~CTextGraphic() override;

    BOOL GetFont(LOGFONT* font, COLORREF* color) const override;
    // Takes the font and colour, then fits the bounds to the text in the new font.
    BOOL SetFont(const LOGFONT* font, COLORREF color, CWnd* view) override;
    BOOL AllowsActions() const override { return TRUE; }
    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override { return TEXT_RECORD_SIZE + m_strText.GetLength(); }
    CString GetTypeName() const override { return CString("Text"); }
    void BeginClip(const RECT* clip, CDC* dc) override;
    void DrawShape(const RECT* bounds, CDC* dc) override;
    void EndClip(CDC* dc) override;
    // Anywhere in the area; with Shift held only on the ink of the letters.
    BOOL HitTest(const POINT* point) const override;
    std::unique_ptr<CGraphic> Clone() const override;
    virtual void CopyFrom(const CTextGraphic* other);

    // Takes the text and fits the bounds to it: the width stays, the bottom follows the wrapped lines.
    // The view gives the device context to measure in; without one a screen context does.
    void SetText(const CString& text, CWnd* view);
    const CString& GetText() const { return m_strText; }
    COLORREF GetTextColor() const { return m_crText; }
    // The in-place editor over the object, reaching down to bottom; the caller owns and destroys it.
    // NULL when the control cannot be made.
    CEdit* CreateEditor(CWnd* parent, int bottom);

private:
    void EnsureFont();
    // The font, the transparent background and the colour into the DC, remembering what was there.
    void SelectTextState(HDC hdc);
    void RestoreTextState(HDC hdc);
    // Measures the text (the new one when given) at the current width and takes the result as bounds.
    void FitToText(CWnd* view, const CString* newText);

    std::unique_ptr<CFont> m_pFont;
    HGDIOBJ m_hOldFont = nullptr;
    BOOL m_bStateSaved = FALSE;
    int m_nOldBkMode = 0;
    COLORREF m_crOldText = 0;
    CString m_strText;
    LOGFONT m_lfFont{};
    COLORREF m_crText = 0xFFFFFF;
};
