// The applet's window as the document sees it: its client area is the applet. The program's view
// derives from this class.
#pragma once

#include "platform/framework.h"
#include "platform/framework/doc_view.h"

class CQlyDoc;

class CAppletView : public CView {
    DECLARE_DYNAMIC(CAppletView)
public:
    // The client area's size; while the window is minimised, the size it has when restored.
    void GetClientSize(SIZE* out) const;
    // Sizes the document window around the view so that the client area becomes width x height,
    // then invalidates the view and marks the frame dirty.
    void SetClientSize(int width, int height);
    // Invalidates the whole view without erasing and marks the frame dirty.
    void InvalidateFrame();

    CQlyDoc* GetQlyDocument() const;
};
