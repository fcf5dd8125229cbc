/*
 * Fills the table from QyViewLinks with functions that forward the view's input, timer and query
 * calls to the document's Run methods. None of them tests doc, so a caller must pass a live
 * document, and only after this has run.
 */
#include "app/run_links.h"

#include "app/view_link.h"
#include "document/qly_doc.h"

void QyLinkRunEngine() {
    QyViewCalls& view = QyViewLinks();
    view.runLButtonDown = [](CQlyDoc* doc, CPoint p) { doc->RunLButtonDown(p); };
    view.runMouseMove = [](CQlyDoc* doc, CPoint p) { doc->RunMouseMove(p); };
    view.runSpriteDrag = [](CQlyDoc* doc, CPoint p) { doc->RunSpriteDrag(p); };
    view.runKeyPress = [](CQlyDoc* doc, UINT key, UINT flags) { doc->RunKeyPress(key, flags); };
    view.runTick = [](CQlyDoc* doc) { doc->RunTick(); };
    view.startRun = [](CQlyDoc* doc) { doc->StartRun(); };
    view.isInputBoxWindow = [](CQlyDoc* doc, CWnd* window) { return doc->IsInputBoxWindow(window); };
    view.isMouseInApplet = [](CQlyDoc* doc) { return doc->IsMouseInApplet(); };
    view.getAppletRect = [](CQlyDoc* doc) { return doc->GetAppletRect(); };
}
