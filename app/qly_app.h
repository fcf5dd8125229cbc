// The application object: the program's shared state (tools, pen, fill, text font, open documents,
// libraries, status note, floating windows, cursors) and its start-up.
#pragma once

#include <functional>
#include <memory>

#include "app/instance_lock.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/bars.h"
#include "resources/resource_ids.h"

class CResFile;
class CResFileList;
class CStatusBar;
class CLibraryMaker;
class CColorPaletteDlg;
class CActionControl;
class CSplashDlg;
class CMainFrame;
class CGraphic;
class CQlyDoc;
class CQlyAppDocHost;

// The applet defaults record: 296 little-endian 32-bit slots.
constexpr int QY_APPLET_DEFAULTS_SLOTS = 296;
constexpr int QY_APPLET_DEFAULTS_SIZE = QY_APPLET_DEFAULTS_SLOTS * 4;  // 1184
constexpr LONG QY_APPLET_DEFAULTS_ID = 128;

// Start-up failure codes, carried as the last-error value.
constexpr int QY_STARTUP_MAIN_WINDOW = -1;
constexpr int QY_STARTUP_LIBRARY_TOOLBAR = -2;
constexpr int QY_STARTUP_CONTROL_BARS = -3;
constexpr int QY_STARTUP_NO_LIBRARY = 200;
constexpr int QY_STARTUP_DONE = 16;

// The help file, in the program directory.
constexpr const char* QY_HELP_FILE = "\\Quillory.hlp";

// The text InitInstance shows for a failure code.
CString QyStartupFailureText(int code);

class CQlyApp : public CWinApp {
public:
    CQlyApp();
    ~CQlyApp() override;

    BOOL InitInstance() override;
    // A library file never opens as an applet: it is added as a dropped one is (AddLibraryOnce), and
    // no document comes of it.
    CDocument* OpenDocumentFile(LPCSTR path) override;
    BOOL OnIdle(LONG count) override;
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

    BOOL InitDocTemplateAndSplash();
    int RunStartupSteps();

    // Shared state.
    void GetCurrentPen(LOGPEN* out) const { *out = m_lpPen; }
    void GetCurrentFill(LOGBRUSH* out) const { *out = m_lbFill; }
    UINT GetCurrentTool() const { return m_nCurrentTool; }
    void SetFillColor(COLORREF color);
    void SetPenColor(COLORREF color);
    void SetPenWidth(int width);
    void GetDefaultFont(LOGFONT* out, COLORREF* colorOut) const;
    void SetDefaultFont(const LOGFONT* font, const COLORREF* color);
    void SetActiveDocument(CQlyDoc* doc);
    int UpdateActionControl(CQlyDoc* doc);
    BOOL AddDocument(CQlyDoc* doc);
    void RemoveDocument(CQlyDoc* doc);
    CQlyDoc* FindDocumentOfObject(CGraphic* object) const;
    int GetDocumentCount() const { return m_nDocuments; }
    CQlyDoc* GetDocument(int index) const { return index >= 0 && index < m_nDocuments ? m_ppDocuments[index] : nullptr; }
    CQlyDoc* GetActiveDocument() const { return m_pActiveDocument; }
    void GetProgramDirectory(CString& out) const { out = m_strProgramDir; }
    void SetStatusText(const CString* text, BOOL append);
    void SetStatusTextId(UINT stringId, BOOL append);
    void GetStatusText(CString& out) const { out = m_strStatusText; }
    int ResetToSelectTool();
    void BroadcastTool(UINT toolId);
    // Ends Run mode in every running document but the one given.
    void EndRunModeExcept(CQlyDoc* doc);
    void LoadCursors();
    CResFile* FindOpenFile(const CString& path, BOOL byNameToo);

    // Libraries.
    // A path ending in ".qyl" in any case that is not a folder.
    static BOOL IsLibraryPath(LPCSTR path);
    void LoadLibrariesFrom(CString directory);
    BOOL AddLibrary(const CString* path);
    // A library file brought in from outside (dropped or chosen): added and shown on the toolbar
    // unless it is loaded already; TRUE when it was added.
    BOOL AddLibraryOnce(const CString& path);
    // The library a document names by its full path, when none of that name is loaded: opened only
    // for reading and only when the file is a library (a container with a layout), then listed and
    // shown on the toolbar. NULL for anything else.
    CResFile* OpenStoredLibrary(const CString& path);
    void AppendLibrary(CResFile* library);
    CResFile* FindLibrary(const CString& path, BOOL byNameToo) const;
    CResFile* GetLibrary(int n) const;
    void GetLibraryName(int n, CString& out) const;
    CResFileList* GetLibraries() const { return m_pLibraries; }
    void RebuildLibraryToolBar();

    // The library maker: Library > New..., Library > Edit..., a loaded library to edit, and a new
    // library numbered after path ("Images2.qyl"...) filled from a folder's images.
    afx_msg void OnLibraryNew();
    afx_msg void OnLibraryEdit();
    BOOL EditLibrary(CResFile* library);
    BOOL CreateNumberedLibrary(CString path, CString* folder);

    // Applet defaults, in the defaults file of the program directory.
    void LoadAppletDefaults(LONG record[QY_APPLET_DEFAULTS_SLOTS]);
    void SaveAppletDefaults(const LONG record[QY_APPLET_DEFAULTS_SLOTS]);
    CString GetAppletDefaultsPath() const;

    void BuildLaunchWithMenu(CString directory);
    // The Color Palette, made on first use with the given fill colour, then shown or hidden.
    void ToggleColorPalette(COLORREF fillIfNew);

    // The tool commands; OnToolSelect and OnToolText are called directly too.
    afx_msg void OnToolRectangle() { ChooseTool(ID_TOOL_RECTANGLE); }
    afx_msg void OnToolCircle() { ChooseTool(ID_TOOL_CIRCLE); }
    afx_msg void OnToolPolygon() { ChooseTool(ID_TOOL_POLYGON); }
    afx_msg void OnToolSelect() { ChooseTool(ID_TOOL_SELECT); }
    afx_msg void OnToolFreehandPolygon() { ChooseTool(ID_TOOL_FREEHAND_POLYGON); }
    afx_msg void OnToolRoundedRectangle() { ChooseTool(ID_TOOL_ROUNDED_RECTANGLE); }
    afx_msg void OnToolPolygonReshape() { ChooseTool(ID_TOOL_POLYGON_RESHAPE); }
    afx_msg void OnToolText() { ChooseTool(ID_TOOL_TEXT); }
    afx_msg void OnToolCrop() { ChooseTool(ID_TOOL_CROP); }
    afx_msg void OnToolLine() { ChooseTool(ID_TOOL_LINE); }

    // The shared cursors, in member order.
    HCURSOR m_hcurDraw = nullptr;
    HCURSOR m_hcurVertex = nullptr;
    HCURSOR m_hcurRemovePoint = nullptr;
    HCURSOR m_hcurFreehand = nullptr;
    HCURSOR m_hcurDrawPath = nullptr;
    HCURSOR m_hcurMovePath = nullptr;
    HCURSOR m_hcurEyeDropper = nullptr;
    HCURSOR m_hcurArrow = nullptr;
    HCURSOR m_hcurCrop = nullptr;

    CString m_strHelpPath;
    CString m_strProgramDir;
    COLORREF m_crTextColor = 0;
    LOGFONT m_lfTextFont{};
    CResFileList* m_pLibraries = nullptr;
    CQlyDoc** m_ppDocuments = nullptr;
    int m_nDocuments = 0;
    CStatusBar* m_pStatusBar = nullptr;
    CString m_strStatusText;
    CLibraryMaker* m_pLibraryMaker = nullptr;
    LOGBRUSH m_lbFill{BS_SOLID, 0x0000FFFF, 0};
    LOGPEN m_lpPen{PS_INSIDEFRAME, {1, 1}, 0};
    UINT m_nCurrentTool = 0;
    HWND m_hRunningInstance = nullptr;
    CQlyDoc* m_pActiveDocument = nullptr;
    CColorPaletteDlg* m_pColorPalette = nullptr;
    CSplashDlg* m_pSplash = nullptr;
    CActionControl* m_pActionControl = nullptr;

    // Our own: the per-user lock that tells a second copy a first one runs.
    CQyInstanceLock m_instanceLock;
    // Our own: what the documents reach the application through.
    std::unique_ptr<CQlyAppDocHost> m_docHost;

protected:
    // The main window start-up makes; tests make one that fails.
    virtual CMainFrame* NewMainFrame();
    void ChooseTool(UINT tool);
    // Runs the operation on the open maker in place of its library, or on a new maker that is dropped
    // again when the operation fails.
    BOOL RunLibraryMaker(const std::function<BOOL(CLibraryMaker*)>& operation);
    CMainFrame* GetMainFrame() const;
    // Bytes of the open-document block.
    size_t m_nDocumentBlock = 0;

    afx_msg void OnLibraryAddToToolbar();
    afx_msg void OnLibraryMakerClosed() { m_pLibraryMaker = nullptr; }
    afx_msg void OnWindowsActionControl();
    afx_msg void OnUpdateWindowsActionControl(CCmdUI* ui);
    afx_msg void OnWindowsColorPalette();
    afx_msg void OnUpdateWindowsColorPalette(CCmdUI* ui);
    afx_msg void OnUpdateFileAppletDetails(CCmdUI* ui);
    afx_msg void OnTextFont();
    afx_msg void OnLaunchWithAdd();
    afx_msg void OnAppAbout();
    afx_msg void OnHelpSearch();
    afx_msg void OnHelpContents();
    afx_msg void OnUpdateHelpSearch(CCmdUI* ui);
    afx_msg void OnUpdateHelpContents(CCmdUI* ui);
    BOOL HelpFileExists() const;
    DECLARE_MESSAGE_MAP()
};

// The one application object; null before it is made.
CQlyApp* QyGetApp();
