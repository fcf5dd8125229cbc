#include "platform/user/window_widget.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

#include "platform/base/clock.h"
#include "platform/gdi/row_kernels.h"
#include "platform/gdi/surface.h"
#include "platform/user/dib_check.h"
#include "platform/user/input.h"
#include "platform/user/message_internal.h"

namespace qy::user {

WindowWidget::WindowWidget(Window* w, QWidget* parent) : QWidget(parent), m_window(w) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    UpdateWindowFlags();
    if (!(w->style & WS_CHILD)) setWindowTitle(QString());
}

WindowWidget::~WindowWidget() = default;

void WindowWidget::UpdateWindowFlags() {
    if (!m_window || (m_window->style & WS_CHILD)) return;
    Qt::WindowFlags f = Qt::Window | Qt::FramelessWindowHint;
    if (m_window->exStyle & WS_EX_TOOLWINDOW) f |= Qt::Tool;
    if (m_window->exStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    if (m_window->exStyle & WS_EX_NOACTIVATE) {
        f |= Qt::WindowDoesNotAcceptFocus;
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    if (windowFlags() != f) {
        const bool visible = isVisible();
        setWindowFlags(f);
        if (visible) show();
    }
}

void WindowWidget::SetMenuBar(QWidget* bar) {
    if (m_menuBar && m_menuBar != bar) m_menuBar->deleteLater();
    m_menuBar = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    LayoutMenuBar();
}

void WindowWidget::LayoutMenuBar() {
    if (!m_menuBar || !m_window) return;
    const Frame f = FrameOf(m_window);
    if (f.menuHeight == 0) {
        m_menuBar->hide();
        return;
    }
    const int width = m_window->rect.right - m_window->rect.left;
    m_menuBar->setGeometry(f.left, f.menuTop, std::max(0, width - f.left - f.right), f.menuHeight);
    m_menuBar->show();
}

namespace {
class ControlWatcher : public QObject {
public:
    ControlWatcher(HWND hwnd, QWidget* control, QObject* parent)
        : QObject(parent), m_hwnd(hwnd), m_control(control) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt may focus a control of a window a modal dialog has disabled; the keyboard stays with the dialog.
        if (e->type() == QEvent::FocusIn && FromHandle(m_hwnd) && GetFocus() != m_hwnd) {
            const Window* top = TopLevelOf(FromHandle(m_hwnd));
            if (top && !(top->style & WS_DISABLED)) SetFocus(m_hwnd);
        }
        // What a control does on a click (a menu at the pointer) asks where the click's message was.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(e);
            const QPointF p = mouse->globalPosition();
            NoteControlInput(POINT{static_cast<LONG>(p.x()), static_cast<LONG>(p.y())}, GetTickCount());
            if (e->type() == QEvent::MouseButtonPress && FromHandle(m_hwnd) &&
                !ControlPressFromQt(m_hwnd, mouse->button(), (m_control->focusPolicy() & Qt::ClickFocus) != 0))
                return true;
        }
        return false;
    }

private:
    HWND m_hwnd;
    QWidget* m_control;
};
}  // namespace

void WindowWidget::WatchControl(Window* w, QWidget* widget) {
    widget->installEventFilter(new ControlWatcher(w->Handle(), widget, widget));
    // A scroll area's clicks land on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->installEventFilter(new ControlWatcher(w->Handle(), widget, area->viewport()));
}

namespace {

// Qt paints a widget into an image of its window. When that is an image of opaque 32-bit pixels, one
// per device pixel, and the painter only moves the widget to its place in it, the parts go straight
// in, inside what Qt lets this paint reach; FALSE leaves the painting to the caller.
bool PaintIntoDeviceImage(QPainter& p, const qy::gdi::Surface& s, const QRegion& parts) {
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform& t = p.deviceTransform();
    if (image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate) return false;
    const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
    if (dx != t.dx() || dy != t.dy()) return false;
    QRegion reach(image->rect());
    if (!engine->systemClip().isEmpty()) reach &= engine->systemClip();
    // The painter began on the image, so the image is its own and its bits are the ones it paints.
    uchar* bits = const_cast<uchar*>(image->constBits());
    const qsizetype line = image->bytesPerLine();
    for (const QRect& target : parts.translated(dx, dy) & reach) {
        const QRect from = target.translated(-dx, -dy);
        qy::gdi::OpaqueCopy32(bits + target.top() * line + target.left() * 4, line,
                              reinterpret_cast<const uint8_t*>(s.Row32(from.top()) + from.left()), s.DownStep(),
                              target.width(), target.height());
    }
    return true;
}

}  // namespace

void WindowWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const qy::gdi::Surface* s = m_window ? m_window->surface.get() : nullptr;
    if (!s) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    const QRect bounds(0, 0, s->Width(), s->Height());
    if (!PaintIntoDeviceImage(p, *s, e->region() & bounds)) {
        // Elsewhere only the parts asked for are turned into pixels for Qt, through one buffer that
        // every window's paints share: a window that shows a few small changes costs those, not its
        // whole size.
        static QImage shown;
        for (const QRect& part : e->region()) {
            const QRect src = part.intersected(bounds);
            if (src.isEmpty()) continue;
            if (shown.width() < src.width() || shown.height() < src.height())
                shown = QImage(std::max(shown.width(), src.width()), std::max(shown.height(), src.height()),
                               QImage::Format_RGB32);
            CopySurfaceToImage(*s, src, &shown);
            p.drawImage(src.topLeft(), shown, QRect(QPoint(0, 0), src.size()));
        }
    }
    const QRegion rest = e->region().subtracted(QRegion(bounds));
    for (const QRect& r : rest) p.fillRect(r, Qt::white);
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    if (m_window) DeliverMouse(m_window, e, false);
}
void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (m_window) DeliverMouse(m_window, e, false);
}
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (m_window) DeliverMouse(m_window, e, true);
}
void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (m_window) DeliverMouse(m_window, e, false);
}
void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (m_window) DeliverKey(m_window, e, true);
}
void WindowWidget::keyReleaseEvent(QKeyEvent* e) {
    if (m_window) DeliverKey(m_window, e, false);
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (m_window && !(m_window->style & WS_CHILD)) TopLevelGeometryFromQt(m_window, geometry());
    LayoutMenuBar();
}

void WindowWidget::moveEvent(QMoveEvent*) {
    if (m_window && !(m_window->style & WS_CHILD)) TopLevelGeometryFromQt(m_window, geometry());
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    // The program decides: WM_CLOSE destroys the window or keeps it.
    e->ignore();
    if (m_window) PostMessage(m_window->Handle(), WM_SYSCOMMAND, 0xF060 /* SC_CLOSE */, 0);
}

void WindowWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && m_window && !(m_window->style & WS_CHILD))
        ActivatedFromQt(m_window, isActiveWindow());
    QWidget::changeEvent(e);
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (m_window && (m_window->exStyle & WS_EX_ACCEPTFILES) && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (m_window && (m_window->exStyle & WS_EX_ACCEPTFILES) && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void WindowWidget::dropEvent(QDropEvent* e) {
    if (m_window && (m_window->exStyle & WS_EX_ACCEPTFILES)) DeliverDrop(m_window, e);
}

}  // namespace qy::user
