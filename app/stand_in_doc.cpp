/*
 * Supplies a plain document that lists itself with the application while open, and a view that
 * paints white.
 */
#include "app/stand_in_doc.h"

#include "app/qly_app.h"

IMPLEMENT_DYNCREATE(CStandInDoc, CDocument)
IMPLEMENT_DYNCREATE(CStandInView, CView)

QyDocumentClasses& QyTemplateClasses() {
    // Built on first use and returned by reference, so a caller can replace either class.
    static QyDocumentClasses classes{RUNTIME_CLASS(CStandInDoc), RUNTIME_CLASS(CStandInView)};
    return classes;
}

namespace {
CQlyDoc* AsListed(CStandInDoc* doc) { return reinterpret_cast<CQlyDoc*>(doc); }
}  // namespace

BOOL CStandInDoc::OnNewDocument() {
    // The base class goes first, so a document that fails to open is not listed.
    if (!CDocument::OnNewDocument()) return FALSE;
    if (CQlyApp* app = QyGetApp()) app->AddDocument(AsListed(this));
    return TRUE;
}

BOOL CStandInDoc::OnOpenDocument(LPCSTR path) {
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    if (CQlyApp* app = QyGetApp()) app->AddDocument(AsListed(this));
    return TRUE;
}

void CStandInDoc::OnCloseDocument() {
    if (CQlyApp* app = QyGetApp()) {
        app->ResetToSelectTool();
        app->RemoveDocument(AsListed(this));
    }
    // Last, because the base class normally deletes the document here.
    CDocument::OnCloseDocument();
}

void CStandInView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, 0x00FFFFFF);
}
