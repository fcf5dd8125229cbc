#include "app/java_export_job.h"

#include "app/dir_picker_dlg.h"
#include "app/progress_dlg.h"
#include "document/qly_doc.h"
#include "images/gif_writer.h"
#include "platform/base/paths.h"

namespace {

constexpr int kCancelled = -3;
constexpr int kNotWritten = -36;

CString HtmlText(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A file name as a relative address: every byte but letters, digits and "-._~" percent-encoded.
CString AddressOf(const CString& name) {
    static const char hex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

BOOL WriteWholeFile(const CString& path, const CString& text) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
    try {
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        ::DeleteFile(path);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

CString QyExportPageText(const CString& title, const CString& pictureName, int width, int height) {
    CString size;
    size.Format(" width=\"%d\" height=\"%d\"", width, height);
    return "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<title>" + HtmlText(title) +
           "</title>\r\n</head>\r\n<body>\r\n<img src=\"" + HtmlText(AddressOf(pictureName)) + "\"" + size +
           " alt=\"" + HtmlText(title) + "\">\r\n</body>\r\n</html>\r\n";
}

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

    // The files take the document's title without its extension.
    CString title = doc->GetTitle();
    if (title.GetLength() > 4 && title.Right(4).CompareNoCase(".qly") == 0) title = title.Left(title.GetLength() - 4);
    const CString stem = FileNameFromText(title);
    const CString picturePath = PathJoin(folder, stem + ".gif");
    const CString pagePath = PathJoin(folder, stem + ".html");
    // A link in the folder would carry the write elsewhere.
    if (!IsPlainFileOrAbsent(picturePath) || !IsPlainFileOrAbsent(pagePath)) return kNotWritten;

    CGifWriter writer(doc->UsesSystemPalette());
    if (const int result = doc->WriteFrameGif(&writer, picturePath)) return result;
    const CRect applet = doc->GetAppletFrame();
    m_strExportText = QyExportPageText(title, PathFileName(picturePath), applet.Width(), applet.Height());
    if (!WriteWholeFile(pagePath, m_strExportText)) {
        ::DeleteFile(picturePath);
        return kNotWritten;
    }
    m_strPagePath = pagePath;
    return 0;
}
