// A borderless topmost window centred on the screen that shows a bitmap, from a .bmp file or a bitmap
// resource, with its palette, and closes when its time runs out or at a key or mouse button press.
// The caller owns the object; closing the window does not delete it.
#pragma once

#include "dibkit/dib_bitmap.h"
#include "dibkit/dib_palette.h"
#include "platform/framework.h"

class RkSplashWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1245;

    RkSplashWnd();
    ~RkSplashWnd() override;

    // Throws the CString "Cannot load dib from <path>\n" when the file does not load.
    BOOL Create(const CString& path, UINT milliseconds);
    // module nullptr: the current module's instance.
    BOOL Create(HINSTANCE module, UINT bitmapId, UINT milliseconds);
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    // The window's own creation; the general ones stay out of callers' reach.
    using CWnd::Create;
    BOOL Create();
    void Close();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    HINSTANCE m_hResInstance = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    UINT m_nBitmapId = 0;
    UINT_PTR m_nTimerId = 0;
    UINT m_nTimeout = 0;
    CDIBitmap m_dib;
    CDIBPalette m_palette;
};
