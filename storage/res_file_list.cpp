/*
 * Walks a singly linked chain of nodes that each hold one file pointer. Searches, count and
 * positions start at the node they are called on, so a caller who wants the whole chain must start
 * at its first node. A node with a null file is passed over by both searches but still counts and
 * takes a position.
 */
#include "storage/res_file_list.h"

#include "storage/res_file.h"

namespace {

// The file name and extension of a path, split on either separator and past a drive.
const char* FileNamePart(const char* path) {
    const char* name = path;
    if (path[0] && path[1] == ':')
        name = path + 2;
    // Starting after the drive makes "C:Birds.qyl" give "Birds.qyl" although it has no separator.
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

}  // namespace

CResFileList::CResFileList(CResFile* file) : m_pFile(file), m_pNext(nullptr) {}

CResFileList::~CResFileList() = default;

void CResFileList::Append(CResFileList* node) {
    CResFileList* last = this;
    for (;;) {
        if (last == node)
            return;  // already linked: a second link would close the chain into a ring
        if (!last->m_pNext)
            break;
        last = last->m_pNext;
    }
    last->m_pNext = node;
}

CResFile* CResFileList::FindByPath(LPCSTR path) const {
    if (!path)
        return nullptr;
    for (const CResFileList* node = this; node; node = node->m_pNext)
        if (node->m_pFile && node->m_pFile->GetFilePath() == path)
            return node->m_pFile;
    return nullptr;
}

CResFile* CResFileList::FindByFileName(LPCSTR fileName) const {
    if (!fileName)
        return nullptr;
    for (const CResFileList* node = this; node; node = node->m_pNext) {
        if (!node->m_pFile)
            continue;
        const CString path = node->m_pFile->GetFilePath();
        if (CString(FileNamePart(path)).CompareNoCase(fileName) == 0) return node->m_pFile;
    }
    return nullptr;
}

CResFile* CResFileList::GetAt(int position) const {
    if (position < 1)
        return nullptr;
    // The links followed are one fewer than the position: position 3 takes two steps.
    const CResFileList* node = this;
    for (int i = 1; node && i < position; ++i)
        node = node->m_pNext;
    return node ? node->m_pFile : nullptr;
}

int CResFileList::GetCount() const {
    int count = 0;
    for (const CResFileList* node = this; node; node = node->m_pNext)
        ++count;
    return count;
}

void CResFileList::CloseAll() {
    // The rest of the chain goes first, while this node still links to it; this node stays, with
    // both pointers null.
    if (m_pNext) {
        m_pNext->CloseAll();
        delete m_pNext;
        m_pNext = nullptr;
    }
    if (m_pFile) {
        m_pFile->CloseResFile();
        delete m_pFile;
        m_pFile = nullptr;
    }
}
