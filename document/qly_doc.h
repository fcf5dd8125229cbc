// CQlyDoc: one open applet. Its working store is a private copy of its file, made when the document
// opens or is new: images, sounds and the like go into the copy as they are made, and only a save
// replaces the file itself, so a crash or a close without saving leaves the file as it was last saved.
// It owns the object list between two end nodes, the applet's action lists, the named values and the
// offscreen frame buffer that every paint copies from.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "document/dirty_rects.h"
#include "document/doc_records.h"
#include "interactivity/action_host.h"
#include "platform/framework.h"
#include "platform/framework/doc_view.h"

class CActionList;
class CAnimationPlayer;
class CAppletView;
class CColorPopupGrid;
class CDibSurface;
class CEdit;
class CGifWriter;
class CGraphic;
class CImageGraphic;
class CInputBox;
class CLibraryPopupGrid;
class CNamedValue;
struct CObjectsClip;
class CObjectNode;
class CParameterList;
class CPathPolyline;
class CPolygonGraphic;
class CResFile;
class CUndoManager;
class CValue;

// Interaction modes: editing a motion path, and Run mode.
constexpr int MODE_PATH_EDIT = 22;
constexpr int MODE_RUN = 27;

class CQlyDoc : public CDocument, public CActionHost {
    DECLARE_DYNCREATE(CQlyDoc)
public:
    CQlyDoc();
    ~CQlyDoc() override;

    void SetPathName(LPCSTR path, BOOL addToMRU = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    BOOL OnSaveDocument(LPCSTR path) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;

    CView* GetFirstView() const;
    // The first view as the applet's window; nullptr when there is none of that kind.
    CAppletView* GetAppletView() const;
    // The working container, the private copy.
    CResFile* GetContainerFile() const { return m_pResFile; }
    // The document's own file: the one opened or last saved, else the new document's scratch file.
    void GetContainerPath(CString& out) const;
    BOOL IsScratch() const { return m_bDeleteOnClose; }
    // What the actions ask of their document.
    BOOL GetObjectName(LONG id, CString& name) const override;
    HWND GetFirstViewWindow() const override;

    CObjectNode* GetHead() const { return m_pHead; }
    CObjectNode* GetTail() const { return m_pTail; }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    // Stops what the user is doing (view nullptr: the first view): the mode returns to idle and the
    // view lets go of the mouse.
    void EndInteraction(CWnd* view = nullptr);

    // --- document records
    // Each FALSE when a record is present but its contents do not fit its bytes. Details shorter than
    // their layout keep the current ones; after the objects the next id lies past every id in use.
    BOOL LoadAppletDetails();
    BOOL LoadAppletLists();
    BOOL LoadValues();
    BOOL LoadObjects();
    int WriteActionList(CActionList* list, LONG type, LONG id);
    int ReadActionList(CActionList* list, LONG type, LONG id);
    int LoadParameters(LONG id, CParameterList* list);
    // id -1 takes a new one; the id used, or -1 when the record could not be written.
    LONG SaveParameters(CParameterList* list, LONG id);

    // --- the Import command: a file chosen in the open-file dialog comes in by its kind (an image, a
    // library, a text or a sound); anything else, and a folder, does nothing
    afx_msg void OnFileImport();
    void ImportFile();

    // --- imported text: the file becomes a Text object as wide as the applet, centred in it; an
    // unreadable or empty file adds nothing
    void ImportTextFile(CString path);
    // --- an imported sound; a sound that cannot be stored (a full disk) is told
    void ImportSoundFile(const CString& path);

    // --- imported images
    // code: the path's last four characters, lower-cased, as a little-endian word (".bmp", "jpeg"...).
    // 0, or for a GIF file the decoder's last result.
    int ImportImageFile(CString path, int code);
    // Every image of the file becomes a cell of one new object.
    int ImportGifFile(CString path);
    // The packed surface as image record id of the container; the bytes written, 0 when none, the
    // container's reason then in *status when given.
    int WriteImageRecord(CDibSurface* surface, int id, LONG* status = nullptr);
    // Moves the object so that its centre is the applet's.
    void CenterInFrame(CGraphic* graphic);
    // The applet at the origin: the first view's client area, else the applet size.
    CRect GetAppletFrame() const;

    // --- sounds, by index from 1 in the container's order
    int GetSoundCount();
    int AddSound(LPCSTR path);
    int ImportSound();
    void GetSoundTitle(int index, CString& text);
    void GetSoundPath(int index, CString& text);

    // --- named values, newest first
    CNamedValue* GetFirstValue() const { return m_pValues; }
    CNamedValue* AddValue(const CString& name, const CValue& value);
    CNamedValue* GetNthValue(int n, LONG type) const;
    void GetNthValueName(int n, LONG type, CString& text) const;
    int CountValues(LONG type) const;
    void GetValueType(LONG id, LONG* type, LONG* subtype) const;
    CNamedValue* FindValue(LONG id) const override;
    CNamedValue* FindValueByName(const CString& name) const;
    void GetValueName(LONG id, CString& text) const;

    // --- action sets, by index from 1
    int GetActionSetCount();
    void GetActionSetName(int index, CString& text);
    LONG SaveActionSet(const CString& name, CActionList* list);
    LONG DeleteActionSet(int index);
    CActionList* LoadActionSet(int index);

    // --- applet settings
    CActionList* GetStartList() const { return m_pStartList; }
    CActionList* GetEnterList() const { return m_pEnterList; }
    CActionList* GetLeaveList() const { return m_pLeaveList; }
    COLORREF GetBackground() const { return m_crBackground; }
    void SetBackground(COLORREF color) { m_crBackground = color; }
    LONG GetAccess() const { return m_nAccess; }
    const CString& GetURL() const { return *m_pstrURL; }
    // A URL makes the access the URL's length; online and local access keep the URL text aside.
    void SetAccess(LONG access, const CString* url);
    BOOL IsTransparent() const { return m_bTransparent; }
    void SetTransparent(BOOL on) { m_bTransparent = on; }
    BOOL UsesSystemPalette() const { return m_bSystemPalette; }
    void SetSystemPalette(BOOL on) { m_bSystemPalette = on; }
    BOOL IsJavaOnlyHtml() const { return m_bJavaOnlyHtml; }
    void SetJavaOnlyHtml(BOOL on) { m_bJavaOnlyHtml = on; }
    int GetNextId() const { return m_nNextId; }
    int TakeNextId() { return m_nNextId++; }

    // --- frame buffer and drawing
    BOOL SetFrameDirty(BOOL dirty);
    BOOL IsFrameDirty() const { return m_bFrameDirty; }
    void GetAppletSize(SIZE* size) const;
    void SetAppletSize(const int size[2]);
    void SetAppletSize(int width, int height);
    void ResizeFrameBuffer(int width, int height);
    // Whoever is handed the buffer may draw on it.
    CDibSurface* GetFrameBuffer() const {
        m_bFrameBlank = FALSE;
        return m_pFrameBuffer;
    }
    void GetFrameBufferSize(SIZE* size) const;
    void DrawFrame(CDC* dc, const RECT* update, BOOL withSelection);
    void DrawFramePreview(const RECT* box, CDC* dc);
    void PrintFrame(CDC* printerDC);
    // The rectangle a box shows an applet of that size in: the box's shape kept, centred.
    static CRect PreviewRect(const RECT* box, int width, int height);

    afx_msg void OnFileClose();

    // --- Run mode: the applet plays in its view
    void StartRun();
    void StopRun();
    // The timer step: a frame when one is due, and the note.
    void RunTick() override;
    // One frame at the tick, due or not, without the note.
    void RenderRunFrame(DWORD tick);
    void RunLButtonDown(CPoint point);
    void RunMouseMove(CPoint point);
    void RunKeyPress(UINT ch, UINT flags);
    void RunSpriteDrag(CPoint point);
    BOOL IsMouseInApplet() const { return m_bMouseInApplet; }
    const CRect& GetAppletRect() const { return m_rcApplet; }
    // Runs a list and the lists its Send click messages lead to.
    void RunActionList(CActionList* list);
    // The click list of the frontmost object under the point that has one; sets the running object.
    CActionList* HitTestClickable(CPoint point);
    CObjectNode* HitTestEnterLeave(CPoint point);
    // With an id the input boxes of that value show it again; with 0 every box's text goes into its value.
    void RefreshInputBoxes(LONG valueId) override;
    // Whether the window is one of the Run-mode input boxes (focus there does not end Run mode).
    BOOL IsInputBoxWindow(CWnd* window) const;
    CInputBox* GetInputBoxes() const { return m_pInputBoxes; }
    void PlaySoundFile(LPCSTR path, DWORD flags) override;
    BOOL CreateRunBuffers();
    // The background and every object that is not animated, back to front, as Run mode's frame holds them.
    void PaintStillObjects(CDC* dc, const RECT& applet, COLORREF background);
    // One player per animated object, back to front; the caller frees the chain.
    CAnimationPlayer* BuildPlayerChain();
    // The text fields in the order of Run mode's input boxes: the last field first.
    std::vector<CObjectNode*> GetInputBoxFields() const;
    void ScrollNote(DWORD tick);
    CAnimationPlayer* GetPlayers() const { return m_pPlayers; }
    CDibSurface* GetRunBuffer() const { return m_pRunBuffer; }
    int GetTrackedObjectId() const { return m_nTrackedObjectId; }
    // --- the dirty rectangles of a frame
    void ClearDirtyRects() { m_dirty.Clear(); }
    void AddDirtyRect(const RECT& rect) { m_dirty.Add(rect); }
    void AddPlayerRect(CAnimationPlayer* player);
    const CDirtyRectList& GetDirtyRects() const { return m_dirty; }
    void RestoreDirtyRects();
    void BlitDirtyRects();
    // --- what the actions ask of Run mode
    BOOL IsRunning() const override { return m_nMode == MODE_RUN; }
    LONG GetActionObjectId() const override { return m_nActionObjectId; }
    void GetStatusText(CString& out) const override;
    void SetStatusText(const CString* text, BOOL append) override;
    BOOL HasPlayer(LONG id) const override;
    BOOL IsPlayerPlaying(LONG id) const override;
    int IsPlayerVisible(LONG id) const override;
    void SetPlayerVisible(LONG id, BOOL visible) override;
    void MovePlayerCell(LONG id, int cells) override;
    void StepPlayer(LONG id) override;
    BOOL CanStartPlayer(LONG loops, LONG whileId) const override;
    void StartPlayer(LONG id, LONG loops, LONG whileId, LONG duration) override;
    void StopPlayers(LONG id, BOOL paused) override;
    void TrackSprite(LONG id) override;
    BOOL IsInputPending() const override;

    // --- editing controller: the view's mouse and keys, interaction modes, arranging, undo
    CUndoManager* GetUndoManager() const { return m_pUndoManager; }
    void HandleLButtonDown(CPoint point, CWnd* view, UINT flags);
    void HandleMouseMove(CPoint point, CWnd* view, UINT flags);
    void HandleLButtonUp(CPoint point, CWnd* view, UINT flags);
    void HandleLButtonDblClk(CPoint point, CWnd* view, UINT flags);
    void HandleRButtonDown(CPoint point, CWnd* view, UINT flags);
    // Backspace, Tab and the arrow keys; Shift and Ctrl from the key state.
    void HandleKey(UINT virtualKey);
    void OnViewFocusChange(CWnd* view, BOOL gained);
    CEdit* GetInPlaceEdit() const { return m_pInPlaceEdit; }
    // The cursors over editable points and over the motion path being edited; FALSE when none was set.
    BOOL SetPointEditCursor(CPoint point);
    BOOL SetPathEditCursor(CPoint point);
    // --- colours: the grid's picks, what the application's pen and fill give the selection, the frame
    void SetSelectionFill(const LOGBRUSH& fill);
    void SetSelectionLine(const LOGPEN& pen);
    // No undo step and no modified flag; the frame is drawn again.
    void SetBackgroundColor(COLORREF color);
    // The frame buffer's pixel inside the applet, 0xFF000000 outside it.
    COLORREF GetFramePixel(int x, int y) const;
    CColorPopupGrid* GetColorPopup() const { return m_pColorPopup; }
    afx_msg void OnBackgroundColorPicked();
    afx_msg void OnObjectColorPicked();
    // Before the application's current tool changes.
    void OnToolChange(int newTool);
    // The one way into the list: the graphic becomes the frontmost object, alone selected.
    CObjectNode* AddObject(std::unique_ptr<CGraphic> graphic);
    void CreateShapeFromDrag(int mode, POINT a, POINT b);
    void FinishPolygon(CWnd* view);
    // The in-place editor over a dragged-out text box (a and b its corners), kept inside the frame.
    void BeginTextEdit(CWnd* view, const POINT* a, const POINT* b);
    // The editor's text into the object edited, or into a new Text object; the editor goes away.
    void CommitTextEdit();
    void BeginPathEdit(CObjectNode* node);
    void FinishPathEdit(CWnd* view);
    CPathPolyline* GetEditedPath() const { return m_pPath; }
    CPolygonGraphic* GetNewPolygon() const { return m_pNewPolygon; }
    BOOL SelectionAcceptsKeyColor();
    afx_msg void OnObjectsSendToBack();
    afx_msg void OnObjectsBringToFront();
    afx_msg void OnObjectsMoveBackward();
    afx_msg void OnObjectsMoveForward();
    afx_msg void OnEditUndo();
    // The view's update of the Undo item.
    void OnUpdateEditUndo(CCmdUI* ui);
    // --- applet-wide commands, the Grid moves and the library toolbar's buttons
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* ui);
    afx_msg void OnFileAppletDetails();
    afx_msg void OnEditValues();
    afx_msg void OnFileFitAppletToSelection();
    afx_msg void OnUpdateFileFitAppletToSelection(CCmdUI* ui);
    afx_msg void OnGridRight();
    afx_msg void OnGridLeft();
    afx_msg void OnGridUp();
    afx_msg void OnGridDown();
    afx_msg void OnUpdateGrid(CCmdUI* ui);
    afx_msg void OnLibraryItem(UINT id);
    afx_msg void OnLibraryPopupFinished();
    CLibraryPopupGrid* GetLibraryPopup() const { return m_pLibraryPopup; }
    // Deselects every object and selects the node (none: only the deselection), handles drawn.
    void SelectNode(CObjectNode* node);
    // --- object commands
    afx_msg void OnAlignLeftEdges();
    afx_msg void OnAlignRightEdges();
    afx_msg void OnAlignTopEdges();
    afx_msg void OnAlignBottomEdges();
    afx_msg void OnAlignHorizontalCenters();
    afx_msg void OnAlignVerticalCenters();
    afx_msg void OnObjectsOriginalSize();
    afx_msg void OnObjectsZoomIn();
    afx_msg void OnObjectsZoomOut();
    afx_msg void OnObjectsGroup();
    afx_msg void OnObjectsUngroup();
    afx_msg void OnFlipHorizontally();
    afx_msg void OnFlipVertically();
    afx_msg void OnRotateCw();
    afx_msg void OnRotateCcw();
    // The left press with the Polygon Reshape tool: selection, and adding, removing and dragging points.
    void ReshapeToolDown(CDC* dc, CWnd* view, CPoint point, UINT flags);
    // The first selected object's animation in the Animation Settings dialog; anything but OK puts
    // the settings back and leaves nothing to undo.
    afx_msg void OnObjectsAnimation();
    // The font and colour of the selected text objects, and the ones new text takes.
    afx_msg void OnTextFont();
    afx_msg void OnUpdateTextFont(CCmdUI* ui);
    afx_msg void OnObjectsObjectDetails();
    // Whether one of the document's objects holds the graphic.
    BOOL ContainsObject(const CGraphic* graphic) const;

    // --- clipboard: copies carry the objects within this program and their picture for any other
    BOOL HasSelection();
    BOOL CanPaste();
    void CopySelection();
    // Puts the selected objects on the clipboard the caller opened and emptied.
    void RenderSelection(CWnd* view);
    // The clipboard no longer holds what this document placed.
    void ReleaseClipboardData();
    void DeleteSelection();
    void Paste();
    // Paste Special: the clipboard's picture in place of the selected object's.
    afx_msg void OnEditPasteReplace();
    afx_msg void OnUpdateEditPasteReplace(CCmdUI* ui);

    // --- export: GIF files, the exported page and the programs started on it
    afx_msg void OnFileExportOthers();
    afx_msg void OnFileExportJava();
    afx_msg void OnUpdateFileExportJava(CCmdUI* ui);
    afx_msg void OnLaunchWithBrowser();
    afx_msg void OnLaunchWith(UINT id);
    // The applet frame as it shows now, path NULL asking the host for one; the writer's result, -3
    // when that question was cancelled.
    int WriteFrameGif(CGifWriter* writer, LPCSTR path);

protected:
    // The start every selection command shares: back to the Select tool, then the selected nodes
    // front to back. With fewer than needed of them the result is empty and nothing is recorded;
    // otherwise record (when given) records the undo step and the frame is marked for a rebuild.
    std::vector<CObjectNode*> BeginSelectionCommand(size_t needed, const std::function<void()>& record = nullptr);
    std::vector<CObjectNode*> BeginReorder();
    void AlignSelection(int command);
    // direction +1 grows, -1 shrinks.
    void ZoomSelection(int direction);
    void FlipSelection(int command);
    void RotateSelection(int degrees);
    // Asks before a library image is turned; FALSE when the user declines or nothing is selected.
    BOOL BeginTurn(const char* verb, const char* stepName);
    // What a press does with each kind of tool.
    void SelectToolDown(CPoint point, CWnd* view, UINT flags);
    void PathEditDown(CPoint point, CWnd* view, UINT flags);
    void CropToolDown(CPoint point, CWnd* view, UINT flags);
    // Edits the text object under the point, or starts dragging out a new text box.
    void TextToolDown(CPoint point, CWnd* view);
    void PolygonClick(CPoint point, CWnd* view, UINT flags);
    // The XOR rubber shape of the mode between the two points (the end snapped with Shift).
    void DrawRubberShape(CWnd* view, int mode, POINT anchor, POINT end, UINT flags);
    void EraseRubberShape(CWnd* view);
    void DeselectAllIn(CWnd* view);
    // Drag steps of the resize and crop modes.
    void ResizeDrag(CWnd* view, CPoint point, UINT flags, BOOL crop);
    void MoveDrag(CWnd* view, CPoint point, BOOL crop);
    void StepSelection(BOOL backward);
    void Nudge(UINT virtualKey);
    // The edited path as the view shows it, drawn in XOR (a second drawing takes it off): the line,
    // and its vertex handles while no drag is under way. Every change of the path or of its mode
    // takes the old picture off and puts the new one on, so the view always shows exactly one.
    void DrawPathOverlay(CDC* dc);
    void DrawPath(CWnd* view);
    // The path's mode changes between two drawings of its picture.
    void SetPathMode(CWnd* view, int mode);
    // One Grid command: its undo step, then every selected library image one cell on.
    void StepSelectedLibraryCells(int dx, int dy, const char* name);
    // Runs the export job; FALSE unless it succeeded and wrote a page.
    BOOL ExportPage(CString* page);

protected:
    // A new buffer of the size filled with the background, the old one gone, the frame dirty.
    void ReplaceFrameBuffer(int width, int height);
    void RebuildFrame();
    BOOL CreateScratchContainer();
    // Holds the file at the path and makes the working copy of it; the container's status, nothing
    // held when it is not RESFILE_OK (RESFILE_DISKFULL: no room for the copy).
    LONG OpenDocumentFile(LPCSTR path);
    // The working container as a copy of the document's file; the container's status.
    LONG MakeWorkingCopy();
    // Tells in one message which records of the opened file cannot be read; a save leaves them out.
    void ReportDamagedRecords();
    void ScanProgramSounds();
    // A new sound record for the path; the container's status.
    LONG WriteSoundRecord(const CString& path);
    // A new imported image object over records id onwards, centred and added.
    CObjectNode* AddImportedImage(int id, int cells);
    // An image graphic over the document's own records id onwards.
    std::unique_ptr<CImageGraphic> NewImportedImage(int id, int cells);
    void ApplyAppletDefaults();
    // What a record that could not be stored tells: a full disk and too little memory by name,
    // anything else by otherText.
    static void ReportRefusedRecord(LONG status, UINT otherText);
    // The picture as a new imported image object; FALSE when there is none or its record could not be
    // written, the container's reason then in *refused.
    BOOL PasteImage(CDibSurface* surface, LONG* refused);
    // The objects of a CF_QLYOBJECTS block as new objects on top; FALSE when the block is none this
    // program placed or its objects cannot come over.
    BOOL PasteObjects(HANDLE block);
    // The document whose copy the block is, while that copy lives.
    static CQlyDoc* FindObjectsClipOwner(HANDLE block);
    // Writes the document's records into a container; FALSE when anything could not be written.
    BOOL WriteDocumentRecords(CResFile* file);
    BOOL SaveInto(const CString& path);
    // Removes the working copy and lets go of the document's file, removing that too when it is the
    // scratch file of a new document.
    void CloseContainer();
    CAnimationPlayer* FindPlayer(LONG id) const;
    // The players, the Run buffer and the two memory DCs go.
    void ReleaseRunState();
    // One input box per text field, from the last text field to the first; and their end.
    void BuildInputBoxes();
    void DestroyInputBoxes();

    // Members in the order the document keeps them; the ones of later stages stay null here.
    int m_nTrackedObjectId = 0;
    int m_nPathObjectId = 0;
    CActionList* m_pLeaveList = nullptr;
    CActionList* m_pEnterList = nullptr;
    CActionList* m_pStartList = nullptr;
    CUndoManager* m_pUndoManager = nullptr;
    CObjectNode* m_pHead = nullptr;
    CObjectNode* m_pTail = nullptr;
    COLORREF m_crBackground = 0xFFFFFF;
    CString* m_pstrURL = nullptr;
    LONG m_nAccess = ACCESS_LOCAL;
    BOOL m_bTransparent = FALSE;
    BOOL m_bSystemPalette = TRUE;
    BOOL m_bJavaOnlyHtml = TRUE;
    int m_nActionObjectId = 0;
    CAnimationPlayer* m_pPlayers = nullptr;
    CRect m_rcApplet;
    UINT m_nMouseFlags = 0;
    DWORD m_dwNextFrameTime = 0;
    DWORD m_dwNextStatusTime = 0;
    CDirtyRectList m_dirty;
    BOOL m_bMouseInApplet = FALSE;
    CPoint m_ptRunMouse;
    CAnimationPlayer* m_pLastDirtyPlayer = nullptr;
    CObjectNode* m_pHoverNode = nullptr;
    CInputBox* m_pInputBoxes = nullptr;
    HGLOBAL m_hObjectsClip = nullptr;
    HGLOBAL m_hDibClip = nullptr;
    CObjectsClip* m_pClipCopy = nullptr;
    CDC* m_pRunDC = nullptr;
    CDC* m_pFrameDC = nullptr;
    UINT m_nRunTimer = 0;
    CMenu* m_pPopupMenu = nullptr;
    CNamedValue* m_pValues = nullptr;
    CColorPopupGrid* m_pColorPopup = nullptr;
    CLibraryPopupGrid* m_pLibraryPopup = nullptr;
    int m_nLibraryIndex = 0;
    BOOL m_bDeleteOnClose = FALSE;
    int m_nNextId = 1;
    CResFile* m_pResFile = nullptr;
    // The document's own file, held open and exclusive so that no other copy of the program opens it.
    CFile* m_pDocumentFile = nullptr;
    BOOL m_bFrameDirty = FALSE;
    CDibSurface* m_pFrameBuffer = nullptr;
    // The buffer holds nothing but m_crFrameBlank, as made: the first rebuild need not clear it again.
    mutable BOOL m_bFrameBlank = FALSE;
    COLORREF m_crFrameBlank = 0;
    CDibSurface* m_pRunBuffer = nullptr;
    CPoint m_ptLast;
    CPoint m_ptAnchor;
    CPolygonGraphic* m_pNewPolygon = nullptr;
    CPathPolyline* m_pPath = nullptr;
    int m_nEditTextId = 0;
    CRect m_rcTextEdit;
    CEdit* m_pInPlaceEdit = nullptr;
    CFont* m_pInPlaceFont = nullptr;
    int m_nMode = 0;

    DECLARE_MESSAGE_MAP()
};
