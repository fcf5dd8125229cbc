// Where a document's bytes live: its own file, held while the document is open and replaced only by a
// save; the private working copy in the temporary folder that every change writes into; and the
// partial copy a save writes beside the file before it takes the file's name.
#include "document/doc_files.h"

#include <cctype>
#include <climits>
#include <memory>

#include "document/qly_doc.h"
#include "platform/base/paths.h"
#include "storage/res_file.h"

namespace {

// Working copies are "Qlw" + four hex digits + ".TMP" in the temporary folder.
constexpr char kWorkingCopyPrefix[] = "Qlw";

bool IsWorkingCopyName(const CString& name) {
    const std::string& n = name.str();
    if (n.size() != 11 || n.compare(0, 3, kWorkingCopyPrefix) != 0 || n.compare(7, 4, ".TMP") != 0) return false;
    for (size_t i = 3; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(n[i]))) return false;
    return true;
}

// A save's partial copy: "." + the file's name + ".save" + a number.
CString SaveCopyStem(const CString& file) { return "." + PathFileName(file) + ".save"; }

// Takes a new, empty, private file in the temporary folder for a working copy, after removing the
// working copies that earlier runs left there; FALSE when none can be made.
BOOL CreateWorkingCopyFile(CString* path) {
    char dir[1024] = {};
    const DWORD length = GetTempPath(sizeof dir, dir);
    if (length == 0 || length >= sizeof dir) return FALSE;
    // A copy that no running document holds is a crashed run's; it is never opened again.
    RemoveLeftoverFiles(dir, IsWorkingCopyName, FALSE);
    char name[MAX_PATH] = {};
    if (GetTempFileName(dir, kWorkingCopyPrefix, 0, name) == 0) return FALSE;
    *path = name;
    return TRUE;
}

// Removes the partial copies that earlier saves into the file left behind.
void RemoveLeftoverSaves(const CString& file) {
    const std::string stem = SaveCopyStem(file).str();
    auto isPartialCopy = [&stem](const CString& name) {
        const std::string& n = name.str();
        if (n.size() <= stem.size() || n.compare(0, stem.size(), stem) != 0) return false;
        for (size_t i = stem.size(); i < n.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return false;
        return true;
    };
    // Only this document saves into its file, so an empty copy is a save that was cut off too.
    RemoveLeftoverFiles(PathFolder(file), isPartialCopy, TRUE);
}

}  // namespace

BOOL CreateSaveCopyFile(const CString& file, CString* path) {
    RemoveLeftoverSaves(file);
    const CString stem = PathJoin(PathFolder(file), SaveCopyStem(file));
    return CreateNumberedFile(stem, "", 1, INT_MAX, FALSE, path) >= 1;
}

// ---- the document's files ---------------------------------------------------------------------------

LONG CQlyDoc::MakeWorkingCopy() {
    CString path;
    if (!m_pDocumentFile || !CreateWorkingCopyFile(&path)) return RESFILE_IOERR;
    auto copy = std::make_unique<CResFile>();
    BOOL ok = FALSE;
    try {
        ok = copy->OpenCopyOf(m_pDocumentFile, path);
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    if (!ok) {
        const LONG status = copy->GetError() != RESFILE_OK ? copy->GetError() : RESFILE_IOERR;
        copy.reset();
        DeleteFile(path);
        return status;
    }
    m_pResFile = copy.release();
    return RESFILE_OK;
}

LONG CQlyDoc::OpenDocumentFile(LPCSTR path) {
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeReadWrite | CFile::shareExclusive)) return RESFILE_IOERR;
    m_pDocumentFile = file.release();
    RemoveLeftoverSaves(m_pDocumentFile->GetFilePath());
    const LONG status = MakeWorkingCopy();
    if (status == RESFILE_OK) return RESFILE_OK;
    delete m_pDocumentFile;
    m_pDocumentFile = nullptr;
    return status;
}

void CQlyDoc::CloseContainer() {
    if (m_pResFile) {
        // The copy goes whole: nothing in it is wanted once the document closes.
        const CString copy = m_pResFile->GetFilePath();
        m_pResFile->Abort();
        delete m_pResFile;
        m_pResFile = nullptr;
        DeleteFile(copy);
    }
    if (m_pDocumentFile) {
        const CString path = m_pDocumentFile->GetFilePath();
        delete m_pDocumentFile;
        m_pDocumentFile = nullptr;
        if (m_bDeleteOnClose) DeleteFile(path);
    }
}

void CQlyDoc::GetContainerPath(CString& out) const {
    out = m_pDocumentFile ? m_pDocumentFile->GetFilePath() : CString();
}
