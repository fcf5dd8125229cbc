/*
 * Runs the file, color, print and font dialogs behind MFC-style classes, with Qt widgets doing the
 * display. Each DoModal first records what it would show, then lets a registered responder answer;
 * without one it opens a Qt dialog if QyCanAskPerson allows it, and otherwise returns IDCANCEL.
 * Results go back into the Windows-style structures m_ofn, m_cc, m_cf and m_lf, so callers read
 * them after IDOK. File choices from either source pass through CFileDialog::Accept, which checks
 * them and fills the caller's buffer, and a refused choice leads to another turn.
 */
#include "platform/framework/common_dialogs.h"

#include <sys/stat.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <cstring>

#include "platform/base/paths.h"
#include "platform/base/text_codec.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/message_box.h"
#include "platform/framework/printing.h"
#include "platform/framework/responder.h"
#include "platform/gdi/gdi.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CWnd)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace {

// Limit on how often a file dialog comes back after Accept refuses the choice; after the eighth
// refusal DoModal returns IDCANCEL. It keeps a responder that repeats a bad answer from looping
// forever.
constexpr int kMaxTurns = 8;

// True for folders as well as files, so callers that need a file must test IsFolder too.
bool Exists(const CString& path) {
    struct stat st {};
    return stat(FileSystemPath(path).c_str(), &st) == 0;
}

bool IsFolder(const CString& path) {
    struct stat st {};
    return stat(FileSystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "Name|*.a;*.b|Other|*.c||" as Qt's "Name (*.a *.b);;Other (*.c)".
QStringList QtFilters(const CString& filter) {
    QStringList out;
    const QStringList parts = ToQString(filter).split('|');
    // The parts are taken in pairs, and an empty name ends the list. "Text|*.txt||" splits into
    // "Text", "*.txt", "" and "", so the first pair gives "Text (*.txt)" and the second stops the
    // loop. A last name without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out;
}

// The part after the last dot, without the dot: "a.tar.gz" gives "gz". Only the file name is
// searched, so a dot in a folder name does not count.
CString Extension(const CString& path) {
    const CString name = PathFileName(path);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

}  // namespace

// Null without a parent, in which case the message boxes of Accept get no owner window.
HWND CCommonDialog::OwnerWindow() const {
    if (m_pParentWnd) return m_pParentWnd->m_hWnd;
    return nullptr;
}

// ---- CFileDialog ---------------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog) {
    m_ofn.Flags = flags | OFN_EXPLORER;
    // The extension is copied into the object and lpstrDefExt points at that copy, so the caller's
    // string need not outlive the constructor.
    if (defExt) m_strDefExt = defExt;
    m_ofn.lpstrDefExt = defExt ? m_strDefExt.GetString() : nullptr;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (fileName) {
        std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
    }
    if (filter) {
        m_strFilter = filter;
        // lpstrFilter wants its strings separated by NULs and ended by an empty one, so each '|'
        // becomes a NUL and one more is added for filters that do not end in "||". The bytes stay
        // in a member because lpstrFilter points into them; m_strFilter keeps the '|' form for
        // QtFilters.
        m_filterBytes = m_strFilter.str();
        for (char& c : m_filterBytes)
            if (c == '|') c = '\0';
        m_filterBytes.push_back('\0');
        m_ofn.lpstrFilter = m_filterBytes.data();
    }
}

// Holds a responder's answer until DoModal hands it to Accept. A filterIndex of 0 leaves
// nFilterIndex as it was; other values are one-based.
void CFileDialog::QySetChosen(std::vector<CString> paths, DWORD filterIndex) {
    m_responderChoice = std::move(paths);
    m_responderFilter = filterIndex;
}

// Checks the paths in order and refuses the whole choice at the first one that fails. The vector
// is a copy of its own, so default extensions can be added to it freely; m_chosen and the caller's
// buffer change only after all checks have passed.
BOOL CFileDialog::Accept(std::vector<CString> paths) {
    if (paths.empty()) return FALSE;
    const CString title = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString(m_bOpenFileDialog ? "Open" : "Save As");
    for (CString& path : paths) {
        if (m_bQyPickFolder) {
            if (!IsFolder(path)) {
                MessageBox(OwnerWindow(), PathFileName(path) + "\nPath does not exist.\nCheck the path and try again.",
                           title, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            continue;
        }
        // A name without an extension gets the default one.
        if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt && Extension(path).IsEmpty() && !Exists(path))
            path = path + "." + m_ofn.lpstrDefExt;
        // The checks from here on see the name with its default extension: "report" with the
        // default "txt" is looked up, and asked about for overwriting, as "report.txt". An
        // existing file without an extension keeps its name.
        const CString folder = PathFolder(path);
        if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.IsEmpty() && !IsFolder(folder)) {
            MessageBox(OwnerWindow(), path + "\nPath does not exist.\nCheck the path and try again.", title,
                       MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // A folder where a file is wanted is refused without a message; DoModal then simply takes
        // another turn.
        if (IsFolder(path)) return FALSE;
        if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
            MessageBox(OwnerWindow(), PathFileName(path) + "\nFile not found.\nPlease verify the correct file name was given.",
                       title, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
            MessageBox(OwnerWindow(), path + " already exists.\nDo you want to replace it?", title,
                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
    }
    // The names go into the caller's buffer: one full path, or the folder and then each name.
    std::string bytes;
    const bool several = paths.size() > 1;
    // Several names are stored as folder, NUL, name, NUL, name, NUL and a closing NUL. Only the
    // folder of the first path is written, so the layout relies on all the paths sharing it.
    if (several) {
        bytes = PathFolder(paths[0]).str();
        bytes.push_back('\0');
        for (const CString& p : paths) {
            bytes += PathFileName(p).str();
            bytes.push_back('\0');
        }
    } else {
        bytes = paths[0].str();
        bytes.push_back('\0');
    }
    bytes.push_back('\0');
    // The size includes both closing NULs, so a single path of n bytes needs a buffer of n + 2.
    // The test must come before the memcpy, since the caller may have set its own lpstrFile and
    // nMaxFile.
    if (!m_ofn.lpstrFile || bytes.size() > m_ofn.nMaxFile) {
        MessageBox(OwnerWindow(), "Too many files were selected.", title, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::memcpy(m_ofn.lpstrFile, bytes.data(), bytes.size());
    const CString first = several ? paths[0] : paths[0];
    const CString name = PathFileName(first);
    // Offset of the first file name in the buffer. For "C:\docs\a.txt" it is 13 - 5 = 8. With
    // several files the 1 added to the folder's length steps over its NUL.
    m_ofn.nFileOffset = static_cast<WORD>(several ? PathFolder(paths[0]).GetLength() + 1 : first.GetLength() - name.GetLength());
    const int dot = name.ReverseFind('.');
    // Points just past the dot: with the name at 8 and its dot at 1, the extension starts at 10. 0
    // means there is no extension.
    m_ofn.nFileExtension = static_cast<WORD>(dot < 0 ? 0 : m_ofn.nFileOffset + dot + 1);
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle) {
        std::strncpy(m_ofn.lpstrFileTitle, name, m_ofn.nMaxFileTitle - 1);
        m_ofn.lpstrFileTitle[m_ofn.nMaxFileTitle - 1] = 0;
    }
    m_chosen = std::move(paths);
    return TRUE;
}

INT_PTR CFileDialog::DoModal() {
    QyShownUI shown;
    shown.kind = QyShownUI::FileDialog;
    shown.text = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString(m_bOpenFileDialog ? "Open" : "Save As");
    shown.caption = m_strFilter;
    shown.flags = m_ofn.Flags;
    // Recorded before anyone is asked, so the dialog counts as shown even when it is cancelled or
    // nobody can answer.
    QyRecordShown(shown);
    m_chosen.clear();
    if (const QyFileDialogResponder& responder = QyFileDialogResponderNow()) {
        for (int turn = 0; turn < kMaxTurns; ++turn) {
            // Cleared each turn so that a refused answer is not used again. A responder that
            // returns true without setting paths hands Accept an empty list, which costs a turn.
            m_responderChoice.clear();
            if (!responder(*this)) return IDCANCEL;
            if (m_responderFilter) m_ofn.nFilterIndex = m_responderFilter;
            if (Accept(m_responderChoice)) return IDOK;
        }
        return IDCANCEL;
    }
    if (!QyCanAskPerson()) return IDCANCEL;
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        QFileDialog dialog(nullptr, ToQString(shown.text));
        const QStringList filters = QtFilters(m_strFilter);
        if (m_bQyPickFolder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dialog.setFileMode(!m_bOpenFileDialog ? QFileDialog::AnyFile
                               : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                      : QFileDialog::ExistingFile);
            // Our own checks below give the program's messages.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            if (!filters.isEmpty()) {
                // The program's filter names already show their patterns, as on Windows.
                dialog.setOption(QFileDialog::HideNameFilterDetails);
                dialog.setNameFilters(filters);
                // nFilterIndex counts from 1 and Qt's list from 0; an index of 0 or past the end
                // leaves Qt's own selection.
                const int index = static_cast<int>(m_ofn.nFilterIndex) - 1;
                if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
            }
        }
        if (m_ofn.lpstrInitialDir) dialog.setDirectory(QStringFrom1252(m_ofn.lpstrInitialDir));
        if (m_szFileName[0]) dialog.selectFile(QStringFrom1252(m_szFileName));
        if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
        std::vector<CString> paths;
        for (const QString& f : dialog.selectedFiles()) paths.push_back(CStringFromQString(f));
        // With no filters, or a name not in the list, the result is -1 and nFilterIndex stays as
        // it was. Of two identical entries the first one's index is reported.
        const int filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        if (filterIndex >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex + 1);
        if (Accept(std::move(paths))) return IDOK;
    }
    return IDCANCEL;
}

// Before a choice is accepted this is the text in lpstrFile. With several files it is the first
// full path, whereas the buffer then starts with just the folder.
CString CFileDialog::GetPathName() const { return m_chosen.empty() ? CString(m_ofn.lpstrFile) : m_chosen.front(); }
CString CFileDialog::GetFileName() const { return PathFileName(GetPathName()); }
CString CFileDialog::GetFileExt() const { return Extension(GetPathName()); }
CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
CString CFileDialog::GetFolderPath() const {
    return m_bQyPickFolder ? GetPathName() : PathFolder(GetPathName());
}

// Positions walk m_chosen, so there is something to visit only after Accept has succeeded.
POSITION CFileDialog::GetStartPosition() const { return QyFirstOf(m_chosen.size()); }

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    return QyNextAt(m_chosen, pos);
}

// Changes folder only on IDOK; until then its old value serves as the preselected name. The title
// is held by pointer and must stay valid until DoModal returns.
BOOL QyBrowseForFolder(CString& folder, LPCSTR title, CWnd* parent) {
    CFileDialog dialog(TRUE, nullptr, folder.IsEmpty() ? nullptr : folder.GetString(), OFN_PATHMUSTEXIST, nullptr, parent);
    dialog.m_bQyPickFolder = TRUE;
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return FALSE;
    folder = dialog.GetPathName();
    return TRUE;
}

// ---- CColorDialog --------------------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.lpCustColors = GetSavedCustomColors();
}

// One array for the whole program: each color dialog points lpCustColors at it, so changes made
// through one are seen by the next.
COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return custom;
}

INT_PTR CColorDialog::DoModal() {
    QyShownUI shown;
    shown.kind = QyShownUI::ColorDialog;
    shown.flags = m_cc.Flags;
    QyRecordShown(shown);
    const COLORREF before = m_cc.rgbResult;
    if (const QyColorDialogResponder& responder = QyColorDialogResponderNow()) {
        if (responder(*this)) return IDOK;
        // A responder may have changed the color before declining, so cancelling puts the old one
        // back.
        m_cc.rgbResult = before;
        return IDCANCEL;
    }
    if (!QyCanAskPerson()) return IDCANCEL;
    const QColor initial(GetRValue(before), GetGValue(before), GetBValue(before));
    const QColor chosen = QColorDialog::getColor(initial);
    if (!chosen.isValid()) return IDCANCEL;
    m_cc.rgbResult = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}

// ---- CPrintDialog --------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), m_dwFlags(flags), m_bPrintSetupOnly(printSetupOnly) {}

INT_PTR CPrintDialog::DoModal() {
    QyShownUI shown;
    shown.kind = QyShownUI::PrintDialog;
    shown.text = m_bPrintSetupOnly ? "Print Setup" : "Print";
    shown.flags = m_dwFlags;
    QyRecordShown(shown);
    if (const QyPrintSetupResponder& responder = QyPrintSetupResponderNow()) return responder(*this) ? IDOK : IDCANCEL;
    if (!QyCanAskPerson()) return IDCANCEL;
    // On acceptance Qt writes the page settings into the printer object that QyProgramPrinter
    // returns, so nothing is copied back here.
    QPageSetupDialog dialog(QyProgramPrinter());
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// ---- CFontDialog ---------------------------------------------------------------------------------

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd* parent) : CCommonDialog(parent) {
    m_cf.Flags = flags;
    m_cf.lpLogFont = &m_lf;
    if (initial) {
        m_lf = *initial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

namespace {

// The colours the system's font dialog offers for the text.
struct FontColor {
    const char* name;
    COLORREF color;
};
// The combo box lists the colors in this order.
constexpr FontColor kFontColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

}  // namespace

INT_PTR CFontDialog::DoModal() {
    QyShownUI shown;
    shown.kind = QyShownUI::FontDialog;
    shown.text = CString(m_lf.lfFaceName);
    shown.flags = m_cf.Flags;
    QyRecordShown(shown);
    const LOGFONT before = m_lf;
    const COLORREF beforeColor = m_cf.rgbColors;
    const int dpi = 96;
    // Size in tenths of a point, from the height in pixels at 96 dpi: a height of -16 gives 16 *
    // 720 / 96 = 120, that is 12 points. A height of 0 gives 0.
    auto points10 = [&] { return m_lf.lfHeight == 0 ? 0 : std::abs(m_lf.lfHeight) * 720 / dpi; };
    if (const QyFontDialogResponder& responder = QyFontDialogResponderNow()) {
        if (responder(*this)) {
            m_cf.iPointSize = points10();
            return IDOK;
        }
        m_lf = before;
        m_cf.rgbColors = beforeColor;
        return IDCANCEL;
    }
    if (!QyCanAskPerson()) return IDCANCEL;
    QFont initial(QStringFrom1252(m_lf.lfFaceName));
    // Qt accepts only pixel sizes above 0, so a height of 0 leaves the default size. The sign of
    // lfHeight is dropped here.
    if (m_lf.lfHeight) initial.setPixelSize(std::abs(static_cast<int>(m_lf.lfHeight)));
    initial.setBold(m_lf.lfWeight >= 600);
    initial.setItalic(m_lf.lfItalic);
    initial.setUnderline(m_lf.lfUnderline);
    initial.setStrikeOut(m_lf.lfStrikeOut);
    // The font chooser with, for the effects, the colour list of the system's font dialog below it.
    QDialog box;
    box.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&box);
    auto* fonts = new QFontDialog(initial, &box);
    // A QFontDialog is a window of its own by default; as a plain widget without buttons it can
    // sit inside the layout, and the box's OK and Cancel decide.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOption(QFontDialog::NoButtons);
    layout->addWidget(fonts);
    QComboBox* colors = nullptr;
    if (m_cf.Flags & CF_EFFECTS) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("&Color:"), &box);
        colors = new QComboBox(&box);
        label->setBuddy(colors);
        for (const FontColor& c : kFontColors) {
            QPixmap swatch(16, 12);
            swatch.fill(QColor(GetRValue(c.color), GetGValue(c.color), GetBValue(c.color)));
            colors->addItem(QIcon(swatch), QString::fromLatin1(c.name), static_cast<uint>(c.color));
        }
        // The mask drops the high byte, so that only the RGB part is compared. A color missing
        // from the list gets a "Custom" entry and is selected, so pressing OK without touching the
        // list keeps it.
        const int current = colors->findData(static_cast<uint>(m_cf.rgbColors & 0x00FFFFFF));
        if (current < 0) colors->addItem(QStringLiteral("Custom"), static_cast<uint>(m_cf.rgbColors & 0x00FFFFFF));
        colors->setCurrentIndex(current < 0 ? colors->count() - 1 : current);
        row->addWidget(label);
        row->addWidget(colors);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted) return IDCANCEL;
    // The embedded dialog is never accepted itself, so the font is read with currentFont rather
    // than selectedFont.
    const QFont chosen = fonts->currentFont();
    if (colors) m_cf.rgbColors = static_cast<COLORREF>(colors->currentData().toUInt());
    const CString face = CStringFromQString(chosen.family());
    // strncpy copies at most LF_FACESIZE - 1 bytes, and the cleared array supplies the closing NUL
    // for a name that is cut.
    std::memset(m_lf.lfFaceName, 0, sizeof m_lf.lfFaceName);
    std::strncpy(m_lf.lfFaceName, face, LF_FACESIZE - 1);
    // A font sized in points reports a pixel size of -1, so its points are converted with
    // rounding: 10 points give 13.33 + 0.5, cut to 13.
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                              : static_cast<int>(chosen.pointSizeF() * dpi / 72.0 + 0.5);
    // Negative because Windows reads a negative lfHeight as character height and a positive one as
    // cell height.
    m_lf.lfHeight = -pixels;
    m_lf.lfWidth = 0;
    // Only bold or not survives the dialog: a weight of 900 comes back as 700, and 500 as 400.
    m_lf.lfWeight = chosen.bold() ? 700 : 400;
    m_lf.lfItalic = chosen.italic();
    m_lf.lfUnderline = chosen.underline();
    m_lf.lfStrikeOut = chosen.strikeOut();
    m_cf.iPointSize = points10();
    return IDOK;
}
