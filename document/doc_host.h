// What the document asks of the application object: its register of open documents, the program
// directory, the new-document defaults, the current tool, the Action Control and the colour grid. The
// application implements it and installs it once; without one the document works alone (tests give a fake).
#pragma once

#include "document/doc_records.h"
#include "objects/image_host.h"
#include "objects/text_graphic.h"
#include "platform/base/cstring.h"
#include "platform/winapi.h"
#include "resources/resource_ids.h"

class CColorPopupGrid;
class CDibSurface;
class CLibraryPopupGrid;
class CObjectNode;
class CQlyDoc;
class CWnd;

// It answers the image and text objects' questions too: installing it installs it for them.
class CQlyDocHost : public CImageGraphicHost, public CTextGraphicHost {
public:
    CQlyDocHost() { m_lfFont.lfHeight = -12; }
    ~CQlyDocHost() override = default;

    virtual void AddDocument(CQlyDoc* /*doc*/) {}
    virtual void RemoveDocument(CQlyDoc* /*doc*/) {}
    // The folder the program runs from; new documents' scratch containers and sounds are found there.
    virtual CString GetProgramDirectory();
    // Fills the record; the built-in values when none is kept.
    virtual void LoadAppletDefaults(APPLETDEFAULTS* record);
    // Returns every document to the Select tool, which ends their interactions.
    virtual void ResetToSelectTool() {}
    // Makes the Text tool the current one, as its toolbar button does.
    virtual void ChooseTextTool() {}
    virtual void UpdateActionControl(CQlyDoc* /*doc*/) {}
    // The Action Control shows the document's lists again, as they now are.
    virtual void RefreshActionControl(CQlyDoc* /*doc*/) {}
    virtual int GetCurrentTool() { return ID_TOOL_SELECT; }
    // What new shapes are drawn with.
    virtual void GetCurrentPen(LOGPEN* pen);
    virtual void GetCurrentFill(LOGBRUSH* fill);
    // The text font and colour new text takes; the plain host keeps them itself.
    void GetDefaultFont(LOGFONT* font, COLORREF* color) override;
    virtual void SetDefaultFont(const LOGFONT* font, COLORREF color);
    // The colour grid of the Ctrl + right button, open at a screen point and posting the command to the
    // owner; NULL when none can be shown (the plain host shows none).
    virtual CColorPopupGrid* OpenColorGrid(CWnd* /*owner*/, UINT /*commandId*/, POINT /*screen*/) { return nullptr; }
    // Destroys the grid; TRUE with the colour of its current cell when one was chosen.
    virtual BOOL CloseColorGrid(CColorPopupGrid* /*grid*/, COLORREF* /*color*/) { return FALSE; }
    // Library n of the library toolbar (from 1); NULL past the last one.
    virtual CResFile* GetLibrary(int /*n*/) { return nullptr; }
    // Opens the library in the library maker.
    virtual BOOL EditLibrary(CResFile* /*library*/) { return FALSE; }
    // The library's sheet to pick a cell from, open at a screen point and posting command 101 to the owner;
    // NULL when none can be shown.
    virtual CLibraryPopupGrid* OpenLibraryGrid(CResFile* /*library*/, CWnd* /*owner*/, POINT /*screen*/) { return nullptr; }
    // Destroys the grid; the cell chosen in it (from 1), 0 for none.
    virtual int CloseLibraryGrid(CLibraryPopupGrid* /*grid*/) { return 0; }
    // The Applet Details dialog for the document, modal over the parent.
    virtual void RunAppletDetails(CQlyDoc* /*doc*/, CWnd* /*parent*/) {}
    // The status note that Run mode scrolls; nullptr clears it. The plain host keeps it itself.
    virtual void SetStatusText(const CString* text, BOOL append);
    virtual void GetStatusText(CString& out) { out = m_strStatus; }
    // A string of the string table as the note; 0 clears it.
    virtual void SetStatusTextId(UINT stringId);
    // Run mode started or stopped in the document.
    virtual void OnRunModeChanged(CQlyDoc* /*doc*/, BOOL /*running*/) {}
    // The Values dialog of the document's named values, modal over the main window.
    virtual void RunValues(CQlyDoc* /*doc*/) {}
    // The Animation Settings dialog for the node, modal over the parent; its result (IDCANCEL when none
    // can be shown).
    virtual INT_PTR RunAnimationSettings(CObjectNode* /*node*/, CQlyDoc* /*doc*/, CWnd* /*parent*/) { return IDCANCEL; }
    // The Object Details dialog over the document's objects, modal over the parent.
    virtual void RunObjectDetails(CQlyDoc* /*doc*/, CWnd* /*parent*/) {}
    // The image a CF_QLYIMAGE block stands for when it is the block the library maker placed, else
    // NULL; the image stays the maker's.
    virtual CDibSurface* GetLibraryClipImage(HANDLE /*block*/) { return nullptr; }
    // The Export Others dialog, modal over the parent: 0 the applet frame, 1 the selected objects, -1
    // when it was cancelled (the plain host shows none).
    virtual int RunExportOthers(CWnd* /*parent*/) { return -1; }
    // The export job run for the document: 0 when it succeeded, with the path of the page it wrote.
    virtual int RunJavaExport(CQlyDoc* /*doc*/, CString* /*pagePath*/) { return -1; }
    // Where Export Others writes the applet frame: the save dialog for a GIF file. FALSE when it was
    // cancelled (the plain host asks nobody).
    virtual BOOL AskGifPath(CString* /*path*/) { return FALSE; }
    // The folder Export Others writes the selected objects into, asked under the title; FALSE when it
    // was cancelled (the plain host asks nobody).
    virtual BOOL AskExportFolder(LPCSTR /*title*/, CString* /*folder*/) { return FALSE; }

private:
    LOGFONT m_lfFont{};
    COLORREF m_crText = 0;
    CString m_strStatus;
};

// The installed host, or a plain one that keeps nothing.
CQlyDocHost* QyDocHost();
// nullptr goes back to the plain host.
void QySetDocHost(CQlyDocHost* host);

// The built-in new-document defaults: 430 x 230, online, white, system palette on.
void DefaultAppletDefaults(APPLETDEFAULTS* record);
