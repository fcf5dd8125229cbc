// The view's calls into parts of the document and the application that are built apart from it: the
// editing controller, the Run engine, the clipboard and import commands, the Key Color dialog, the
// Color Palette and the making of a library. Each is filled by its owner when linked in
// and put behind stand-ins by tests; one left empty does nothing and answers FALSE, NULL or 0.
#pragma once

#include <functional>

#include "platform/framework.h"

class CQlyDoc;
class CEdit;

struct QyViewCalls {
    // The Run engine.
    std::function<void(CQlyDoc*, CPoint)> runLButtonDown;
    std::function<void(CQlyDoc*, CPoint)> runMouseMove;
    std::function<void(CQlyDoc*, CPoint)> runSpriteDrag;
    std::function<void(CQlyDoc*, UINT key, UINT flags)> runKeyPress;
    std::function<void(CQlyDoc*)> runTick;
    std::function<void(CQlyDoc*)> startRun;
    std::function<BOOL(CQlyDoc*, CWnd*)> isInputBoxWindow;
    std::function<BOOL(CQlyDoc*)> isMouseInApplet;
    std::function<CRect(CQlyDoc*)> getAppletRect;

    // The editing controller.
    std::function<void(CQlyDoc*, CPoint, CWnd* view, UINT flags)> handleLButtonDown;
    std::function<void(CQlyDoc*, CPoint, CWnd* view, UINT flags)> handleLButtonUp;
    std::function<void(CQlyDoc*, CPoint, CWnd* view, UINT flags)> handleMouseMove;
    std::function<void(CQlyDoc*, CPoint, CWnd* view, UINT flags)> handleLButtonDblClk;
    std::function<void(CQlyDoc*, CPoint, CWnd* view, UINT flags)> handleRButtonDown;
    std::function<void(CQlyDoc*, UINT key, UINT repeat, UINT flags)> handleKey;
    std::function<void(CQlyDoc*, CWnd* view, BOOL gained)> onViewFocusChange;
    std::function<CEdit*(CQlyDoc*)> getInPlaceEdit;
    // TRUE when the document set a cursor.
    std::function<BOOL(CQlyDoc*, CPoint client)> setPathEditCursor;
    std::function<BOOL(CQlyDoc*, CPoint client)> setPointEditCursor;

    // Selection, clipboard, import and undo.
    std::function<BOOL(CQlyDoc*)> hasSelection;
    std::function<BOOL(CQlyDoc*)> canPaste;
    std::function<void(CQlyDoc*)> copySelection;
    std::function<void(CQlyDoc*)> deleteSelection;
    std::function<void(CQlyDoc*)> paste;
    std::function<void(CQlyDoc*)> releaseClipboardData;
    std::function<BOOL(CQlyDoc*)> selectionAcceptsKeyColor;
    std::function<void(CQlyDoc*, LPCSTR path, DWORD kind)> importImageFile;
    std::function<void(CQlyDoc*, LPCSTR path)> importTextFile;
    std::function<void(CQlyDoc*, CCmdUI*)> updateUndoMenu;
    std::function<void(CQlyDoc*, LPCSTR name)> recordObjectChange;

    // Windows of their own: the Key Color dialog (IDOK with the colour and the check box's state),
    // and the Color Palette (created when missing, then shown or hidden).
    std::function<int(CWnd* owner, COLORREF* color, BOOL* useKeyColor)> runKeyColorDialog;
    std::function<void()> toggleColorPalette;

    // The application's new library from a folder of images (the library maker's work).
    std::function<void(const CString& path, const CString& folder)> createNumberedLibrary;
};

// The installed calls.
QyViewCalls& QyViewLinks();
