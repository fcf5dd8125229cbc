// The view in a window of its own over a real document, with the parts it calls that are built
// elsewhere put behind recorders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_links.h"
#include "app/in_place_edit.h"
#include "app/library_maker.h"
#include "app/qly_app.h"
#include "app/view.h"
#include "app/view_link.h"
#include "view_window.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/user/drop.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"
#include "tests/images/bmp_fixtures.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

std::vector<std::string> g_trace;

void Note(const std::string& s) { g_trace.push_back(s); }
std::string At(CPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// What the drop's progress window shows at this moment: " [range, position: text]", or nothing without one.
std::string ImportProgressShown() {
    HWND window = ::FindWindow(nullptr, "Import Progress");
    if (!window) return "";
    HWND bar = ::GetDlgItem(window, IDC_PROGRESS_BAR);
    char text[300] = {};
    ::GetDlgItemText(window, IDC_PROGRESS_TEXT, text, sizeof text);
    return " [" + std::to_string(::SendMessage(bar, PBM_GETRANGE, TRUE, 0)) + " to " +
           std::to_string(::SendMessage(bar, PBM_GETRANGE, FALSE, 0)) + ", at " +
           std::to_string(::SendMessage(bar, PBM_GETPOS, 0, 0)) + ": " + PathFileName(text).GetString() + "]";
}

class RecordingHost : public ScratchDirHost {
public:
    void LoadAppletDefaults(APPLETDEFAULTS* record) override { DefaultAppletDefaults(record); }
    void ResetToSelectTool() override { Note("select tool"); }
    void UpdateActionControl(CQlyDoc*) override { Note("action control"); }
    int GetCurrentTool() override { return m_tool; }
    int m_tool = ID_TOOL_SELECT;
};

// A rectangle that takes a key colour, as image objects do.
class KeyedRect : public CRectGraphic {
public:
    explicit KeyedRect(const RECT& rect) : CRectGraphic(rect) {}
    void SetKeyColor(COLORREF color) override {
        m_key = color;
        m_has = TRUE;
    }
    void ClearKeyColor() override { m_has = FALSE; }
    COLORREF GetKeyColor() const override { return m_key; }
    BOOL HasKeyColor() const override { return m_has; }
    COLORREF m_key = 0x123456;
    BOOL m_has = FALSE;
};

class ViewTest : public ViewWindowTest<RecordingHost> {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        g_trace.clear();
    }
    void LinkParts() override {
        g_trace.clear();
        InstallRecorders();
    }
    void CloseOwnWindows() override { m_editor.reset(); }

    void InstallRecorders() {
        QyViewCalls& c = QyViewLinks();
        c = QyViewCalls{};
        c.runLButtonDown = [](CQlyDoc*, CPoint p) { Note("run down " + At(p)); };
        c.runMouseMove = [](CQlyDoc*, CPoint p) { Note("run move " + At(p)); };
        c.runSpriteDrag = [](CQlyDoc*, CPoint p) { Note("run drag " + At(p)); };
        c.runKeyPress = [](CQlyDoc*, UINT key, UINT) { Note("run key " + std::to_string(key)); };
        c.runTick = [](CQlyDoc*) { Note("tick"); };
        c.handleLButtonDown = [](CQlyDoc*, CPoint p, CWnd*, UINT) { Note("down " + At(p)); };
        c.handleLButtonUp = [](CQlyDoc*, CPoint p, CWnd*, UINT) { Note("up " + At(p)); };
        c.handleMouseMove = [](CQlyDoc*, CPoint p, CWnd*, UINT) { Note("move " + At(p)); };
        c.handleLButtonDblClk = [](CQlyDoc*, CPoint p, CWnd*, UINT) { Note("double " + At(p)); };
        c.handleRButtonDown = [](CQlyDoc*, CPoint p, CWnd*, UINT) { Note("right " + At(p)); };
        c.handleKey = [](CQlyDoc*, UINT key, UINT, UINT) { Note("key " + std::to_string(key)); };
        c.onViewFocusChange = [](CQlyDoc*, CWnd*, BOOL gained) { Note(gained ? "focus gained" : "focus lost"); };
        c.getInPlaceEdit = [this](CQlyDoc*) -> CEdit* { return m_editor.get(); };
        c.hasSelection = [this](CQlyDoc*) { return m_hasSelection; };
        c.copySelection = [](CQlyDoc*) { Note("copy"); };
        c.deleteSelection = [](CQlyDoc*) { Note("delete"); };
        c.paste = [](CQlyDoc*) { Note("paste"); };
        c.importImageFile = [](CQlyDoc*, LPCSTR path, DWORD) {
            Note(std::string("image ") + PathFileName(path).GetString() + ImportProgressShown());
        };
        c.importTextFile = [](CQlyDoc*, LPCSTR path) {
            Note(std::string("text ") + PathFileName(path).GetString() + ImportProgressShown());
        };
        c.createNumberedLibrary = [this](const CString& path, const CString& folder) {
            Note("library " + Rel(path) + " from " + Rel(folder) + ImportProgressShown());
        };
    }

    std::string Rel(const CString& path) const {
        std::string s = path.GetString();
        return s.rfind(m_dir, 0) == 0 ? s.substr(m_dir.size()) : s;
    }

    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) { return m_view->SendMessage(message, w, l); }
    void Drop(const std::vector<CString>& paths) {
        ASSERT_TRUE(QyDropFiles(m_view->m_hWnd, paths, CPoint(5, 5)));
        QyPumpMessages();
    }
    HCURSOR Cursor(int id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
    struct Item {
        int enabled;
        std::string text;
    };
    Item Update(void (CQlyView::*handler)(CCmdUI*)) {
        RecordingCmdUI ui;
        CQlyView* view = m_view;  // GCC's vptr check misreads a member-pointer call made on the member itself
        (view->*handler)(&ui);
        return Item{ui.enabled, ui.text.GetString()};
    }
    std::vector<std::string> Take() { return std::exchange(g_trace, {}); }

    std::unique_ptr<CInPlaceEdit> m_editor;
    BOOL m_hasSelection = FALSE;
};

using Trace = std::vector<std::string>;

TEST_F(ViewTest, MessagesGoToTheEditingControllerOrInRunModeToTheRunEngine) {
    const LPARAM at = MAKELPARAM(7, 9);
    struct Case {
        const char* what;
        UINT message;
        WPARAM w;
        LPARAM l;
        Trace idle, run;
    };
    const Case cases[] = {
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, at, {"down (7,9)", "action control"}, {"run down (7,9)", "tick"}},
        {"left up", WM_LBUTTONUP, 0, at, {"up (7,9)", "action control"}, {"tick"}},
        {"move without capture", WM_MOUSEMOVE, 0, at, {}, {"run move (7,9)", "tick"}},
        {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, at, {"double (7,9)"}, {"run move (7,9)", "tick"}},
        {"right down", WM_RBUTTONDOWN, MK_RBUTTON, at, {"right (7,9)", "action control"}, {"tick"}},
        {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, at, {}, {}},
        {"backspace", WM_CHAR, 8, 1, {"key 8", "action control"}, {"run key 8", "tick"}},
        {"tab", WM_CHAR, 9, 1, {"key 9", "action control"}, {"run key 9", "tick"}},
        {"letter", WM_CHAR, 'a', 1, {"action control"}, {"run key 97", "tick"}},
        {"left arrow", WM_KEYDOWN, VK_LEFT, 1, {"key 37"}, {"run key 37", "tick"}},
        {"down arrow", WM_KEYDOWN, VK_DOWN, 1, {"key 40"}, {"run key 40", "tick"}},
        {"page down", WM_KEYDOWN, VK_NEXT, 1, {}, {"run key 34", "tick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc->SetMode(0);
        Send(c.message, c.w, c.l);
        EXPECT_EQ(Take(), c.idle);
        m_doc->SetMode(MODE_RUN);
        Send(c.message, c.w, c.l);
        EXPECT_EQ(Take(), c.run);
    }
}

TEST_F(ViewTest, AMoveWithoutTheCaptureChangesNothingOutsideRunMode) {
    m_doc->SetMode(13);
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(m_doc->GetMode(), 13);

    // The same move while a drag holds the capture: the mode's cursor, then the controller.
    m_view->SetCapture();
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4));
    EXPECT_EQ(Take(), Trace{"move (3,4)"});
    EXPECT_EQ(::GetCursor(), Cursor(IDC_DRAW_CURSOR));

    // In Run mode the capture makes a move a sprite drag; letting go releases it.
    m_doc->SetMode(MODE_RUN);
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(Take(), (Trace{"run drag (3,4)", "tick", "tick"}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ViewTest, RestingCursorFollowsTheTool) {
    const LPARAM request = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const WPARAM self = reinterpret_cast<WPARAM>(m_view->m_hWnd);
    m_host.m_tool = ID_TOOL_RECTANGLE;
    EXPECT_TRUE(Send(WM_SETCURSOR, self, request));
    EXPECT_EQ(::GetCursor(), Cursor(IDC_DRAW_CURSOR));
    m_host.m_tool = ID_TOOL_CROP;
    Send(WM_SETCURSOR, self, request);
    EXPECT_EQ(::GetCursor(), Cursor(IDC_CROP_CURSOR));
    // Polygon Reshape with Shift: the document had no cursor to offer, so the vertex cursor stands.
    m_host.m_tool = ID_TOOL_POLYGON_RESHAPE;
    QySetKeyState(VK_SHIFT, true);
    ::SetCursor(nullptr);
    Send(WM_SETCURSOR, self, request);
    QySetKeyState(VK_SHIFT, false);
    EXPECT_EQ(::GetCursor(), Cursor(IDC_VERTEX_CURSOR));
    // A request that no mouse message caused gets the default processing.
    m_host.m_tool = ID_TOOL_RECTANGLE;
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    Send(WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, 0));
    EXPECT_NE(::GetCursor(), Cursor(IDC_DRAW_CURSOR));
}

TEST_F(ViewTest, ResizingToTheFrameBuffersSizeKeepsToolAndBuffer) {
    SIZE client;
    m_view->GetClientSize(&client);
    m_doc->ResizeFrameBuffer(client.cx, client.cy);
    CDibSurface* buffer = m_doc->GetFrameBuffer();
    m_doc->SetMode(13);
    Take();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(m_doc->GetFrameBuffer(), buffer);
    EXPECT_EQ(m_doc->GetMode(), 13);

    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 50));
    EXPECT_EQ(Take(), Trace{});

    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(Take(), Trace{"select tool"});
    SIZE now;
    m_doc->GetFrameBufferSize(&now);
    EXPECT_EQ(now.cx, 120);
    EXPECT_EQ(now.cy, 80);
}

TEST_F(ViewTest, SetClientSizeGivesTheAppletTheAskedSizeAlsoWhileMinimised) {
    // The view has a sunken edge inside the frame: the applet is the client area within it.
    m_view->SetClientSize(210, 130);
    SIZE size;
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 210);
    EXPECT_EQ(size.cy, 130);
    CRect client;
    m_view->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(210, 130));

    m_frame->ShowWindow(SW_MINIMIZE);
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 210);
    EXPECT_EQ(size.cy, 130);

    m_view->SetClientSize(300, 90);
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 90);
    m_frame->ShowWindow(SW_RESTORE);
    m_view->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300, 90));
    m_view->GetClientSize(&size);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 90);
}

TEST_F(ViewTest, DroppedImagesImportInDropOrderUnderAProgressWindow) {
    TestClock clock(1000);
    const HWND focus = ::GetFocus();
    Drop({"/in/c.gif", "/in/a.GIF", "/in/b.gif"});
    EXPECT_EQ(Take(), (Trace{"image c.gif [1 to 4, at 2: c.gif]", "image a.GIF [1 to 4, at 3: a.GIF]",
                             "image b.gif [1 to 4, at 4: b.gif]"}));
    // The full bar stayed half a second, then the window went; the focus never left.
    EXPECT_GE(clock.Ticks() - 1000, 500u);
    EXPECT_EQ(::FindWindow(nullptr, "Import Progress"), nullptr);
    EXPECT_EQ(::GetFocus(), focus);

    // One file needs no progress window; what the view does not know is passed over.
    Drop({"/in/notes.txt"});
    Drop({"/in/picture.png"});
    EXPECT_EQ(Take(), (Trace{"text notes.txt"}));

    const int sounds = m_doc->GetSoundCount();
    Drop({"/in/Ding.WAV"});
    EXPECT_EQ(m_doc->GetSoundCount(), sounds + 1);
    CString path;
    m_doc->GetSoundPath(sounds + 1, path);
    EXPECT_STREQ(path.GetString(), "/in/Ding.WAV");
}

TEST_F(ViewTest, DroppedFoldersMakeOneLibraryFromTheFirst) {
    const CString icons = PathJoin(m_dir.c_str(), "Icons"), more = PathJoin(m_dir.c_str(), "More.pics");
    ASSERT_TRUE(CreateDirectory(icons, nullptr));
    ASSERT_TRUE(CreateDirectory(more, nullptr));
    TestClock clock;
    Drop({more, icons});
    EXPECT_EQ(Take(), (Trace{"library /More.qyl from /More.pics [1 to 3, at 2: More.pics]"}));
    Drop({icons});
    EXPECT_EQ(Take(), (Trace{"library /Icons.qyl from /Icons"}));
}

TEST_F(ViewTest, AFolderDroppedOnAViewBecomesANumberedLibraryOfItsImages) {
    // The program's own link to the library maker in place of the stand-in.
    QyLinkApplication(m_app.get());
    const auto makeLibrary = QyViewLinks().createNumberedLibrary;
    InstallRecorders();
    QyViewLinks().createNumberedLibrary = makeLibrary;
    TestClock clock;

    const std::string icons = m_dir + "/Icons", other = m_dir + "/Other";
    std::filesystem::create_directories(other);
    const DWORD colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; ++i) {
        const fixtures::Bytes bytes = fixtures::PictureBmp(fixtures::Picture{4 + i, 4, {colors[i]}}, 24).Build();
        std::filesystem::create_directories(icons);
        FILE* f = std::fopen((icons + "/" + std::to_string(i) + ".bmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    {
        CResFile taken;
        ASSERT_TRUE(taken.CreateResFile(PathJoin(m_dir.c_str(), "Icons.qyl"), FALSE));
    }

    Drop({CString(icons.c_str()), CString(other.c_str())});
    CLibraryMaker* maker = m_app->m_pLibraryMaker;
    ASSERT_NE(maker, nullptr);
    CResFile* library = maker->GetLibraryFile();
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetFilePath(), PathJoin(m_dir.c_str(), "Icons2.qyl"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/Other.qyl"));
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CDibSurface> cell(QyReadImageRecord(library, 257 + i));
        ASSERT_NE(cell, nullptr) << i;
        SIZE size;
        cell->GetSize(&size);
        EXPECT_EQ(size.cx, 4 + i);
    }
    EXPECT_EQ(maker->GetSelectedCell(), 4);
    maker->DestroyWindow();
    EXPECT_EQ(m_app->m_pLibraryMaker, nullptr);
    QyLinkApplication(nullptr);
}

TEST_F(ViewTest, ADroppedLibraryIsLoadedOnce) {
    const CString buttons = PathJoin(m_dir.c_str(), "Buttons.qyl"), shapes = PathJoin(m_dir.c_str(), "Shapes.qyl");
    for (const CString& path : {buttons, shapes}) {
        CResFile maker;
        ASSERT_TRUE(maker.CreateResFile(path, FALSE));
    }
    Drop({buttons});
    Drop({buttons, shapes, buttons});
    ASSERT_NE(m_app->GetLibraries(), nullptr);
    EXPECT_EQ(m_app->GetLibraries()->GetCount(), 2);
    EXPECT_NE(m_app->FindLibrary(shapes, FALSE), nullptr);
}

TEST_F(ViewTest, EditItemsFollowTheInPlaceEditorWhileItIsOpen) {
    m_editor = std::make_unique<CInPlaceEdit>();
    ASSERT_TRUE(m_editor->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 150, 40), m_view, 1));
    m_editor->SetWindowText("hello");
    m_doc->SetMode(20);

    m_hasSelection = TRUE;  // the objects' selection does not count while the editor is open
    m_editor->SetSel(2, 2);
    for (auto handler : {&CQlyView::OnUpdateEditCopy, &CQlyView::OnUpdateEditCut, &CQlyView::OnUpdateEditDelete})
        EXPECT_EQ(Update(handler).enabled, FALSE);
    m_editor->SetSel(1, 4);
    for (auto handler : {&CQlyView::OnUpdateEditCopy, &CQlyView::OnUpdateEditCut, &CQlyView::OnUpdateEditDelete})
        EXPECT_EQ(Update(handler).enabled, TRUE);

    ViewTest::Item undo = Update(&CQlyView::OnUpdateEditUndo);
    EXPECT_EQ(undo.enabled, FALSE);
    EXPECT_EQ(undo.text, "Can't Undo Text Edit");
    m_editor->ReplaceSel("i");
    undo = Update(&CQlyView::OnUpdateEditUndo);
    EXPECT_EQ(undo.enabled, TRUE);
    EXPECT_EQ(undo.text, "Undo Text Edit");

    // Outside the text edit the objects' selection decides.
    m_doc->SetMode(0);
    m_hasSelection = FALSE;
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditCopy).enabled, FALSE);
    m_hasSelection = TRUE;
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditCopy).enabled, TRUE);
}

TEST_F(ViewTest, EditCommandsEndTheInteractionAndActOnTheObjects) {
    m_hasSelection = TRUE;
    QyViewLinks().canPaste = [](CQlyDoc*) { return TRUE; };
    struct Case {
        UINT id;
        Trace trace;
    };
    const Case cases[] = {
        {ID_EDIT_COPY, {"select tool", "copy"}},
        {ID_EDIT_CUT, {"select tool", "copy", "delete"}},
        {ID_EDIT_DELETE, {"select tool", "delete"}},
        {ID_EDIT_PASTE, {"select tool", "paste"}},
    };
    for (const Case& c : cases) {
        m_doc->SetMode(13);
        m_view->SetCapture();
        Send(WM_COMMAND, c.id);
        EXPECT_EQ(Take(), c.trace) << c.id;
        EXPECT_EQ(m_doc->GetMode(), 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(ViewTest, EditCommandsActOnTheInPlaceEditorsText) {
    m_editor = std::make_unique<CInPlaceEdit>();
    ASSERT_TRUE(m_editor->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 40), m_view, 1));
    m_editor->SetWindowText("hello world");
    m_doc->SetMode(20);
    m_hasSelection = TRUE;
    QyViewLinks().canPaste = [](CQlyDoc*) { return TRUE; };
    auto text = [&] {
        CString s;
        m_editor->GetWindowText(s);
        return std::string(s.GetString());
    };
    m_editor->SetSel(0, 6);
    Send(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(text(), "world");
    m_editor->SetSel(5, 5);
    EXPECT_EQ(Update(&CQlyView::OnUpdateEditPaste).enabled, TRUE);
    Send(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(text(), "worldhello ");
    m_editor->SetSel(0, 5);
    Send(WM_COMMAND, ID_EDIT_DELETE);
    EXPECT_EQ(text(), "hello ");
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(m_doc->GetMode(), 20);
}

TEST_F(ViewTest, FocusMovingIntoTheInPlaceEditorIsNoFocusChange) {
    m_editor = std::make_unique<CInPlaceEdit>();
    ASSERT_TRUE(m_editor->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 40), m_view, 1));
    m_doc->SetMode(20);
    m_view->SetCapture();
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_editor->m_hWnd));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_view->m_hWnd));
    EXPECT_EQ(Take(), Trace{});
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame->m_hWnd));
    Send(WM_SETFOCUS, 0);
    Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(m_view->m_hWnd));
    EXPECT_EQ(Take(), (Trace{"focus lost", "focus gained"}));
}

TEST_F(ViewTest, FocusMovingIntoAnInputBoxKeepsRunMode) {
    QyViewLinks().isInputBoxWindow = [](CQlyDoc* doc, CWnd* window) { return doc->IsInputBoxWindow(window); };
    m_doc->AddObject(std::make_unique<CTextField>(CRect(10, 10, 80, 35)));
    m_doc->StartRun();
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
    ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
    Take();
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_doc->GetInputBoxes()->GetEdit()->GetSafeHwnd()));
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(m_doc->GetMode(), MODE_RUN);
    Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame->m_hWnd));
    EXPECT_EQ(Take(), Trace{"focus lost"});
    m_doc->StopRun();
}

TEST_F(ViewTest, KeyColorStartsFromTheFirstSelectedObjectAndSetsEverySelectedOne) {
    CObjectNode* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = new CObjectNode;
        nodes[i]->SetGraphic(std::make_unique<KeyedRect>(CRect(i * 10, 0, i * 10 + 8, 8)));
        nodes[i]->SetId(m_doc->TakeNextId());
        nodes[i]->InsertAfter(m_doc->GetHead());
    }
    // The list runs nodes[2], nodes[1], nodes[0] from the head.
    nodes[1]->SetSelected(TRUE);
    nodes[0]->SetSelected(TRUE);
    nodes[1]->SetKeyColor(0x00FF00);
    int answer = IDCANCEL;
    QyViewLinks().recordObjectChange = [](CQlyDoc*, LPCSTR name) { Note(std::string("undo ") + name); };
    QyViewLinks().runKeyColorDialog = [&](CWnd* owner, COLORREF* color, BOOL* use) {
        Note("dialog " + std::to_string(*color) + (*use ? " used" : " unused") + (owner == m_view ? " over the view" : ""));
        *color = 0x0000FF;
        *use = TRUE;
        return answer;
    };
    m_doc->SetMode(13);
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);  // disabled: no object here takes a key colour
    EXPECT_EQ(Take(), Trace{});
    QyViewLinks().selectionAcceptsKeyColor = [](CQlyDoc*) { return TRUE; };

    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), Trace{"dialog 65280 used over the view"});
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(nodes[0]->HasKeyColor(), FALSE);

    answer = IDOK;
    m_doc->SetFrameDirty(FALSE);
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), (Trace{"dialog 65280 used over the view", "undo Change Key Color"}));
    EXPECT_EQ(nodes[0]->GetKeyColor(), 0x0000FFu);
    EXPECT_EQ(nodes[1]->GetKeyColor(), 0x0000FFu);
    EXPECT_EQ(nodes[2]->HasKeyColor(), FALSE);
    EXPECT_TRUE(m_doc->IsFrameDirty());

    nodes[0]->SetSelected(FALSE);
    nodes[1]->SetSelected(FALSE);
    Send(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(ViewTest, RunTimerNoticesTheMouseLeavingTheApplet) {
    BOOL inside = TRUE;
    QyViewLinks().isMouseInApplet = [&](CQlyDoc*) { return inside; };
    QyViewLinks().getAppletRect = [](CQlyDoc*) { return CRect(0, 0, 50, 50); };
    auto tickAt = [&](int x, int y) {
        CPoint screen(x, y);
        m_view->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        QyPumpMessages();
        Take();
        m_view->PostMessage(WM_TIMER, CQlyView::RUN_TIMER);
        QyPumpMessages();
        return Take();
    };
    m_doc->SetMode(MODE_RUN);
    EXPECT_EQ(tickAt(10, 10), Trace{"tick"});
    EXPECT_EQ(tickAt(70, 20), (Trace{"run move (70,20)", "tick"}));
    inside = FALSE;
    EXPECT_EQ(tickAt(70, 20), Trace{"tick"});
    m_doc->SetMode(0);
    inside = TRUE;
    EXPECT_EQ(tickAt(70, 20), Trace{"run move (70,20)"});
}

TEST_F(ViewTest, CommandItemsFollowTheDocument) {
    EXPECT_EQ(Update(&CQlyView::OnUpdateWindowsRun).enabled, TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsObjectDetails).enabled, FALSE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, FALSE);
    auto* node = new CObjectNode;
    node->SetGraphic(std::make_unique<CRectGraphic>(CRect(0, 0, 5, 5)));
    node->SetId(m_doc->TakeNextId());
    node->InsertAfter(m_doc->GetHead());
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsObjectDetails).enabled, TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, FALSE);
    node->SetSelected(TRUE);
    EXPECT_EQ(Update(&CQlyView::OnUpdateObjectsAnimation).enabled, TRUE);
    m_doc->SetMode(MODE_RUN);
    EXPECT_EQ(Update(&CQlyView::OnUpdateWindowsRun).enabled, FALSE);
}

TEST_F(ViewTest, TheDocumentLetsGoOfItsClipboardBlocksWhenAnotherWindowEmptiesIt) {
    QyViewLinks().releaseClipboardData = [](CQlyDoc*) { Note("release clipboard"); };
    ASSERT_TRUE(OpenClipboard(m_view->m_hWnd));
    EmptyClipboard();
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(m_frame->m_hWnd));
    EmptyClipboard();
    CloseClipboard();
    QyPumpMessages();
    EXPECT_EQ(Take(), (Trace{"release clipboard"}));
}

TEST_F(ViewTest, CreatedViewsClipTheirChildrenAndTakeDrops) {
    CQlyView* view = new CQlyView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), m_frame, 5));
    EXPECT_TRUE(view->GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_ACCEPTFILES);
    view->DestroyWindow();
}

TEST_F(ViewTest, PaintsTheDocumentsFrameWithoutErasing) {
    m_doc->SetBackground(RGB(200, 10, 10));
    m_doc->SetFrameDirty(TRUE);
    m_view->InvalidateRect(nullptr, TRUE);
    m_view->UpdateWindow();
    CDC* dc = m_view->GetDC();
    EXPECT_EQ(dc->GetPixel(5, 5), RGB(200, 10, 10));
    m_view->ReleaseDC(dc);
    EXPECT_TRUE(Send(WM_ERASEBKGND));
}

}  // namespace
