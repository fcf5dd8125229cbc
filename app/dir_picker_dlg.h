// Asks for a folder, and makes it (with every missing level above it) when it does not exist yet.
// Run modally; on IDOK GetDirectory gives the folder.
#pragma once

#include <memory>

#include "platform/framework.h"

class CDirPickerDlg : public CFileDialog {
public:
    // startDir NULL or empty: the current directory.
    CDirPickerDlg(const char* startDir, const char* title, BOOL createIfMissing, DWORD flags, CWnd* parent);
    ~CDirPickerDlg() override;

    // Our file dialog takes no template of the program's, so the picker shows its own window over
    // template 23046 in the classic open dialog's manner.
    INT_PTR DoModal() override;
    CString GetDirectory() const { return m_strDirectory; }

protected:
    friend class CDirPickerWnd;

    void OnInitPicker(CDialog& dialog);
    // A browse in the folder list or the drive combo: the folder edit follows the folder shown.
    void OnFolderBrowsed(CDialog& dialog);
    // TRUE when the dialog may end with IDOK.
    BOOL OnPickerOK(CDialog& dialog);
    void OnPickerCancel();

    CString m_strPickerTitle;
    CString m_strDirectory;
    CString m_strStartDir;
    BOOL m_bCreateIfMissing;
    BOOL m_bInitialised = FALSE;
    BOOL m_bAskBeforeCreate = FALSE;
};

// The picker of the export commands: no start folder (so the current directory), the title, missing
// folders made, no parent. The current directory is the same afterwards whatever was browsed. TRUE
// with the chosen folder.
BOOL QyPickExportFolder(LPCSTR title, CString* folder);
