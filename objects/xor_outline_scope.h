// Sets a device context up for XOR outlines (white solid pen, no fill) and puts it back when it ends.
#pragma once

#include "platform/winapi.h"

class CDC;

class CXorOutlineScope {
public:
    CXorOutlineScope(CDC* dc, int penWidth);
    virtual ~CXorOutlineScope();
    CXorOutlineScope(const CXorOutlineScope&) = delete;
    CXorOutlineScope& operator=(const CXorOutlineScope&) = delete;

private:
    HGDIOBJ m_hOldBrush = nullptr;
    HGDIOBJ m_hOldPen = nullptr;
    int m_nOldRop = 0;
    BOOL m_bRopChanged = FALSE;
    HBRUSH m_hNullBrush = nullptr;
    HPEN m_hPen = nullptr;
    HDC m_hDC = nullptr;
};
