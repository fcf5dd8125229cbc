/*
 * Creates the control windows and does the work too long for the header: reading item text into a
 * CString and putting bitmaps on a push button. The Create methods all go through one helper,
 * which registers the window classes first. For a bitmap button, LoadBitmaps turns names into
 * handles owned by the object, and Show turns those handles into an icon on the Qt widget. The
 * window must be attached before the bitmaps are loaded for the icon to appear, and AutoLoad keeps
 * that order.
 */
#include "platform/framework/controls.h"

#include <QPushButton>

#include "platform/gdi/objects.h"
#include "platform/user/dib_check.h"
#include "platform/user/resources.h"
#include "platform/user/widget_class.h"

// The second argument must be the direct base class, since IsKindOf walks this chain: a
// CBitmapButton also counts as a CButton. Each line pairs with a DECLARE_DYNAMIC in the class.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// The classes must be registered before a window can name one, so that comes first. WS_CHILD is
// added here, so callers may leave it out of the style. The qualified call picks CWnd's own
// Create, without virtual dispatch.
BOOL CreateControl(CWnd* self, LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    QyEnsureControlClasses();
    return self->CWnd::Create(className, text, style | WS_CHILD, rect, parent, id);
}

}  // namespace

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, "STATIC", text, style, rect, parent, id);
}
BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, "BUTTON", caption, style, rect, parent, id);
}
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, "EDIT", "", style, rect, parent, id);
}
BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, "LISTBOX", "", style, rect, parent, id);
}
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, "COMBOBOX", "", style, rect, parent, id);
}
BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, UPDOWN_CLASS, "", style, rect, parent, id);
}
BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, TRACKBAR_CLASS, "", style, rect, parent, id);
}
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(this, PROGRESS_CLASS, "", style, rect, parent, id);
}

// Asks for the length first so that the buffer fits. For "Blue" n is 4, and GetBuffer(4) leaves
// room for the terminator as a fifth character. A bad index gives LB_ERR, which is negative, and
// leaves the text empty.
void CListBox::GetText(int index, CString& text) const {
    const int n = GetTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    GetText(index, text.GetBuffer(n));
    text.ReleaseBuffer(n);
}

// Same length-then-copy steps as CListBox::GetText, with the combo box messages; a negative length
// empties the text.
void CComboBox::GetLBText(int index, CString& text) const {
    const int n = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    if (n < 0) {
        text.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(n)));
    text.ReleaseBuffer(n);
}

namespace {

// Gives a null pixmap for an unknown handle, a bitmap without a surface or a depth other than 32
// bits.
QPixmap PixmapOf(HBITMAP bitmap) {
    const qy::gdi::BitmapObject* b = qy::gdi::LookupBitmap(bitmap);
    if (!b || !b->surface || b->surface->BitsPerPixel() != 32) return QPixmap();
    return QPixmap::fromImage(qy::user::ImageFromSurface(*b->surface, QRect(0, 0, b->surface->Width(), b->surface->Height())));
}

HBITMAP LoadNamed(LPCSTR name) { return name && *name ? ::LoadBitmap(AfxGetResourceHandle(), name) : nullptr; }

}  // namespace

CBitmapButton::~CBitmapButton() {
    for (HBITMAP b : {m_hbmUp, m_hbmDown, m_hbmFocus, m_hbmDisabled})
        if (b) ::DeleteObject(b);
}

// The old bitmaps go first, so a failed load of the up picture leaves all four handles null and
// the widget's icon untouched. A failure of the other three is not reported: the handle stays
// null.
BOOL CBitmapButton::LoadBitmaps(LPCSTR up, LPCSTR down, LPCSTR focus, LPCSTR disabled) {
    for (HBITMAP* b : {&m_hbmUp, &m_hbmDown, &m_hbmFocus, &m_hbmDisabled})
        if (*b) {
            ::DeleteObject(*b);
            *b = nullptr;
        }
    m_hbmUp = LoadNamed(up);
    if (!m_hbmUp) return FALSE;
    m_hbmDown = LoadNamed(down);
    m_hbmFocus = LoadNamed(focus);
    m_hbmDisabled = LoadNamed(disabled);
    Show();
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
    return LoadBitmaps(MAKEINTRESOURCE(up), down ? MAKEINTRESOURCE(down) : nullptr, focus ? MAKEINTRESOURCE(focus) : nullptr,
                       disabled ? MAKEINTRESOURCE(disabled) : nullptr);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
    // A button that already has a window is not subclassed again.
    if (!m_hWnd && !SubclassDlgItem(id, parent)) return FALSE;
    CString name;
    GetWindowText(name);
    // The caption is read before this call because Show blanks the widget's text. A caption "OK"
    // asks for "OKU", "OKD", "OKF" and "OKX". The size is set afterwards, as it comes from the up
    // bitmap loaded here.
    if (!LoadBitmaps(name + "U", name + "D", name + "F", name + "X")) return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP bm{};
    if (!m_hbmUp || !::GetObject(m_hbmUp, sizeof bm, &bm)) return;
    // SWP_NOMOVE makes the two zeros count for nothing, so the button stays where it is.
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::Show() {
    auto* button = dynamic_cast<QPushButton*>(QyWidgetOf(m_hWnd));
    // With no QPushButton behind the window nothing is drawn, yet LoadBitmaps still returns TRUE.
    if (!button) return;
    const QPixmap up = PixmapOf(m_hbmUp);
    const QPixmap down = m_hbmDown ? PixmapOf(m_hbmDown) : up;
    const QPixmap off = m_hbmDisabled ? PixmapOf(m_hbmDisabled) : up;
    QIcon icon;
    icon.addPixmap(up, QIcon::Normal, QIcon::Off);
    icon.addPixmap(down, QIcon::Active, QIcon::On);
    icon.addPixmap(off, QIcon::Disabled, QIcon::Off);
    button->setText(QString());
    button->setIcon(icon);
    // Without this Qt would fit the picture to its default icon size.
    button->setIconSize(up.size());
    button->setFlat(true);
    button->setStyleSheet("QPushButton { border: none; padding: 0; }");
    // While held down the button shows its down picture.
    QObject::disconnect(button, &QPushButton::pressed, nullptr, nullptr);
    // Clearing both signals keeps a second load from stacking handlers that still hold the old
    // pictures.
    QObject::disconnect(button, &QPushButton::released, nullptr, nullptr);
    // The button is also the context object, so the connection ends with it. The pictures are
    // captured by value because these locals are gone when the signal fires.
    QObject::connect(button, &QPushButton::pressed, button, [button, down] { button->setIcon(QIcon(down)); });
    QObject::connect(button, &QPushButton::released, button, [button, icon] { button->setIcon(icon); });
}
