// The clipboard as the tests fill and read it: the formats on it, and blocks put there by another window.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/framework.h"

using ClipboardBlocks = std::vector<std::pair<UINT, std::vector<BYTE>>>;

// The formats on the clipboard, in its order; none when it cannot be opened.
inline std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr)) return formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
}

// A window standing for another program, or another window of this one.
class OtherClipboardWindow {
public:
    // Empties the clipboard and puts the blocks there, each in its format, as this window's.
    void Place(const ClipboardBlocks& blocks) {
        if (!m_window.GetSafeHwnd()) {
            ASSERT_TRUE(m_window.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        }
        ASSERT_TRUE(OpenClipboard(m_window.m_hWnd));
        EmptyClipboard();
        for (const auto& [format, bytes] : blocks) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
            SetClipboardData(format, block);
        }
        CloseClipboard();
    }
    // The window that owns what it placed; nullptr before the first Place.
    HWND GetSafeHwnd() const { return m_window.GetSafeHwnd(); }
    // Before the application goes.
    void Close() {
        if (m_window.GetSafeHwnd()) m_window.DestroyWindow();
    }

private:
    CWnd m_window;
};
