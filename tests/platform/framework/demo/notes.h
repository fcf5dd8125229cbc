// A small multi-document program on the framework: notes kept as text files, with a toolbar, a status
// bar, a modal settings dialog and a modeless find window. The tests drive it headless; notes_main.cpp
// runs it in a real window.
#pragma once

#include "platform/framework.h"

// Resource and command ids of the program.
enum : UINT {
    IDR_MAINFRAME = 128,
    IDR_NOTETYPE = 129,
    IDD_SETTINGS = 200,
    IDD_FIND = 201,
    IDC_WIDTH = 1001,
    IDC_TITLE = 1002,
    IDC_WRAP = 1003,
    IDC_FIND_TEXT = 1010,
    IDC_STATIC_ANY = 0xFFFF,
    ID_NOTE_APPEND = 32771,
    ID_NOTE_SETTINGS = 32772,
    ID_NOTE_FIND = 32773,
};

// Registers the program's strings, menus, accelerators, toolbar, bitmap and dialogs.
void RegisterNotesResources();

class CNoteDoc : public CDocument {
    DECLARE_DYNCREATE(CNoteDoc)
public:
    CString m_text;
    int m_appends = 0;

protected:
    BOOL ReadFrom(CFile& file) override;
    BOOL WriteTo(CFile& file) override;
    void DeleteContents() override { m_text.Empty(); }
    afx_msg void OnNoteAppend();
    DECLARE_MESSAGE_MAP()
};

class CNoteView : public CView {
    DECLARE_DYNCREATE(CNoteView)
public:
    CNoteDoc* GetNote() const { return static_cast<CNoteDoc*>(GetDocument()); }
    int m_draws = 0;
    int m_printDpi = 0;
    int m_printWidth = 0;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
};

class CNoteChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CNoteChild)
};

class CSettingsDialog : public CDialog {
public:
    explicit CSettingsDialog(CWnd* parent = nullptr) : CDialog(IDD_SETTINGS, parent) {}
    int m_width = 80;
    CString m_title = "Notes";
    int m_wrap = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CNotesFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CNotesFrame)
public:
    CToolBar m_wndToolBar;
    CToolBar m_wndNoteBar;
    CStatusBar m_wndStatusBar;
    CDialog m_find;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnNoteFind();
    DECLARE_MESSAGE_MAP()
};

class CNotesApp : public CWinApp {
public:
    CNotesApp() : CWinApp("Notes") {}
    BOOL InitInstance() override;
    int m_settingsResult = 0;
    int m_width = 80;

protected:
    afx_msg void OnNoteSettings();
    DECLARE_MESSAGE_MAP()
};
