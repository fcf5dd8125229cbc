/*
 * Keeps a pen and brush in a DC from Select to Restore, which puts the old objects back before
 * deleting, since GDI will not delete a selected pen.
 */
#include "objects/pen_brush_selection.h"

CPenBrushSelection::~CPenBrushSelection() {
    if (m_hBrush) DeleteObject(m_hBrush);
    if (m_hPen) DeleteObject(m_hPen);
}

// Overwrites all four handles, so an earlier selection needs its Restore first.
void CPenBrushSelection::Select(HDC hdc, HGDIOBJ pen, HGDIOBJ brush) {
    m_hPen = pen;
    m_hBrush = brush;
    m_hOldPen = SelectObject(hdc, pen ? pen : GetStockObject(NULL_PEN));
    m_hOldBrush = SelectObject(hdc, brush ? brush : GetStockObject(NULL_BRUSH));
}

void CPenBrushSelection::Restore(HDC hdc) {
    if (hdc) {
        if (m_hOldBrush) SelectObject(hdc, m_hOldBrush);
        if (m_hOldPen) SelectObject(hdc, m_hOldPen);
    }
    m_hOldBrush = m_hOldPen = nullptr;
    if (m_hBrush) DeleteObject(m_hBrush);
    if (m_hPen) DeleteObject(m_hPen);
    m_hBrush = m_hPen = nullptr;
}
