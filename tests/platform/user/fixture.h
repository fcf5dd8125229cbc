// A test fixture that starts each test with an empty queue and log and destroys the windows it made.
#pragma once

#include <gtest/gtest.h>

#include "support.h"

class UserTest : public testing::Test {
protected:
    void SetUp() override {
        QyResetMessageQueue();
        QyResetKeyState();
        ReleaseCapture();
        Log().clear();
        Handler() = nullptr;
    }
    void TearDown() override {
        Handler() = nullptr;
        for (HWND h : m_made)
            if (IsWindow(h)) DestroyWindow(h);
        QyResetMessageQueue();
    }
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0, UINT id = 0) {
        HWND hwnd = MakeWindow(style, x, y, w, h, parent, ex, id);
        m_made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> m_made;
};
