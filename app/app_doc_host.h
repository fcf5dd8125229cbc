// How the document and the objects it holds reach the application object.
#pragma once

#include "document/doc_host.h"

// The forward declaration is enough because the class holds just a reference; the calls through it
// are in the source file.
class CQlyApp;

// The document's host, answered by the application.
class CQlyAppDocHost : public CQlyDocHost {
public:
    // The reference is bound once and cannot be changed later, so the application object must
    // outlive this host.
    explicit CQlyAppDocHost(CQlyApp& app) : m_app(app) {}
    void AddDocument(CQlyDoc* doc) override;
    void RemoveDocument(CQlyDoc* doc) override;
    CString GetProgramDirectory() override;
    // Fills the whole record, so the caller need not clear it first.
    void LoadAppletDefaults(APPLETDEFAULTS* record) override;
    void ResetToSelectTool() override;
    void ChooseTextTool() override;
    void UpdateActionControl(CQlyDoc* doc) override;
    void RefreshActionControl(CQlyDoc* doc) override;
    int GetCurrentTool() override;
    void GetCurrentPen(LOGPEN* pen) override;
    void GetCurrentFill(LOGBRUSH* fill) override;
    void GetDefaultFont(LOGFONT* font, COLORREF* color) override;
    void SetDefaultFont(const LOGFONT* font, COLORREF color) override;
    CEdit* CreateInPlaceEdit() override;
    CResFile* FindOpenFile(const CString& path, BOOL byNameToo) override;
    // Returns the added library's file, or null when it could not be added.
    CResFile* AddLibrary(const CString& path) override;
    CResFile* OpenStoredLibrary(const CString& path) override;
    // Goes through FindDocumentOfObject's search and so answers null for an object outside every
    // document.
    CResFile* FindContainerOfObject(const CGraphic* graphic) override;
    CActionHost* FindDocumentOfObject(const CGraphic* graphic) override;
    CColorPopupGrid* OpenColorGrid(CWnd* owner, UINT commandId, POINT screen) override;
    BOOL CloseColorGrid(CColorPopupGrid* grid, COLORREF* color) override;
    CResFile* GetLibrary(int n) override;
    BOOL EditLibrary(CResFile* library) override;
    CLibraryPopupGrid* OpenLibraryGrid(CResFile* library, CWnd* owner, POINT screen) override;
    // The grid pointer is passed by value; the caller has to forget its copy after the call.
    int CloseLibraryGrid(CLibraryPopupGrid* grid) override;
    void SetStatusText(const CString* text, BOOL append) override;
    void GetStatusText(CString& out) override;
    void SetStatusTextId(UINT stringId) override;
    void RunValues(CQlyDoc* doc) override;
    CDibSurface* GetLibraryClipImage(HANDLE block) override;
    // The chosen export, or -1 when the user cancels.
    int RunExportOthers(CWnd* parent) override;
    // Writes pagePath on failure too, and the pointer must not be null.
    int RunJavaExport(CQlyDoc* doc, CString* pagePath) override;
    void RunAppletDetails(CQlyDoc* doc, CWnd* parent) override;
    void RunObjectDetails(CQlyDoc* doc, CWnd* parent) override;
    void OnRunModeChanged(CQlyDoc* doc, BOOL running) override;
    INT_PTR RunAnimationSettings(CObjectNode* node, CQlyDoc* doc, CWnd* parent) override;
    // FALSE on Cancel or an empty path; the path is usable only after TRUE.
    BOOL AskGifPath(CString* path) override;
    BOOL AskExportFolder(LPCSTR title, CString* folder) override;

private:
    CQlyApp& m_app;
};
