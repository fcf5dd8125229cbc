// The chain of open image libraries the application keeps from loading until it ends.
#pragma once

#include "platform/base/types.h"

class CResFile;

class CResFileList {
public:
    explicit CResFileList(CResFile* file);
    // Closes nothing: CloseAll does.
    ~CResFileList();

    // Links the node after the last node of the chain.
    void Append(CResFileList* node);
    // Searches from this node on; NULL when none matches. Case counts, as the file system tells
    // names apart by it: another case names another file.
    CResFile* FindByPath(LPCSTR path) const;
    // Matches the file name with its extension, in whatever folder the file lies and whatever the
    // case of its letters: a document made elsewhere may spell its library's name otherwise.
    CResFile* FindByFileName(LPCSTR fileName) const;
    // This node is position 1; NULL past the end and below 1.
    CResFile* GetAt(int position) const;
    int GetCount() const;
    // Closes and deletes every file of the chain, the last first, and deletes the nodes after this one.
    void CloseAll();

    CResFile* m_pFile;
    CResFileList* m_pNext;
};
