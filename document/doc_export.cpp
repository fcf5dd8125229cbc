// The document's export commands: Export Others (the applet frame or each selected object as a GIF
// file), Export To Java, and the preview in the default browser or a program of the Launch With list.
#include "document/doc_host.h"
#include "document/page_launch.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "images/gif_writer.h"
#include "objects/object_node.h"
#include "platform/base/file_kit.h"
#include "platform/base/paths.h"
#include "platform/framework/app.h"
#include "platform/user/menu.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kExportAppletFrame = 0;
constexpr int kExportSelectedObjects = 1;
constexpr int kCancelled = -3;
// Menu texts are read back with at most this many characters.
constexpr int kMenuTextMax = 255;

}  // namespace

int CQlyDoc::WriteFrameGif(CGifWriter* writer, LPCSTR path) {
    RebuildFrame();
    if (!m_pFrameBuffer) return kGifNotWritten;
    CString chosen;
    if (!path) {
        if (!QyDocHost()->AskGifPath(&chosen)) return kCancelled;
        path = chosen;
    }
    const CRect applet = GetAppletFrame();
    // The background drops out only when the applet's background is meant to be transparent.
    const COLORREF background = m_crBackground;
    return writer->Save(path, applet.Width(), applet.Height(), m_bTransparent ? &background : nullptr,
                        m_pFrameBuffer->GetInfo(), m_pFrameBuffer->GetBits(), nullptr, nullptr);
}

void CQlyDoc::OnFileExportOthers() {
    QyDocHost()->ResetToSelectTool();
    const int choice = QyDocHost()->RunExportOthers(GetFirstView());
    if (choice < 0) return;
    CGifWriter writer(m_bSystemPalette);
    CString failedPath;
    int result = 0;
    if (choice == kExportSelectedObjects) {
        // Nothing selected asks nothing.
        if (!m_pHead->FirstSelected()) return;
        CString folder;
        if (!QyDocHost()->AskExportFolder("Choose Destination Directory", &folder)) return;
        result = m_pHead->ExportSelectionToGif(PathWithSeparator(folder), &writer, &failedPath);
    } else if (choice == kExportAppletFrame) {
        result = WriteFrameGif(&writer, nullptr);
    }
    // A cancelled question is the person's own choice; a file that did not come is told.
    if (result == kGifNoMemory) {
        AfxMessageBox(IDS_NOT_ENOUGH_MEMORY, MB_ICONEXCLAMATION);
    } else if (result == kGifNotWritten && failedPath.IsEmpty()) {
        AfxMessageBox(IDS_FRAME_GIF_NOT_WRITTEN, MB_ICONEXCLAMATION);
    } else if (result == kGifNotWritten) {
        CString text;
        AfxFormatString1(text, IDS_GIF_NOT_WRITTEN, failedPath);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
}

void CQlyDoc::OnFileExportJava() {
    QyDocHost()->ResetToSelectTool();
    CString page;
    QyDocHost()->RunJavaExport(this, &page);
}

void CQlyDoc::OnUpdateFileExportJava(CCmdUI* ui) { ui->Enable(TRUE); }

BOOL CQlyDoc::ExportPage(CString* page) {
    page->Empty();
    if (QyDocHost()->RunJavaExport(this, page) != 0) return FALSE;
    return !page->IsEmpty();
}

void CQlyDoc::OnLaunchWithBrowser() {
    QyDocHost()->ResetToSelectTool();
    CString page;
    if (!ExportPage(&page)) return;
    // The program registered for ".html" names its command under its own key's shell\open\command.
    COXRegistryItem item("\\ClassesRoot\\.html\\");
    const CString id = item.GetStringValue();
    if (id.IsEmpty()) return;
    item.SetFullRegistryItem("\\ClassesRoot\\" + id + "\\shell\\open\\command\\");
    QyLaunchOnPage(item.GetStringValue(), page);
}

void CQlyDoc::OnLaunchWith(UINT id) {
    QyDocHost()->ResetToSelectTool();
    CString page;
    if (!ExportPage(&page)) return;
    CWnd* main = AfxGetMainWnd();
    HMENU menu = main ? ::GetMenu(main->GetSafeHwnd()) : nullptr;
    if (!menu) return;
    char text[kMenuTextMax + 1] = {};
    if (::GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND) <= 0) return;
    QyLaunchOnPage(CString(text), page);
}
