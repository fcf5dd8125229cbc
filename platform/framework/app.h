// The application object: start-up hook, message loop with the idle pass, document templates, the
// command line, the recent-file list in the profile, and help.
#pragma once

#include <vector>

#include "platform/framework/doc_view.h"
#include "platform/framework/frames.h"

class CWinApp;

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The recent-file list: newest first, kept in the profile as "File1".."FileN" of its section.
class CRecentFileList {
public:
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size);
    virtual ~CRecentFileList() = default;
    // The path moves to the front; a path already listed is not listed twice.
    virtual void Add(LPCSTR path);
    virtual void Remove(int index);
    int GetSize() const { return m_nSize; }
    const CString& operator[](int index) const { return m_arrNames[static_cast<size_t>(index)]; }
    virtual void ReadList();
    virtual void WriteList();
    // Replaces the menu item of the first id (or the items that follow it) by the list's entries,
    // "&1 name" and so on; an empty list shows the original item disabled.
    virtual void UpdateMenu(CCmdUI* ui);
    BOOL GetDisplayName(CString& out, int index, BOOL atLeastName = TRUE) const;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    CString m_strOriginal;  // the menu text shown while the list is empty

private:
    int m_nSize;
    std::vector<CString> m_arrNames;
};

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand = FileNew;
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop: until WM_QUIT, with the idle pass whenever the queue runs dry.
    virtual int Run();
    // Count 0 refreshes menus and bars through their update handlers; TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    // Nothing to switch on here: Qt draws the controls.
    BOOL Enable3dControls() { return TRUE; }
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();

    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    void ParseCommandLine(CCommandLineInfo& info);
    // FALSE when the named file does not open, or when no main window is left after a new document.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // An open document of that path is only activated.
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    virtual void AddToRecentFileList(LPCSTR path);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    int GetOpenDocumentCount() const;
    // The open or save dialog with the templates' filters (a save dialog: the document's own).
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog, CDocTemplate* docTemplate);

    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CRecentFileList* m_pRecentFileList = nullptr;
    MSG m_msgCur{};

    afx_msg void OnFileNew();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT id);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* ui);
    afx_msg void OnAppExit();
    afx_msg void OnHelp();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpUsing();

protected:
    std::vector<CDocTemplate*> m_templates;
    CString m_strAppName, m_strExeName, m_strHelpPath;
    DECLARE_MESSAGE_MAP()
};

// Our own: the program's arguments (without the program's name) for ParseCommandLine, and the entry
// the program's main calls: InitInstance, then Run when it succeeded, then ExitInstance.
void QySetCommandLine(int argc, char** argv);
int AfxWinMain();

// Our own: where WinHelp shows its file. Tests replace it; the default opens the file in a help window.
using QyHelpViewer = std::function<void(const CString& file, UINT command, DWORD_PTR data)>;
void QySetHelpViewer(QyHelpViewer viewer);
// Our own: opens the help window on the file (brought forward when it is open already); its handle.
HWND QyShowHelpWindow(const CString& file);
