// Printing and print preview of views: pages are drawn into a printer DC that reports the printer's
// resolution and page size, then go to the printer through Qt Print Support, to the preview window, or
// to a test's page sink.
#pragma once

#include <QImage>
#include <functional>

#include "platform/base/geometry.h"
#include "platform/base/types.h"

struct CPrintInfo {
    BOOL m_bDirect = FALSE;   // printing without the print dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;  // the page's printable area in device units

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    // The printer the pages are drawn for.
    int m_nDpi = 300;
    SIZE m_sizePage{2480, 3508};  // A4 at 300 dots per inch
};

class QPrinter;

// The printer the program prints on: Print Setup chooses it and its page, Print and Print Preview use it.
QPrinter* QyProgramPrinter();

// Our own, for tests: where printed and previewed pages go instead of a printer or the preview window,
// and the answer to the print dialog (TRUE prints; it may set the page range).
using QyPrintSink = std::function<void(const CPrintInfo& info, const QImage& page)>;
using QyPrintDialogResponder = std::function<BOOL(CPrintInfo& info)>;
void QySetPrintSink(QyPrintSink sink);
void QySetPrintDialogResponder(QyPrintDialogResponder responder);
// The printer a sink pretends to be.
void QySetTestPrinter(int dpi, SIZE page);
