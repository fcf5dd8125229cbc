// Start-up: the running-copy check, the document template, the splash window and the numbered steps.
#include "app/app_doc_host.h"
#include "app/color_palette_dlg.h"
#include "app/action_control.h"
#include "app/main_frame.h"
#include "app/qly_app.h"
#include "app/splash_dlg.h"
#include "app/view.h"
#include "document/qly_doc.h"
#include "images/utilities.h"
#include "platform/base/last_error.h"
#include "platform/base/paths.h"
#include "platform/framework/afx_text.h"
#include "resources/resource_ids.h"
#include "storage/res_file_list.h"

CString QyStartupFailureText(int code) {
    CString number;
    number.Format("%i", code);
    CString text;
    if (code > 100 && QyLoadString(static_cast<UINT>(code), text) && !text.IsEmpty()) return text;
    if (code >= 1 && code <= 100) {
        CString now;
        AppendCurrentTime(now);
        AfxFormatString2(text, IDS_SUPPORT_FILES_MISSING, number, now);
        return text;
    }
    // Also a code above 100 with no text of its own, such as a system error left behind.
    AfxFormatString1(text, IDS_INITIALIZATION_ERROR, number);
    return text;
}

BOOL CQlyApp::InitInstance() {
    // Another copy of this user's runs: it comes to the front and this one ends without a word.
    m_instanceLock.onShowRequest = [this] {
        if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) return;
        m_pMainWnd->ShowWindow(SW_RESTORE);
        m_pMainWnd->ShowWindow(SW_SHOW);
    };
    if (!m_instanceLock.Acquire()) return FALSE;
    QySetDocHost(m_docHost.get());

    m_strProgramDir = PathFolder(ModuleFileName());
    m_strHelpPath = PathJoin(m_strProgramDir, QY_HELP_FILE);
    m_pszHelpFilePath = m_strHelpPath;

    if (InitDocTemplateAndSplash()) return TRUE;

    const int code = static_cast<int>(GetLastError());
    AfxMessageBox(QyStartupFailureText(code), MB_OK);
    return FALSE;
}

BOOL CQlyApp::InitDocTemplateAndSplash() {
    Enable3dControls();
    LoadStdProfileSettings(4);
    AddDocTemplate(new CMultiDocTemplate(IDR_QLYTYPE, RUNTIME_CLASS(CQlyDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CQlyView)));
    m_pSplash = new CSplashDlg(CString(), CString(), nullptr);
    m_pSplash->UpdateWindow();
    m_pSplash->PlayStartupMovie(m_strProgramDir);
    return RunStartupSteps() == QY_STARTUP_DONE;
}

CMainFrame* CQlyApp::NewMainFrame() { return new CMainFrame; }

int CQlyApp::RunStartupSteps() {
    auto step = [this](const char* text) {
        if (m_pSplash) m_pSplash->SetStep(text);
    };

    step("Creating Main Window");
    CMainFrame* frame = NewMainFrame();
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        SetLastError(static_cast<DWORD>(QY_STARTUP_MAIN_WINDOW));
        return 0;
    }
    m_pMainWnd = frame;
    frame->DragAcceptFiles(TRUE);

    step("Registering Application");
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_strFileName.Find('~') >= 0) {
        info.m_strFileName.Empty();
        info.m_nShellCommand = CCommandLineInfo::FileNew;
    }
    // A library named on the command line, as a file manager opens one, comes in as a dropped one
    // once the program's own are loaded; the program starts as it does without a file.
    CString namedLibrary;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen && IsLibraryPath(info.m_strFileName)) {
        namedLibrary = info.m_strFileName;
        info.m_strFileName.Empty();
        info.m_nShellCommand = CCommandLineInfo::FileNew;
    }
    if (!ProcessShellCommand(info)) {
        // A named file that does not open has said so by its name; the program starts as it does
        // without one.
        if (info.m_nShellCommand != CCommandLineInfo::FileOpen) return 0;
        info.m_strFileName.Empty();
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        if (!ProcessShellCommand(info)) return 0;
    }

    step("Creating Action Control");
    const UINT templateId = LOWORD(GetDialogBaseUnits()) > 9 ? IDD_ACTION_CONTROL_LARGE : IDD_ACTION_CONTROL;
    m_pActionControl = new CActionControl(templateId, frame);
    m_pActionControl->Create();

    step("Creating Color Toolbar");
    m_pColorPalette = new CColorPaletteDlg(frame, 0x0000FFFF, 0);
    if (m_pColorPalette->CreateWindowFromTemplate()) {
        CClientDC dc(frame);
        m_pColorPalette->SetWindowPos(nullptr, dc.GetDeviceCaps(HORZRES) / 2, dc.GetDeviceCaps(VERTRES) / 2, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    step("Looking for Libraries");
    LoadLibrariesFrom(m_strProgramDir);
    if (!m_pLibraries || m_pLibraries->GetCount() == 0) {
        SetLastError(QY_STARTUP_NO_LIBRARY);
        return QY_STARTUP_NO_LIBRARY;
    }

    step("Creating Launch With Menu");
    BuildLaunchWithMenu(m_strProgramDir);

    step("Collecting Filters...");

    if (frame->BuildLibraryToolBar(m_pLibraries, TRUE) != 0) {
        SetLastError(static_cast<DWORD>(QY_STARTUP_LIBRARY_TOOLBAR));
        return 0;
    }
    if (!namedLibrary.IsEmpty()) AddLibraryOnce(namedLibrary);
    if (frame->CreateControlBars() != 0) {
        SetLastError(static_cast<DWORD>(QY_STARTUP_CONTROL_BARS));
        return 0;
    }

    step("Updating Main Window");
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();

    step("Creating Cursors");
    LoadCursors();

    step("Reading Preferences");
    frame->ShowStartupBars();

    step("Finishing");
    if (m_pSplash) {
        m_pSplash->DestroyWindow();
        delete m_pSplash;
        m_pSplash = nullptr;
    }
    frame->SetActiveWindow();
    frame->RaiseOwnedWindows();
    ResetToSelectTool();
    return QY_STARTUP_DONE;
}
