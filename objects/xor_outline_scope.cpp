/*
 * Drawing the same outline a second time under the XOR pen mode brings back the pixels beneath it,
 * so a caller can show and erase an outline while the scope lives.
 */
#include "objects/xor_outline_scope.h"

#include "platform/framework.h"

CXorOutlineScope::CXorOutlineScope(CDC* dc, int penWidth) : m_hDC(dc ? dc->GetSafeHdc() : nullptr) {
    if (!m_hDC) return;
    m_hPen = CreatePen(PS_SOLID, penWidth, RGB(255, 255, 255));
    m_hNullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (m_hPen) m_hOldPen = SelectObject(m_hDC, m_hPen);
    m_hOldBrush = SelectObject(m_hDC, m_hNullBrush);
    m_nOldRop = SetROP2(m_hDC, R2_XORPEN);
    m_bRopChanged = m_nOldRop != 0;
}

CXorOutlineScope::~CXorOutlineScope() {
    if (!m_hDC) return;
    // The old pen goes back first, because a pen still selected into a DC cannot be deleted.
    if (m_hOldPen) SelectObject(m_hDC, m_hOldPen);
    if (m_hPen) DeleteObject(m_hPen);
    if (m_hOldBrush) SelectObject(m_hDC, m_hOldBrush);
    if (m_bRopChanged) SetROP2(m_hDC, m_nOldRop);
}
