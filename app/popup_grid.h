// Pop-up grids: small borderless pickers that open at the mouse, show a picture cut into equal cells,
// highlight the cell under the mouse while they hold the capture, and on button release post a command
// to their owner, which then reads the current cell and destroys the grid.
#pragma once

#include "platform/framework.h"

class CDrawableDib;
class CResFile;

class PopupGrid : public CWnd {
    DECLARE_DYNCREATE(PopupGrid)
public:
    PopupGrid() = default;
    // Destroys the window and deletes the picture.
    ~PopupGrid() override;

    // Takes the picture (owned from now on) and cuts it into colsRows[0] x colsRows[1] cells.
    void SetUp(UINT commandId, CWnd* owner, CDrawableDib* image, const int colsRows[2]);

    virtual void DrawGrid(CDC* dc);
    virtual void HighlightCell(const RECT* cell, CDC* dc);
    // Creates and shows the window near the screen point, inside the main window, and takes the capture.
    virtual BOOL PopUp(POINT screen);
    virtual void PaintWithCurrentCell(CDC* dc);

    // The cell under the mouse, from 1 row by row; 0 for none.
    int GetCurrentCell() const { return m_nCurrentCell; }
    // Cell n's rectangle in client pixels; empty for cells outside the grid.
    RECT GetCellRect(int n) const;
    // The cell at a client point, 0 outside the cells.
    int CellAt(CPoint point) const;
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    SIZE GetPictureSize() const { return SIZE{m_nWidth, m_nHeight}; }
    UINT GetCommandId() const { return m_nCommandId; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    // Moves the current cell to the one under the point, moving the highlight with it.
    void TrackPoint(CPoint point);

    BOOL m_bTracking = FALSE;
    CDrawableDib* m_pImage = nullptr;
    int m_nCellWidth = 30;
    int m_nCellHeight = 30;
    int m_nColumns = 10;
    int m_nRows = 10;
    int m_nWidth = 300;
    int m_nHeight = 300;
    UINT m_nCommandId = 0;
    CWnd* m_pOwner = nullptr;
    int m_nCurrentCell = 0;
    // Our own: the command goes to the owner's window, which may be gone before the release.
    HWND m_hOwner = nullptr;

    DECLARE_MESSAGE_MAP()
};

// A library's sheet, for picking one of its images; posts command 101.
class CLibraryPopupGrid : public PopupGrid {
public:
    CLibraryPopupGrid(CResFile* library, CWnd* owner);
    ~CLibraryPopupGrid() override;

protected:
    void* m_pSheetRecord = nullptr;
    CResFile* m_pLibrary = nullptr;
};

// 16 x 16 cells of 15 pixels showing the colour table.
class CColorPopupGrid : public PopupGrid {
public:
    static constexpr int kBuiltInColors = 217;

    CColorPopupGrid(CWnd* owner, UINT commandId);
    ~CColorPopupGrid() override;

    // Copies count colours (0x00RRGGBB); NULL takes the built-in table, which has 217 colours.
    void SetColors(int count, const DWORD* colors);
    int GetColorCount() const { return m_nColors; }
    // The COLORREF of the cell's colour and TRUE; 0 and FALSE for a cell without a colour (none chosen,
    // a blank cell past the table, or outside the grid).
    BOOL GetColor(COLORREF* out, int cell) const;

    void DrawGrid(CDC* dc) override;
    void HighlightCell(const RECT* cell, CDC* dc) override;

protected:
    void FreeColors();

    int m_nColors = 0;
    DWORD* m_pColors = nullptr;
};

// The built-in colours, 0x00RRGGBB, in cell order.
extern const DWORD kQyGridColors[CColorPopupGrid::kBuiltInColors];

// A colour grid popped up at the screen point, posting the command to the owner; NULL when it could not
// be shown.
CColorPopupGrid* QyOpenColorGrid(CWnd* owner, UINT commandId, POINT screen);
// Reads the colour of the grid's current cell, then destroys the grid and clears the pointer. TRUE when
// a colour was chosen; a NULL grid chooses nothing.
BOOL QyCloseColorGrid(CColorPopupGrid** grid, COLORREF* color);
// A library grid popped up at the screen point, posting command 101 to the owner; NULL when it could not
// be shown.
CLibraryPopupGrid* QyOpenLibraryGrid(CResFile* library, CWnd* owner, POINT screen);
// The cell chosen in the grid (from 1, 0 for none); the grid is destroyed and the pointer cleared.
int QyCloseLibraryGrid(CLibraryPopupGrid** grid);
