#include "app/java_export_job.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/applet_page.h"
#include "app/dir_picker_dlg.h"
#include "app/progress_dlg.h"
#include "document/qly_doc.h"
#include "platform/base/paths.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kCancelled = -3;
constexpr int kNotWritten = -36;

// One file of the page: its text, or the file it copies.
struct PageFile {
    CString name;
    std::string text;
    CString copyOf;
};

BOOL WriteWholeFile(const CString& path, const std::string& text) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        ::DeleteFile(path);
        return FALSE;
    }
    return TRUE;
}

BOOL ReadWholeFile(const CString& path, std::string* out) {
    std::ifstream in(FileSystemPath(path), std::ios::binary);
    if (!in) return FALSE;
    out->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

} // namespace

CJavaExportJob::~CJavaExportJob() {
    delete m_pProgress;
    m_pProgress = nullptr;
}

int CJavaExportJob::Export(CQlyDoc* doc, void* /*reserved*/) {
    m_strPagePath.Empty();
    if (!doc) return kNotWritten;
    CString chosen;
    if (!QyPickExportFolder("Choose Destination Directory", &chosen)) return kCancelled;
    if (!m_aFolders[0].SetDirectory(chosen)) return kNotWritten;
    m_aFolders[0] = m_aFolders[0].GetAbsolute();
    const CString folder = m_aFolders[0].GetDirectory();

    // The files take the document's title without its extension; a new document's title is the path of
    // its working file, whose name is the title then.
    CString title = doc->GetTitle(), container;
    doc->GetContainerPath(container);
    if (!container.IsEmpty() && title == container) title = PathFileName(title);
    if (title.GetLength() > 4 && title.Right(4).CompareNoCase(".qly") == 0)
        title = title.Left(title.GetLength() - 4);
    QyAppletPage page;
    if (!QyBuildAppletPage(doc, folder, title, FileNameFromText(title), &page)) return kNotWritten;

    // The page comes last, so that it never stands without what it loads.
    std::vector<PageFile> files;
    files.push_back({CString(QY_PLAYER_FILE_NAME), QyPlayerScript(), CString()});
    files.push_back({page.dataName, page.data, CString()});
    for (const QyAppletSound& sound : page.sounds) {
        // A sound that already lies in the folder under its name stays as it is.
        if (!QySameFile(sound.source, PathJoin(folder, sound.fileName)))
            files.push_back({sound.fileName, {}, sound.source});
    }
    files.push_back({page.pageName, page.page, CString()});
    // A link in the folder would carry the write elsewhere.
    for (const PageFile& file : files)
        if (!IsPlainFileOrAbsent(PathJoin(folder, file.name))) return kNotWritten;

    CString caption("Export Progress");
    m_pProgress =
        new CProgressDlg(IDD_PROGRESS, IDC_PROGRESS_BAR, IDC_PROGRESS_TEXT, &caption, AfxGetMainWnd());
    if (m_pProgress->Create()) {
        m_pProgress->SetRange(static_cast<int>(files.size()));
        m_pProgress->ShowWindow(SW_SHOW);
    } else {
        delete m_pProgress;
        m_pProgress = nullptr;
    }
    std::vector<CString> written;
    BOOL ok = TRUE;
    for (PageFile& file : files) {
        const CString path = PathJoin(folder, file.name);
        if (m_pProgress) {
            CString shown = file.name;
            m_pProgress->SetText(&shown);
            m_pProgress->StepIt();
        }
        if (!file.copyOf.IsEmpty() && !ReadWholeFile(file.copyOf, &file.text)) continue;
        if (!WriteWholeFile(path, file.text)) {
            ok = FALSE;
            break;
        }
        written.push_back(path);
    }
    if (m_pProgress) {
        m_pProgress->DestroyWindow();
        delete m_pProgress;
        m_pProgress = nullptr;
    }
    if (!ok) {
        for (const CString& path : written)
            ::DeleteFile(path);
        return kNotWritten;
    }
    m_strExportText = CString(page.page.c_str());
    m_strPagePath = PathJoin(folder, page.pageName);
    return 0;
}
