/*
 * Prints and previews a view by drawing each page into a bitmap behind a printer-like DC. Run
 * fills in resolution and page size, lets the view prepare, and picks where the pages go: the
 * sink, the preview dialog or the printer. PrintPages is the one loop behind all three and calls
 * the view's hooks in order. The hooks set by tests are shared by the whole program and stay until
 * replaced.
 */
#include "platform/framework/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>
#include <vector>

#include "platform/framework/afx_text.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/message_box.h"
#include "platform/framework/responder.h"
#include "platform/gdi/device_context.h"

namespace {

// The dpi and page figures are used only when a sink is set; otherwise the Qt printer supplies
// them.
struct PrintHooks {
    QyPrintSink sink;
    QyPrintDialogResponder dialog;
    int dpi = 300;
    SIZE page{2480, 3508};
};

PrintHooks& Hooks() {
    static PrintHooks hooks;
    return hooks;
}

// A page of the printer's size as a surface, with a DC that reports the printer's figures.
class PrinterPage {
public:
    PrinterPage(int dpi, SIZE size) {
        m_surface = qy::gdi::Surface::Create(size.cx, size.cy, 32, false);
        qy::gdi::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.horzRes = size.cx;
        caps.vertRes = size.cy;
        caps.logPixelsX = caps.logPixelsY = dpi;
        // Dots to millimetres in whole numbers, 25.4 mm to the inch: 2480 dots at 300 dpi give
        // 629920 / 3000 = 209.
        caps.horzSizeMm = size.cx * 254 / (dpi * 10);
        caps.vertSizeMm = size.cy * 254 / (dpi * 10);
        m_dc = qy::gdi::DeviceContext::CreateOnSurface(m_surface.get(), POINT{0, 0},
                                                       qy::gdi::Region(RECT{0, 0, size.cx, size.cy}), caps);
        m_cdc.Attach(static_cast<HDC>(m_dc));
    }
    ~PrinterPage() {
        // Detached first, so that m_cdc no longer holds the handle when the context is destroyed.
        m_cdc.Detach();
        qy::gdi::DeviceContext::Destroy(static_cast<HDC>(m_dc));
    }
    CDC* DC() { return &m_cdc; }
    void Clear() {
        // White paper; the surface is reused, so the last page would otherwise show through.
        for (int y = 0; y < m_surface->Height(); ++y) std::fill_n(m_surface->Row32(y), m_surface->Width(), 0x00FFFFFFu);
    }
    QImage Image() const {
        QImage image(m_surface->Width(), m_surface->Height(), QImage::Format_RGB32);
        for (int y = 0; y < m_surface->Height(); ++y) {
            const uint32_t* from = m_surface->Row32(y);
            auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
            // Surface pixels have a zero top byte, while Format_RGB32 expects 0xFF there.
            for (int x = 0; x < m_surface->Width(); ++x) to[x] = from[x] | 0xFF000000u;
        }
        return image;
    }

private:
    std::unique_ptr<qy::gdi::Surface> m_surface;
    qy::gdi::DeviceContext* m_dc = nullptr;
    CDC m_cdc;
};

// Runs the view's printing hooks page by page; each page goes to the consumer.
void PrintPages(CView* view, CPrintInfo& info, const std::function<void(const QImage&)>& consume) {
    PrinterPage page(info.m_nDpi, info.m_sizePage);
    // Runs before the page range is read, and the loop reads GetToPage anew each time, so the view
    // may set its last page here or while printing.
    view->OnBeginPrinting(page.DC(), &info);
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage) {
        info.m_rectDraw = CRect(0, 0, info.m_sizePage.cx, info.m_sizePage.cy);
        page.Clear();
        // Mapping and other DC state set for one page is undone before the next.
        const int saved = page.DC()->SaveDC();
        // OnPrepareDC can end the job before the page is drawn by clearing m_bContinuePrinting.
        // With no known last page the flag arrives FALSE from the second page on, and the view
        // must set it to TRUE to go on.
        view->OnPrepareDC(page.DC(), &info);
        if (!info.m_bContinuePrinting) {
            page.DC()->RestoreDC(saved);
            break;
        }
        view->OnPrint(page.DC(), &info);
        page.DC()->RestoreDC(saved);
        consume(page.Image());
        // Without a known last page, one page is printed unless the view asks for more.
        if (info.GetMaxPage() == 0xFFFF && info.m_nFromPage == 0) info.m_bContinuePrinting = FALSE;
    }
    view->OnEndPrinting(page.DC(), &info);
}

// The pages onto a Qt printer (or the preview's), one sheet each.
void PaintPages(CView* view, CPrintInfo& info, QPrinter* printer, QPainter& painter) {
    bool first = true;
    PrintPages(view, info, [&](const QImage& image) {
        // A new sheet comes before each page but the first, so no blank one trails the job.
        if (!first) printer->newPage();
        first = false;
        painter.drawImage(QPoint(0, 0), image);
    });
}

void Run(CView* view, BOOL direct, BOOL preview) {
    CPrintInfo info;
    info.m_bDirect = direct;
    info.m_bPreview = preview;
    PrintHooks& hooks = Hooks();
    QPrinter* printer = nullptr;
    if (!hooks.sink) {
        if (!QyCanAskPerson()) return;
        printer = QyProgramPrinter();
        // Page bitmaps are capped at 300 dpi: a 1200 dpi printer is set to 300, a 203 dpi one
        // stays. Setting the printer to the same figure makes one image pixel one painter unit.
        info.m_nDpi = std::min(printer->resolution(), 300);
        printer->setResolution(info.m_nDpi);
        const QRect page = printer->pageLayout().paintRectPixels(info.m_nDpi);
        info.m_sizePage = SIZE{page.width(), page.height()};
    } else {
        info.m_nDpi = hooks.dpi;
        info.m_sizePage = hooks.page;
    }
    // Called once resolution and page size are known, so the view can work out its page count from
    // them. FALSE ends the job before any other hook runs.
    if (!view->OnPreparePrinting(&info)) return;
    if (hooks.sink) {
        PrintPages(view, info, [&](const QImage& image) { hooks.sink(info, image); });
        return;
    }
    if (preview) {
        QPrintPreviewDialog dialog(printer);
        // The signal can come more than once, as when the preview's settings change. Each pass
        // works on a copy of info because PrintPages changes the current page and the continue
        // flag.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
            QPainter painter(target);
            CPrintInfo run = info;
            PaintPages(view, run, target, painter);
        });
        dialog.exec();
        return;
    }
    QPainter painter;
    // Started before PaintPages, so on failure OnBeginPrinting has not been called.
    if (!painter.begin(printer)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    PaintPages(view, info, printer, painter);
    painter.end();
}

}  // namespace

QPrinter* QyProgramPrinter() {
    // Made at its first use, and kept for the program's life.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}

void QySetPrintSink(QyPrintSink sink) { Hooks().sink = std::move(sink); }
void QySetPrintDialogResponder(QyPrintDialogResponder responder) { Hooks().dialog = std::move(responder); }
void QySetTestPrinter(int dpi, SIZE page) {
    Hooks().dpi = dpi;
    Hooks().page = page;
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    if (info->m_bDirect || info->m_bPreview) return TRUE;
    QyShownUI shown;
    shown.kind = QyShownUI::Dialog;
    shown.text = "Print";
    QyRecordShown(shown);
    if (Hooks().dialog) return Hooks().dialog(*info);
    // A sink without a dialog responder counts as an accepted dialog.
    if (Hooks().sink) return TRUE;
    if (!QyCanAskPerson()) return FALSE;
    QPrintDialog dialog(QyProgramPrinter());
    // An unknown last page is 0xFFFF, so the dialog's upper limit is held at 9999.
    dialog.setMinMax(static_cast<int>(info->GetMinPage()), static_cast<int>(std::min<UINT>(info->GetMaxPage(), 9999)));
    if (dialog.exec() != QDialog::Accepted) return FALSE;
    // Otherwise both stay 0, and GetFromPage and GetToPage fall back to the minimum and maximum
    // page.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        info->m_nFromPage = static_cast<UINT>(dialog.fromPage());
        info->m_nToPage = static_cast<UINT>(dialog.toPage());
    }
    return TRUE;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnFilePrint() { Run(this, FALSE, FALSE); }
void CView::OnFilePrintDirect() { Run(this, TRUE, FALSE); }
void CView::OnFilePrintPreview() { Run(this, FALSE, TRUE); }
