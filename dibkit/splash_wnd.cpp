/*
 * Shows a picture in a centred topmost popup until a timer runs out or the user presses a key or
 * mouse button. The two loading forms of Create set up the palette, size and timeout, then the one
 * without arguments makes the window. OnPaint draws from the resource or from m_dib, as
 * m_nBitmapId tells it. Both ways of dismissing the window end in Close.
 */
#include "dibkit/splash_wnd.h"

#include "images/dib_format.h"
#include "dibkit/bitmap_resource.h"

namespace {

constexpr const char* kName = "RkSplashWnd";

}  // namespace

BEGIN_MESSAGE_MAP(RkSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

RkSplashWnd::RkSplashWnd() = default;

RkSplashWnd::~RkSplashWnd() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL RkSplashWnd::Create(const CString& path, UINT milliseconds) {
    if (!m_dib.LoadDIB(path)) {
        // A file that cannot be loaded throws a CString, unlike the other failures here, which
        // return FALSE; callers have to handle both.
        CString text;
        text.Format("Cannot load dib from %s\n", path.GetString());
        throw text;
    }
    // A picture without colour entries stops here, after the palette's own message.
    if (!m_palette.Create(&m_dib, FALSE)) return FALSE;
    m_nBitmapId = 0;
    m_nWidth = m_dib.GetBMWidth();
    m_nHeight = static_cast<int>(dib::Rows(m_dib.GetBMHeight()));
    m_nTimeout = milliseconds;
    return Create();
}

BOOL RkSplashWnd::Create(HINSTANCE module, UINT bitmapId, UINT milliseconds) {
    // Id 0 is refused because a zero m_nBitmapId means "draw m_dib" to OnPaint.
    if (bitmapId == 0) return FALSE;
    if (!module) module = AfxGetInstanceHandle();
    // Above 8 bits this succeeds without making a palette, hence the handle checks in OnPaint.
    if (!m_palette.Create(module, bitmapId)) return FALSE;
    // The bitmap is loaded only to learn its size.
    HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(bitmapId));
    if (!bitmap) return FALSE;
    BITMAP info{};
    const int got = GetObject(bitmap, sizeof info, &info);
    DeleteObject(bitmap);
    if (!got) return FALSE;
    m_hResInstance = module;
    m_nBitmapId = bitmapId;
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight;
    m_nTimeout = milliseconds;
    return Create();
}

BOOL RkSplashWnd::Create() {
    WNDCLASS existing{};
    // The window class is registered once and reused by later splash windows.
    if (!GetClassInfo(nullptr, kName, &existing)) {
        WNDCLASS wc{};
        wc.style = CS_CLASSDC;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.lpszClassName = kName;
        RegisterClass(&wc);
    }
    // A 400-pixel picture on a 1920-pixel screen starts at x = 760.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
    const BOOL made = CreateEx(WS_EX_TOPMOST, kName, kName, WS_POPUP | WS_VISIBLE, x, y, m_nWidth, m_nHeight,
                               nullptr, nullptr);
    if (made) m_nTimerId = SetTimer(kTimerId, m_nTimeout, nullptr);
    return made;
}

void RkSplashWnd::OnPaint() {
    CPaintDC dc(this);
    // The palette must be selected before drawing: a file picture's header holds indexes into
    // whatever palette the device context has, not colours.
    CPalette* old = m_palette.GetSafeHandle() ? dc.SelectPalette(&m_palette, TRUE) : nullptr;
    if (m_palette.GetSafeHandle()) dc.RealizePalette();
    if (m_nBitmapId) {
        DibkitBitmapResource resource;
        if (DibkitLockBitmap(m_hResInstance, m_nBitmapId, &resource)) {
            const BITMAPINFOHEADER& h = resource.header;
            const int rows = static_cast<int>(dib::Rows(h.biHeight));
            ::StretchDIBits(dc.m_hDC, 0, 0, h.biWidth, rows, 0, 0, h.biWidth, rows, resource.bits,
                            reinterpret_cast<const BITMAPINFO*>(resource.dib), DIB_RGB_COLORS, SRCCOPY);
        }
    } else {
        CRect all(0, 0, m_nWidth, m_nHeight);
        m_dib.DrawBitmap(&dc, all, SRCCOPY);
    }
    if (old) dc.SelectPalette(old, TRUE);
}

void RkSplashWnd::Close() {
    KillTimer(kTimerId);
    DestroyWindow();
    // With the handle cleared, PreTranslateMessage and the destructor see that there is no window
    // left.
    m_hWnd = nullptr;
}

void RkSplashWnd::OnTimer(UINT_PTR id) {
    if (id == kTimerId) Close();
}

BOOL RkSplashWnd::PreTranslateMessage(MSG* msg) {
    if (!GetSafeHwnd()) return FALSE;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // TRUE marks the message as handled, so the press that dismisses the splash does nothing
        // else. The target window is not looked at.
        Close();
        return TRUE;
    default:
        return CWnd::PreTranslateMessage(msg);
    }
}
