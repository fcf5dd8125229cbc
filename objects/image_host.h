// What an image object asks of the program around it to find the container of its pixels: the loaded
// libraries, the library a person picks, and the document that holds the object. The document's host
// answers it once the application runs; without one nothing is found.
#pragma once

#include "platform/base/cstring.h"
#include "platform/winapi.h"

class CGraphic;
class CResFile;

class CImageGraphicHost {
public:
    virtual ~CImageGraphicHost() = default;

    // A file the program has open under exactly that full path or, with byNameToo, a library whose
    // file name and extension are the text given, whatever its case; nothing is opened.
    virtual CResFile* FindOpenFile(const CString& /*path*/, BOOL /*byNameToo*/) { return nullptr; }
    // A library the person chose: opened, kept in the program's library list and shown on its toolbar.
    virtual CResFile* AddLibrary(const CString& /*path*/) { return nullptr; }
    // The library at the full path an image stored, when it is not loaded: opened for reading only,
    // and only when the file is a library; kept and shown as a chosen one is.
    virtual CResFile* OpenStoredLibrary(const CString& /*path*/) { return nullptr; }
    // The container of the open document whose object list holds the graphic.
    virtual CResFile* FindContainerOfObject(const CGraphic* /*graphic*/) { return nullptr; }
};

// The installed host, or a plain one that finds nothing.
CImageGraphicHost* QyImageGraphicHost();
// nullptr goes back to the plain host.
void QySetImageGraphicHost(CImageGraphicHost* host);
