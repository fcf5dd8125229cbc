// The library maker: the one frame in which image libraries are made and edited. The thumbnail sheet
// is on the left, the selected cell's full image on the right; every change is written to the library
// file at once.
#pragma once

#include <functional>

#include "library/library_file.h"
#include "platform/framework.h"
#include "resources/resource_ids.h"

class CDibSurface;
class CProgressDlg;
class CResFile;

class CLibraryMaker : public CFrameWnd {
    DECLARE_DYNCREATE(CLibraryMaker)
public:
    CLibraryMaker();
    ~CLibraryMaker() override;

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    // path NULL asks for one. FALSE when cancelled or failed.
    BOOL NewLibrary(const char* path);
    // library NULL asks for a file, or shows the current library again when there is one.
    BOOL OpenLibrary(CResFile* library);
    void CloseLibrary();
    // The current library, which the maker then neither asks about nor closes.
    CResFile* TakeLibraryFile();
    BOOL GetOwnFileFlag() const { return m_bOwnFile; }
    void SetOwnFileFlag(BOOL own) { m_bOwnFile = own; }
    // Puts another library in place of the current one: open tries it (NewLibrary or OpenLibrary). When
    // that fails the current library is shown again; when it succeeds a library the maker owned is closed.
    BOOL ReplaceLibrary(const std::function<BOOL()>& open);

    // Imports every image file of the folder into consecutive cells; 0 when all were taken.
    int ImportFolder(CString folder, CProgressDlg* progress);
    // TRUE when the selection wrapped past the last cell; for a GIF the decoder's code.
    BOOL ImportFile(CString path, DWORD kind);
    int ImportGif(CString path);
    // 0 with out made from the file; -1 when the file could not be read (out then empty).
    int ReadImageFile(CDibSurface* out, CString path, BOOL isJpeg);

    // Selects cell n, wrapping around the ends; TRUE when it wrapped, FALSE also when n is selected.
    BOOL SelectCell(int n);
    void SaveUndo();
    int DrawIntoCell(CDibSurface* image);
    void FitIntoCell(SIZE* size, RECT* area) { QyFitIntoCell(size, area); }

    CResFile* GetLibraryFile() const { return m_pLibrary; }
    int GetSelectedCell() const { return m_nSelected; }
    QyLibraryLayout GetLayout() const;
    const RECT& GetSheetRect() const { return *m_prcSheet; }
    const RECT& GetPreviewRect() const { return *m_prcPreview; }
    CDibSurface* GetSheet() const { return m_pSheet; }
    BOOL IsPreviewStretched() const { return m_bStretchPreview; }
    BOOL CanUndo() const { return m_pUndoCell != nullptr; }
    // The image a CF_QLYIMAGE block stands for when it is the block this maker placed and still holds
    // the number it was given; NULL for any other block (placed by another window, left by a maker
    // that is gone, or of another size or number).
    CDibSurface* GetClipImage(HANDLE block) const;

    // The six drawing slots.
    virtual void DrawPreview(CDC* dc);
    virtual void DrawSheet(CDC* dc);
    virtual void PaintBackground(CDC* dc);
    virtual void DrawSheetFrame(CDC* dc);
    virtual void DrawPreviewFrame(CDC* dc);
    virtual void MakeFreshSheet();

    // Command handlers, called by the menu, the accelerators and the context menu.
    afx_msg void OnFileNewLibrary();
    afx_msg void OnFileOpenLibrary();
    afx_msg void OnFileCloseLibrary();
    afx_msg void OnFileSaveLibrary();
    afx_msg void OnFileSaveLibraryAs();
    afx_msg void OnFileImportFile();
    afx_msg void OnFileAddLibraryToToolbar();
    afx_msg void OnUpdateFileAddLibraryToToolbar(CCmdUI* ui);
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* ui);
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);
    afx_msg void OnEditDelete();
    // Our own: the commands that need a library are off without one.
    afx_msg void OnUpdateNeedsLibrary(CCmdUI* ui);

protected:
    BOOL CreateFrame();
    void ReadLayout();
    void WriteBlankCell();
    BOOL LoadCellImage();

    // A progress window of that caption and range, shown; NULL when it cannot be made.
    virtual CProgressDlg* BeginProgress(LPCSTR caption, int range);
    // One step, with the text shown first when there is one; nothing without a window.
    virtual void StepProgress(CProgressDlg* progress, const CString* text);
    // complete: bar full and the pause before it goes.
    virtual void EndProgress(CProgressDlg* progress, BOOL complete);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnDestroyClipboard();

    HGLOBAL m_hClipImage = nullptr;
    HGLOBAL m_hClipDib = nullptr;
    BOOL m_bTracking = FALSE;
    BOOL m_bCreated = FALSE;
    int m_nColumns = 8;
    int m_nRows = 15;
    int m_nCellHeight = 0;
    int m_nCellWidth = 0;
    int m_nSheetHeight = 300;
    int m_nSheetWidth = 160;
    int m_nImageCount = 120;
    int m_nUnused = 0;
    void* m_pUndoCell = nullptr;
    int m_nUndoCell = 0;
    LONG m_cbUndoCell = 0;
    CWnd* m_pOwner = nullptr;
    CResFile* m_pLibrary = nullptr;
    RECT* m_prcSheet = nullptr;
    RECT* m_prcPreview = nullptr;
    int m_nSelected = 0;
    CDibSurface* m_pUndoSheet = nullptr;
    CDibSurface* m_pSheet = nullptr;
    CDibSurface* m_pCellImage = nullptr;
    BOOL m_bOwnFile = TRUE;
    char m_szFilter[40] = {};
    BOOL m_bStretchPreview = FALSE;
    // Our own: the image that the CF_QLYIMAGE block placed by this maker stands for, and the number
    // that block holds.
    CDibSurface* m_pClipImage = nullptr;
    DWORD m_dwClipNumber = 0;
    // Our own: cells changed so far, so that an import steps back only over a cell it filled.
    int m_nCellChanges = 0;

private:
    // The selected cell's record written from the image; 0 when nothing could be written.
    LONG WriteCell(const CDibSurface& image);
    // Writes the image (NULL: the blank cell) into the selected cell and its place on the sheet, as one
    // undoable change.
    void ChangeCell(CDibSurface* image);
    void DropCellImage();
    void DropUndo();
    void InvalidateCells();
    void RedrawSheet();
    BOOL InSheet(CPoint pt) const;
    int CellAtPoint(CPoint pt) const;
    void ReleaseClipImage();
    DECLARE_MESSAGE_MAP()
};
