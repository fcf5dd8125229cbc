#include "app/dir_picker_dlg.h"

#include <vector>

#include "resources/resource_ids.h"

// The picker's window over template 23046. It browses as the classic open dialog does (the folder list
// shows the levels down to the current folder, then the folders inside it; a double click opens one)
// and leaves the picker's own rules to CDirPickerDlg.
class CDirPickerWnd : public CDialog {
public:
    CDirPickerWnd(CDirPickerDlg& picker, CWnd* parent) : CDialog(IDD_DIR_PICKER, parent), m_picker(picker) {}

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnFolderListSelChange();
    afx_msg void OnFolderListDblClk();
    afx_msg void OnDriveSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFolder(const CString& folder);
    LRESULT ToFolderList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessage(IDC_PICKER_FOLDER_LIST, message, wParam, lParam);
    }

    CDirPickerDlg& m_picker;
    // The full path of each line of the folder list, by its item data.
    std::vector<CString> m_folders;
};

namespace {

constexpr char kRoot[] = "/";

// The folder itself when it exists, else the nearest level above it that does, else the root.
CString NearestExistingFolder(CString folder) {
    while (!folder.IsEmpty() && !IsDirectory(folder)) {
        const CString above = PathFolder(folder);
        if (above == folder) break;
        folder = above;
    }
    return folder.IsEmpty() || !IsDirectory(folder) ? CString(kRoot) : folder;
}

int CommonBeginning(const CString& a, const CString& b) {
    int n = 0;
    while (n < a.GetLength() && n < b.GetLength() && a[n] == b[n]) ++n;
    return n;
}

CString CurrentDirectory() {
    COXDirSpec folder;
    folder.SetToCurrentDirectory();
    return folder.GetDirectory();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDirPickerWnd, CDialog)
    ON_LBN_SELCHANGE(IDC_PICKER_FOLDER_LIST, OnFolderListSelChange)
    ON_LBN_DBLCLK(IDC_PICKER_FOLDER_LIST, OnFolderListDblClk)
    ON_CONTROL(CBN_SELCHANGE, IDC_PICKER_DRIVE_COMBO, OnDriveSelChange)
END_MESSAGE_MAP()

BOOL CDirPickerWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    const OPENFILENAME& ofn = m_picker.m_ofn;
    if (ofn.lpstrTitle && *ofn.lpstrTitle) SetWindowText(ofn.lpstrTitle);
    CenterWindow(m_pParentWnd);
    if (!(ofn.Flags & OFN_SHOWHELP)) GetDlgItem(IDC_PICKER_HELP)->ShowWindow(SW_HIDE);
    if (ofn.Flags & OFN_HIDEREADONLY) GetDlgItem(IDC_PICKER_READ_ONLY)->ShowWindow(SW_HIDE);
    // One file system, so one "drive": its root.
    SendDlgItemMessage(IDC_PICKER_DRIVE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kRoot));
    SendDlgItemMessage(IDC_PICKER_DRIVE_COMBO, CB_SETCURSEL, 0);
    ShowFolder(NearestExistingFolder(ofn.lpstrInitialDir ? CString(ofn.lpstrInitialDir) : CurrentDirectory()));
    m_picker.OnInitPicker(*this);
    return FALSE;
}

void CDirPickerWnd::ShowFolder(const CString& folder) {
    SetDlgItemText(IDC_PICKER_CURRENT_FOLDER, folder);
    ToFolderList(LB_RESETCONTENT);
    m_folders.clear();
    auto add = [&](const CString& path, const CString& name, int depth) {
        const CString line = CString(' ', depth * 2) + name;
        const LRESULT at = ToFolderList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
        ToFolderList(LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(m_folders.size()));
        m_folders.push_back(path);
        return at;
    };
    // The levels from the root down to the folder, each indented below the one above.
    std::vector<CString> levels;
    for (CString level = folder; !level.IsEmpty() && level != kRoot; level = PathFolder(level)) levels.push_back(level);
    int depth = 0;
    add(kRoot, kRoot, depth++);
    LRESULT current = 0;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) current = add(*it, PathFileName(*it), depth++);
    std::vector<CString> inside;
    ListSubfolders(folder, &inside);
    for (const CString& name : inside) add(PathJoin(folder, name), name, depth);
    ToFolderList(LB_SETCURSEL, static_cast<WPARAM>(current));
}

void CDirPickerWnd::OnFolderListSelChange() { m_picker.OnFolderBrowsed(*this); }

void CDirPickerWnd::OnFolderListDblClk() {
    const LRESULT line = ToFolderList(LB_GETCURSEL);
    if (line < 0) return;
    const auto index = static_cast<size_t>(ToFolderList(LB_GETITEMDATA, static_cast<WPARAM>(line)));
    if (index < m_folders.size()) ShowFolder(CString(m_folders[index]));
    m_picker.OnFolderBrowsed(*this);
}

void CDirPickerWnd::OnDriveSelChange() {
    ShowFolder(kRoot);
    m_picker.OnFolderBrowsed(*this);
}

void CDirPickerWnd::OnOK() {
    if (m_picker.OnPickerOK(*this)) EndDialog(IDOK);
}

void CDirPickerWnd::OnCancel() {
    m_picker.OnPickerCancel();
    CDialog::OnCancel();
}

CDirPickerDlg::CDirPickerDlg(const char* startDir, const char* title, BOOL createIfMissing, DWORD flags, CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, flags, nullptr, parent),
      m_strPickerTitle(title ? title : ""),
      m_strDirectory(startDir ? startDir : ""),
      m_bCreateIfMissing(createIfMissing) {
    // There is no explorer-style dialog here: always the classic style over the program's template.
    m_ofn.Flags = (m_ofn.Flags & ~OFN_EXPLORER) | OFN_ENABLETEMPLATE;
    if (m_strDirectory.IsEmpty()) m_strDirectory = CurrentDirectory();
    COXDirSpec folder;
    if (folder.SetDirectory(m_strDirectory) && !folder.GetAbsolute().IsEmpty()) {
        m_strStartDir = folder.GetAbsolute().GetDirectory();
    } else {
        m_strStartDir = m_strDirectory = CurrentDirectory();
    }
    m_ofn.lpstrInitialDir = m_strStartDir.GetString();
    m_ofn.lpstrTitle = m_strPickerTitle.GetString();
}

CDirPickerDlg::~CDirPickerDlg() = default;

INT_PTR CDirPickerDlg::DoModal() {
    m_bInitialised = FALSE;
    m_ofn.lpstrInitialDir = m_strStartDir.GetString();
    m_ofn.lpstrTitle = m_strPickerTitle.GetString();
    CDirPickerWnd window(*this, m_pParentWnd);
    return window.DoModal();
}

void CDirPickerDlg::OnInitPicker(CDialog& dialog) {
    for (int id : {IDC_PICKER_TYPE_LABEL, IDC_PICKER_NAME_LABEL, IDC_PICKER_NAME_EDIT, IDC_PICKER_FILE_LIST,
                   IDC_PICKER_TYPE_COMBO, IDC_PICKER_CURRENT_FOLDER})
        dialog.GetDlgItem(id)->ShowWindow(SW_HIDE);
    // The folder keeps its case: on this file system another case names another folder.
    CWnd* edit = dialog.GetDlgItem(IDC_PICKER_FOLDER_EDIT);
    edit->SetWindowText(m_strStartDir);
    dialog.GotoDlgCtrl(edit);
    // What the caller gave stays unselected; the rest is ready to be typed over.
    const int from = CommonBeginning(m_strStartDir, m_strDirectory);
    edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(from), m_strStartDir.GetLength());
    edit->SendMessage(EM_SCROLLCARET);
    m_bInitialised = TRUE;
}

void CDirPickerDlg::OnFolderBrowsed(CDialog& dialog) {
    if (!m_bInitialised) return;
    CString shown;
    dialog.GetDlgItemText(IDC_PICKER_CURRENT_FOLDER, shown);
    dialog.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, shown);
}

BOOL CDirPickerDlg::OnPickerOK(CDialog& dialog) {
    dialog.GetDlgItemText(IDC_PICKER_FOLDER_EDIT, m_strDirectory);
    auto tell = [&](UINT messageId, UINT type, const CString* text) {
        CString message;
        if (text)
            AfxFormatString1(message, messageId, *text);
        else
            QyLoadString(messageId, message);
        const int answer = AfxMessageBox(message, type, messageId);
        // Back to the folder edit, where the author goes on typing.
        dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_PICKER_FOLDER_EDIT));
        return answer;
    };
    COXDirSpec folder;
    if (!folder.SetDirectory(m_strDirectory)) {
        tell(IDS_DIR_INVALID, MB_OK | MB_ICONEXCLAMATION, &m_strDirectory);
        return FALSE;
    }
    // The folder as it was checked, so that "\" and a trailing separator name what was tested.
    m_strDirectory = folder.GetDirectory();
    if (folder.Exists()) return TRUE;
    if (!m_bCreateIfMissing) {
        tell(IDS_DIR_MISSING, MB_OK | MB_ICONEXCLAMATION, nullptr);
        return FALSE;
    }
    if (m_bAskBeforeCreate && tell(IDS_DIR_CREATE_ASK, MB_YESNO | MB_ICONQUESTION, &m_strDirectory) != IDYES)
        return FALSE;
    if (!folder.Create()) {
        tell(IDS_DIR_CREATE_FAILED, MB_OK | MB_ICONEXCLAMATION, nullptr);
        return FALSE;
    }
    m_strStartDir = m_strDirectory;
    return TRUE;
}

void CDirPickerDlg::OnPickerCancel() { m_strDirectory.Empty(); }

BOOL QyPickExportFolder(LPCSTR title, CString* folder) {
    std::vector<char> current(static_cast<size_t>(GetCurrentDirectory(0, nullptr)) + 1);
    GetCurrentDirectory(static_cast<DWORD>(current.size()), current.data());
    CDirPickerDlg picker(nullptr, title, TRUE, OFN_HIDEREADONLY, nullptr);
    const BOOL chosen = picker.DoModal() == IDOK;
    if (current[0]) SetCurrentDirectory(current.data());
    if (chosen) *folder = picker.GetDirectory();
    return chosen;
}
