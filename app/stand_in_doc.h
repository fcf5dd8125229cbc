// The document window's classes the template makes: a plain document that registers with the
// application, and a white view. The applet document and its view take their places when linked in.
#pragma once

#include "platform/framework.h"
#include "platform/framework/doc_view.h"

class CStandInDoc : public CDocument {
    DECLARE_DYNCREATE(CStandInDoc)
public:
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    void OnCloseDocument() override;
};

class CStandInView : public CView {
    DECLARE_DYNCREATE(CStandInView)
protected:
    void OnDraw(CDC* dc) override;
};

// The classes the document template uses; tests and the document's own code change them.
struct QyDocumentClasses {
    CRuntimeClass* document;
    CRuntimeClass* view;
};
QyDocumentClasses& QyTemplateClasses();
