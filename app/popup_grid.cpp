/*
 * Runs a mouse-driven cell picker from opening to result. The open functions allocate a grid and
 * show it with PopUp; mouse messages go through TrackPoint, which keeps the current cell and its
 * highlight in step; a release posts the command, and the owner answers with the matching close
 * function, which reads the cell and deletes the grid. CellAt and GetCellRect share one geometry,
 * set by SetUp for pictures and directly by the colour grid's constructor. Drawing and
 * highlighting are virtual, so the colour grid replaces those two steps and keeps the tracking.
 */
#include "app/popup_grid.h"

#include <algorithm>
#include <cstring>

#include "images/packed_dib.h"
#include "library/library_file.h"
#include "objects/xor_outline_scope.h"
#include "platform/base/memory.h"
#include "platform/framework/app.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

// Entry n - 1 belongs to cell n, so reordering the table moves colours between cells. A colour may
// occur twice, so it does not identify its cell.
const DWORD kQyGridColors[CColorPopupGrid::kBuiltInColors] = {
    0x330099, 0x6633FF, 0x3300CC, 0x3300FF, 0x9999FF, 0x6633CC, 0xFFCCFF, 0x9966CC,
    0x663399, 0x330066, 0x9933CC, 0xCC99FF, 0xCC66FF, 0xFF99FF, 0x9966FF, 0x6600CC,
    0x6600FF, 0x9933FF, 0x9900FF, 0xCC33FF, 0xCC33FF, 0xCC00FF, 0xFF66FF, 0xFF33FF,
    0xFF00FF, 0x9900CC, 0x660099, 0xCC66CC, 0xCC33CC, 0xFF99CC, 0xFF66CC, 0xFF33CC,
    0x993399, 0xCC00CC, 0xFF00CC, 0xCC0099, 0x990099, 0xCC99CC, 0x996699, 0x663366,
    0x990066, 0xCC3399, 0x660066, 0xFF0099, 0xFF3399, 0xCC6699, 0x330033, 0x993366,
    0xCC3366, 0xCC0066, 0xFF6699, 0x660033, 0xFF0066, 0xFF3366, 0xFFCCCC, 0xFF9999,
    0xCC9999, 0xCC6666, 0xFF6666, 0x996666, 0x663333, 0x993333, 0x990033, 0xCC0033,
    0xFF0033, 0xFF3333, 0xCC3333, 0xFF6600, 0xFF3300, 0xFF6633, 0xCC6633, 0x660000,
    0x330000, 0xFF0000, 0x990000, 0xCC3300, 0xCC0000, 0x996633, 0xCC6600, 0xFFCC99,
    0xFF9966, 0x663300, 0xCC9966, 0x996600, 0xCC9933, 0xCC9900, 0xFFCC66, 0xFF9933,
    0x993300, 0xFF9900, 0xFFCC33, 0xFFCC00, 0xFFFF99, 0xFFFF66, 0xFFFF33, 0xFFFF00,
    0xCCCC00, 0x999900, 0x999966, 0xCCCC99, 0xFFFFCC, 0xCCCC33, 0xCCCC66, 0x999933,
    0x666633, 0x666600, 0x333300, 0xCCFF00, 0xCCFF33, 0x99CC33, 0x99CC00, 0xCCFF66,
    0xCCFF99, 0x99FF00, 0x669933, 0x336600, 0x336633, 0x669966, 0x66CC66, 0x99FF99,
    0x66FF66, 0x339933, 0x99CC99, 0x99FF66, 0x99FF33, 0x66CC33, 0x66CC00, 0x99CC66,
    0x669900, 0x339900, 0x66FF33, 0x66FF00, 0xCCFFCC, 0x99FFCC, 0x66FF99, 0x33FF99,
    0x33FF00, 0x33FF33, 0x33CC00, 0x33CC33, 0x33FF66, 0x00FF00, 0x33CC66, 0x006600,
    0x003300, 0x009900, 0x00FF33, 0x00FF66, 0x00FF99, 0x00CC66, 0x00CC00, 0x00CC33,
    0x009933, 0x66CC99, 0x339966, 0x33CC99, 0x006633, 0x009966, 0x00CC99, 0xCCFF66,
    0x33FFCC, 0x00FFCC, 0x009999, 0x00CCCC, 0x33CCCC, 0x003333, 0x006666, 0x339999,
    0x66CCCC, 0x336666, 0x669999, 0x99CCCC, 0xCCFFFF, 0x99FFFF, 0x66FFFF, 0x33FFFF,
    0x00FFFF, 0x00CCFF, 0x66CCFF, 0x33CCFF, 0x3399CC, 0x006699, 0x0099CC, 0x0099FF,
    0x0066CC, 0x003399, 0x3366CC, 0x003366, 0x6699FF, 0x3366FF, 0x3399FF, 0x0066FF,
    0x0033CC, 0x336699, 0x000033, 0x333366, 0x666699, 0x9999CC, 0x333399, 0x6666CC,
    0xCCCCFF, 0x3333FF, 0x3333CC, 0x6666FF, 0x000066, 0x000099, 0x0000CC, 0x0000FF,
    0x0033FF, 0x6699CC, 0x99CCFF, 0xFFFFFF, 0xCCCCCC, 0x999999, 0x666666, 0x333333,
    0x000000,
};

namespace {

// The grid's frame: a border and a client edge on every side.
constexpr int kFrame = 6;

// The table has red in the high byte and COLORREF has it in the low one: 0x6633FF becomes
// 0x00FF3366.
COLORREF FromRgb(DWORD rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// ---- PopupGrid ----

IMPLEMENT_DYNCREATE(PopupGrid, CWnd)

BEGIN_MESSAGE_MAP(PopupGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

PopupGrid::~PopupGrid() {
    if (m_hWnd) DestroyWindow();
    delete m_pImage;
}

// May be called again: the old picture is deleted unless the same one is passed, and the current
// cell is reset because its number belonged to the old division.
void PopupGrid::SetUp(UINT commandId, CWnd* owner, CDrawableDib* image, const int colsRows[2]) {
    m_pOwner = owner;
    m_hOwner = owner ? owner->GetSafeHwnd() : nullptr;
    m_nCommandId = commandId;
    if (image != m_pImage) delete m_pImage;
    m_pImage = image;
    m_nCurrentCell = 0;
    SIZE size{0, 0};
    if (image) image->GetSize(&size);
    m_nWidth = std::max<LONG>(size.cx, 0);
    m_nHeight = std::max<LONG>(size.cy, 0);
    // Counts from a file may be anything: at least one cell, and cells at least a pixel wide and high.
    m_nColumns = std::max(colsRows[0], 1);
    m_nRows = std::max(colsRows[1], 1);
    // With 8 columns asked for, a picture 5 pixels wide gets 5 columns of 1 pixel.
    if (m_nWidth > 0) m_nColumns = std::min(m_nColumns, m_nWidth);
    if (m_nHeight > 0) m_nRows = std::min(m_nRows, m_nHeight);
    // Division rounds down: 300 pixels in 8 columns give cells of 37 and leave 4 pixels over. The
    // minimum of 1 matters without a picture, where the width is 0 and CellAt must still not
    // divide by zero.
    m_nCellWidth = std::max(m_nWidth / m_nColumns, 1);
    m_nCellHeight = std::max(m_nHeight / m_nRows, 1);
}

RECT PopupGrid::GetCellRect(int n) const {
    if (n < 1 || n > m_nColumns * m_nRows) return RECT{0, 0, 0, 0};
    // In 8 columns of 30 by 30 pixels, cell 10 has column 1 and row 1, so its rectangle is 30, 30,
    // 60, 60.
    const int left = ((n - 1) % m_nColumns) * m_nCellWidth;
    const int top = ((n - 1) / m_nColumns) * m_nCellHeight;
    return RECT{left, top, left + m_nCellWidth, top + m_nCellHeight};
}

int PopupGrid::CellAt(CPoint point) const {
    if (point.x < 0 || point.y < 0 || point.x >= m_nWidth || point.y >= m_nHeight) return 0;
    const int column = point.x / m_nCellWidth;
    const int row = point.y / m_nCellHeight;
    // The strip a picture leaves past its last whole cell belongs to no cell.
    if (column >= m_nColumns || row >= m_nRows) return 0;
    // The inverse of GetCellRect: in that same grid the point 45, 45 has column 1 and row 1,
    // giving 1 * 8 + 1 + 1 = 10.
    return row * m_nColumns + column + 1;
}

void PopupGrid::DrawGrid(CDC* dc) {
    if (!m_pImage) return;
    dc->FillSolidRect(0, 0, m_nWidth, m_nHeight, RGB(255, 255, 255));
    m_pImage->Draw(dc, POINT{0, 0}, nullptr);
}

// Inverting twice restores the pixels. An override must also undo itself on a second call, because
// TrackPoint erases a highlight by drawing it again.
void PopupGrid::HighlightCell(const RECT* cell, CDC* dc) { dc->InvertRect(cell); }

void PopupGrid::PaintWithCurrentCell(CDC* dc) {
    // The picture is redrawn before the highlight, so the toggle starts from plain pixels. In a
    // partial repaint both are clipped to the same area, and the rest of the highlight stays as it
    // was.
    DrawGrid(dc);
    if (m_nCurrentCell) {
        const RECT cell = GetCellRect(m_nCurrentCell);
        HighlightCell(&cell, dc);
    }
}

BOOL PopupGrid::PopUp(POINT p) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CWnd* main = AfxGetMainWnd();
    HWND mainHwnd = main ? main->GetSafeHwnd() : nullptr;
    RECT r{0, 0, screenWidth, screenHeight};
    if (mainHwnd) ::GetWindowRect(mainHwnd, &r);
    if (!::PtInRect(&r, p)) {
        // Right and bottom lie just outside the rectangle, hence the - 1; the inner max keeps the
        // clamp's bounds in order when the rectangle is empty.
        p.x = std::clamp<LONG>(p.x, r.left, std::max(r.left, r.right - 1));
        p.y = std::clamp<LONG>(p.y, r.top, std::max(r.top, r.bottom - 1));
    }
    // Opens to the left of, or above, a point too near the right or bottom edge.
    POINT q{p.x + m_nWidth, p.y + m_nHeight};
    if (q.x > r.right) q.x = p.x - m_nWidth;
    if (q.y > r.bottom) q.y = p.y - m_nHeight;
    // For a grid 240 wide, a point at 900 and a right edge at 1000, q.x goes from 1140 to 660, and
    // the smaller value, 660, is the left side.
    int x = std::min(p.x, q.x), y = std::min(p.y, q.y);
    const int width = m_nWidth + kFrame, height = m_nHeight + kFrame;
    // Whatever the main window's place, the whole grid stays on the screen.
    x = std::clamp(x, 0, std::max(0, screenWidth - width));
    y = std::clamp(y, 0, std::max(0, screenHeight - height));

    LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    // The grid never takes the activation: the window it opened over keeps its focus and its interaction.
    if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, " ", WS_POPUP | WS_BORDER, x, y, width,
                  height, mainHwnd, nullptr))
        return FALSE;
    ShowWindow(SW_SHOW);
    // With the capture, moves outside the window arrive too; CellAt returns 0 for them and the
    // highlight goes out.
    SetCapture();
    return TRUE;
}

void PopupGrid::OnPaint() {
    CPaintDC dc(this);
    PaintWithCurrentCell(&dc);
}

void PopupGrid::OnLButtonDown(UINT, CPoint point) {
    // Takes the capture again in case it was lost since PopUp.
    SetCapture();
    m_bTracking = TRUE;
    TrackPoint(point);
}

void PopupGrid::OnMouseMove(UINT, CPoint point) { TrackPoint(point); }

void PopupGrid::TrackPoint(CPoint point) {
    const int previous = m_nCurrentCell;
    m_nCurrentCell = CellAt(point);
    if (m_nCurrentCell == previous) return;
    // Highlighting toggles, so drawing both cells moves it.
    CClientDC dc(this);
    if (m_nCurrentCell) {
        const RECT cell = GetCellRect(m_nCurrentCell);
        HighlightCell(&cell, &dc);
    }
    if (previous) {
        const RECT cell = GetCellRect(previous);
        HighlightCell(&cell, &dc);
    }
}

void PopupGrid::OnLButtonUp(UINT, CPoint point) {
    // A release counts after a press seen by the grid, so letting go of the button that opened it
    // chooses nothing. Once the capture is released, a further release without a new press posts
    // nothing.
    if (!m_bTracking || CWnd::GetCapture() != this) return;
    // The choice is the cell under the release.
    TrackPoint(point);
    ReleaseCapture();
    // Posted, not sent: the owner deletes the grid in response, which must not happen while this
    // method is still running. A release outside the cells posts as well, with cell 0 current.
    if (m_hOwner) ::PostMessage(m_hOwner, WM_COMMAND, MAKEWPARAM(m_nCommandId, 0), 0);
}

// ---- CLibraryPopupGrid ----

CLibraryPopupGrid::CLibraryPopupGrid(CResFile* library, CWnd* owner) : m_pLibrary(library) {
    int colsRows[2] = {8, 15};
    CDrawableDib* image = nullptr;
    if (library) {
        QyLibraryLayout layout;
        if (QyReadLibraryLayout(library, &layout) && layout.columns >= 1 && layout.rows >= 1) {
            colsRows[0] = layout.columns;
            colsRows[1] = layout.rows;
        }
        // A library without a readable sheet shows no picture and has no cells, so nothing can be picked.
        const LONG size = library->GetRecordSize(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID);
        if (size > 0) m_pSheetRecord = library->ReadRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID);
        if (m_pSheetRecord) image = new CDrawableDib(m_pSheetRecord, static_cast<size_t>(size));
    }
    // Without an image the size becomes 0 and CellAt returns 0 for each point.
    SetUp(ID_LIBRARY_POPUP_FINISHED, owner, image, colsRows);
}

CLibraryPopupGrid::~CLibraryPopupGrid() {
    // The order matters: the window goes while there is still a picture to paint, then the
    // picture, then the record it views. Clearing m_pImage keeps the base destructor from deleting
    // it again. The library must outlive the grid.
    if (m_hWnd) DestroyWindow();
    // The picture only views the record, which goes back to the library.
    delete m_pImage;
    m_pImage = nullptr;
    if (m_pSheetRecord && m_pLibrary) m_pLibrary->FreeRecord(m_pSheetRecord);
}

// ---- CColorPopupGrid ----

CColorPopupGrid::CColorPopupGrid(CWnd* owner, UINT commandId) {
    m_pOwner = owner;
    m_hOwner = owner ? owner->GetSafeHwnd() : nullptr;
    m_nCommandId = commandId;
    // SetUp is not used because there is no picture; 16 cells of 15 pixels make the 240.
    m_nCellWidth = m_nCellHeight = 15;
    m_nColumns = m_nRows = 16;
    m_nWidth = m_nHeight = 240;
    SetColors(256, nullptr);
}

CColorPopupGrid::~CColorPopupGrid() {
    if (m_hWnd) DestroyWindow();
    FreeColors();
}

void CColorPopupGrid::FreeColors() {
    if (m_pColors) VirtualFree(m_pColors, 0, MEM_RELEASE);
    m_pColors = nullptr;
    // A count of 0 keeps DrawGrid and GetColor from indexing the freed array.
    m_nColors = 0;
}

void CColorPopupGrid::SetColors(int count, const DWORD* colors) {
    // The old array goes first, so the colours passed in must not point into it. If the count is
    // not positive or the allocation fails, the grid is left with no colours and its cells stay
    // blank.
    FreeColors();
    if (!colors) {
        // The table has fewer colours than the grid has cells; the rest stay blank.
        colors = kQyGridColors;
        count = std::min(count, kBuiltInColors);
    }
    if (count <= 0) return;
    m_pColors = static_cast<DWORD*>(VirtualAlloc(nullptr, static_cast<SIZE_T>(count) * sizeof(DWORD), MEM_COMMIT,
                                                 PAGE_READWRITE));
    if (!m_pColors) return;
    std::memcpy(m_pColors, colors, static_cast<size_t>(count) * sizeof(DWORD));
    m_nColors = count;
}

BOOL CColorPopupGrid::GetColor(COLORREF* out, int cell) const {
    const BOOL has = cell >= 1 && cell <= m_nColors && cell <= m_nColumns * m_nRows;
    // The 0 written for a missing colour is also black, a colour of the table (cell 217), so the
    // return value has to be checked.
    if (out) *out = has ? FromRgb(m_pColors[cell - 1]) : 0;
    return has;
}

void CColorPopupGrid::DrawGrid(CDC* dc) {
    dc->FillSolidRect(0, 0, m_nWidth, m_nHeight, RGB(255, 255, 255));
    for (int n = std::min(m_nColors, m_nColumns * m_nRows); n >= 1; --n) {
        RECT cell = GetCellRect(n);
        ::InflateRect(&cell, -2, -2);
        // The inset of 2 leaves an 11 by 11 swatch within each 15-pixel cell, with white around
        // it.
        dc->FillSolidRect(&cell, FromRgb(m_pColors[n - 1]));
    }
}

void CColorPopupGrid::HighlightCell(const RECT* cell, CDC* dc) {
    CXorOutlineScope scope(dc, 2);
    dc->Rectangle(cell);
}

// ---- opening and closing ----

CColorPopupGrid* QyOpenColorGrid(CWnd* owner, UINT commandId, POINT screen) {
    // On success the caller holds the grid and gives it back through QyCloseColorGrid; when PopUp
    // fails it is deleted here.
    auto* grid = new CColorPopupGrid(owner, commandId);
    if (!grid->PopUp(screen)) {
        delete grid;
        return nullptr;
    }
    return grid;
}

BOOL QyCloseColorGrid(CColorPopupGrid** grid, COLORREF* color) {
    CColorPopupGrid* open = *grid;
    *grid = nullptr;
    // The colour is read before the delete. With a NULL grid, *color is left untouched; an open
    // grid with no cell chosen sets it to 0.
    const BOOL chosen = open && open->GetColor(color, open->GetCurrentCell());
    delete open;
    return chosen;
}

CLibraryPopupGrid* QyOpenLibraryGrid(CResFile* library, CWnd* owner, POINT screen) {
    auto* grid = new CLibraryPopupGrid(library, owner);
    if (!grid->PopUp(screen)) {
        delete grid;
        return nullptr;
    }
    return grid;
}

int QyCloseLibraryGrid(CLibraryPopupGrid** grid) {
    CLibraryPopupGrid* open = *grid;
    *grid = nullptr;
    // Read before the delete, since the number is held in the grid.
    const int cell = open ? open->GetCurrentCell() : 0;
    delete open;
    return cell;
}
