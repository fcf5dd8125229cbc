// The application's shared state: the tool rule over its documents, the open-document list,
// the applet defaults file and the Launch With list.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app_doc_host.h"
#include "app/launch_with.h"
#include "app/main_frame.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "app/qly_app.h"
#include "mouse_input.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/responder.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/record_types.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"

namespace {

// A path that cannot be opened gives an empty string, because the iterator of a failed stream is
// at its end at once. The before-and-after comparison of Missing.qyl relies on this.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A document hears of a tool change by asking for the current tool: the host notes what each
// document's mode and the application's tool were at that moment.
class ToolHost : public CQlyDocHost {
public:
    // One snapshot per question. The defaulted comparison lets a test compare the whole log at
    // once, so the number and order of the questions count as well as their contents.
    struct Asked {
        std::vector<int> modes;
        UINT current;
        bool operator==(const Asked&) const = default;
    };
    // The snapshot takes the modes of the whole list, not just that of the document asking, so it
    // shows which interactions had already ended. Both pointers must be set before a document can
    // ask, which SetUp does.
    int GetCurrentTool() override {
        std::vector<int> modes;
        for (const auto& doc : *m_docs) modes.push_back(doc->GetMode());
        m_asked.push_back({modes, m_app->GetCurrentTool()});
        return static_cast<int>(m_app->GetCurrentTool());
    }
    CQlyApp* m_app = nullptr;
    const std::vector<std::unique_ptr<CQlyDoc>>* m_docs = nullptr;
    // Grows with each question. Tests clear it after their preparation so that earlier tool
    // changes do not show in the comparison.
    std::vector<Asked> m_asked;
};

// Gives each test an application without a window, working in its own temporary folder. Tests that
// need bars call MakeFrame first, and documents enter through AddDoc, which keeps m_docs in the
// same order as the application's list.
class AppStateTest : public testing::Test {
protected:
    void SetUp() override {
        QyInstallResources(QuilloryResources());
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/qy_appstate_XXXXXX";
        m_dir = mkdtemp(pattern);
        QyResetResponders();
        m_app = std::make_unique<CQlyApp>();
        // The defaults file is looked for in the program directory, so this keeps its reads and
        // writes inside the temporary folder.
        m_app->m_strProgramDir = CString(m_dir.c_str());
        m_host.m_app = m_app.get();
        m_host.m_docs = &m_docs;
        QySetDocHost(&m_host);
    }
    void TearDown() override {
        // The window goes while the application still exists, and the application goes before the
        // documents it points to. The host is withdrawn last of these, so that a document being
        // destroyed can still reach it.
        if (m_frame) m_frame->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app.reset();
        m_docs.clear();
        QySetDocHost(nullptr);
        QyResetMessageQueue();
        std::filesystem::remove_all(m_dir);
    }
    // A main frame with its bars, as start-up leaves it.
    void MakeFrame() {
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME));
        m_app->m_pMainWnd = m_frame;
        ASSERT_EQ(m_frame->CreateControlBars(), 0);
    }
    // A new document in the application's list.
    CQlyDoc* AddDoc() {
        // The fixture owns the document and the application gets a plain pointer. Holding
        // documents by unique_ptr also keeps their addresses fixed while the vector grows, which
        // the test with 300 documents depends on.
        m_docs.push_back(std::make_unique<CQlyDoc>());
        // Stops the framework from deleting the document itself, which would free it a second time
        // when m_docs is cleared.
        m_docs.back()->m_bAutoDelete = FALSE;
        m_app->AddDocument(m_docs.back().get());
        return m_docs.back().get();
    }
    std::string m_dir;
    std::vector<std::unique_ptr<CQlyDoc>> m_docs;
    ToolHost m_host;
    std::unique_ptr<CQlyApp> m_app;
    // Stays null in tests that do not call MakeFrame, which TearDown checks before destroying the
    // window.
    CMainFrame* m_frame = nullptr;
};

using Asked = std::vector<ToolHost::Asked>;

TEST_F(AppStateTest, BeforeTheBarsExistAToolChangesNothing) {
    // Mode 5 stands for a busy document here; one whose interaction has ended reports 0. With no
    // frame the mode has to survive the tool command.
    AddDoc()->SetMode(5);
    m_app->OnToolRectangle();
    EXPECT_EQ(m_app->GetCurrentTool(), 0u);
    EXPECT_EQ(m_host.m_asked, Asked{});
    EXPECT_EQ(m_docs[0]->GetMode(), 5);
    EXPECT_EQ(m_app->ResetToSelectTool(), 0);
}

TEST_F(AppStateTest, DocumentsHearOfANewToolBeforeItBecomesCurrent) {
    MakeFrame();
    AddDoc();
    AddDoc();
    m_app->OnToolSelect();
    // Both busy: each one's interaction ends as it hears, in the list's order.
    for (const auto& doc : m_docs) doc->SetMode(5);
    // Selecting the first tool may already have made the documents ask, and those questions are
    // not part of what is compared.
    m_host.m_asked.clear();
    m_app->OnToolCircle();
    // When the first document asks, its own mode is already 0 but the second is still at 5. When
    // the second asks, both are at 0. Both are told 32777, the old tool, so 32775 can only have
    // been stored after the whole list was notified.
    EXPECT_EQ(m_host.m_asked, (Asked{{{0, 5}, 32777}, {{0, 0}, 32777}}));
    EXPECT_EQ(m_app->GetCurrentTool(), 32775u);
    EXPECT_EQ(m_frame->m_wndMainBar.QyButtonState(32775) & TBSTATE_PRESSED, TBSTATE_PRESSED);
    // The old button has to come up as the new one goes down, otherwise two tools would look
    // chosen at once.
    EXPECT_EQ(m_frame->m_wndMainBar.QyButtonState(32777) & TBSTATE_PRESSED, 0);
}

TEST_F(AppStateTest, TheSameToolAgainEndsOnlyTheBusyDocumentsInteraction) {
    MakeFrame();
    for (int n = 1; n <= 3; ++n) AddDoc();
    m_app->OnToolLine();
    m_host.m_asked.clear();
    m_docs[1]->SetMode(5);
    m_app->OnToolLine();
    // A single entry means a single question: the document in mode 5 asked, and it was back at 0
    // by then. The two idle ones were passed over, unlike in a change to a different tool, where
    // the whole list hears.
    EXPECT_EQ(m_host.m_asked, (Asked{{{0, 0, 0}, 33037}}));
    EXPECT_EQ(m_app->GetCurrentTool(), 33037u);
    EXPECT_EQ(m_frame->m_wndMainBar.QyButtonState(33037) & TBSTATE_PRESSED, TBSTATE_PRESSED);
}

TEST_F(AppStateTest, ClickingTheFrameReturnsToSelect) {
    MakeFrame();
    // A left press on the caption would start the window layer's move loop; the right one does not.
    for (UINT message : {WM_NCRBUTTONDOWN, WM_LBUTTONDOWN}) {
        // Chosen anew in each round, so that the second message has a tool to leave and cannot
        // pass on the first one's result.
        m_app->OnToolCrop();
        // The two messages read wParam differently: the non-client one carries a hit-test code,
        // the client one carries key and button flags, so 0 there means none held.
        m_frame->SendMessage(message, message == WM_LBUTTONDOWN ? 0 : HTCAPTION, 0);
        EXPECT_EQ(m_app->GetCurrentTool(), 32777u) << message;
    }
}

TEST_F(AppStateTest, AClickOnTheGreyAreaAroundTheDocumentsReturnsToSelect) {
    MakeFrame();
    m_frame->ShowWindow(SW_SHOW);
    m_app->OnToolRectangle();
    // Without this check the last expectation would also hold if the rectangle tool had never been
    // chosen.
    ASSERT_EQ(m_app->GetCurrentTool(), static_cast<UINT>(ID_TOOL_RECTANGLE));
    CRect area;
    ::GetClientRect(m_frame->m_hWndMDIClient, &area);
    // No document is open, so nothing covers the middle of the MDI client area. The centre is in
    // client coordinates and has to be turned into a screen position for the click.
    QtClickAt(m_frame->m_hWndMDIClient, ScreenOf(m_frame->m_hWndMDIClient, area.CenterPoint()));
    EXPECT_EQ(m_app->GetCurrentTool(), static_cast<UINT>(ID_TOOL_SELECT));
}

TEST_F(AppStateTest, PrintSetupOpensThePageAndPrinterSetup) {
    MakeFrame();
    int asked = 0;
    // The responder answers in place of the person at the dialog. The counter shows that it was
    // reached exactly once, since expectations inside a callback that is not called would pass
    // unnoticed.
    QySetPrintSetupResponder([&](CPrintDialog& dialog) {
        EXPECT_TRUE(dialog.PrintSetup());
        ++asked;
        return TRUE;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    EXPECT_EQ(asked, 1);
    // Fatal because back() on an empty log is undefined.
    ASSERT_FALSE(QyShownLog().empty());
    EXPECT_EQ(QyShownLog().back().kind, QyShownUI::PrintDialog);
    EXPECT_EQ(QyShownLog().back().text, CString("Print Setup"));
}

TEST_F(AppStateTest, ToolbarCommandsToggleTheirBarsAndCheckTheirItems) {
    MakeFrame();
    struct Toggle {
        UINT command;
        CControlBar* bar;
    };
    for (const Toggle& t : {Toggle{ID_WINDOWS_MAIN_TOOLBAR, &m_frame->m_wndMainBar},
                            Toggle{ID_WINDOWS_OBJECT_TOOLBAR, &m_frame->m_wndObjectBar},
                            Toggle{ID_VIEW_TOOLBAR, &m_frame->m_wndCommandBar}}) {
        // The bars start out shown, so the first command hides and the second shows again.
        for (BOOL shown : {FALSE, TRUE}) {
            m_frame->SendMessage(WM_COMMAND, t.command, 0);
            EXPECT_EQ(t.bar->QyIsShown(), shown) << t.command;
            HMENU windows = GetSubMenu(GetMenu(m_frame->GetSafeHwnd()), 2);
            // Check marks are brought up to date when a popup is about to open. The message
            // imitates that opening, with the popup's handle in wParam and its position 2 in
            // lParam; without it the marks would be those of an earlier state.
            m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(windows), 2);
            // GetMenuState returns -1 for an item it cannot find, which has the MF_CHECKED bit
            // set, so a missing item fails in the hidden round.
            EXPECT_EQ((GetMenuState(windows, t.command, MF_BYCOMMAND) & MF_CHECKED) != 0, shown != FALSE) << t.command;
        }
    }
}

TEST_F(AppStateTest, RemovingADocumentKeepsTheOrderAndForgetsItAsCurrent) {
    for (int n = 1; n <= 3; ++n) AddDoc();
    // Was not added to the application, so removing it must leave the list as it is. It is not in
    // m_docs either and has to be deleted by hand.
    CQlyDoc* unlisted = new CQlyDoc;
    m_app->SetActiveDocument(m_docs[1].get());
    m_app->RemoveDocument(m_docs[1].get());
    m_app->RemoveDocument(unlisted);
    delete unlisted;
    // Of documents 0, 1 and 2 the middle one is gone, so document 2 moves up to index 1. The
    // removed document itself still lives in m_docs.
    ASSERT_EQ(m_app->GetDocumentCount(), 2);
    EXPECT_EQ(m_app->GetDocument(0), m_docs[0].get());
    EXPECT_EQ(m_app->GetDocument(1), m_docs[2].get());
    EXPECT_EQ(m_app->GetActiveDocument(), nullptr);
}

TEST_F(AppStateTest, TheDocumentListGrowsPastItsFirstBlock) {
    for (int n = 1; n <= 300; ++n) AddDoc();
    ASSERT_EQ(m_app->GetDocumentCount(), 300);
    // Checks each position, so that an entry lost, doubled or moved while the list grows is found
    // at its index.
    for (int n = 0; n < 300; ++n) ASSERT_EQ(m_app->GetDocument(n), m_docs[n].get());
}

TEST_F(AppStateTest, PenAndFillReachTheCurrentDocumentsSelection) {
    CQlyDoc* doc = AddDoc();
    // The document takes over the graphic; node is a borrowed pointer that stays with the
    // document.
    CObjectNode* node = doc->AddObject(std::make_unique<CRectGraphic>(CRect(0, 0, 10, 10)));
    node->SetSelected(TRUE);
    const LOGPEN before = static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogPen();
    m_app->SetPenWidth(5);  // no current document: nothing reached
    EXPECT_EQ(static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogPen().lopnWidth.x, before.lopnWidth.x);
    m_app->SetActiveDocument(doc);
    m_app->SetPenColor(0x00123456);
    LOGPEN pen;
    m_app->GetCurrentPen(&pen);
    // The width was set while no document was current, and it was still kept as the application's
    // pen. It therefore comes back here together with the colour set later.
    EXPECT_EQ(pen.lopnWidth.x, 5);
    EXPECT_EQ(pen.lopnWidth.y, 5);
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
    const LOGPEN given = static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogPen();
    EXPECT_EQ(given.lopnColor, 0x00123456u);
    // The selected shape has the width too, though only the colour was set after its document
    // became current.
    EXPECT_EQ(given.lopnWidth.x, 5);
    EXPECT_EQ(given.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
}

TEST_F(AppStateTest, StatusNoteIdZeroEmptiesAndShowsTheBar) {
    MakeFrame();
    const CString ready("Ready");
    m_app->SetStatusText(&ready, FALSE);
    // With TRUE the text is added to what the pane holds, which gives Ready twice. Id 0 below
    // empties the pane in spite of its TRUE.
    m_app->SetStatusText(&ready, TRUE);
    EXPECT_EQ(m_frame->GetStatusBar()->GetPaneText(0), CString("ReadyReady"));
    // The bar is hidden first so that the last expectation proves the call brought it back.
    m_frame->ShowControlBar(m_frame->GetStatusBar(), FALSE, FALSE);
    m_app->SetStatusTextId(0, TRUE);
    EXPECT_EQ(m_frame->GetStatusBar()->GetPaneText(0), CString(""));
    EXPECT_TRUE(m_frame->GetStatusBar()->QyIsShown());
}

TEST_F(AppStateTest, TheFontDialogChangesTheDefaultsOnlyOnOk) {
    COLORREF color = 0x00FF0000;
    LOGFONT chosen{};
    // A negative height asks for a character height instead of a cell height. It differs from the
    // default of -12, so a change cannot be missed.
    chosen.lfHeight = -20;
    std::strcpy(chosen.lfFaceName, "Arial");
    for (BOOL ok : {FALSE, TRUE}) {
        // Installed again in each round because it captures ok by reference, and that variable
        // lives for one round only. The cancelled round fills in the dialog just as the accepted
        // one does, so the return value alone decides.
        QySetFontDialogResponder([&](CFontDialog& dialog) {
            EXPECT_EQ(dialog.m_lf.lfHeight, -12);  // the defaults, untouched by the cancelled round
            dialog.m_lf = chosen;
            dialog.m_cf.rgbColors = color;
            return ok;
        });
        m_app->OnCmdMsg(ID_TEXT_FONT, CN_COMMAND, nullptr, nullptr);
    }
    LOGFONT font;
    // Starts at a value other than the chosen colour, so an output left unwritten shows.
    COLORREF now = 0;
    m_app->GetDefaultFont(&font, &now);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(now, color);
}

TEST_F(AppStateTest, LibrariesAreFoundByTheirExactPathOrByNameWhateverItsCase) {
    CResFile maker;
    const CString path = PathJoin(CString(m_dir.c_str()), "Images.qyl");
    ASSERT_TRUE(maker.CreateResFile(path, FALSE));
    ASSERT_TRUE(m_app->AddLibrary(&path));
    CString upper = path;
    upper.MakeUpper();
    // FALSE compares the full path with its case, so neither the capitals nor the bare name match.
    // TRUE compares the file name alone and ignores case.
    EXPECT_EQ(m_app->FindOpenFile(upper, FALSE), nullptr);
    EXPECT_EQ(m_app->FindOpenFile("Images.qyl", FALSE), nullptr);
    EXPECT_NE(m_app->FindOpenFile("Images.qyl", TRUE), nullptr);
    EXPECT_NE(m_app->FindOpenFile("images.QYL", TRUE), nullptr);

    // A library beside it whose name differs only in case is another file: it loads, once.
    CResFile other;
    const CString lower = PathJoin(CString(m_dir.c_str()), "images.qyl");
    ASSERT_TRUE(other.CreateResFile(lower, FALSE));
    other.CloseResFile();
    // Both files lie in one folder, which needs a file system that tells case apart. The second
    // call is refused because that exact path is now open.
    EXPECT_TRUE(m_app->AddLibraryOnce(lower));
    EXPECT_FALSE(m_app->AddLibraryOnce(lower));
    EXPECT_STREQ(m_app->FindOpenFile(lower, FALSE)->GetFilePath(), lower);
    // The folder is right and the name differs only in its extension, so the extension takes part
    // in the comparison.
    EXPECT_EQ(m_app->FindOpenFile(PathJoin(CString(m_dir.c_str()), "Images.txt"), TRUE), nullptr);
    CString name;
    m_app->GetLibraryName(1, name);
    EXPECT_EQ(name, CString("Images.qyl"));
    // The two libraries added here have the indexes 1 and 2. Index 3 is past the end and must
    // empty the string, which still holds the earlier name.
    m_app->GetLibraryName(3, name);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(AppStateTest, ImageObjectsFindTheApplicationsLibrariesByTheirNames) {
    // Replaces the fixture's host with the application's own for this test. It is a local object,
    // so it is withdrawn before the test returns.
    CQlyAppDocHost host(*m_app);
    QySetDocHost(&host);
    const CString path = PathJoin(CString(m_dir.c_str()), "Images.qyl");
    CResFile maker;
    ASSERT_TRUE(maker.CreateResFile(path, TRUE));
    const BYTE pixel[44] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
    ASSERT_EQ(maker.AddRecord(RT_IMAGEBITS, 257, pixel, sizeof pixel), RESFILE_OK);
    maker.CloseResFile();
    CResFile* added = host.AddLibrary(path);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_app->GetLibrary(1), added);
    // A failed open returns null and must not leave an entry behind, which the next line checks at
    // index 2.
    EXPECT_EQ(host.AddLibrary(PathJoin(CString(m_dir.c_str()), "Missing.qyl")), nullptr);
    EXPECT_EQ(m_app->GetLibrary(2), nullptr);

    // A document made where the library lay in another folder, its name spelt in capitals there.
    CImageGraphic made(257, added);
    std::vector<BYTE> record(static_cast<size_t>(made.GetStoredSize()));
    made.Store(record.data());
    const std::string moved = "/elsewhere/IMAGES.QYL";
    // Keeps the fixed 76 bytes of the record and puts another path behind them: its length in four
    // bytes, lowest first, then the characters without a terminator. The path has 21 characters,
    // so the length is stored as 21, 0, 0, 0 and the record is 76 + 4 + 21 = 101 bytes long.
    std::vector<BYTE> stored(record.begin(), record.begin() + 76);
    for (int i = 0; i < 4; ++i) stored.push_back(static_cast<BYTE>(moved.size() >> (8 * i)));
    stored.insert(stored.end(), moved.begin(), moved.end());
    CImageGraphic loaded;
    // Load returns the number of bytes it used, which must be the whole record, path included.
    EXPECT_EQ(loaded.Load(stored.data(), static_cast<int>(stored.size())), static_cast<int>(stored.size()));
    EXPECT_EQ(loaded.GetContainer(), added);
    EXPECT_TRUE(QyShownLog().empty());
    QySetDocHost(nullptr);
}

TEST_F(AppStateTest, AnImagesLibraryThatIsNotLoadedIsOpenedForReadingWhereTheDocumentSaysWhenItIsOne) {
    CQlyAppDocHost host(*m_app);
    QySetDocHost(&host);
    std::filesystem::create_directories(m_dir + "/elsewhere");
    const BYTE pixel[44] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
    // A library, a container without a layout, a document and a file of another kind, each holding
    // the image record the object names.
    auto make = [&](const char* name, bool layout) {
        const CString path = CString((m_dir + "/elsewhere/" + name).c_str());
        CResFile file;
        // These are EXPECT and not ASSERT because the lambda returns a value, and a fatal
        // assertion can only return from a void function.
        EXPECT_TRUE(file.CreateResFile(path, TRUE));
        EXPECT_EQ(file.AddRecord(RT_IMAGEBITS, 257, pixel, sizeof pixel), RESFILE_OK);
        // The layout is the one thing that sets Bare.qyl apart from Extra.qyl, so it alone decides
        // between those two.
        if (layout) {
            EXPECT_EQ(QyWriteLibraryLayout(&file, QyLibraryLayout{}), RESFILE_OK);
        }
        file.CloseResFile();
        return path;
    };
    auto stored = [](const CString& path) {
        // Builds by hand the same record form as in the test above: 76 fixed bytes, the path's
        // length, then the path.
        std::vector<BYTE> bytes(76, 0);
        bytes[0] = 10; // an image graphic
        bytes[56] = 1; // record 257
        bytes[57] = 1;
        bytes[60] = 1; // from a library
        bytes[72] = 1; // one cell
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(path.GetLength() >> (8 * i)));
        bytes.insert(bytes.end(), path.GetString(), path.GetString() + path.GetLength());
        return bytes;
    };
    struct Case {
        CString path;
        bool opened;
    };
    // The refused cases differ from the good one in one respect each: no layout, another extension
    // (twice), or no file. The good one has to come last, because its library stays loaded and the
    // earlier rounds check that index 1 is empty.
    const Case cases[] = {{make("Bare.qyl", false), false},
                          {make("Applet.qly", true), false},
                          {make("Picture.bmp", true), false},
                          {CString((m_dir + "/Missing.qyl").c_str()), false},
                          {make("Extra.qyl", true), true}};
    for (const Case& c : cases) {
        const std::string before = ReadFile(c.path.GetString());
        const std::vector<BYTE> bytes = stored(c.path);
        CImageGraphic image;
        ASSERT_EQ(image.Load(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
        // Loading the object only notes the path; the library is looked for when EnsureImage needs
        // the picture.
        EXPECT_EQ(image.GetContainer(), nullptr);
        QyShownLog().clear();
        // Declines the question about the library, so EnsureImage fails instead of waiting for
        // another path.
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
        EXPECT_EQ(image.EnsureImage(), c.opened) << c.path.GetString();
        // Anything else is still the person's to find.
        EXPECT_EQ(QyShownLog().size(), c.opened ? 0u : 1u) << c.path.GetString();
        EXPECT_EQ(m_app->GetLibrary(1) != nullptr, c.opened) << c.path.GetString();
        EXPECT_EQ(ReadFile(c.path.GetString()), before) << c.path.GetString();
    }
    CResFile* library = m_app->GetLibrary(1);
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetFilePath(), cases[4].path);
    // Only read: the library maker will not take it for editing, nor will anything write to it.
    EXPECT_EQ(QyWriteLibraryRecord(library, RT_IMAGEBITS, 300, pixel, sizeof pixel), RESFILE_IOERR);
    QySetDocHost(nullptr);
}

TEST_F(AppStateTest, LibraryButtonsTellTheirLibrarysNameCutTo79) {
    MakeFrame();
    // The second name has 96 + 4 = 100 characters. Cut to 79 it loses its extension along with 17
    // of its letters.
    const std::string names[] = {"Button.qyl", std::string(96, 'n') + ".qyl"};
    for (const std::string& name : names) {
        CResFile maker;
        const CString path = PathJoin(CString(m_dir.c_str()), CString(name.c_str()));
        ASSERT_TRUE(maker.CreateResFile(path, FALSE));
        ASSERT_TRUE(m_app->AddLibrary(&path));
    }
    ASSERT_EQ(m_frame->BuildLibraryToolBar(m_app->GetLibraries(), TRUE), 0);
    CToolBar& bar = m_frame->m_wndLibraryBar;
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(0), static_cast<UINT>(ID_LIBRARY_FIRST));
    EXPECT_EQ(bar.GetItemID(1), static_cast<UINT>(ID_SEPARATOR));
    // Command ids count libraries, not places on the bar: the separator takes position 1, yet the
    // second library at position 2 has the next id.
    EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_LIBRARY_FIRST + 1));
    EXPECT_EQ(bar.QyToolTipText(0), CString("Button.qyl"));
    EXPECT_EQ(bar.QyToolTipText(2), CString(std::string(79, 'n').c_str()));
    // The strip: one 16-pixel slot per library and a spare one, white where no icon drew.
    SIZE size;
    m_frame->m_pLibraryStrip->GetSize(&size);
    // Two libraries and the spare slot make 3 * 16 = 48. The pixel read below at x = 40 lies in
    // the third slot, which covers 32 to 47.
    EXPECT_EQ(size.cx, 48);
    EXPECT_EQ(size.cy, 16);
    EXPECT_EQ(m_frame->m_pLibraryStrip->GetPixel(40, 8), 0x00FFFFFFu);
}

TEST(LibraryIcon, ChosenByTheNameBeforeTheFirstDot) {
    EXPECT_EQ(QyLibraryIconFor("Button.qyl"), static_cast<UINT>(IDI_BUTTON_LIBRARY));
    EXPECT_EQ(QyLibraryIconFor("animation.qyl"), static_cast<UINT>(IDI_ANIMATION_LIBRARY));
    // Cutting at the first dot leaves Button, so the rest of the name does not matter. Buttons in
    // the next line is a different whole name and falls back to the general icon; a common
    // beginning is not enough.
    EXPECT_EQ(QyLibraryIconFor("Button.old.qyl"), static_cast<UINT>(IDI_BUTTON_LIBRARY));
    EXPECT_EQ(QyLibraryIconFor("Buttons.qyl"), static_cast<UINT>(IDI_LIBRARY));
}

// ---- Applet defaults ----

std::vector<BYTE> DefaultRecordBytes() {
    std::vector<BYTE> bytes(1184, 0);
    // Offsets are in bytes while the application works with an array of LONG, so offset 1048 is
    // record[262]. The bytes not set here stay 0, among them the URL field that begins at offset
    // 12.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    put(0, 430);
    put(4, 230);
    put(8, 0xFFFFFFFF);
    put(1040, 0x00FFFFFF);
    put(1048, 1);
    put(1052, 0x00010000);
    return bytes;
}

// Reads the file through a container of its own, so the check does not depend on the application's
// loading code. A file that does not open, or one without the record, gives an empty vector, which
// fails the comparison.
std::vector<BYTE> StoredRecord(const CString& path) {
    CResFile file;
    std::vector<BYTE> bytes;
    if (!file.OpenResFile(path, CFile::modeRead | CFile::shareExclusive)) return bytes;
    const LONG size = file.GetRecordSize(RT_PREFS, 128);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        file.ReadRecordPart(RT_PREFS, 128, 0, bytes.data(), size);
    }
    file.CloseResFile();
    return bytes;
}

TEST_F(AppStateTest, DefaultsFileMissingOrWithoutTheRecordGetsTheBuiltInRecord) {
    const CString path = m_app->GetAppletDefaultsPath();
    EXPECT_EQ(path, PathJoin(CString(m_dir.c_str()), "qy_prefs"));
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {  // a container without the record
            // The first round's load has already written the record, so that file has to go before
            // one without it can take its place.
            std::filesystem::remove(FileSystemPath(path));
            CResFile empty;
            ASSERT_TRUE(empty.CreateResFile(path, FALSE));
        }
        // Left uninitialised: the load has to fill the whole array by itself, and the comparison
        // covers its 1184 bytes.
        LONG record[QY_APPLET_DEFAULTS_SLOTS];
        m_app->LoadAppletDefaults(record);
        EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<BYTE*>(record), reinterpret_cast<BYTE*>(record) + 1184),
                  DefaultRecordBytes());
        // The built-in record must also have been written to the file, not just handed back.
        EXPECT_EQ(StoredRecord(path), DefaultRecordBytes()) << round;
    }
}

TEST_F(AppStateTest, DefaultsRecordRoundTripsAndAFullUrlIsEndedInItsField) {
    LONG record[QY_APPLET_DEFAULTS_SLOTS] = {};
    record[0] = 640;
    // Fills the 1024-byte field to its end with no terminator. After the round trip its last byte
    // is 0, which leaves 1023 characters and keeps the text from running on into the next field.
    std::memset(reinterpret_cast<char*>(record) + 12, 'u', 1024);
    m_app->SaveAppletDefaults(record);
    LONG back[QY_APPLET_DEFAULTS_SLOTS];
    m_app->LoadAppletDefaults(back);
    EXPECT_EQ(back[0], 640);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(back) + 12), 1023u);
}

TEST_F(AppStateTest, DefaultsThatCannotBeWrittenLeaveTheProgramRunning) {
    // No room for the new file's header: a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again afterwards.
    const rlimit full{10, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    LONG record[QY_APPLET_DEFAULTS_SLOTS] = {};
    record[0] = 640;
    // Not a fatal assertion, so the next line is reached in either case. The limit holds for the
    // whole process and would otherwise break later writes, such as those of other tests.
    EXPECT_NO_THROW(m_app->SaveAppletDefaults(record));
    setrlimit(RLIMIT_FSIZE, &old);
    // What was left is no container: the built-in record is read, and written again.
    LONG back[QY_APPLET_DEFAULTS_SLOTS];
    m_app->LoadAppletDefaults(back);
    EXPECT_EQ(back[0], 430);
    // With the limit lifted, saving has to succeed over whatever the failed attempt left at that
    // path.
    m_app->SaveAppletDefaults(record);
    m_app->LoadAppletDefaults(back);
    EXPECT_EQ(back[0], 640);
}

TEST_F(AppStateTest, ADamagedDefaultsFileGivesTheBuiltInRecord) {
    std::ofstream(m_dir + "/qy_prefs", std::ios::binary) << "not a container at all";
    LONG record[QY_APPLET_DEFAULTS_SLOTS];
    m_app->LoadAppletDefaults(record);
    EXPECT_EQ(record[0], 430);
    // Byte offset 1048 of the built-in record. Checking it besides slot 0 shows that the far part
    // of the record was filled in too.
    EXPECT_EQ(record[262], 1);
}

// ---- Launch With ----

struct LaunchCase {
    const char* name;
    std::string bytes;
    std::vector<const char*> items;
    // Depends on the file having bytes, not on items being found: text without a CR gives no items
    // but still a separator, while an empty file gives none.
    bool separator;
};

TEST(LaunchWithPopup, BuiltFromTheListsBytes) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "/bin/p" + std::to_string(i) + "\r\n";
    // A CR ends a line and an LF after it is skipped. Text after the last CR is dropped, so the
    // first case gives one item of two, and text with LF alone gives none.
    const std::vector<LaunchCase> cases = {
        {"two lines, the last unterminated", "/usr/bin/a\r\n/usr/bin/b", {"/usr/bin/a"}, true},
        {"empty file", "", {}, false},
        {"no CR at all", "/usr/bin/a", {}, true},
        {"LF only", "/usr/bin/a\n/usr/bin/b\n", {}, true},
        {"CR as the last byte", "/usr/bin/a\r", {"/usr/bin/a"}, true},
        {"an empty line", "\r\n/x\r\n", {"", "/x"}, true},
        {"a line too long to launch", std::string(300, 'x') + "\r\n/ok\r\n", {"/ok"}, true},
    };
    for (const LaunchCase& c : cases) {
        HMENU popup = QyMakeLaunchWithPopup(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size());
        const int items = static_cast<int>(c.items.size());
        // Items, the separator if there is one, and the two fixed commands. The case with an empty
        // line has 2 + 1 + 2 = 5.
        ASSERT_EQ(GetMenuItemCount(popup), items + (c.separator ? 1 : 0) + 2) << c.name;
        for (int i = 0; i < items; ++i) {
            char text[300] = {};
            GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_STREQ(text, c.items[static_cast<size_t>(i)]) << c.name;
            // Ids run on from the first without gaps. A line that was dropped uses none, so /ok
            // gets the first id although it is the second line.
            EXPECT_EQ(GetMenuItemID(popup, i), static_cast<UINT>(ID_LAUNCH_WITH_FIRST + i)) << c.name;
        }
        const int fixed = GetMenuItemCount(popup) - 2;
        EXPECT_EQ(GetMenuItemID(popup, fixed), static_cast<UINT>(ID_LAUNCH_WITH_BROWSER)) << c.name;
        EXPECT_EQ(GetMenuItemID(popup, fixed + 1), static_cast<UINT>(ID_LAUNCH_WITH_ADD)) << c.name;
        DestroyMenu(popup);
    }
    const std::vector<CString> many = QyParseLaunchWith(reinterpret_cast<const BYTE*>(twenty.data()), twenty.size());
    // The list stops at 16 entries, /bin/p0 to /bin/p15, and the remaining four lines are ignored.
    ASSERT_EQ(many.size(), 16u);
    EXPECT_EQ(many.back(), CString("/bin/p15"));
}

TEST(LaunchWithFile, ReadOnlyFromTrustworthyFilesInTheGivenFolders) {
    // This test does not use the fixture, so it installs the resources itself.
    QyInstallResources(QuilloryResources());
    char pattern[] = "/tmp/qy_launch_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string program = dir + "/program", user = dir + "/user", other = dir + "/elsewhere";
    for (const std::string& d : {program, user, other}) std::filesystem::create_directories(d);
    std::ofstream(other + "/LaunchWith.txt") << "/planted\r\n";
    std::string bytes;
    // The one list that exists lies in a folder that was not passed in, so nothing may be found.
    EXPECT_FALSE(QyReadLaunchWith({CString(program.c_str()), CString(user.c_str())}, &bytes));

    // A link in the program directory is not followed, and a file others may write is not believed.
    std::filesystem::create_symlink(other + "/LaunchWith.txt", program + "/LaunchWith.txt");
    std::ofstream(user + "/LaunchWith.txt") << "/mine\r\n";
    // Set explicitly because the umask usually removes write permission for others when a file is
    // created.
    std::filesystem::permissions(user + "/LaunchWith.txt", std::filesystem::perms(0666));
    EXPECT_FALSE(QyReadLaunchWith({CString(program.c_str()), CString(user.c_str())}, &bytes));

    std::filesystem::permissions(user + "/LaunchWith.txt", std::filesystem::perms(0600));
    // The link in the first folder is still there. It is passed over and the search goes on to the
    // second folder instead of ending.
    EXPECT_TRUE(QyReadLaunchWith({CString(program.c_str()), CString(user.c_str())}, &bytes));
    EXPECT_EQ(bytes, "/mine\r\n");

    // Add appends to the first folder it may write in, never through the link.
    EXPECT_TRUE(QyAppendLaunchWith({CString(program.c_str()), CString(user.c_str())}, "/usr/bin/new"));
    std::ifstream planted(other + "/LaunchWith.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "/planted\r\n");
    std::ifstream mine(user + "/LaunchWith.txt", std::ios::binary);
    // The new entry gets its own CR and LF, which it needs because a line without a CR would not
    // be read back as an item.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "/mine\r\n/usr/bin/new\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
