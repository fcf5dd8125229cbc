/*
 * Builds a small multi-document notes program whose resources are registered in code.
 * RegisterNotesResources has to run before InitInstance, which finds the menus, strings and
 * toolbar by their ids. The message maps then route each command to the document, the frame or the
 * application. A change to the note's text marks the document modified and updates its views,
 * whose drawing and printing read the text straight from the document.
 */
#include "notes.h"

#include <vector>

#include "../dib_bytes.h"

// These let the framework create objects from their runtime class. The document template in
// InitInstance depends on it for the document, child frame and view.
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)
IMPLEMENT_DYNCREATE(CNoteView, CView)
IMPLEMENT_DYNCREATE(CNoteChild, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CNotesFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CNoteDoc, CDocument)
    ON_COMMAND(ID_NOTE_APPEND, OnNoteAppend)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNotesFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_NOTE_FIND, OnNoteFind)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNotesApp, CWinApp)
    ON_COMMAND(ID_NOTE_SETTINGS, OnNoteSettings)
END_MESSAGE_MAP()

namespace {

// A 16x15 image per button, each a different grey.
std::vector<BYTE> ButtonStrip(int count) {
    // x / 16 is the number of the image: three images get 0x40, 0x70 and 0xA0, and the factor
    // copies that value into the three colour bytes. Four images still fit, the last being 0xD0; a
    // fifth would reach 0x100 and spill into the next byte.
    return PackedDib32(16 * count, 15, [](int x, int) { return static_cast<uint32_t>(0x40 + 0x30 * (x / 16)) * 0x010101u; });
}

QyDialogItem Item(const char* cls, const char* text, UINT id, DWORD style, RECT r) {
    QyDialogItem item;
    item.className = cls;
    item.text = text;
    item.id = id;
    item.style = style | WS_VISIBLE | WS_CHILD;
    item.rect = r;
    return item;
}

}  // namespace

void RegisterNotesResources() {
    HINSTANCE m = QyProgramModule();
    QyAddString(m, IDR_MAINFRAME, "Notes");
    // Seven parts split by line breaks, whose order is fixed: window title (empty here), document
    // name, name for File New, filter text, extension, type id and type name.
    QyAddString(m, IDR_NOTETYPE, "\nNote\nNote\nNote Files (*.nte)\n.nte\nNotes.Document\nNote Document");
    // The part before the line break is the status bar prompt, the part after it the tooltip.
    QyAddString(m, ID_FILE_NEW, "Create a new note\nNew");
    QyAddString(m, ID_FILE_OPEN, "Open a note\nOpen");
    QyAddString(m, ID_FILE_SAVE, "Save the note\nSave");
    QyAddString(m, ID_NOTE_APPEND, "Add a line to the note\nAppend Line");
    // The text after a tab is only a label; the keys work through the accelerator tables below.
    // The "Recent File" entry marks the place where the list of recent files goes.
    const std::vector<QyMenuItemSpec> file = {
        {MF_STRING, ID_FILE_NEW, "&New\tCtrl+N"},
        {MF_STRING, ID_FILE_OPEN, "&Open...\tCtrl+O"},
        {MF_SEPARATOR},
        {MF_STRING, ID_FILE_MRU_FILE1, "Recent File"},
        {MF_SEPARATOR},
        {MF_STRING, ID_APP_EXIT, "E&xit"},
    };
    QyAddMenu(m, IDR_MAINFRAME,
              {QyMenuItemSpec("&File", file),
               QyMenuItemSpec("&View", {{MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar"}, {MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar"}}),
               QyMenuItemSpec("&Help", {{MF_STRING, ID_NOTE_SETTINGS, "&Settings..."}})});
    // The menu while a note is open; the one above serves the frame without any.
    QyAddMenu(m, IDR_NOTETYPE,
              {QyMenuItemSpec("&File", {{MF_STRING, ID_FILE_NEW, "&New\tCtrl+N"},
                                        {MF_STRING, ID_FILE_OPEN, "&Open...\tCtrl+O"},
                                        {MF_STRING, ID_FILE_CLOSE, "&Close"},
                                        {MF_STRING, ID_FILE_SAVE, "&Save\tCtrl+S"},
                                        {MF_STRING, ID_FILE_SAVE_AS, "Save &As..."},
                                        {MF_SEPARATOR},
                                        {MF_STRING, ID_FILE_MRU_FILE1, "Recent File"},
                                        {MF_SEPARATOR},
                                        {MF_STRING, ID_APP_EXIT, "E&xit"}}),
               QyMenuItemSpec("&Note", {{MF_STRING, ID_NOTE_APPEND, "&Append Line\tCtrl+L"},
                                        {MF_STRING, ID_NOTE_FIND, "&Find..."},
                                        {MF_STRING, ID_NOTE_SETTINGS, "&Settings..."}}),
               QyMenuItemSpec("&Window", {{MF_STRING, ID_WINDOW_CASCADE, "&Cascade"},
                                          {MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile"}})});
    QyAddAccelerators(m, IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}, {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN}});
    QyAddAccelerators(m, IDR_NOTETYPE, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                                        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
                                        {FVIRTKEY | FCONTROL, 'L', ID_NOTE_APPEND}});
    QyToolbarSpec bar;
    bar.commands = {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_SAVE};
    QyAddToolbar(m, IDR_MAINFRAME, bar);
    // Images pair with the toolbar's commands in order, and a separator takes none: four entries,
    // three images. Strip and toolbar share one id because LoadToolBar looks both up by it.
    QyAddBitmap(m, IDR_MAINFRAME, ButtonStrip(3));

    QyDialogResource settings;
    settings.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    settings.rect = RECT{0, 0, 180, 80};
    settings.caption = "Settings";
    // The order is also the tab order. A label's access key moves to the next control that takes
    // focus, so each label has to stand right before its edit.
    settings.items = {
        Item("STATIC", "&Width:", IDC_STATIC_ANY, SS_LEFT, {7, 9, 50, 18}),
        Item("EDIT", "", IDC_WIDTH, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {55, 7, 110, 19}),
        Item("STATIC", "&Title:", IDC_STATIC_ANY, SS_LEFT, {7, 27, 50, 36}),
        Item("EDIT", "", IDC_TITLE, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {55, 25, 170, 37}),
        Item("BUTTON", "&Wrap lines", IDC_WRAP, BS_AUTOCHECKBOX | WS_TABSTOP, {55, 42, 170, 52}),
        Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {66, 60, 116, 74}),
        Item("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {120, 60, 170, 74}),
    };
    QyAddDialog(m, IDD_SETTINGS, settings);
    QyDialogResource find;
    find.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    find.rect = RECT{20, 20, 180, 47};
    find.caption = "Find";
    find.items = {
        Item("EDIT", "", IDC_FIND_TEXT, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {7, 7, 100, 19}),
        Item("BUTTON", "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {105, 6, 153, 20}),
    };
    QyAddDialog(m, IDD_FIND, find);
}

// Every refusal comes before m_text is assigned, so a file that is too long or read short leaves
// the text as it was.
BOOL CNoteDoc::ReadFrom(CFile& file) {
    const DWORD length = file.GetLength();
    // The shift binds tighter than the comparison, so the limit is 1048576 bytes, with exactly
    // that many still accepted. The check precedes the allocation, which keeps a huge file from
    // claiming memory.
    if (length > 1 << 20) return FALSE;  // notes are small; anything bigger is not one
    std::string bytes(length, '\0');
    if (file.Read(bytes.data(), length) != length) return FALSE;
    m_text = CString(bytes);
    return TRUE;
}

// Writes the characters as they are stored, line breaks included and without a terminator, so
// ReadFrom gets the same bytes back.
BOOL CNoteDoc::WriteTo(CFile& file) {
    file.Write(m_text.GetString(), static_cast<UINT>(m_text.GetLength()));
    return TRUE;
}

void CNoteDoc::OnNoteAppend() {
    m_text += "line\r\n";
    ++m_appends;
    SetModifiedFlag();
    // Null names no sender to leave out, so all views of the note are updated.
    UpdateAllViews(nullptr);
}

void CNoteView::OnDraw(CDC* dc) {
    ++m_draws;
    RECT client;
    GetClientRect(&client);
    // The background goes first, as it would otherwise cover the text. DT_NOPREFIX below keeps an
    // ampersand in a note from turning into an underline.
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    if (CNoteDoc* doc = GetNote()) dc->DrawText(doc->m_text, &client, DT_LEFT | DT_NOPREFIX);
}

BOOL CNoteView::OnPreparePrinting(CPrintInfo* info) {
    // The page count has to be set before DoPreparePrinting, which offers it in the print dialog.
    info->SetMaxPage(2);
    return DoPreparePrinting(info);
}

void CNoteView::OnBeginPrinting(CDC* dc, CPrintInfo*) {
    m_printDpi = dc->GetDeviceCaps(LOGPIXELSX);
    m_printWidth = dc->GetDeviceCaps(HORZRES);
}

// Each page: a black square an inch from the corner, half an inch wide, and the note's text.
void CNoteView::OnPrint(CDC* dc, CPrintInfo* info) {
    // All measures derive from the resolution: at 600 dots per inch the square starts at 600, 600
    // and is 300 wide, and the text runs from 1200 to 1800 down the page.
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    dc->FillSolidRect(dpi, dpi, dpi / 2, dpi / 2, RGB(0, 0, 0));
    CRect text(dpi, dpi * 2, info->m_rectDraw.right - dpi, dpi * 3);
    if (CNoteDoc* doc = GetNote()) dc->DrawText(doc->m_text, &text, DT_LEFT | DT_NOPREFIX);
}

// Runs in both directions: fields to controls when the dialog opens, controls to fields on OK.
// Each check stands right after the transfer of its own field, because a failed check returns the
// focus to the control handled last.
void CSettingsDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDV_MinMaxInt(pDX, m_width, 20, 200);
    DDX_Text(pDX, IDC_TITLE, m_title);
    DDV_MaxChars(pDX, m_title, 16);
    DDX_Check(pDX, IDC_WRAP, m_wrap);
}

int CNotesFrame::OnCreate(LPCREATESTRUCT cs) {
    // The base class goes first. Any -1 from here on makes the creation of the frame fail.
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
    m_wndToolBar.SetWindowText("Standard");
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The second bar needs an id of its own, since the first one takes the default toolbar id.
    if (!m_wndNoteBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 3)) return -1;
    const UINT noteButtons[] = {ID_NOTE_APPEND};
    m_wndNoteBar.SetButtons(noteButtons, 1);
    m_wndNoteBar.SetWindowText("Note");
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
    // Both bars and the frame must allow docking before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndNoteBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    RECT r;
    // The first bar's rectangle is only right after a new layout. Moved one pixel to the right, it
    // still overlaps that bar's row, so the second bar docks beside it and not in a row below.
    RecalcLayout();
    m_wndToolBar.GetWindowRect(&r);
    ::OffsetRect(&r, 1, 0);
    DockControlBar(&m_wndNoteBar, AFX_IDW_DOCKBAR_TOP, &r);
    return 0;
}

void CNotesFrame::OnNoteFind() {
    // Created on first use; while the window exists, later calls only show it again.
    if (!m_find.m_hWnd) m_find.Create(IDD_FIND, this);
    m_find.ShowWindow(SW_SHOW);
}

BOOL CNotesApp::InitInstance() {
    Enable3dControls();
    LoadStdProfileSettings(4);
    AddDocTemplate(new CMultiDocTemplate(IDR_NOTETYPE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteChild),
                                         RUNTIME_CLASS(CNoteView)));
    auto* frame = new CNotesFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
    // Set before the command line is handled, because opening a document needs the main window.
    m_pMainWnd = frame;
    CCommandLineInfo info;
    ParseCommandLine(info);
    // Without arguments the command is File New, so the program starts with an empty note.
    if (!ProcessShellCommand(info)) return FALSE;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

void CNotesApp::OnNoteSettings() {
    CSettingsDialog dialog(m_pMainWnd);
    // The width goes in before DoModal, which fills the controls from the fields, and comes back
    // only on OK. Title and wrap are not carried over, so each dialog opens with its defaults for
    // them.
    dialog.m_width = m_width;
    m_settingsResult = static_cast<int>(dialog.DoModal());
    if (m_settingsResult == IDOK) m_width = dialog.m_width;
}
