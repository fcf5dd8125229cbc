// The application's calls into its open documents, gathered in one table: the document class fills
// it when it is linked in, and tests put stand-in documents behind it.
#pragma once

#include <functional>

#include "platform/winapi.h"

class CQlyDoc;
class CGraphic;
class CResFile;

struct QyDocCalls {
    std::function<void(CQlyDoc*, UINT tool)> onToolChange;
    std::function<int(CQlyDoc*)> getMode;  // 0 idle
    std::function<BOOL(CQlyDoc*, CGraphic*)> containsObject;
    std::function<CString(CQlyDoc*)> getContainerPath;
    std::function<CResFile*(CQlyDoc*)> getContainerFile;
    std::function<void(CQlyDoc*, const LOGBRUSH&)> setSelectionFill;
    std::function<void(CQlyDoc*, const LOGPEN&)> setSelectionLine;
};

// The installed calls; each one left empty does nothing (a mode of 0, no object, no file).
QyDocCalls& QyDocumentCalls();
