// A document in a scratch program directory, with a fake application behind it and, when asked, a
// window around a view.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/res_file.h"

class FakeHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    void LoadAppletDefaults(APPLETDEFAULTS* record) override { *record = m_defaults; }
    void AddDocument(CQlyDoc*) override { ++m_added; }
    void RemoveDocument(CQlyDoc*) override { ++m_removed; }
    void ResetToSelectTool() override { ++m_resets; }
    void ChooseTextTool() override { m_tool = ID_TOOL_TEXT; }
    int GetCurrentTool() override { return m_tool; }
    int RunExportOthers(CWnd*) override { return m_exportChoice; }
    int RunJavaExport(CQlyDoc*, CString* page) override {
        ++m_exports;
        *page = m_page;
        return m_exportResult;
    }
    // An empty answer cancels the question.
    BOOL AskGifPath(CString* path) override {
        *path = m_gifPath;
        return !m_gifPath.IsEmpty();
    }
    BOOL AskExportFolder(LPCSTR title, CString* folder) override {
        m_folderQuestions.push_back(title);
        *folder = m_exportFolder;
        return !m_exportFolder.IsEmpty();
    }

    CString m_dir;
    // What the export dialog and the export job answer.
    int m_exportChoice = -1, m_exportResult = 0, m_exports = 0;
    CString m_page;
    // What the save and folder questions answer, and the titles the folder one was asked under.
    CString m_gifPath, m_exportFolder;
    std::vector<std::string> m_folderQuestions;
    APPLETDEFAULTS m_defaults{};
    int m_added = 0, m_removed = 0, m_resets = 0;
    int m_tool = ID_TOOL_SELECT;
};

// The view paints the way the program's view does: the clip box from the frame buffer.
class TestView : public CAppletView {
public:
    void OnDraw(CDC* dc) override {
        CRect clip;
        if (dc->GetClipBox(&clip) != NULLREGION) GetQlyDocument()->DrawFrame(dc, &clip, TRUE);
    }
};

// A rectangle that counts how often it is drawn.
class ProbeRect : public CRectGraphic {
public:
    explicit ProbeRect(const RECT& rect) : CRectGraphic(rect) {}
    void Draw(CDC* dc) override {
        ++s_draws;
        CRectGraphic::Draw(dc);
    }
    static inline int s_draws = 0;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Everything a step may touch: the order, geometry, stored graphics, selection and animation of
// every object, the applet's details and the application's text font.
inline std::string DocState(CQlyDoc* doc) {
    std::ostringstream out;
    for (CObjectNode* n = doc->GetHead()->GetNext(); n && n->IsObject(); n = n->GetNext()) {
        const CRect r = n->GetRect(), cr = n->GetCropRect();
        out << n->GetId() << (n->IsSelected() ? "*" : "") << " " << r.left << "," << r.top << "," << r.right
            << "," << r.bottom << " crop " << cr.left << "," << cr.top << "," << cr.right << "," << cr.bottom
            << (n->IsCropped() ? " cropped" : "");
        std::vector<BYTE> bytes(n->GetGraphic()->GetStoredSize());
        n->GetGraphic()->Store(bytes.data());
        out << " g";
        for (BYTE v : bytes) out << int(v) << ".";
        if (CAnimationSettings* anim = n->GetAnimation())
            out << " anim " << anim->GetCellCount() << "/" << anim->GetInterval() << "/" << anim->GetPointCount();
        out << "\n";
    }
    SIZE size;
    doc->GetAppletSize(&size);
    out << "applet " << size.cx << "x" << size.cy << " bg " << doc->GetBackground() << " access "
        << doc->GetAccess() << " url " << doc->GetURL().GetString() << " flags " << doc->IsTransparent()
        << doc->IsJavaOnlyHtml() << doc->UsesSystemPalette() << "\n";
    out << "start " << doc->GetStartList()->GetCount() << "\n";
    LOGFONT font;
    COLORREF color;
    QyDocHost()->GetDefaultFont(&font, &color);
    out << "font " << font.lfHeight << " " << font.lfFaceName << " " << color << "\n";
    return out.str();
}

class DocTest : public testing::Test {
protected:
    void SetUp() override {
        static bool once = (QyInstallResources(QuilloryResources()), true);
        (void)once;
        char pattern[] = "/tmp/qy_doc_XXXXXX";
        m_dir = mkdtemp(pattern);
        std::filesystem::create_directories(m_dir + "/prog");
        m_host.m_dir = CString((m_dir + "/prog").c_str());
        DefaultAppletDefaults(&m_host.m_defaults);
        QySetDocHost(&m_host);
        m_app = std::make_unique<CWinApp>("Quillory");
        QyResetResponders();
        // Any question is answered No unless a test says otherwise.
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    }
    void TearDown() override {
        for (CQlyDoc* doc : m_docs) delete doc;
        if (m_view) m_view->DestroyWindow();
        m_frame.DestroyWindow();
        QyPumpMessages();
        QySetDocHost(nullptr);
        m_app.reset();
        QyResetResponders();
        std::filesystem::remove_all(m_dir);
    }

    // A document of the fixture, deleted at the end unless the test closes it.
    CQlyDoc* Doc() {
        m_docs.push_back(new CQlyDoc);
        m_docs.back()->m_bAutoDelete = FALSE;
        return m_docs.back();
    }
    // A document whose first view sits in a window of its own.
    CQlyDoc* DocWithView() {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(m_frame.CreateEx(0, nullptr, "Applet", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                     nullptr, nullptr));
        CRect client;
        m_frame.GetClientRect(&client);
        m_view = new TestView;
        EXPECT_TRUE(m_view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.Width(),
                                     client.Height(), m_frame.m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST)));
        doc->AddView(m_view);
        return doc;
    }
    // A host of the test's own in place of m_host, with its folder and applet defaults.
    void UseHost(FakeHost* host) {
        host->m_dir = m_host.m_dir;
        host->m_defaults = m_host.m_defaults;
        QySetDocHost(host);
    }
    // What the frame's layout does on a resize: the view fills the client area again.
    void FitViewToFrame() {
        CRect client;
        m_frame.GetClientRect(&client);
        m_view->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    }
    // The close takes the view (and with it the window's only child) away.
    void Close(CQlyDoc* doc) {
        doc->OnCloseDocument();
        m_view = nullptr;
    }

    static CObjectNode* AddRect(CQlyDoc* doc, const RECT& rect, COLORREF fill, BOOL probe = FALSE) {
        auto* node = new CObjectNode;
        std::unique_ptr<CRectGraphic> g = probe ? std::make_unique<ProbeRect>(rect) : std::make_unique<CRectGraphic>(rect);
        g->SetFillColor(fill);
        node->SetGraphic(std::move(g));
        node->SetId(doc->TakeNextId());
        node->SetDefaultName();
        node->InsertAfter(doc->GetHead());
        return node;
    }
    std::string Prog(const char* name) const { return m_dir + "/prog/" + name; }
    std::string Path(const char* name) const { return m_dir + "/" + name; }

    std::string m_dir;
    FakeHost m_host;
    std::unique_ptr<CWinApp> m_app;
    std::vector<CQlyDoc*> m_docs;
    CWnd m_frame;
    TestView* m_view = nullptr;
};
