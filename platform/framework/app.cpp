/*
 * Runs the application object from start to exit: AfxWinMain calls InitInstance, then Run pumps
 * messages and does idle work until WM_QUIT, and ExitInstance saves the recent files. The CWinApp
 * constructor registers itself in g_app, through which AfxGetApp and AfxGetMainWnd find it, so the
 * object must exist before AfxWinMain is called. Opening a document, from the command line, the
 * menu or the recent list, goes through OpenDocumentFile, which picks among the registered
 * templates. Help goes to a replaceable viewer or else to a single built-in window.
 */
#include "platform/framework/app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "platform/base/paths.h"
#include "platform/base/profile.h"
#include "platform/base/text_codec.h"
#include "platform/framework/afx_text.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/control_classes.h"
#include "platform/framework/message_box.h"
#include "platform/framework/responder.h"
#include "platform/user/menu.h"
#include "platform/user/widget_class.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_HELP_USING, OnHelpUsing)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// The constructor sets it and the destructor clears it if it still names that object.
CWinApp* g_app = nullptr;
// The arguments without the program name, kept for ParseCommandLine; QySetCommandLine has to run
// before that.
std::vector<std::string> g_args;

// A local static is built on first use, so QySetHelpViewer works even when called during the
// start-up of other static objects.
QyHelpViewer& HelpViewer() {
    static QyHelpViewer viewer;
    return viewer;
}

// The help window: a framed top-level window of the program like the others, placed as they are,
// whose client area is one browser showing the program's HTML help file.
class CHelpWindow : public CWnd {
public:
    // The one help window, or null. QyShowHelpWindow reuses it, and PostNcDestroy clears it before
    // the object goes.
    static CHelpWindow* s_open;
    HWND m_hBrowser = nullptr;

protected:
    afx_msg void OnSize(UINT, int cx, int cy) {
        // A size message can arrive while the frame is being created, before the browser child
        // exists.
        if (m_hBrowser) ::MoveWindow(m_hBrowser, 0, 0, cx, cy, TRUE);
    }
    void PostNcDestroy() override {
        if (s_open == this) s_open = nullptr;
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

CHelpWindow* CHelpWindow::s_open = nullptr;

BEGIN_MESSAGE_MAP(CHelpWindow, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

LPCSTR HelpBrowserClass() {
    // The static initializer makes the registration happen once, however often the name is asked
    // for.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = "QyHelpBrowser";
        QyRegisterWidgetClass(wc, [](HWND, const CREATESTRUCT&, QWidget* parent) -> QWidget* {
            auto* browser = new QTextBrowser(parent);
            browser->setOpenExternalLinks(true);
            return browser;
        });
        return true;
    }();
    (void)registered;
    return "QyHelpBrowser";
}

// Over the main window's document area, at its right, so that its menu and bars stay in sight.
POINT HelpWindowPlace(SIZE size) {
    // With an area whose right edge is 1000 and a width of 640, the window starts at x = 1000 -
    // 640 - 16 = 344. The result does not go below 0, and without an MDI main window the system
    // chooses the place.
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main || !::IsWindow(main->m_hWndMDIClient)) return POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    RECT area;
    ::GetWindowRect(main->m_hWndMDIClient, &area);
    return POINT{std::max<LONG>(0, area.right - size.cx - 16), std::max<LONG>(0, area.top + 16)};
}

}  // namespace

// Creates the window on the first call and reuses it afterwards, loading the file again each time.
// Returns null when the window cannot be created.
HWND QyShowHelpWindow(const CString& file) {
    CHelpWindow* help = CHelpWindow::s_open;
    if (!help) {
        help = new CHelpWindow;
        const LPCSTR cls = QyRegisterPlainClass("QyHelpWindow", COLOR_WINDOW);
        const SIZE size{640, 480};
        const POINT at = HelpWindowPlace(size);
        if (!help->CreateEx(0, cls, "Help", WS_OVERLAPPEDWINDOW, at.x, at.y, size.cx, size.cy, nullptr, nullptr)) {
            delete help;
            return nullptr;
        }
        CHelpWindow::s_open = help;
        CRect client;
        help->GetClientRect(&client);
        help->m_hBrowser = ::CreateWindowEx(0, HelpBrowserClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(),
                                            client.Height(), help->m_hWnd, nullptr, nullptr, nullptr);
        // Esc closes it, as it does a dialog.
        if (QWidget* shown = QyWidgetOf(help->m_hWnd)) {
            auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), shown);
            const HWND window = help->m_hWnd;
            // The close is posted, not done at once: the shortcut belongs to the widget that is
            // going away, so its handler must return first. The handle is captured instead of the
            // object, which deletes itself.
            QObject::connect(close, &QShortcut::activated, [window] { ::PostMessage(window, WM_CLOSE, 0, 0); });
        }
    }
    if (auto* browser = qobject_cast<QTextBrowser*>(QyWidgetOf(help->m_hBrowser)))
        browser->setSource(QUrl::fromLocalFile(QString::fromStdString(FileSystemPath(file))));
    help->ShowWindow(SW_SHOW);
    help->BringWindowToTop();
    return help->m_hWnd;
}

namespace {

// HELP_QUIT closes the window; any other command shows the file in it.
void ShowHelpWindow(const CString& file, UINT command) {
    if (command != HELP_QUIT) {
        QyShowHelpWindow(file);
        return;
    }
    // DestroyWindow leads to PostNcDestroy, which deletes the object, so help must not be used
    // after this line. Without an open window nothing happens.
    if (CHelpWindow* help = CHelpWindow::s_open) help->DestroyWindow();
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void QySetCommandLine(int argc, char** argv) {
    // A second call replaces the earlier arguments rather than adding to them.
    g_args.clear();
    for (int i = 1; i < argc; ++i) g_args.emplace_back(argv[i] ? argv[i] : "");
}

// An empty viewer brings back the built-in window, because WinHelp tests it before the call.
void QySetHelpViewer(QyHelpViewer viewer) { HelpViewer() = std::move(viewer); }

// When InitInstance fails, the message loop is skipped, but a main window already created is
// destroyed and ExitInstance still runs. The result is -1 when no application object exists.
int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

// ---- CRecentFileList -----------------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nSize(std::clamp(size, 0, 16)) {
    // The vector keeps exactly m_nSize slots, at most 16; an empty string marks an unused slot.
    // The other methods index it on that basis.
    m_arrNames.resize(static_cast<size_t>(m_nSize));
}

// Moves a known path to the front, or puts a new one there and drops the last. From A, B, C,
// adding C gives C, A, B, while adding D gives D, A, B.
void CRecentFileList::Add(LPCSTR path) {
    if (!path || !*path || m_nSize == 0) return;
    const CString name(path);
    auto it = std::find(m_arrNames.begin(), m_arrNames.end(), name);
    // A new name takes over the last slot. The check for size 0 above makes sure there is one.
    if (it == m_arrNames.end()) it = m_arrNames.end() - 1;
    // Everything before the old place moves down one.
    std::rotate(m_arrNames.begin(), it, it + 1);
    m_arrNames.front() = name;
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_nSize) return;
    m_arrNames.erase(m_arrNames.begin() + index);
    // An empty slot at the end keeps the length at m_nSize and the used entries together at the
    // front.
    m_arrNames.push_back(CString());
}

void CRecentFileList::ReadList() {
    int filled = 0;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        // Entries are numbered from 1 and slots from 0. With only File1 and File3 in the profile,
        // they land in slots 0 and 1.
        entry.Format(m_strEntryFormat, i + 1);
        char buffer[4096];
        ::GetProfileString(m_strSectionName, entry, "", buffer, sizeof buffer);
        // Gaps left by hand-edited profiles close up.
        if (buffer[0]) m_arrNames[static_cast<size_t>(filled++)] = buffer;
    }
    // Clears what an earlier read may have left behind the entries just loaded.
    for (int i = filled; i < m_nSize; ++i) m_arrNames[static_cast<size_t>(i)].Empty();
}

// The first call, with a null entry, removes the whole section, so entries of a formerly longer
// list do not survive. The names are then written in their current order.
void CRecentFileList::WriteList() {
    ::WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        const CString& name = m_arrNames[static_cast<size_t>(i)];
        if (name.IsEmpty()) continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        ::WriteProfileString(m_strSectionName, entry, name);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& out, int index, BOOL) const {
    if (index < 0 || index >= m_nSize || m_arrNames[static_cast<size_t>(index)].IsEmpty()) return FALSE;
    out = PathFileName(m_arrNames[static_cast<size_t>(index)]);
    return TRUE;
}

// Replaces the placeholder item of the menu by one item per file, with command ids counting up
// from the placeholder's. It runs again on later updates, so it first removes the items it
// inserted before.
void CRecentFileList::UpdateMenu(CCmdUI* ui) {
    CMenu* menu = ui->m_pMenu;
    // The placeholder's text is saved before its item is first deleted; it is shown again,
    // disabled, when the list is empty.
    if (m_strOriginal.IsEmpty() && menu) menu->GetMenuString(ui->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty()) ui->SetText(m_strOriginal);
        ui->Enable(FALSE);
        return;
    }
    if (!menu) return;
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(ui->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    UINT at = ui->m_nIndex;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i)) break;
        // "&&" keeps an ampersand in a file name from marking a mnemonic.
        name.Replace("&", "&&");
        CString text;
        // The digit is the mnemonic: the first file gets 1 and the tenth 0. From the eleventh on
        // the digits repeat.
        text.Format("&%d %s", (i + 1) % 10, name.GetString());
        menu->InsertMenu(at++, MF_STRING | MF_BYPOSITION, ui->m_nID + static_cast<UINT>(i), text);
    }
    // Moves the caller's position to the last item inserted, so its walk through the menu goes on
    // behind them: three files from index 5 leave it at 7. At least one item was inserted, because
    // slot 0 is not empty. The item count has changed as well and is read anew.
    ui->m_nIndex = at - 1;
    ui->m_nIndexMax = menu->GetMenuItemCount();
    // Set by hand, since this path does not call Enable, to tell the caller that the state of
    // these items has been dealt with.
    ui->m_bEnableChanged = TRUE;
}

// ---- CCommandLineInfo ----------------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
    // Flags compare without regard to case, and unknown ones are ignored.
    if (flag) {
        const CString p(param);
        if (p.CompareNoCase("p") == 0) m_nShellCommand = FilePrint;
        else if (p.CompareNoCase("pt") == 0) m_nShellCommand = FilePrintTo;
        else if (p.CompareNoCase("dde") == 0) m_nShellCommand = FileDDE;
        else if (p.CompareNoCase("nologo") == 0) m_bShowSplash = FALSE;
        return;
    }
    // The first plain argument is the file; later ones are ignored.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        // Only the plain New command turns into Open, so with "-p a.txt" the command stays
        // FilePrint and the file is still recorded.
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}

// ---- CWinApp -------------------------------------------------------------------------------------

CWinApp::CWinApp(LPCSTR appName) {
    g_app = this;
    QyEnsureControlClasses();
    if (appName) m_strAppName = appName;
    m_pszAppName = m_strAppName;
    QySetAppName(m_strAppName);
    const CString module = ModuleFileName();
    if (!module.IsEmpty()) {
        CString name = PathFileName(module);
        // dot > 0 keeps a name that merely begins with a dot whole: "app.exe" gives "app", but
        // ".app" stays.
        const int dot = name.ReverseFind('.');
        m_strExeName = dot > 0 ? name.Left(dot) : name;
        m_pszExeName = m_strExeName;
        // Without a name given by the program, the name of the executable serves, and it is passed
        // on a second time.
        if (m_strAppName.IsEmpty()) {
            m_strAppName = m_strExeName;
            m_pszAppName = m_strAppName;
            QySetAppName(m_strAppName);
        }
        m_strHelpPath = module;
        const int cut = m_strHelpPath.ReverseFind('.');
        const int slash = std::max(m_strHelpPath.ReverseFind('/'), m_strHelpPath.ReverseFind('\\'));
        // Cuts only a dot behind the last slash. "/opt/a.b/prog" becomes "/opt/a.b/prog.hlp", not
        // "/opt/a.hlp".
        if (cut > slash) m_strHelpPath = m_strHelpPath.Left(cut);
        m_strHelpPath += ".hlp";
        // Taken after the last change to m_strHelpPath, since changing the string could move its
        // text.
        m_pszHelpFilePath = m_strHelpPath;
    }
}

// The application owns the templates given to AddDocTemplate and the recent list, so nobody else
// may delete them.
CWinApp::~CWinApp() {
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
    delete m_pRecentFileList;
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    // The exit code is the one carried by WM_QUIT. If the loop never received it, as after a
    // failed InitInstance, the result is 0.
    return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

int CWinApp::Run() {
    LONG idleCount = 0;
    BOOL idle = TRUE;
    for (;;) {
        // Idle work goes on only while the queue is empty. PM_NOREMOVE leaves a waiting message
        // for GetMessage below, which blocks once OnIdle has said it is done.
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++)) idle = FALSE;
        const BOOL got = ::GetMessage(&m_msgCur, nullptr, 0, 0);
        if (got == 0) return ExitInstance();
        if (got < 0) continue;
        // A message handled here is not dispatched, which keeps an accelerator key from also being
        // typed into a window.
        if (!PreTranslateMessage(&m_msgCur)) {
            ::TranslateMessage(&m_msgCur);
            ::DispatchMessage(&m_msgCur);
        }
        // Painting and timers do not count as activity worth a new idle pass.
        if (m_msgCur.message != WM_PAINT && m_msgCur.message != WM_TIMER) {
            // Any other message may have changed what the commands show, so idle work starts over
            // from count 0.
            idle = TRUE;
            idleCount = 0;
        }
    }
}

// The command states are refreshed on the first call of an idle period only. Count 0 returns TRUE
// and count 1 returns FALSE, so Run calls it twice and then waits.
BOOL CWinApp::OnIdle(LONG count) {
    if (count <= 0) {
        QyIdleUpdateCmdUI(m_pMainWnd);
        // Other frames of the program (owned top-level windows) refresh too.
        struct Walk {
            static BOOL Visit(HWND hwnd, LPARAM main) {
                CWnd* w = CWnd::FromHandlePermanent(hwnd);
                // The main window has just been updated and is left out. Windows without a
                // permanent CWnd, hidden ones and those that are not frames are passed over.
                if (w && w->IsFrameWnd() && reinterpret_cast<CWnd*>(main) != w && ::IsWindowVisible(hwnd))
                    QyIdleUpdateCmdUI(w);
                // TRUE keeps the enumeration going to the next window.
                return TRUE;
            }
        };
        ::EnumWindows(&Walk::Visit, reinterpret_cast<LPARAM>(m_pMainWnd));
    }
    return count < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    if (CWnd::WalkPreTranslateTree(nullptr, msg)) return TRUE;
    // F1 asks for help wherever the keyboard is, when no window's accelerators took it first.
    const bool helpKey = msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && ::GetKeyState(VK_CONTROL) >= 0 &&
                         ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0;
    // GetKeyState is negative while a key is down, so F1 together with Ctrl, Shift or Alt does not
    // count and is dispatched as usual.
    if (!helpKey) return FALSE;
    // Sent as a command rather than calling OnHelp directly, so that handlers for ID_HELP in the
    // message maps apply.
    OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr);
    return TRUE;
}

// Tries in order: the installed viewer, closing on HELP_QUIT, a message when the file is absent,
// and last the built-in window.
void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    const CString file = m_pszHelpFilePath ? CString(m_pszHelpFilePath) : CString();
    QyShownUI shown;
    shown.kind = QyShownUI::Help;
    shown.text = file;
    shown.flags = command;
    shown.id = static_cast<UINT>(data);
    // Recorded ahead of every branch, so the request is noted even when no window appears.
    QyRecordShown(shown);
    if (HelpViewer()) {
        HelpViewer()(file, command, data);
        return;
    }
    // Comes before the file check, so help can be closed even if its file has disappeared.
    if (command == HELP_QUIT) {
        ShowHelpWindow(file, command);
        return;
    }
    struct stat st {};
    if (file.IsEmpty() || stat(FileSystemPath(file).c_str(), &st) != 0) {
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
        return;
    }
    // When nobody can be asked, the request ends here without a window.
    if (QyCanAskPerson()) ShowHelpWindow(file, command);
}

// These four differ only in the command passed on. An installed viewer can tell them apart, while
// the built-in window shows the same file for each.
void CWinApp::OnHelp() { WinHelp(0, HELP_CONTENTS); }
void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }
void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }
void CWinApp::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

// May be called again: the old list is replaced without being saved. With 0 there is no list,
// which is why the other methods test the pointer.
void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (maxMRU == 0) return;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(maxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
    if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    // The order of adding matters: File New uses the first template, and OpenDocumentFile prefers
    // the earlier of two equal matches.
    if (docTemplate) m_templates.push_back(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return QyFirstOf(m_templates.size()); }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return QyNextAt(m_templates, pos);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (size_t i = 0; i < g_args.size(); ++i) {
        const std::string& arg = g_args[i];
        // Paths also begin with a slash, so "/" marks a flag only with up to four characters and
        // no further slash: "/dde" is a flag, "/home/a.txt" a file. A lone "-" is not a flag.
        const bool flag = arg.size() > 1 && (arg[0] == '-' || arg[0] == '/') && arg.find('/', 1) == std::string::npos &&
                          !(arg[0] == '/' && arg.size() > 4);
        // Flags are passed without their mark, and the last parameter tells whether this is the
        // final argument.
        info.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == g_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The program's own New handler, when it has one.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        // Success is measured by the main window, not by whether a document was made.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        // A file that cannot be opened has said so; the caller decides whether start-up goes on.
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    default: return TRUE;
    }
}

// Asks each template how well it fits the path and opens it with the best one. A document that is
// already open ends the search and is returned without loading it again. Null means that no
// template fits or that opening failed.
CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* t : m_templates) {
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = t->MatchDocType(path, open);
        if (match == CDocTemplate::yesAlreadyOpen) {
            // Only its window comes forward.
            POSITION pos = open->GetFirstViewPosition();
            if (CView* view = open->GetNextView(pos))
                if (CFrameWnd* frame = view->GetParentFrame()) {
                    frame->ActivateFrame(-1);
                    frame->SetActiveView(view);
                }
            return open;
        }
        // The strict comparison lets the first of equal matches win and never picks a template
        // that answers noAttempt.
        if (match > bestMatch) {
            bestMatch = match;
            best = t;
        }
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

BOOL CWinApp::SaveAllModified() {
    // Stops at the first template that reports FALSE, so the later ones are not asked.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (CDocTemplate* t : m_templates) t->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount() const {
    int n = 0;
    // GetNextDoc is called for its effect on pos; the document it returns is not needed.
    for (CDocTemplate* t : m_templates)
        for (POSITION pos = t->GetFirstDocPosition(); pos; t->GetNextDoc(pos)) ++n;
    return n;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate) {
    CString filter, defExt;
    auto addTemplate = [&](CDocTemplate* t) {
        const CString one = t->GetFilterString();
        // A template without a filter adds nothing to the list and cannot supply the default
        // extension.
        if (one.IsEmpty()) return;
        filter += one;
        // The first template with a filter sets the default extension. ".txt;.text" loses its
        // leading dot and everything from the semicolon, leaving "txt".
        if (defExt.IsEmpty()) {
            t->GetDocString(defExt, CDocTemplate::filterExt);
            defExt.TrimLeft('.');
            const int semi = defExt.Find(';');
            if (semi >= 0) defExt = defExt.Left(semi);
        }
    };
    if (docTemplate) addTemplate(docTemplate);
    else
        for (CDocTemplate* t : m_templates) addTemplate(t);
    filter += QyLoadFrameworkString(AFX_IDS_ALLFILTER) + "|*|";
    // The filter is made of pairs of text and pattern separated by bars, and this extra bar ends
    // the list.
    filter += "|";
    const CString title = QyLoadFrameworkString(titleId);
    CFileDialog dialog(openFileDialog, defExt.IsEmpty() ? nullptr : defExt.GetString(),
                       fileName.IsEmpty() ? nullptr : fileName.GetString(), flags, filter, m_pMainWnd);
    // The dialog is given the text of title, which therefore has to be a local that lives until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    // On cancel fileName keeps what the caller put in, which also served as the suggested name.
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CWinApp::OnFileNew() {
    if (m_templates.empty()) return;
    // A null path asks the template for a new, empty document.
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}

void CWinApp::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList) return FALSE;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    // FALSE reports the command as not handled, so its routing can go on.
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty()) return FALSE;
    // Held separately from the list, because opening a document may reorder the entries.
    const CString path = (*m_pRecentFileList)[index];
    // A file that no longer opens leaves the list.
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
    if (!m_pRecentFileList) {
        ui->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(ui);
}

void CWinApp::OnAppExit() {
    // Exit is the same as closing the main window, so its WM_CLOSE handling decides whether the
    // program really ends.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    // Longer values are cut to what fits here with the terminator, 4095 characters.
    char buffer[4096];
    ::GetProfileString(section, entry, defaultValue ? defaultValue : "", buffer, sizeof buffer);
    return CString(buffer);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    // The leading :: selects the global function; without it the method would call itself. The
    // same holds for the other profile methods.
    return ::WriteProfileString(section, entry, value);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    return ::GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    return ::WriteProfileInt(section, entry, value);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
