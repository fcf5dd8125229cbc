/*
 * Runs two modal dialogs: one edits the settings of a whole applet, the other picks the page and
 * browser target of a link. The applet dialog copies the document's values into its members when
 * it opens, and its controls work on those members alone. OK records an undo step and then writes
 * everything back through the document's setters, while Set Default packs the same members into a
 * fixed-size record for the application. The link dialog turns fixed character buffers from its
 * caller into controls and leaves the result in its string members. In both, UpdateData must
 * succeed before the members are used.
 */
#include "app/applet_dialogs.h"

#include <algorithm>
#include <cstring>

#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "document/doc_records.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kMinSide = 1;
// The largest value an unsigned 16-bit number holds; both sides of the applet are checked against
// it.
constexpr int kMaxSide = 65535;

// The text of a caller's fixed buffer, never reading past it.
CString BufferText(const char* buffer, size_t size) {
    // strnlen stops at the first zero or at the buffer's size, so a completely filled buffer
    // without a terminator still gives a valid text.
    return CString(buffer, static_cast<int>(strnlen(buffer, size)));
}

struct TargetLine {
    const char* text;
    const char* keyword;
};

// The index of an entry is also its row in the list box, so the order here must agree with
// LINE_OTHER_FRAME, which is 4, the last entry. Its null keyword is never used, because the code
// looks up keywords only in rows below it.
constexpr TargetLine kTargetLines[] = {
    {"New Window", "_blank"},
    {"Parent Window", "_parent"},
    {"Top Window", "_top"},
    {"Same Frame", "_self"},
    {"Other Frame...", nullptr},
};

}  // namespace

// ---- Applet Details

BEGIN_MESSAGE_MAP(CAppletDetailsDlg, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_ACCESS_LOCAL_FILE, OnLocalFile)
    ON_BN_CLICKED(IDC_ACCESS_ONLINE, OnOnline)
    ON_BN_CLICKED(IDC_ACCESS_URL, OnUrl)
    // The button and the colour grid send the same command.
    ON_COMMAND(IDC_BACKGROUND_COLOR, OnColor)
    ON_CONTROL(STN_CLICKED, IDC_COLOR_SWATCH, OnClickedColorSwatch)
    // Set Default has IDABORT's id: it must not end the dialog.
    ON_BN_CLICKED(IDC_SET_DEFAULT, OnSetDefault)
END_MESSAGE_MAP()

CAppletDetailsDlg::CAppletDetailsDlg(CQlyDoc* document, CWnd* parent)
    : CDialog(IDD_APPLET_DETAILS, parent), m_pDocument(document) {}

// Closes a grid that is still open when the dialog object goes; the null argument means that its
// colour is not wanted.
CAppletDetailsDlg::~CAppletDetailsDlg() { QyCloseColorGrid(&m_pColorPopupGrid, nullptr); }

// The access radio buttons are not exchanged here. Their state lives in m_nAccessChoice, which the
// click handlers keep current.
void CAppletDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_APPLET_HEIGHT, m_nAppletHeight);
    // A range check reports on the control exchanged just before it, so it has to stay directly
    // behind its DDX call.
    DDV_MinMaxInt(pDX, m_nAppletHeight, kMinSide, kMaxSide);
    DDX_Text(pDX, IDC_APPLET_WIDTH, m_nAppletWidth);
    DDV_MinMaxInt(pDX, m_nAppletWidth, kMinSide, kMaxSide);
    DDX_Check(pDX, IDC_OPT_JAVA_ONLY, m_bOptJavaOnly);
    DDX_Check(pDX, IDC_OPT_SYSTEM_PALETTE, m_bOptSystemPalette);
    DDX_Check(pDX, IDC_OPT_TRANSPARENT, m_bOptTransparent);
    DDX_Text(pDX, IDC_URL_EDIT, m_strAccessURL);
    // One less than the stored field, so that a URL keeps its terminator and its stored length.
    DDV_MaxChars(pDX, m_strAccessURL, QY_MAX_URL_CHARS);
}

BOOL CAppletDetailsDlg::OnInitDialog() {
    // The base call already fills the controls, but from the constructor's values. The document's
    // values are read after it, which is why UpdateData(FALSE) follows at the end.
    CDialog::OnInitDialog();
    m_crColor = m_pDocument->GetBackground();
    SIZE size{0, 0};
    m_pDocument->GetAppletSize(&size);
    m_nAppletWidth = size.cx;
    m_nAppletHeight = size.cy;
    const LONG access = m_pDocument->GetAccess();
    // A positive access value is the length of a URL: 20 means a URL of 20 characters. Of the
    // other values only ACCESS_ONLINE selects Online; the rest show as Local File.
    if (access > 0) {
        m_strAccessURL = m_pDocument->GetURL();
        m_nAccessChoice = ACCESS_CHOICE_URL;
    } else {
        m_strAccessURL.Empty();
        m_nAccessChoice = access == ACCESS_ONLINE ? ACCESS_CHOICE_ONLINE : ACCESS_CHOICE_LOCAL_FILE;
    }
    ShowAccessChoice(m_nAccessChoice);
    m_bOptSystemPalette = m_pDocument->UsesSystemPalette();
    m_bOptJavaOnly = m_pDocument->IsJavaOnlyHtml();
    m_bOptTransparent = m_pDocument->IsTransparent();
    UpdateData(FALSE);
    return TRUE;
}

void CAppletDetailsDlg::ShowAccessChoice(int choice) {
    CheckDlgButton(IDC_ACCESS_LOCAL_FILE, choice == ACCESS_CHOICE_LOCAL_FILE);
    CheckDlgButton(IDC_ACCESS_ONLINE, choice == ACCESS_CHOICE_ONLINE);
    CheckDlgButton(IDC_ACCESS_URL, choice == ACCESS_CHOICE_URL);
    if (CWnd* edit = GetDlgItem(IDC_URL_EDIT)) edit->EnableWindow(choice == ACCESS_CHOICE_URL);
}

void CAppletDetailsDlg::OnLocalFile() {
    m_nAccessChoice = ACCESS_CHOICE_LOCAL_FILE;
    ShowAccessChoice(m_nAccessChoice);
}

void CAppletDetailsDlg::OnOnline() {
    m_nAccessChoice = ACCESS_CHOICE_ONLINE;
    ShowAccessChoice(m_nAccessChoice);
}

void CAppletDetailsDlg::OnUrl() {
    m_nAccessChoice = ACCESS_CHOICE_URL;
    ShowAccessChoice(m_nAccessChoice);
}

LONG CAppletDetailsDlg::ChosenAccess() const {
    switch (m_nAccessChoice) {
    case ACCESS_CHOICE_ONLINE: return ACCESS_ONLINE;
    case ACCESS_CHOICE_URL: return m_strAccessURL.GetLength();
    default: return ACCESS_LOCAL;
    }
}

void CAppletDetailsDlg::OpenColorGrid() {
    const DWORD pos = GetMessagePos();
    // The position packs two signed 16-bit screen coordinates. The SHORT casts keep the sign on a
    // monitor left of or above the main one: a low word of 0xFF9C becomes -100 and not 65436.
    const POINT screen{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
    m_pColorPopupGrid = QyOpenColorGrid(this, IDC_BACKGROUND_COLOR, screen);
}

void CAppletDetailsDlg::OnColor() {
    // One command serves both directions: with no grid open it opens one, with a grid open it
    // closes it and collects the colour.
    if (!m_pColorPopupGrid) {
        OpenColorGrid();
        return;
    }
    COLORREF color = 0;
    // The colour changes only when the close reports a choice; otherwise the old one stays.
    if (QyCloseColorGrid(&m_pColorPopupGrid, &color)) m_crColor = color;
    Invalidate(TRUE);
    UpdateWindow();
}

void CAppletDetailsDlg::OnClickedColorSwatch() {
    if (!m_pColorPopupGrid) OpenColorGrid();
}

void CAppletDetailsDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // EndDialog marks the dialog as finished, but the modal loop returns only after this handler
    // does, so the members below can still be read.
    EndDialog(IDOK);
    CQlyDoc* doc = m_pDocument;
    // The undo record has to come before the first setter, while the document still holds the old
    // values.
    doc->GetUndoManager()->RecordAppletDetails(doc, nullptr);
    doc->SetBackgroundColor(m_crColor);
    // The disabled edit may still hold a URL typed earlier; for the other two choices an empty one
    // is passed instead.
    const CString url = m_nAccessChoice == ACCESS_CHOICE_URL ? m_strAccessURL : CString();
    doc->SetAccess(ChosenAccess(), &url);
    doc->SetSystemPalette(m_bOptSystemPalette);
    doc->SetJavaOnlyHtml(m_bOptJavaOnly);
    doc->SetTransparent(m_bOptTransparent);
    doc->SetAppletSize(m_nAppletWidth, m_nAppletHeight);
}

void CAppletDetailsDlg::OnSetDefault() {
    if (!UpdateData(TRUE)) return;
    APPLETDEFAULTS record;
    static_assert(sizeof record == QY_APPLET_DEFAULTS_SIZE);
    // The whole record is stored as raw bytes, so clearing it first also gives fixed values to any
    // padding and to the unused end of the URL.
    std::memset(&record, 0, sizeof record);
    record.width = m_nAppletWidth;
    record.height = m_nAppletHeight;
    record.access = ChosenAccess();
    if (m_nAccessChoice == ACCESS_CHOICE_URL) {
        // The copy stops one byte short of the field, and the cleared last byte remains as the
        // terminator.
        const size_t n = std::min(static_cast<size_t>(m_strAccessURL.GetLength()), sizeof record.url - 1);
        std::memcpy(record.url, m_strAccessURL.GetString(), n);
    }
    record.transparent = m_bOptTransparent;
    record.background = m_crColor;
    record.javaOnlyHtml = m_bOptJavaOnly;
    record.systemPalette = m_bOptSystemPalette;
    record.format = 0x00010000;
    LONG stored[QY_APPLET_DEFAULTS_SLOTS];
    std::memcpy(stored, &record, sizeof stored);
    if (CQlyApp* app = QyGetApp()) app->SaveAppletDefaults(stored);
}

void CAppletDetailsDlg::OnDestroy() {
    // The grid was opened with this dialog as its owner, so it is closed before the base class
    // handles the destruction.
    QyCloseColorGrid(&m_pColorPopupGrid, nullptr);
    CDialog::OnDestroy();
}

void QyRunAppletDetails(CQlyDoc* doc, CWnd* parent) {
    if (!doc) return;
    CAppletDetailsDlg dialog(doc, parent);
    dialog.DoModal();
}

// ---- Link Special

BEGIN_MESSAGE_MAP(CLinkSpecialDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_LINK_TARGET, OnSelchangeTarget)
END_MESSAGE_MAP()

CLinkSpecialDlg::CLinkSpecialDlg(CWnd* parent) : CDialog(IDD_LINK_SPECIAL, parent) {}

void CLinkSpecialDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINK_FRAME_LABEL, m_staticFrame);
    DDX_Control(pDX, IDC_LINK_FRAME_NAME, m_editFrame);
    DDX_Control(pDX, IDC_LINK_TARGET, m_listTarget);
    DDX_Text(pDX, IDC_LINK_PAGE, m_strPage);
    DDV_MaxChars(pDX, m_strPage, 1024);
    DDX_Text(pDX, IDC_LINK_FRAME_NAME, m_strFrameName);
    DDV_MaxChars(pDX, m_strFrameName, 255);
    // The keyword is worked out only when data moves out of the controls and every check above has
    // passed.
    if (pDX->m_bSaveAndValidate && !pDX->Failed()) {
        const int line = m_listTarget.GetCurSel();
        // No selection is -1 and fails the test just as the Other Frame row does, so both leave
        // the target keyword empty.
        const bool keyword = line >= 0 && line < LINE_OTHER_FRAME;
        m_strTarget = keyword ? kTargetLines[line].keyword : "";
    }
}

BOOL CLinkSpecialDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const TargetLine& line : kTargetLines) m_listTarget.AddString(line.text);
    const CString page = BufferText(m_szPage, sizeof m_szPage);
    // An empty buffer leaves m_strPage alone, so a page already set there is kept.
    if (!page.IsEmpty()) m_strPage = page;
    const CString target = BufferText(m_szTarget, sizeof m_szTarget);
    // A target that matches no keyword is taken as a frame name: "_top" selects row 2, while
    // "menu" selects row 4 and fills the name field. The comparison is case-sensitive, and an
    // empty target also ends up in row 4.
    int line = LINE_OTHER_FRAME;
    for (int i = 0; i < LINE_OTHER_FRAME; ++i)
        if (target == kTargetLines[i].keyword) line = i;
    if (line == LINE_OTHER_FRAME) {
        m_strFrameName = target;
    } else {
        m_strFrameName.Empty();
        ShowFrameName(FALSE);
    }
    m_listTarget.SetCurSel(line);
    UpdateData(FALSE);
    return TRUE;
}

void CLinkSpecialDlg::ShowFrameName(BOOL show) {
    m_editFrame.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_editFrame.EnableWindow(show);
    m_staticFrame.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CLinkSpecialDlg::OnSelchangeTarget() {
    // Fetches the typed page and frame name first; otherwise the UpdateData(FALSE) below would
    // overwrite them with older member values.
    if (!UpdateData(TRUE)) return;
    ShowFrameName(m_listTarget.GetCurSel() == LINE_OTHER_FRAME);
    UpdateData(FALSE);
}
