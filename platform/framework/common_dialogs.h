// The common dialogs: open and save (filters written "Name|*.ext||"), colour, font, and a folder picker
// made from the file dialog.
#pragma once

#include <vector>

#include "platform/framework/afx_constants.h"
#include "platform/framework/position.h"
#include "platform/user/cwnd.h"

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    LPCSTR lpstrFilter = nullptr;  // pairs of NUL-ended strings, ended by another NUL
    DWORD nFilterIndex = 1;        // counts from 1
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
};

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // 16 entries
    DWORD Flags = 0;
};

struct CHOOSEFONT {
    DWORD lStructSize = sizeof(CHOOSEFONT);
    HWND hwndOwner = nullptr;
    LOGFONT* lpLogFont = nullptr;
    INT iPointSize = 0;  // tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};

class CCommonDialog : public CWnd {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* parent) : m_pParentWnd(parent) {}
    virtual INT_PTR DoModal() = 0;

protected:
    HWND OwnerWindow() const;
    CWnd* m_pParentWnd;
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    // IDOK with the names in m_ofn.lpstrFile, or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // The chosen names one by one (several with OFN_ALLOWMULTISELECT).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // Our own: choose a folder instead of files (GetPathName gives the folder).
    BOOL m_bQyPickFolder = FALSE;
    // Our own, for responders: what the person chose, as full paths, and which filter was showing.
    void QySetChosen(std::vector<CString> paths, DWORD filterIndex = 0);
    // The filter as the program gave it ("Name|*.ext||").
    const CString& QyFilter() const { return m_strFilter; }
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }

    OPENFILENAME m_ofn;

protected:
    BOOL Accept(std::vector<CString> paths);
    BOOL m_bOpenFileDialog;
    CString m_strFilter;      // "Name|*.ext|...|"
    std::string m_filterBytes;  // m_ofn.lpstrFilter's pairs
    CString m_strDefExt;
    CString m_strTitle;
    char m_szFileName[260 * 4] = {};
    char m_szFileTitle[64] = {};
    std::vector<CString> m_chosen;
    std::vector<CString> m_responderChoice;
    DWORD m_responderFilter = 0;
};

// Folder picker over the file dialog: TRUE with the chosen folder.
BOOL QyBrowseForFolder(CString& folder, LPCSTR title, CWnd* parent);

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }
    static COLORREF* GetSavedCustomColors();
    CHOOSECOLOR m_cc;
};

// Print Setup: Qt Print Support's page and printer setup over the program's printer, so that what is
// chosen there is what Print and Print Preview use. (Print asks through the view's printing.)
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL printSetupOnly = TRUE, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    BOOL PrintSetup() const { return m_bPrintSetupOnly; }
    DWORD m_dwFlags;

private:
    BOOL m_bPrintSetupOnly;
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    void GetCurrentFont(LOGFONT* out) const { *out = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsBold() const { return m_lf.lfWeight >= 600; }
    BOOL IsItalic() const { return m_lf.lfItalic; }
    BOOL IsUnderline() const { return m_lf.lfUnderline; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
    CHOOSEFONT m_cf;
    LOGFONT m_lf{};
};
