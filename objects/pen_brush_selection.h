// A pen and a brush an object makes for one BeginClip/EndClip pair, selected into the DC in between;
// where one was not made, the stock null one stands in.
#pragma once

#include "platform/winapi.h"

class CPenBrushSelection {
public:
    CPenBrushSelection() = default;
    ~CPenBrushSelection();
    CPenBrushSelection(const CPenBrushSelection&) = delete;
    CPenBrushSelection& operator=(const CPenBrushSelection&) = delete;

    // Whether a selection is in the DC still, waiting for Restore.
    BOOL IsSelected() const { return m_hOldPen || m_hOldBrush; }
    // Takes over the pen and the brush (either may be null) and selects them into hdc.
    void Select(HDC hdc, HGDIOBJ pen, HGDIOBJ brush);
    // Puts back what hdc held (hdc may be null) and deletes the pen and the brush.
    void Restore(HDC hdc);

private:
    HGDIOBJ m_hOldBrush = nullptr;
    HGDIOBJ m_hOldPen = nullptr;
    HGDIOBJ m_hBrush = nullptr;
    HGDIOBJ m_hPen = nullptr;
};
