/*
 * Keeps the state the whole program shares and carries each change to those that need it. Colour,
 * width and tool changes are stored here, then passed on to the active document or to the open
 * ones. Those sit in a growable array of bare pointers, which the application does not own; the
 * active document is a separate pointer, cleared when that document leaves the array. Commands
 * arrive through the message map, and the floating windows are made on demand if start-up has not
 * made them.
 */
#include "app/qly_app.h"

#include <cstring>

#include "app/app_doc_host.h"
#include "app/color_palette_dlg.h"
#include "app/action_control.h"
#include "app/main_frame.h"
#include "app/splash_dlg.h"
#include "document/qly_doc.h"
#include "images/utilities.h"
#include "platform/base/memory.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_ids.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"

namespace {

// Set by the constructor and cleared by the destructor, so callers of QyGetApp test for null.
CQlyApp* g_app = nullptr;
// Bytes, not entries: with 8-byte pointers the first block holds 1024 / 8 = 128 documents.
constexpr size_t kFirstDocumentBlock = 1024;

}  // namespace

CQlyApp* QyGetApp() { return g_app; }

BEGIN_MESSAGE_MAP(CQlyApp, CWinApp)
    ON_COMMAND(ID_TOOL_RECTANGLE, OnToolRectangle)
    ON_COMMAND(ID_TOOL_CIRCLE, OnToolCircle)
    ON_COMMAND(ID_TOOL_POLYGON, OnToolPolygon)
    ON_COMMAND(ID_TOOL_SELECT, OnToolSelect)
    ON_COMMAND(ID_TOOL_FREEHAND_POLYGON, OnToolFreehandPolygon)
    ON_COMMAND(ID_TOOL_ROUNDED_RECTANGLE, OnToolRoundedRectangle)
    ON_COMMAND(ID_TOOL_POLYGON_RESHAPE, OnToolPolygonReshape)
    ON_COMMAND(ID_TOOL_TEXT, OnToolText)
    ON_COMMAND(ID_TOOL_CROP, OnToolCrop)
    ON_COMMAND(ID_TOOL_LINE, OnToolLine)
    ON_COMMAND(ID_LIBRARY_NEW, OnLibraryNew)
    ON_COMMAND(ID_LIBRARY_EDIT, OnLibraryEdit)
    ON_COMMAND(ID_LIBRARY_ADD_TO_TOOLBAR, OnLibraryAddToToolbar)
    ON_COMMAND(ID_LIBRARY_MAKER_CLOSED, OnLibraryMakerClosed)
    ON_COMMAND(ID_WINDOWS_ACTION_CONTROL, OnWindowsActionControl)
    ON_UPDATE_COMMAND_UI(ID_WINDOWS_ACTION_CONTROL, OnUpdateWindowsActionControl)
    ON_COMMAND(ID_WINDOWS_COLOR_PALETTE, OnWindowsColorPalette)
    ON_UPDATE_COMMAND_UI(ID_WINDOWS_COLOR_PALETTE, OnUpdateWindowsColorPalette)
    ON_UPDATE_COMMAND_UI(ID_FILE_APPLET_DETAILS, OnUpdateFileAppletDetails)
    ON_COMMAND(ID_TEXT_FONT, OnTextFont)
    ON_COMMAND(ID_LAUNCH_WITH_ADD, OnLaunchWithAdd)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP_SEARCH, OnHelpSearch)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_UPDATE_COMMAND_UI(ID_HELP_SEARCH, OnUpdateHelpSearch)
    ON_UPDATE_COMMAND_UI(ID_HELP_CONTENTS, OnUpdateHelpContents)
END_MESSAGE_MAP()

CQlyApp::CQlyApp() : CWinApp("Quillory"), m_docHost(std::make_unique<CQlyAppDocHost>(*this)) {
    // A negative height asks for character height, not cell height: 12 pixels is 9 points at 96
    // dpi.
    m_lfTextFont.lfHeight = -12;
    m_ppDocuments = static_cast<CQlyDoc**>(VirtualAlloc(nullptr, kFirstDocumentBlock, MEM_COMMIT, PAGE_READWRITE));
    // After a failed allocation the size is 0, so the first AddDocument goes straight to growing
    // the block.
    m_nDocumentBlock = m_ppDocuments ? kFirstDocumentBlock : 0;
    g_app = this;
}

CQlyApp::~CQlyApp() {
    // A failed start-up leaves its splash window for the program's end.
    if (m_pSplash) {
        if (m_pSplash->GetSafeHwnd()) m_pSplash->DestroyWindow();
        delete m_pSplash;
    }
    delete m_pActionControl;
    delete m_pColorPalette;
    if (m_pLibraries) {
        m_pLibraries->CloseAll();
        delete m_pLibraries;
    }
    if (m_ppDocuments) VirtualFree(m_ppDocuments, 0, MEM_RELEASE);
    // m_docHost is destroyed after this body, so the global pointer to it has to go first; a host
    // set by someone else is left alone.
    if (QyDocHost() == m_docHost.get()) QySetDocHost(nullptr);
    if (g_app == this) g_app = nullptr;
}

BOOL CQlyApp::OnIdle(LONG count) { return CWinApp::OnIdle(count); }

CMainFrame* CQlyApp::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

// ---- Pen, fill and font ----

void CQlyApp::SetFillColor(COLORREF color) {
    m_lbFill.lbStyle = BS_SOLID;
    m_lbFill.lbColor = color;
    if (m_pActiveDocument) m_pActiveDocument->SetSelectionFill(m_lbFill);
}

void CQlyApp::SetPenColor(COLORREF color) {
    m_lpPen.lopnColor = color;
    m_lpPen.lopnStyle = PS_INSIDEFRAME;
    if (m_pActiveDocument) m_pActiveDocument->SetSelectionLine(m_lpPen);
}

void CQlyApp::SetPenWidth(int width) {
    // GDI takes a LOGPEN's width from x and ignores y.
    m_lpPen.lopnWidth.x = width;
    m_lpPen.lopnWidth.y = width;
    if (m_pActiveDocument) m_pActiveDocument->SetSelectionLine(m_lpPen);
}

void CQlyApp::GetDefaultFont(LOGFONT* out, COLORREF* colorOut) const {
    if (out) std::memcpy(out, &m_lfTextFont, sizeof(LOGFONT));
    if (colorOut) *colorOut = m_crTextColor;
}

void CQlyApp::SetDefaultFont(const LOGFONT* font, const COLORREF* color) {
    if (font) std::memcpy(&m_lfTextFont, font, sizeof(LOGFONT));
    if (color) m_crTextColor = *color;
}

void CQlyApp::OnTextFont() {
    // The dialog gets a copy, so Cancel leaves the defaults untouched. A LOGFONT has no colour
    // field: the colour goes in through m_cf before DoModal and comes back through GetColor.
    LOGFONT font = m_lfTextFont;
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS);
    dialog.m_cf.rgbColors = m_crTextColor;
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&m_lfTextFont);
    m_crTextColor = dialog.GetColor();
}

// ---- Open documents ----

void CQlyApp::SetActiveDocument(CQlyDoc* doc) {
    m_pActiveDocument = doc;
    if (m_pActionControl) m_pActionControl->SetDocument(doc);
}

int CQlyApp::UpdateActionControl(CQlyDoc* doc) {
    // Recorded even when there is no action control, which is what the result 0 tells the caller.
    m_pActiveDocument = doc;
    if (!m_pActionControl) return 0;
    m_pActionControl->OnSelectionChanged(doc);
    return 1;
}

BOOL CQlyApp::AddDocument(CQlyDoc* doc) {
    // Bytes needed with the new entry counted. The block grows to exactly this size, so past the
    // first block each new highest count grows it again: with 8-byte pointers the 129th document
    // needs 129 * 8 = 1032 bytes, over 1024.
    const size_t needed = (static_cast<size_t>(m_nDocuments) + 1) * sizeof(CQlyDoc*);
    if (needed > m_nDocumentBlock) {
        // A block that cannot grow keeps the documents it holds; the new one is not listed.
        auto* grown = static_cast<CQlyDoc**>(GrowVirtualBlock(m_ppDocuments, needed, TRUE));
        if (!grown) return FALSE;
        m_ppDocuments = grown;
        m_nDocumentBlock = needed;
    }
    m_ppDocuments[m_nDocuments++] = doc;
    return TRUE;
}

void CQlyApp::RemoveDocument(CQlyDoc* doc) {
    for (int i = 0; i < m_nDocuments; ++i) {
        if (m_ppDocuments[i] != doc) continue;
        // Closes the gap and keeps the order: with four documents and i = 1, two pointers move
        // down. For the last entry the length is 0.
        std::memmove(&m_ppDocuments[i], &m_ppDocuments[i + 1], (m_nDocuments - i - 1) * sizeof(CQlyDoc*));
        --m_nDocuments;
        // A closed document is never current: the palette would reach it through this pointer.
        if (m_pActiveDocument == doc) m_pActiveDocument = nullptr;
        if (m_pActionControl) m_pActionControl->OnDocumentClosed(doc);
        return;
    }
}

CQlyDoc* CQlyApp::FindDocumentOfObject(CGraphic* object) const {
    for (int i = 0; i < m_nDocuments; ++i)
        if (m_ppDocuments[i]->ContainsObject(object)) return m_ppDocuments[i];
    return nullptr;
}

// A document matches only by its full container path; byNameToo is passed on for libraries alone.
// A path of another kind gives null.
CResFile* CQlyApp::FindOpenFile(const CString& path, BOOL byNameToo) {
    DWORD kind = 0;
    if (GetPathKind(path, &kind)) return nullptr;
    if (kind == PathKind(".qly")) {
        for (int i = 0; i < m_nDocuments; ++i) {
            CString container;
            m_ppDocuments[i]->GetContainerPath(container);
            if (container == path) return m_ppDocuments[i]->GetContainerFile();
        }
        return nullptr;
    }
    if (kind == PathKind(".qyl")) return FindLibrary(path, byNameToo);
    return nullptr;
}

// ---- Status note ----

void CQlyApp::SetStatusText(const CString* text, BOOL append) {
    // The text is stored before the bar is looked up, so a note set while there is no frame is
    // kept for GetStatusText and later appends. A null text clears the note even when append is
    // set.
    if (!text) m_strStatusText.Empty();
    else if (append) m_strStatusText += *text;
    else m_strStatusText = *text;
    if (!m_pStatusBar) {
        CMainFrame* frame = GetMainFrame();
        if (!frame) return;
        m_pStatusBar = frame->GetStatusBar();
    }
    if (!m_pStatusBar->GetSafeHwnd()) return;
    if (!m_pStatusBar->QyIsShown()) {
        if (CFrameWnd* site = m_pStatusBar->GetDockingFrame()) site->ShowControlBar(m_pStatusBar, TRUE, FALSE);
        else m_pStatusBar->ShowWindow(SW_SHOW);
    }
    m_pStatusBar->SetPaneText(0, m_strStatusText, TRUE);
}

void CQlyApp::SetStatusTextId(UINT stringId, BOOL append) {
    if (stringId == 0) {
        SetStatusText(nullptr, append);
        return;
    }
    CString text;
    QyLoadString(stringId, text);
    SetStatusText(&text, append);
}

// ---- Tools ----

void CQlyApp::BroadcastTool(UINT toolId) {
    // A document may close while it hears of the change; walk a copy.
    std::vector<CQlyDoc*> docs(m_ppDocuments, m_ppDocuments + m_nDocuments);
    for (CQlyDoc* doc : docs) {
        // ChooseTool sends 0 when the current tool is picked again; documents in mode 0 do not
        // hear of that.
        if (toolId == 0 && doc->GetMode() == 0) continue;
        doc->OnToolChange(static_cast<int>(toolId));
    }
}

void CQlyApp::EndRunModeExcept(CQlyDoc* except) {
    std::vector<CQlyDoc*> docs(m_ppDocuments, m_ppDocuments + m_nDocuments);
    for (CQlyDoc* doc : docs)
        if (doc != except && doc->GetMode() == MODE_RUN) doc->StopRun();
}

void CQlyApp::ChooseTool(UINT tool) {
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_bBarsCreated) return;
    // No button is down before the first choice, when m_nCurrentTool is 0. Picking the line tool
    // while the select tool is current lifts the select button, tells the documents, stores the
    // line tool and presses its button. Picking it once more lifts and presses the same button and
    // broadcasts 0.
    if (m_nCurrentTool) frame->PressToolButton(m_nCurrentTool, FALSE);
    if (tool != m_nCurrentTool) {
        // Documents hear of the change while the old tool is still current.
        BroadcastTool(tool);
        m_nCurrentTool = tool;
    } else {
        BroadcastTool(0);
    }
    frame->PressToolButton(tool, TRUE);
}

int CQlyApp::ResetToSelectTool() {
    CMainFrame* frame = GetMainFrame();
    // The same test as in ChooseTool, made here because OnToolSelect cannot report that it did
    // nothing.
    if (!frame || !frame->m_bBarsCreated) return 0;
    OnToolSelect();
    return 1;
}

void CQlyApp::LoadCursors() {
    m_hcurDraw = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(184));
    m_hcurVertex = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(186));
    m_hcurRemovePoint = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(185));
    m_hcurFreehand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(246));
    m_hcurDrawPath = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(244));
    m_hcurMovePath = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(243));
    m_hcurEyeDropper = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(1007));
    // A null instance names a system cursor; the others come from the program's resources.
    // LoadCursor hands out shared cursors, so they are not destroyed.
    m_hcurArrow = LoadCursor(nullptr, IDC_ARROW);
    m_hcurCrop = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(251));
}

// ---- Floating windows ----

void CQlyApp::OnWindowsActionControl() {
    if (!m_pActionControl) {
        // The low word is the average character width of the system font in pixels: 8 takes the
        // normal template, 10 the large one.
        const UINT templateId = LOWORD(GetDialogBaseUnits()) > 9 ? IDD_ACTION_CONTROL_LARGE : IDD_ACTION_CONTROL;
        m_pActionControl = new CActionControl(templateId, m_pMainWnd);
        m_pActionControl->Create();
    }
    m_pActionControl->ToggleVisible();
}

void CQlyApp::OnUpdateWindowsActionControl(CCmdUI* ui) {
    ui->SetCheck(m_pActionControl && m_pActionControl->GetSafeHwnd() && m_pActionControl->IsWindowVisible());
}

// In COLORREF order this is blue 0, green 255, red 255: yellow. It has no effect once the palette
// exists.
void CQlyApp::OnWindowsColorPalette() { ToggleColorPalette(0x0000FFFF); }

void CQlyApp::ToggleColorPalette(COLORREF fillIfNew) {
    if (!m_pColorPalette) {
        m_pColorPalette = new CColorPaletteDlg(nullptr, fillIfNew, 0);
        m_pColorPalette->CreateWindowFromTemplate();
    }
    m_pColorPalette->ToggleVisible();
}

void CQlyApp::OnUpdateWindowsColorPalette(CCmdUI* ui) {
    ui->SetCheck(m_pColorPalette && m_pColorPalette->GetSafeHwnd() && m_pColorPalette->IsWindowVisible());
}

void CQlyApp::OnUpdateFileAppletDetails(CCmdUI* ui) { ui->Enable(m_nDocuments > 0); }

// Every help request opens the contents, whatever its context.
void CQlyApp::WinHelp(DWORD_PTR, UINT) { CWinApp::WinHelp(0, HELP_CONTENTS); }

// The base class's WinHelp: our override would turn the finder into the contents.
void CQlyApp::OnHelpSearch() { CWinApp::WinHelp(0, HELP_FINDER); }
void CQlyApp::OnHelpContents() { CWinApp::WinHelp(0, HELP_CONTENTS); }

BOOL CQlyApp::HelpFileExists() const {
    // Asked of the disk on each call, so the two help commands follow the file as it comes and
    // goes.
    CFileStatus status;
    return CFile::GetStatus(PathJoin(m_strProgramDir, QY_HELP_FILE), status);
}

void CQlyApp::OnUpdateHelpSearch(CCmdUI* ui) { ui->Enable(HelpFileExists()); }
void CQlyApp::OnUpdateHelpContents(CCmdUI* ui) { ui->Enable(HelpFileExists()); }
