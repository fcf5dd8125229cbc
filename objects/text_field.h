// CTextField: an object that shows one named value of its document. While the applet is edited it is a
// white, grey-framed box holding the value's name; in Run mode a CInputBox, an edit control over the
// field, shows the value's current text and takes what the user types.
#pragma once

#include <memory>

#include "objects/graphic.h"
#include "objects/pen_brush_selection.h"
#include "platform/base/cstring.h"

class CActionHost;
class CEdit;
class CNamedValue;

// Base record, then the bound value's id.
constexpr int TEXT_FIELD_RECORD_SIZE = GRAPHIC_RECORD_SIZE + 4;
static_assert(TEXT_FIELD_RECORD_SIZE == 60);

class CInputBox;

class CTextField : public CGraphic {
public:
    CTextField();
    explicit CTextField(const RECT& rect);
    ~CTextField() override;

    // Binds the field to the value with the id; the value's entry in the owning document, or nullptr
    // when the field is in no open document or the document has no such value.
    CNamedValue* BindValue(LONG valueId);
    LONG GetValueId() const { return m_nValueId; }

    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override { return TEXT_FIELD_RECORD_SIZE; }
    // A field shows a value, not cells: it is never animated or shown by actions.
    int GetCellCount() const override { return 0; }
    CString GetTypeName() const override { return CString("Text Field"); }
    void BeginClip(const RECT* clip, CDC* dc) override;
    void DrawShape(const RECT* bounds, CDC* dc) override;
    void EndClip(CDC* dc) override;
    std::unique_ptr<CGraphic> Clone() const override;
    virtual void CopyFrom(const CTextField* other);

    // A new input box with the control id over the field's visible rectangle, showing the field's value;
    // nullptr when its edit control cannot be made. The caller chains and owns it.
    CInputBox* CreateInputBox(CActionHost* doc, int controlId) const;

private:
    // The bound value in the document whose object list holds this field, or nullptr.
    CNamedValue* FindBoundValue() const;

    LONG m_nValueId = 0;
    CPenBrushSelection m_tools;  // only between BeginClip and EndClip
};

// One Run-mode edit control over a text field; the document keeps a singly linked chain of them while
// it runs. A box whose value does not exist stays empty and writes nothing back.
class CInputBox {
public:
    explicit CInputBox(int controlId);
    ~CInputBox();
    CInputBox(const CInputBox&) = delete;
    CInputBox& operator=(const CInputBox&) = delete;

    // Makes the edit control as a child of the document's first view and shows the value's text.
    // 0, or -1 when there is no view or the control cannot be made.
    int Create(CActionHost* doc, const RECT* rect, LONG valueId);
    // Links box after the last box of the chain that starts at first.
    static void Append(CInputBox* first, CInputBox* box);
    void DestroyEdit();
    // Destroys and deletes every box after first and clears first's link; the caller deletes first.
    static void DestroyChain(CInputBox* first);
    // This box and every later one bound to the value show the value's current text again.
    void Refresh(LONG valueId);
    // Each box's text goes into its value, from this box on; a box showing the same value as an earlier
    // one first takes that one's text, so the first box of a value wins.
    void CommitAll();
    // Whether the window is the edit control of this box or of a later one.
    BOOL ContainsWindow(const CWnd* window) const;

    CInputBox* GetNext() const { return m_pNext; }
    CEdit* GetEdit() const { return m_pEdit; }
    LONG GetValueId() const { return m_nValueId; }
    int GetControlId() const { return m_nControlId; }
    const RECT& GetRect() const { return m_rect; }

private:
    CNamedValue* FindValue() const;
    // The value's current text, live values evaluated, into the control.
    void ShowValue();
    // The control's text into the value.
    void CommitOne();

    CInputBox* m_pNext = nullptr;
    CEdit* m_pEdit = nullptr;
    LONG m_nValueId = 0;
    int m_nControlId = 0;
    RECT m_rect{};
    CActionHost* m_pDoc = nullptr;
};
