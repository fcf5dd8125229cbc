// The notes program, driven headless: documents, saving, the recent-file list, bars and dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo/notes.h"
#include "platform/user/window_impl.h"
#include "platform/user/window_widget.h"
#include "tests/app/mouse_input.h"

namespace {

// Reads in binary so that the "\r\n" of a saved note reaches the comparison unchanged. A file that
// cannot be opened gives an empty string, so a missing file shows up as a mismatch of contents.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a folder and profile of its own and an empty message queue. SetUp does not start
// the program: a test calls Start itself, after preparing the files or the command line that the
// start will read.
class NotesTest : public testing::Test {
protected:
    void SetUp() override {
        // The comma expression inside the static's initializer registers the resources on the
        // first SetUp only; later tests in the same process use them again.
        static bool once = (RegisterNotesResources(), true);
        (void)once;
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qy_notes_XXXXXX";
        m_dir = mkdtemp(pattern);
        SetProfileFolder(CString(m_dir + "/profile"));
        std::filesystem::create_directories(m_dir + "/profile");
        QyResetResponders();
        QyResetMessageQueue();
        // With no arguments the program starts with one new note, titled Note1, which many tests
        // take as their starting point.
        QySetCommandLine(0, nullptr);
    }
    void TearDown() override {
        // Drops the test's responders before anything else: they may hold references to locals of
        // the test body, which are gone by now. Quit then closes the program with an answer of its
        // own, and the folder is removed after that.
        QyResetResponders();
        if (m_app) Quit();
        QyResetMessageQueue();
        SetProfileFolder(CString());
        std::filesystem::remove_all(m_dir);
    }
    CNotesApp& Start() {
        m_app = std::make_unique<CNotesApp>();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // returns a reference. A test that expects the start to fail has to call InitInstance
        // itself.
        EXPECT_TRUE(m_app->InitInstance());
        return *m_app;
    }
    // Closes the program, answering No to any save question, and ends the loop as Run would.
    void Quit() {
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
        // A test may already have closed the main window, which leaves this pointer null; then
        // only the rest of the shutdown runs. The queue is emptied before ExitInstance, while the
        // program object still exists for the handlers.
        if (m_app->m_pMainWnd) m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        QyPumpMessages();
        m_app->ExitInstance();
        m_app.reset();
        // Takes away the No answer set above, and empties the log of shown dialogs too, so Shown
        // starts from nothing after a restart within one test.
        QyResetResponders();
    }
    // An unchecked cast, valid from Start until the main window closes. The helpers below go
    // through it without a null test, so they may not be used after a successful WM_CLOSE.
    CNotesFrame* Frame() { return static_cast<CNotesFrame*>(m_app->m_pMainWnd); }
    CNoteDoc* ActiveDoc() { return static_cast<CNoteDoc*>(Frame()->GetActiveDocument()); }
    // Sent and not posted: the handler has finished when this returns, so a test can check the
    // result on its next line without pumping messages.
    LRESULT Command(UINT id) { return Frame()->SendMessage(WM_COMMAND, id, 0); }
    CString Title() {
        CString t;
        Frame()->GetWindowText(t);
        return t;
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    void SaveAsWith(const std::string& path) {
        // Accepts each later file dialog with this path until another responder is set. The path
        // is captured by value since the responder outlives this call. TRUE stands for OK; other
        // tests return FALSE for Cancel.
        QySetFileDialogResponder([path](CFileDialog& d) {
            d.QySetChosen({CString(path)});
            return TRUE;
        });
    }
    std::vector<QyShownUI> Shown(QyShownUI::Kind kind) {
        std::vector<QyShownUI> out;
        // The log grows until the responders are reset, so counts taken from the result are
        // running totals and back() is the latest entry of its kind. The entries are copied and
        // stay valid while the log goes on growing.
        for (const QyShownUI& s : QyShownLog())
            if (s.kind == kind) out.push_back(s);
        return out;
    }

    std::string m_dir;
    // Null before Start and again after Quit, which is how TearDown knows whether there is a
    // program left to close.
    std::unique_ptr<CNotesApp> m_app;
};

}  // namespace

TEST_F(NotesTest, NewModifySaveAsWithTheTemplatesFilterAndDefaultExtension) {
    CNotesApp& app = Start();
    CNoteDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Note1");
    EXPECT_EQ(Title(), "Notes - Note1");
    POSITION pos = app.GetFirstDocTemplatePosition();
    // While a note is open the frame carries the menu shared by the document template. Its own
    // default menu returns when the last note closes, as CloseCommandOfOneDocumentAsksOnlyForIt
    // checks.
    EXPECT_EQ(::GetMenu(Frame()->m_hWnd), static_cast<CMultiDocTemplate*>(app.GetNextDocTemplate(pos))->m_hMenuShared);

    // The view has the sunken client edge, two pixels on each side.
    CView* view = static_cast<CMDIChildWnd*>(Frame()->MDIGetActive())->GetActiveView();
    RECT outer, inner;
    view->GetWindowRect(&outer);
    view->GetClientRect(&inner);
    // A client rectangle starts at zero, so inner.right is the client width and the difference is
    // both borders together: 2 + 2 = 4.
    EXPECT_EQ(outer.right - outer.left - inner.right, 4);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);

    Command(ID_NOTE_APPEND);  // routed from the main frame through the child frame and view to the document
    EXPECT_EQ(doc->m_appends, 1);
    EXPECT_TRUE(doc->IsModified());

    SaveAsWith(Path("first"));  // no extension: the template's is added
    Command(ID_FILE_SAVE);      // no path yet: Save asks like Save As
    const auto dialogs = Shown(QyShownUI::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    // For a file dialog the log keeps the filter in caption and the dialog's title in text. The
    // filter is made of name and pattern pairs separated by bars, and a double bar ends it.
    EXPECT_EQ(dialogs[0].caption, "Note Files (*.nte)|*.nte|All Files (*.*)|*||");
    EXPECT_EQ(dialogs[0].text, "Save As");
    EXPECT_EQ(Contents(Path("first.nte")), "line\r\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), CString(Path("first.nte")));
    EXPECT_EQ(doc->GetTitle(), "first.nte");
    EXPECT_EQ(Title(), "Notes - first.nte");
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    EXPECT_EQ((*app.m_pRecentFileList)[0], CString(Path("first.nte")));

    // Save with a path writes there without asking; nothing is left beside it.
    Command(ID_NOTE_APPEND);
    Command(ID_FILE_SAVE);
    // Still the one dialog of the first save, since the count is a running total.
    EXPECT_EQ(Shown(QyShownUI::FileDialog).size(), 1u);
    EXPECT_EQ(Contents(Path("first.nte")), "line\r\nline\r\n");
    // A save has to keep the permissions of the file it writes. If a newly created file simply
    // took the old one's place, it would have the default permissions instead of 0600.
    std::filesystem::permissions(Path("first.nte"), std::filesystem::perms(0600));
    Command(ID_NOTE_APPEND);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(std::filesystem::status(Path("first.nte")).permissions(), std::filesystem::perms(0600));
    // The default-constructed iterator marks the end, so this counts the folder's entries. A
    // temporary or backup file left by one of the three saves would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 2);  // the note and the profile
}

TEST_F(NotesTest, TheMainWindowComingBackGivesTheKeyboardToTheActiveView) {
    Start();
    CView* view = static_cast<CMDIChildWnd*>(Frame()->MDIGetActive())->GetActiveView();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "#32770", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    other.SetActiveWindow();
    // Makes sure the focus has really left the view; otherwise the check after the frame is
    // activated again would pass without showing anything.
    ASSERT_NE(::GetFocus(), view->m_hWnd);
    Frame()->SetActiveWindow();
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    // The window belongs to a local object, so it is destroyed before that object goes out of
    // scope.
    other.DestroyWindow();
}

TEST_F(NotesTest, OnlyTheActiveDocumentWindowHasAnActiveCaption) {
    Start();
    CMDIChildWnd* first = Frame()->MDIGetActive();
    Command(ID_FILE_NEW);
    CMDIChildWnd* second = Frame()->MDIGetActive();
    ASSERT_NE(first, second);
    auto caption = [](CWnd* w) {
        // Painting has to be done before GetPixel, which reads back what is already drawn. Without
        // this the pixel could still show the caption from before the activation changed.
        w->UpdateWindow();
        RECT r;
        w->GetWindowRect(&r);
        HDC dc = ::GetWindowDC(w->m_hWnd);
        // The window DC counts from the window's own corner while the rectangle is in screen
        // coordinates, so only the width is taken from it. A window 300 wide is sampled at (260,
        // 10), inside the caption.
        const COLORREF c = ::GetPixel(dc, (r.right - r.left) - 40, 10);
        ::ReleaseDC(w->m_hWnd, dc);
        return c;
    };
    const COLORREF active = RGB(0, 0, 128), inactive = RGB(128, 128, 128);
    EXPECT_EQ(caption(second), active);
    EXPECT_EQ(caption(first), inactive);
    Frame()->MDIActivate(first);
    EXPECT_EQ(caption(first), active);
    EXPECT_EQ(caption(second), inactive);
    // Closing the active one brings the other forward with its caption and the keyboard.
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Frame()->MDIGetActive(), second);
    EXPECT_EQ(caption(second), active);
    EXPECT_EQ(::GetFocus(), second->GetActiveView()->m_hWnd);
}

TEST_F(NotesTest, TheWindowMenuListsTheDocumentWindowsAndBringsThePickedOneForward) {
    Start();
    CMDIChildWnd* first = Frame()->MDIGetActive();
    Command(ID_FILE_NEW);
    CMDIChildWnd* second = Frame()->MDIGetActive();
    HMENU bar = ::GetMenu(Frame()->m_hWnd);
    // The Window menu is the last one on the bar. Its handle is fetched once and read again after
    // each change, so the program has to update the list inside this same menu.
    HMENU windows = ::GetSubMenu(bar, ::GetMenuItemCount(bar) - 1);
    auto items = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < ::GetMenuItemCount(windows); ++i) {
            char text[300] = {};
            ::GetMenuString(windows, i, text, sizeof text, MF_BYPOSITION);
            const bool checked = (::GetMenuState(windows, i, MF_BYPOSITION) & MF_CHECKED) != 0;
            // The star marks a checked entry, which is the active window: "&2 Note2 *". A
            // separator has no text and comes out as an empty string.
            out.push_back(std::string(text) + (checked ? " *" : ""));
        }
        return out;
    };
    EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Note1", "&2 Note2 *"}));
    // Positions 0 to 2 are Cascade, Tile and the separator, so 3 is the first document window. Its
    // command number is read from the menu and not assumed.
    const UINT firstItem = ::GetMenuItemID(windows, 3);
    Command(firstItem);
    EXPECT_EQ(Frame()->MDIGetActive(), first);
    EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Note1 *", "&2 Note2"}));
    second->SendMessage(WM_CLOSE);
    // Runs whatever the close may have left in the queue before the menu is read again.
    QyPumpMessages();
    EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Note1 *"}));
}

TEST_F(NotesTest, SaveAsProposesTheFileNameOfATitleThatIsAPath) {
    Start();
    CNoteDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle(CString(Path("Scratch3.nte")));
    CString proposed;
    QySetFileDialogResponder([&](CFileDialog& d) {
        // The title is a full path, but the dialog must be offered only its last part. Returning
        // FALSE then cancels, so no file is written.
        proposed = d.GetFileName();
        return FALSE;
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(proposed, "Scratch3.nte");
}

TEST_F(NotesTest, OpenAnOpenPathOnlyActivatesItsWindow) {
    std::ofstream(Path("a.nte"), std::ios::binary) << "alpha";
    std::ofstream(Path("b.nte"), std::ios::binary) << "beta";
    CNotesApp& app = Start();
    CDocument* a = app.OpenDocumentFile(CString(Path("a.nte")));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<CNoteDoc*>(a)->m_text, "alpha");
    // The folder "sub" does not exist, so the system could not open this path as written. It has
    // to be reduced to b.nte in the test's folder before the file is read.
    CDocument* b = app.OpenDocumentFile(CString(Path("sub/../b.nte")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ActiveDoc(), b);
    EXPECT_EQ(app.GetOpenDocumentCount(), 3);  // the new one of the start and the two opened
    // The same pointer as the first time: the open document is found by its path and activated,
    // not loaded again, and the count stays at 3.
    EXPECT_EQ(app.OpenDocumentFile(CString(Path("a.nte"))), a);
    EXPECT_EQ(app.GetOpenDocumentCount(), 3);
    EXPECT_EQ(ActiveDoc(), a);
    EXPECT_EQ(Title(), "Notes - a.nte");

    // A file that cannot be read says so and opens nothing.
    EXPECT_EQ(app.OpenDocumentFile(CString(Path("missing.nte"))), nullptr);
    ASSERT_FALSE(Shown(QyShownUI::MessageBox).empty());
    EXPECT_EQ(Shown(QyShownUI::MessageBox).back().text,
              CString(Path("missing.nte").c_str()) + "\nFailed to open document.");
    EXPECT_EQ(app.GetOpenDocumentCount(), 3);
}

TEST_F(NotesTest, ClosingAsksToSaveAndCancelKeepsTheProgram) {
    CNotesApp& app = Start();
    Command(ID_NOTE_APPEND);
    // One answer is used up per question, in this order. The list has to hold as many answers as
    // the next two closes ask questions, because front() on an empty vector is undefined.
    std::vector<int> answers{IDCANCEL, IDYES};
    QySetMessageBoxResponder([&](const QyShownUI&) {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(Shown(QyShownUI::MessageBox).size(), 1u);
    EXPECT_EQ(Shown(QyShownUI::MessageBox)[0].text, "Save changes to Note1?");
    EXPECT_EQ(Shown(QyShownUI::MessageBox)[0].flags, static_cast<UINT>(MB_YESNOCANCEL));
    ASSERT_NE(app.m_pMainWnd, nullptr);  // Cancel: still running, still modified
    EXPECT_TRUE(ActiveDoc()->IsModified());

    // Yes, then a cancelled Save As: the close stops too.
    QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
    // Takes the Yes. Note1 has no path, so saving leads to the file dialog, and the FALSE from its
    // responder has to stop the whole close and not only the save.
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_NE(app.m_pMainWnd, nullptr);

    // Yes with a name: saved, then closed, and the loop is told to end.
    QySetMessageBoxResponder([](const QyShownUI&) { return IDYES; });
    SaveAsWith(Path("kept.nte"));
    Frame()->SendMessage(WM_CLOSE);
    // From here Frame() is null, and Quit in TearDown skips its WM_CLOSE for the same reason.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(Contents(Path("kept.nte")), "line\r\n");
    MSG msg;
    // The same number as both ends of the range lets only WM_QUIT match, and PM_REMOVE takes it
    // out of the queue.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(NotesTest, CloseCommandOfOneDocumentAsksOnlyForIt) {
    CNotesApp& app = Start();
    Command(ID_FILE_NEW);
    ASSERT_EQ(app.GetOpenDocumentCount(), 2);
    Command(ID_NOTE_APPEND);  // Note2, the active one
    QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Note1");
    EXPECT_EQ(Title(), "Notes - Note1");
    Command(ID_FILE_CLOSE);  // not modified: nothing asked
    // One question in total: Note2 was modified and asked, Note1 was not and closed silently.
    EXPECT_EQ(Shown(QyShownUI::MessageBox).size(), 1u);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(Title(), "Notes");
    HMENU main = ::GetMenu(Frame()->m_hWnd);
    EXPECT_EQ(main, Frame()->m_hMenuDefault);  // the frame's own menu without documents
}

TEST_F(NotesTest, RecentFilesSurviveARestartNewestFirst) {
    for (const char* name : {"1.nte", "2.nte", "3.nte", "4.nte", "5.nte"}) std::ofstream(Path(name)) << name;
    {
        // The reference lives only in this block because Quit destroys the program object. The
        // second Start builds a new one, which can know the list only from what was stored in the
        // profile.
        CNotesApp& app = Start();
        for (const char* name : {"1.nte", "2.nte", "3.nte", "4.nte", "5.nte", "2.nte"})
            ASSERT_NE(app.OpenDocumentFile(CString(Path(name))), nullptr);
        Quit();
    }
    CNotesApp& app = Start();
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    // Opening 2.nte again only brought its window forward; it did not move in the list.
    const char* expected[] = {"5.nte", "4.nte", "3.nte", "2.nte"};
    // Six opens, but the list has four places and the second open of 2.nte adds nothing, so 1.nte,
    // the oldest, has dropped out.
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*app.m_pRecentFileList)[i], CString(Path(expected[i]))) << i;

    // The File menu shows them in place of its placeholder.
    CMenu* file = CMenu::FromHandle(::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0));
    // The entries are filled in when the menu is about to open. No menu really opens here, so the
    // test sends the message that announces it.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    CString text;
    file->GetMenuString(ID_FILE_MRU_FILE1, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&1 5.nte");
    file->GetMenuString(ID_FILE_MRU_FILE1 + 3, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&4 2.nte");

    // Choosing an entry opens it and moves it up; one that has gone leaves the list.
    std::filesystem::remove(Path("4.nte"));
    // The second entry is 4.nte, just deleted. The open fails and the entry is removed, so 5, 4,
    // 3, 2 becomes 5, 3, 2 and an empty last place.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ((*app.m_pRecentFileList)[1], CString(Path("3.nte")));
    EXPECT_EQ((*app.m_pRecentFileList)[3], CString());
    // The same command now means 3.nte, since the entries moved up. Opening it puts it first: 3,
    // 5, 2.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ActiveDoc()->GetTitle(), "3.nte");
    EXPECT_EQ((*app.m_pRecentFileList)[0], CString(Path("3.nte")));
    EXPECT_EQ((*app.m_pRecentFileList)[1], CString(Path("5.nte")));
}

TEST_F(NotesTest, CommandLineOpensTheNamedFile) {
    std::ofstream(Path("cmd.nte")) << "from the command line";
    const std::string path = Path("cmd.nte");
    char name[] = "notes";
    // The first argument is the program's name, so the file comes second. The pointers lead into
    // name and path, which therefore have to stay alive while the command line is in use.
    std::vector<char*> argv{name, const_cast<char*>(path.c_str())};
    QySetCommandLine(2, argv.data());
    Start();
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->m_text, "from the command line");
    // The named file takes the place of the new note a plain start would create; it does not come
    // in addition to it.
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    Quit();

    // A named file that does not open fails the start after its message.
    const std::string missing = Path("gone.nte");
    argv[1] = const_cast<char*>(missing.c_str());
    QySetCommandLine(2, argv.data());
    // Start is not used here because it expects InitInstance to succeed. Storing the object in
    // m_app still lets TearDown close it.
    m_app = std::make_unique<CNotesApp>();
    EXPECT_FALSE(m_app->InitInstance());
    ASSERT_FALSE(Shown(QyShownUI::MessageBox).empty());
    EXPECT_EQ(Shown(QyShownUI::MessageBox).back().text,
              CString(missing.c_str()) + "\nFailed to open document.");
}

TEST_F(NotesTest, ToolbarButtonsFollowUpdatesPressesAndTooltips) {
    CNotesApp& app = Start();
    CToolBar& bar = Frame()->m_wndToolBar;
    // New, Open, a separator and Save. The separator takes an index of its own, which is why Save
    // is at 3 and not 2.
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(bar.CommandToIndex(ID_FILE_SAVE), 3);

    // The low word of lParam carries the state, so MAKELONG(TRUE, 0) presses the button and
    // MAKELONG(FALSE, 0) releases it.
    bar.SendMessage(TB_PRESSBUTTON, ID_FILE_OPEN, MAKELONG(TRUE, 0));
    EXPECT_TRUE(bar.QyButtonState(ID_FILE_OPEN) & TBSTATE_PRESSED);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONPRESSED, ID_FILE_OPEN));
    bar.SendMessage(TB_PRESSBUTTON, ID_FILE_OPEN, MAKELONG(FALSE, 0));
    EXPECT_FALSE(bar.QyButtonState(ID_FILE_OPEN) & TBSTATE_PRESSED);
    EXPECT_FALSE(bar.SendMessage(TB_PRESSBUTTON, 999, TRUE));  // no such button

    EXPECT_EQ(bar.QyToolTipText(0), "New");
    EXPECT_EQ(bar.QyToolTipText(3), "Save");

    // The idle pass: Append Line has a handler only while a document is open.
    CToolBar& notes = Frame()->m_wndNoteBar;
    // Button states are refreshed in the idle pass. No message loop runs here, so the test calls
    // it by hand after each change it wants to see.
    app.OnIdle(0);
    EXPECT_TRUE(notes.QyButtonState(ID_NOTE_APPEND) & TBSTATE_ENABLED);
    Command(ID_FILE_CLOSE);
    app.OnIdle(0);
    // Append Line is handled by the document. With the last note closed the command finds no
    // handler on its route and the button goes grey, while New does not depend on a document and
    // stays enabled.
    EXPECT_FALSE(notes.QyButtonState(ID_NOTE_APPEND) & TBSTATE_ENABLED);
    EXPECT_TRUE(bar.QyButtonState(ID_FILE_NEW) & TBSTATE_ENABLED);

    // A click sends the command to the frame, which opens a new note.
    RECT r;
    bar.GetItemRect(0, &r);
    // Mouse messages carry client coordinates, the same as GetItemRect gives; three pixels in from
    // the corner is inside the button.
    const LPARAM at = MAKELPARAM(r.left + 3, r.top + 3);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_TRUE(bar.QyButtonState(ID_FILE_NEW) & TBSTATE_PRESSED);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(bar.QyButtonState(ID_FILE_NEW) & TBSTATE_PRESSED);
    // The only note was closed above, so a count of 1 means that the click ran New exactly once.
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
}

// A toolbar class may answer its buttons' tips itself, before the frame's strings.
TEST_F(NotesTest, ToolbarOfItsOwnAnswersItsTips) {
    struct TipBar : CToolBar {
        BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
            auto* tip = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
            // Answers only the tip request for button 32863. All else has to go to the base class,
            // or the New button would lose the text it gets from the frame's strings.
            if (tip->hdr.code != static_cast<UINT>(TTN_NEEDTEXTA) || tip->hdr.idFrom != 32863)
                return CToolBar::OnNotify(wParam, lParam, result);
            std::strcpy(tip->szText, "Buttons");
            return TRUE;
        }
    } bar;
    Start();
    ASSERT_TRUE(bar.Create(Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR));
    const UINT ids[] = {32863, ID_FILE_NEW};
    bar.SetButtons(ids, 2);
    EXPECT_EQ(bar.QyToolTipText(0), "Buttons");
    EXPECT_EQ(bar.QyToolTipText(1), "New");
    // The bar is a local object while its parent frame lives until TearDown, so its window has to
    // go before the object does.
    bar.DestroyWindow();
}

TEST_F(NotesTest, StatusBarPanes) {
    CNotesApp& app = Start();
    CStatusBar& status = Frame()->m_wndStatusBar;
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    EXPECT_EQ(status.GetPaneText(1), "CAP");
    EXPECT_EQ(status.GetPaneText(2), "NUM");
    EXPECT_EQ(status.GetPaneText(3), "SCRL");
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 2);
    // Leading and trailing spaces are part of the text and must come back unchanged.
    EXPECT_TRUE(status.SetPaneText(0, "       Applet Running . . . "));
    EXPECT_EQ(status.GetPaneText(0), "       Applet Running . . . ");
    // The panes are numbered 0 to 3, so 7 is refused with FALSE.
    EXPECT_FALSE(status.SetPaneText(7, "x"));

    // Indicators show while their key is locked on.
    QyResetKeyState();
    // With all keys reset Caps Lock is off, and the idle pass marks the CAP pane as disabled.
    app.OnIdle(0);
    EXPECT_TRUE(status.GetPaneStyle(1) & SBPS_DISABLED);
    // The panes sit left to right, the message pane stretching, inside the bar at the frame's bottom.
    RECT frameClient, bar, p0, p1, p3;
    Frame()->GetClientRect(&frameClient);
    status.GetWindowRect(&bar);
    // Brings the bar's screen rectangle into the frame's client coordinates, so that its bottom
    // can be compared with the client area's.
    Frame()->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, frameClient.bottom);
    status.GetItemRect(0, &p0);
    status.GetItemRect(1, &p1);
    status.GetItemRect(3, &p3);
    // Allows the panes to touch: with p0.right and p1.left both 200, 200 < 201 holds, while an
    // overlap of one pixel fails.
    EXPECT_LT(p0.right, p1.left + 1);
    EXPECT_LE(p3.right, bar.right - bar.left);
    EXPECT_GT(p0.right - p0.left, p1.right - p1.left);
}

TEST_F(NotesTest, DockingFloatingAndShowingBars) {
    Start();
    CNotesFrame* frame = Frame();
    CToolBar& standard = frame->m_wndToolBar;
    CToolBar& note = frame->m_wndNoteBar;
    EXPECT_EQ(frame->QyDockSideOf(&standard), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    RECT a, b;
    standard.GetWindowRect(&a);
    note.GetWindowRect(&b);
    EXPECT_EQ(b.top, a.top);  // the same row, to the right
    EXPECT_GE(b.left, a.right);

    // The view area starts below the row and ends above the status bar.
    RECT pane, status;
    ::GetWindowRect(frame->m_hWndMDIClient, &pane);
    frame->m_wndStatusBar.GetWindowRect(&status);
    EXPECT_EQ(pane.top, a.bottom);
    EXPECT_EQ(pane.bottom, status.top);

    // The point is in screen coordinates and becomes the upper left corner of the small frame that
    // now holds the bar.
    frame->FloatControlBar(&note, CPoint(300, 200));
    EXPECT_TRUE(note.IsFloating());
    ASSERT_NE(note.QyFloatingFrame(), nullptr);
    RECT floating;
    ::GetWindowRect(note.QyFloatingFrame(), &floating);
    EXPECT_EQ(floating.left, 300);
    EXPECT_EQ(floating.top, 200);
    // More buttons and a size-to-fit: the small frame grows where it stands.
    const UINT more[] = {ID_NOTE_APPEND, ID_SEPARATOR, ID_NOTE_APPEND};
    note.SetButtons(more, 3);
    note.SendMessage(TB_AUTOSIZE);
    RECT grown;
    ::GetWindowRect(note.QyFloatingFrame(), &grown);
    EXPECT_EQ(grown.left, 300);
    EXPECT_EQ(grown.top, 200);
    EXPECT_GT(grown.right - grown.left, floating.right - floating.left);
    EXPECT_TRUE(note.IsWindowVisible());
    frame->ShowControlBar(&note, FALSE, FALSE);
    EXPECT_FALSE(note.IsWindowVisible());
    frame->ShowControlBar(&note, TRUE, FALSE);
    EXPECT_TRUE(note.IsWindowVisible());

    // The note bar is floating by now, so the standard bar is alone in the top row. Hiding it
    // empties the row, and the view area can move up to the top of the client area.
    frame->ShowControlBar(&standard, FALSE, FALSE);
    EXPECT_FALSE(standard.IsWindowVisible());
    ::GetWindowRect(frame->m_hWndMDIClient, &pane);
    RECT client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(pane.top, client.top);  // the hidden bar gives its row back
    // View > Toolbar toggles it back.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(standard.IsWindowVisible());
}

TEST_F(NotesTest, AClickOnAFloatingBarLeavesTheFrameActiveAndTheKeyboardWithTheView) {
    Start();
    CNotesFrame* frame = Frame();
    CView* view = static_cast<CMDIChildWnd*>(frame->MDIGetActive())->GetActiveView();
    frame->FloatControlBar(&frame->m_wndNoteBar, CPoint(300, 200));
    HWND bar = frame->m_wndNoteBar.m_hWnd;
    frame->SetActiveWindow();
    ASSERT_EQ(::GetFocus(), view->m_hWnd);
    RECT r;
    ::GetWindowRect(bar, &r);
    // Clicks two pixels in from the bar's lower right corner. The window rectangle is in screen
    // coordinates, and the point is passed on as such.
    QtClickAt(bar, POINT{r.right - 2, r.bottom - 2});
    EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    // Qt activates a clicked window of its own accord; the bar's small frame lets that go.
    HWND mini = frame->m_wndNoteBar.QyFloatingFrame();
    // Calls the window layer directly, as if Qt had reported the activation, so the check does not
    // depend on a window system sending it.
    qy::user::ActivatedFromQt(qy::user::FromHandle(mini), true);
    EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
}

TEST_F(NotesTest, ModalAndModelessDialogs) {
    CNotesApp& app = Start();
    // The responder plays the user: it runs while the modal dialog is up, and the IDOK it returns
    // becomes the result the program stores. The width goes from 80 to 120 only through the edit
    // control.
    QySetDialogResponder([](CDialog& d) -> UINT {
        CString width;
        d.GetDlgItemText(IDC_WIDTH, width);
        EXPECT_EQ(width, "80");
        d.SetDlgItemText(IDC_WIDTH, "120");
        return IDOK;
    });
    Command(ID_NOTE_SETTINGS);
    EXPECT_EQ(app.m_settingsResult, IDOK);
    EXPECT_EQ(app.m_width, 120);
    EXPECT_TRUE(Frame()->IsWindowEnabled());  // the owner is enabled again

    Command(ID_NOTE_FIND);
    ASSERT_NE(Frame()->m_find.m_hWnd, nullptr);
    EXPECT_TRUE(Frame()->m_find.IsWindowVisible());
    // An owned window is not among its owner's children, so walks of the window tree end.
    for (HWND c = ::GetTopWindow(Frame()->m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) EXPECT_NE(c, Frame()->m_find.m_hWnd);
    app.OnIdle(0);
    // Cancel only hides this modeless dialog. It is a member of the frame and can be shown again.
    Frame()->m_find.QyPress(IDCANCEL);
    EXPECT_FALSE(Frame()->m_find.IsWindowVisible());
}

TEST_F(NotesTest, AcceleratorsOfTheActiveDocumentsTemplate) {
    Start();
    MSG msg{};
    CView* view = static_cast<CMDIChildWnd*>(Frame()->MDIGetActive())->GetActiveView();
    ASSERT_NE(view, nullptr);
    msg.hwnd = view->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'L';
    // The key message itself says only 'L'. Whether Control is down is looked up in the key state,
    // so that has to be set before the message is translated.
    QySetKeyState(VK_CONTROL, true);
    EXPECT_TRUE(m_app->PreTranslateMessage(&msg));
    // The key state is shared by the whole process; a Control key left down would reach later
    // tests.
    QyResetKeyState();
    EXPECT_EQ(ActiveDoc()->m_appends, 1);
}

TEST_F(NotesTest, KeysTypedInAnOwnedDialogDoNotRunTheFramesAccelerators) {
    Start();
    Command(ID_NOTE_FIND);
    CWnd& find = Frame()->m_find;
    ASSERT_NE(find.m_hWnd, nullptr);
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = 'L';
    QySetKeyState(VK_CONTROL, true);
    // Into the dialog and into one of its controls: the key is the dialog's, not a command of the frame.
    for (HWND target : {find.m_hWnd, ::GetWindow(find.m_hWnd, GW_CHILD)}) {
        // A null handle would mean that the dialog has no child window, and the second round would
        // then test nothing.
        ASSERT_NE(target, nullptr);
        msg.hwnd = target;
        EXPECT_FALSE(m_app->PreTranslateMessage(&msg));
    }
    QyResetKeyState();
    // FALSE alone shows that the key was not swallowed; the count shows that the command did not
    // run either.
    EXPECT_EQ(ActiveDoc()->m_appends, 0);
    find.ShowWindow(SW_HIDE);
}

TEST_F(NotesTest, PrintingDrawsPagesForThePrintersResolution) {
    Start();
    std::vector<QImage> pages;
    std::vector<UINT> numbers;
    // 600 dots per inch and a page of 1200 by 1600 dots, that is 2 inches by about 2.7.
    QySetTestPrinter(600, SIZE{1200, 1600});  // a small page keeps the test quick
    QySetPrintSink([&](const CPrintInfo& info, const QImage& page) {
        numbers.push_back(info.m_nCurPage);
        pages.push_back(page);
    });
    auto* view = static_cast<CNoteView*>(static_cast<CMDIChildWnd*>(Frame()->MDIGetActive())->GetActiveView());
    Command(ID_FILE_PRINT);
    // The sink holds references to pages and numbers, so it is removed as soon as the job is done.
    // SendMessage returns only after printing, so both pages are in by now.
    QySetPrintSink(nullptr);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(numbers, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(view->m_printDpi, 600);
    EXPECT_EQ(view->m_printWidth, 1200);
    EXPECT_EQ(pages[0].size(), QSize(1200, 1600));
    // The mask drops the alpha byte. Black at 610 and white at 590 put the start of the drawing
    // near dot 600, one inch at this resolution, and white at 900 shows that it ends before there.
    // Drawing scaled for a screen would land elsewhere.
    EXPECT_EQ(pages[0].pixel(610, 610) & 0xFFFFFF, 0u);
    EXPECT_EQ(pages[0].pixel(590, 590) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pages[0].pixel(900, 610) & 0xFFFFFF, 0xFFFFFFu);
    // The print dialog was shown; direct printing shows none.
    int dialogs = 0;
    // The comparison adds 1 for a print dialog and 0 for any other entry. The log is never reset
    // within this test, so the second count covers both print jobs.
    for (const QyShownUI& s : QyShownLog()) dialogs += s.kind == QyShownUI::Dialog && s.text == "Print";
    EXPECT_EQ(dialogs, 1);
    QySetPrintSink([&](const CPrintInfo&, const QImage& page) { pages.push_back(page); });
    Command(ID_FILE_PRINT_DIRECT);
    QySetPrintSink(nullptr);
    EXPECT_EQ(pages.size(), 4u);
    dialogs = 0;
    for (const QyShownUI& s : QyShownLog()) dialogs += s.kind == QyShownUI::Dialog && s.text == "Print";
    EXPECT_EQ(dialogs, 1);
    // A cancelled print dialog prints nothing.
    QySetPrintSink([&](const CPrintInfo&, const QImage& page) { pages.push_back(page); });
    QySetPrintDialogResponder([](CPrintInfo&) { return FALSE; });
    Command(ID_FILE_PRINT);
    QySetPrintDialogResponder(nullptr);
    QySetPrintSink(nullptr);
    EXPECT_EQ(pages.size(), 4u);
}

TEST_F(NotesTest, HelpOpensTheHelpFile) {
    CNotesApp& app = Start();
    const std::string help = Path("Notes.hlp");
    std::ofstream(help) << "<html><body>Help</body></html>";
    // The program keeps only the pointer, so the string has to outlive its use. It is set back to
    // null at the end because the program goes on into TearDown, after these locals are gone.
    app.m_pszHelpFilePath = help.c_str();
    std::vector<std::pair<CString, UINT>> opened;
    QySetHelpViewer([&](const CString& file, UINT command, DWORD_PTR) { opened.emplace_back(file, command); });
    Command(ID_HELP_FINDER);
    app.WinHelp(0, HELP_CONTENTS);
    QySetHelpViewer(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(CString(help), static_cast<UINT>(HELP_FINDER)));
    EXPECT_EQ(opened[1].second, static_cast<UINT>(HELP_CONTENTS));

    // Without the file there is a message instead of a window.
    const std::string missing = Path("gone.hlp");
    app.m_pszHelpFilePath = missing.c_str();
    app.WinHelp(0, HELP_CONTENTS);
    ASSERT_FALSE(Shown(QyShownUI::MessageBox).empty());
    EXPECT_EQ(Shown(QyShownUI::MessageBox).back().text, "Failed to launch help.");
    app.m_pszHelpFilePath = nullptr;
}

// A frame of the program's own, made without a resource, keeps the title it sets.
TEST_F(NotesTest, FramesWithoutAddToTitleKeepTheirTitle) {
    CNotesApp& app = Start();
    // Allocated with new and never deleted here: the frame deletes itself when its window is
    // destroyed, and an object on the stack would not survive that.
    auto* maker = new CFrameWnd;
    ASSERT_TRUE(maker->CreateEx(0, nullptr, "Untitled Library", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 370, 370,
                                Frame()->m_hWnd, nullptr));
    // Gives the program a chance to refresh its titles, so a frame wrongly included in that would
    // show it below.
    app.OnIdle(0);
    CString title;
    maker->GetWindowText(title);
    EXPECT_EQ(title, "Untitled Library");
    EXPECT_EQ(Title(), "Notes - Note1");
    maker->DestroyWindow();  // frames delete themselves
    // Closing a second frame must not clear the main window, which would end the program.
    EXPECT_NE(app.m_pMainWnd, nullptr);
}
