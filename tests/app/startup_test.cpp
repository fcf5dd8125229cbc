// Start-up over a temporary program directory, headless, with the clock under the test's control.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/action_control.h"
#include "app/main_frame.h"
#include "app/qly_app.h"
#include "app/splash_dlg.h"
#include "app/view.h"
#include "document/qly_doc.h"
#include "interactivity/named_value.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/base/profile.h"
#include "platform/framework/responder.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/drop.h"
#include "platform/user/input.h"
#include "platform/user/widget_class.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"
#include "tests/interactivity/make_value.h"

namespace {

// Runs the whole program start-up and shutdown inside a temporary directory and checks what the
// user would meet: splash steps, message boxes, toolbars, libraries, menus and documents. The base
// fixture redirects profile, program path, configuration and instance lock into that directory,
// then records boxes and splash texts through responders while a test clock supplies the time. A
// test first puts its files and command line in place, then calls Start(), and only then looks at
// the frame. A derived fixture adds a document with a bound text field and drives Run mode through
// a copy of the message loop.
class CFailingFrame : public CMainFrame {
public:
    // As in MFC, FALSE here makes window creation fail before a window exists, which is how the
    // test reaches the failure path of start-up.
    BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

class CAppWithFailingFrame : public CQlyApp {
protected:
    // InitInstance() gets its frame from this factory method, so overriding it swaps the window
    // without touching the rest of start-up.
    CMainFrame* NewMainFrame() override { return new CFailingFrame; }
};

// One splash step as observed: the text read from the control and the test clock's tick at that
// moment. The difference between neighbouring ticks gives the time a step took.
struct Step {
    CString text;
    DWORD shownAt;
};

class StartupTest : public testing::Test {
protected:
    // The redirections and responders must be in place before Start(), because start-up reads the
    // paths, takes the lock and may show a box straight away.
    void SetUp() override {
        QyInstallResources(QuilloryResources());
        // mkdtemp() overwrites the X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qy_app_XXXXXX";
        m_dir = mkdtemp(pattern);
        std::filesystem::create_directories(m_dir + "/profile");
        SetProfileFolder(CString((m_dir + "/profile").c_str()));
        SetModuleFileNameForTesting(CString((m_dir + "/quillory").c_str()));
        setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
        QyResetResponders();
        QyResetMessageQueue();
        // Drops the arguments an earlier test may have left, so that a test which names no file
        // starts without one.
        QySetCommandLine(0, nullptr);
        // Records the box and answers No, so nothing waits for a person. A test that needs another
        // answer installs its own responder after this one.
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.push_back(box.text);
            return IDNO;
        });
        // What the status line control shows, not what the splash meant to show.
        QySetSplashStepObserver([this](CSplashDlg& splash) {
            CString shown;
            splash.GetDlgItemText(IDC_SPLASH_STEP, shown);
            m_steps.push_back({shown, m_clock.Ticks()});
        });
    }
    // Closes in the order of a normal exit: main window first, then the messages that leaves
    // behind, then ExitInstance(), then the object itself. The responders are reset only
    // afterwards, since closing may still ask a question, and the directory goes last because the
    // program may use it until then.
    void TearDown() override {
        if (m_app) {
            // Replaces whatever responder the test left. One that answers Cancel would keep the
            // main window open here.
            QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
            // Both checks are needed: after a failed start there may be no main window object, or
            // one without a window.
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd()) m_app->m_pMainWnd->SendMessage(WM_CLOSE);
            QyPumpMessages();
            m_app->ExitInstance();
            m_app.reset();
        }
        QySetSplashStepObserver(nullptr);
        QyResetResponders();
        QyResetMessageQueue();
        SetModuleFileNameForTesting(CString());
        SetProfileFolder(CString());
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(m_dir);
    }
    // The movie engine and the start-up movie the build puts beside the program.
    void AddMovieEngine(bool withMovie) {
        // Goes two levels up from the running test binary and into bin: a binary at
        // /build/tests/test_app gives /build/bin. The link is read from /proc, so this works only
        // on Linux.
        const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
        std::filesystem::copy_file(bin / "libqymovie.so", m_dir + "/libqymovie.so");
        if (withMovie) std::filesystem::copy_file(bin / "About.mov", m_dir + "/About.mov");
    }
    // Creates a library file in the program directory, which has to happen before Start() for
    // start-up to find it. A failing ASSERT leaves only this helper; the test itself goes on.
    void AddLibraryFile(const char* name) {
        CResFile file;
        ASSERT_TRUE(file.CreateResFile(CString((m_dir + "/" + name).c_str()), FALSE));
    }
    // Takes ownership of the application and returns what InitInstance() says. The lock folder is
    // set between the two, so the instance lock lies in the test's directory and a program running
    // for the same user does not get in the way. A test that starts twice must shut the first
    // application down itself, as assigning here destroys it without ExitInstance().
    BOOL Start(std::unique_ptr<CQlyApp> app = std::make_unique<CQlyApp>()) {
        m_app = std::move(app);
        m_app->m_instanceLock.m_strFolder = CString((m_dir + "/run").c_str());
        return m_app->InitInstance();
    }
    // The cast is unchecked and m_app must exist, so call this only after a Start() that
    // succeeded.
    CMainFrame* Frame() { return static_cast<CMainFrame*>(m_app->m_pMainWnd); }
    // The program started with the path as its one argument.
    static void NameOnCommandLine(const std::string& path) {
        // argv needs writable, terminated character arrays, so the path is copied into a vector
        // and given its own zero byte.
        char program[] = "quillory";
        std::vector<char> arg(path.begin(), path.end());
        arg.push_back('\0');
        char* argv[] = {program, arg.data()};
        QySetCommandLine(2, argv);
    }
    std::vector<CString> StepTexts() const {
        std::vector<CString> texts;
        for (const Step& s : m_steps) texts.push_back(s.text);
        return texts;
    }

    // Declared first and therefore destroyed last, so the clock outlives the application and the
    // recorded data. Ticks begin at 1000; the second number is the wall-clock time in seconds.
    TestClock m_clock{1000, 1798675200};
    std::string m_dir;
    std::unique_ptr<CQlyApp> m_app;
    std::vector<Step> m_steps;
    std::vector<CString> m_boxes;
};

TEST_F(StartupTest, StartsWithSelectCurrentAfterEveryStepText) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    // The order matters as much as the texts. The directory holds one library, hence the single
    // "Loading Library..." line between the search and the menu.
    const std::vector<CString> expected = {
        "Creating Main Window", "Registering Application", "Creating Action Control", "Creating Color Toolbar",
        "Looking for Libraries", "Loading Library...Pictures.qyl", "Creating Launch With Menu",
        "Collecting Filters...", "Creating Library Toolbar", "Creating Main Toolbar", "Creating Object Toolbar",
        "Creating Command Toolbar", "Docking Toolbars", "Updating Main Window", "Creating Cursors",
        "Reading Preferences", "Finishing"};
    EXPECT_EQ(StepTexts(), expected);
    // Each text appears only after its 200 ms, so consecutive steps lie at least that far apart.
    for (size_t i = 1; i < m_steps.size(); ++i) EXPECT_GE(m_steps[i].shownAt - m_steps[i - 1].shownAt, 200u) << i;
    EXPECT_EQ(m_app->GetCurrentTool(), static_cast<UINT>(ID_TOOL_SELECT));
    EXPECT_EQ(m_app->m_pSplash, nullptr);
    EXPECT_TRUE(Frame()->m_bBarsCreated);
    // The state is masked because the button may carry other flags, such as enabled, beside the
    // pressed one.
    EXPECT_EQ(Frame()->m_wndMainBar.QyButtonState(ID_TOOL_SELECT) & TBSTATE_PRESSED, TBSTATE_PRESSED);
    EXPECT_EQ(m_app->GetDocumentCount(), 1);
    EXPECT_NE(m_app->m_pActionControl, nullptr);
    EXPECT_NE(m_app->m_pColorPalette, nullptr);
    // The library toolbar floats in a frame of its own, and the Action Control shows.
    ASSERT_NE(Frame()->m_wndLibraryBar.QyFloatingFrame(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Frame()->m_wndLibraryBar.QyFloatingFrame()));
    EXPECT_TRUE(m_app->m_pActionControl->IsWindowVisible());
    // It covers neither the document window nor the Action Control, and shows its whole title.
    HWND floatingFrame = Frame()->m_wndLibraryBar.QyFloatingFrame();
    RECT floating, document, actions, overlap;
    GetWindowRect(floatingFrame, &floating);
    // Checked first because the next line calls through this pointer; a failing ASSERT ends the
    // test instead of crashing it.
    ASSERT_NE(Frame()->MDIGetActive(), nullptr);
    Frame()->MDIGetActive()->GetWindowRect(&document);
    m_app->m_pActionControl->GetWindowRect(&actions);
    // IntersectRect() returns FALSE when the two rectangles share no area, so FALSE is the result
    // wanted for both pairs.
    EXPECT_FALSE(IntersectRect(&overlap, &floating, &document));
    EXPECT_FALSE(IntersectRect(&overlap, &floating, &actions));
    EXPECT_EQ(floating.top, 45 + 72);
    EXPECT_GE(floating.right - floating.left, QyCaptionFitWidth(floatingFrame));
    // Guards the comparison above: with a fit width of zero the frame would pass whatever its
    // size.
    EXPECT_GT(QyCaptionFitWidth(floatingFrame), 60);
    // The movie engine or movie is missing from this folder: a message, and start-up went on.
    ASSERT_EQ(m_boxes.size(), 1u);
}

TEST_F(StartupTest, TheMovieEndsAtEscAndAMissingMovieIsToldByItsPath) {
    AddLibraryFile("Pictures.qyl");
    AddMovieEngine(false);
    // The splash is used alone here, without the application. PlayStartupMovie() gets the
    // directory, so the test can change what lies there between calls.
    CSplashDlg splash{CString(), CString(), nullptr};
    splash.PlayStartupMovie(CString(m_dir.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0],
              CString(("Please place " + m_dir + "/About.mov in the same directory as the application.").c_str()));

    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" /
                                   "About.mov",
                               m_dir + "/About.mov");
    m_boxes.clear();
    // Esc counts as held before the movie starts, so playing has to stop almost at once, in under
    // 50 ms of the test clock.
    QySetKeyState(VK_ESCAPE, true);
    const DWORD start = m_clock.Ticks();
    splash.PlayStartupMovie(CString(m_dir.c_str()));
    QySetKeyState(VK_ESCAPE, false);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_LT(m_clock.Ticks() - start, 50u);
    // Played to its end without Esc, the movie takes its own time and nothing is said.
    splash.PlayStartupMovie(CString(m_dir.c_str()));
    EXPECT_TRUE(m_boxes.empty());
    // The start tick was taken before the first, interrupted play. That one used less than 50 ms,
    // so a total above 500 means this play alone took more than 450.
    EXPECT_GT(m_clock.Ticks() - start, 500u);
    splash.DestroyWindow();
}

// The waits take no message but the splash's paints: it is painted in them and stays so while a
// step works.
TEST_F(StartupTest, TheSplashPaintsDuringItsStepWaits) {
    CSplashDlg splash{CString(), CString(), nullptr};
    QyPumpMessages();
    int unpainted = 0;
    // Runs in each idle wait. It moves the clock by 1 ms, without which the wait could not end,
    // and counts the waits that find part of the splash still unpainted.
    m_clock.onIdleWait = [&] {
        m_clock.Advance(1);
        RECT pending;
        if (splash.GetUpdateRect(&pending)) ++unpainted;
    };
    // A message that the waits must leave alone. It is posted before the steps and has to be in
    // the queue still when they are over.
    splash.PostMessage(WM_CLOSE);
    splash.Invalidate(TRUE);
    splash.SetStep("Loading Library...Pictures.qyl");
    EXPECT_EQ(unpainted, 0);
    // Makes the window dirty again, so the second step has to paint for itself and cannot profit
    // from the first one's painting.
    splash.Invalidate(TRUE);
    splash.SetStep("Finishing");
    RECT pending;
    EXPECT_FALSE(splash.GetUpdateRect(&pending));
    MSG left;
    // PM_REMOVE takes the close message out as it finds it, so it is not dispatched later. That
    // the window still exists shows that it was not handled during the waits either.
    EXPECT_TRUE(PeekMessage(&left, splash.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_TRUE(IsWindow(splash.m_hWnd));
    // The handler holds references to locals of this test, while the clock belongs to the fixture
    // and lives longer, so the handler is removed before they go.
    m_clock.onIdleWait = nullptr;
    splash.DestroyWindow();
}

// What the splash shows in the middle, where the movie's box lies.
QImage SplashMiddle(CSplashDlg& splash) {
    // Cuts a box of 200 by 100 pixels around the centre. For a splash of 400 by 300 it starts at
    // (100, 100). Comparing only this part leaves out the rest of the window, such as the status
    // line.
    const QImage all = QyWidgetOf(splash.m_hWnd)->grab().toImage();
    return all.copy(all.width() / 2 - 100, all.height() / 2 - 50, 200, 100);
}

TEST_F(StartupTest, TheMoviePlaysAboveTheSplashPictureAndLeavesItAsItWas) {
    AddMovieEngine(true);
    CSplashDlg splash{CString(), CString(), nullptr};
    QyPumpMessages();
    const QImage before = SplashMiddle(splash);
    const DWORD start = m_clock.Ticks();
    std::vector<QImage> seen;
    // Takes one picture at 300 ms and another at 1500 ms after the start, moving the clock 10 ms
    // per wait. Two pictures are needed to tell a moving film from a still one.
    m_clock.onIdleWait = [&] {
        m_clock.Advance(10);
        const DWORD at = m_clock.Ticks() - start;
        if ((seen.empty() && at >= 300) || (seen.size() == 1 && at >= 1500)) seen.push_back(SplashMiddle(splash));
        // Two looks are enough: Esc ends the rest.
        if (seen.size() == 2) QySetKeyState(VK_ESCAPE, true);
    };
    splash.PlayStartupMovie(CString(m_dir.c_str()));
    QySetKeyState(VK_ESCAPE, false);
    m_clock.onIdleWait = nullptr;
    // Fewer than two pictures would mean that the movie ended before 1500 ms, and the indexing
    // below would run past the vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], before);
    EXPECT_NE(seen[0], seen[1]);
    // Lets the splash repaint where the movie lay before it is compared with the first picture.
    QyPumpMessages();
    EXPECT_EQ(SplashMiddle(splash), before);
    splash.DestroyWindow();
}

// Run mode in the program's own window, with the messages going through its loop as a person's do.
class StartupRunTest : public StartupTest {
protected:
    // Needs a complete start-up, since Run mode is tested with the real frame. The value is added
    // before the field, because the field is bound by the value's id.
    void SetUp() override {
        StartupTest::SetUp();
        AddLibraryFile("Pictures.qyl");
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame()->MDIGetActive(), nullptr);
        m_doc = static_cast<CQlyDoc*>(Frame()->MDIGetActive()->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
        m_view = m_doc->GetFirstView();
        CNamedValue* name = m_doc->AddValue("Name", MakeValue(CValue::KIND_TEXT, "nobody"));
        auto field = std::make_unique<CTextField>(RECT{10, 10, 110, 40});
        field->BindValue(name->m_nId);
        m_doc->AddObject(std::move(field));
    }
    // Starts Run mode by the menu command and checks that the bound text field got its input box.
    // The tests use that box straight afterwards.
    void Run() {
        m_view->SendMessage(WM_COMMAND, ID_WINDOWS_RUN, 0);
        ASSERT_EQ(m_doc->GetMode(), MODE_RUN);
        ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
    }
    // What the program's loop does with the messages waiting.
    void Loop() {
        // Offers each message to PreTranslateMessage() first and dispatches it only if it was not
        // consumed. The guard stops after 1000 messages, so a window that keeps posting cannot
        // hang the test.
        MSG m;
        for (int guard = 0; guard < 1000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (m.message == WM_QUIT) break;
            if (!m_app->PreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    }
    void Press(HWND window, UINT message, LPARAM where) {
        // Posted, not sent: a sent message goes directly to the window procedure and would bypass
        // PreTranslateMessage() in Loop(). The wParam follows the kind of message, held buttons
        // for a client press and the hit-test code for one on the caption.
        PostMessage(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : HTCAPTION, where);
        // Released at once, so that a press on a caption ends its move loop.
        if (message == WM_NCLBUTTONDOWN) PostMessage(window, WM_LBUTTONUP, 0, where);
        Loop();
    }
    CQlyDoc* m_doc = nullptr;
    CView* m_view = nullptr;
};

TEST_F(StartupRunTest, AClickOnTheAppletTakesTheKeyboardBackFromAnInputBox) {
    Run();
    HWND box = m_doc->GetInputBoxes()->GetEdit()->GetSafeHwnd();
    ::SetFocus(box);
    // The typed letter goes through the loop first, so the box is shown to keep the focus while it
    // is in use.
    PostMessage(box, WM_CHAR, 'a', 1);
    Loop();
    ASSERT_EQ(::GetFocus(), box);
    // The point (200, 150) lies outside the field's rectangle, which ends at (110, 40), so the
    // press meets the applet and not the input box.
    Press(m_view->m_hWnd, WM_LBUTTONDOWN, MAKELPARAM(200, 150));
    PostMessage(m_view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    Loop();
    EXPECT_EQ(::GetFocus(), m_view->m_hWnd);
    EXPECT_EQ(m_doc->GetMode(), MODE_RUN);
    // Esc now reaches the view, and ends Run mode.
    PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    Loop();
    EXPECT_EQ(m_doc->GetMode(), 0);
}

TEST_F(StartupRunTest, APressAnywhereInTheMainWindowOutsideTheAppletEndsRunMode) {
    CRect child;
    // Screen coordinates, as non-client messages carry them. The point used below, 20 right and 5
    // down from the corner, falls on the document window's caption.
    Frame()->MDIGetActive()->GetWindowRect(&child);
    const struct {
        const char* name;
        HWND window;
        UINT message;
    } places[] = {
        {"status bar", Frame()->m_wndStatusBar.m_hWnd, WM_LBUTTONDOWN},
        {"main toolbar", Frame()->m_wndMainBar.m_hWnd, WM_LBUTTONDOWN},
        {"document area", Frame()->m_hWndMDIClient, WM_LBUTTONDOWN},
        {"document window's caption", Frame()->MDIGetActive()->m_hWnd, WM_NCLBUTTONDOWN},
        {"main window's caption", Frame()->m_hWnd, WM_NCRBUTTONDOWN},
    };
    // Run mode is started anew for each place, because the press before has just ended it. The
    // name goes into the failure text to tell the places apart.
    for (const auto& place : places) {
        Run();
        ASSERT_NE(place.window, nullptr) << place.name;
        Press(place.window, place.message, MAKELPARAM(child.left + 20, child.top + 5));
        EXPECT_EQ(m_doc->GetMode(), 0) << place.name;
    }
    // A press on an input box is the applet's own.
    Run();
    Press(m_doc->GetInputBoxes()->GetEdit()->GetSafeHwnd(), WM_LBUTTONDOWN, MAKELPARAM(5, 5));
    EXPECT_EQ(m_doc->GetMode(), MODE_RUN);
}

TEST_F(StartupTest, AShortNamePathOnTheCommandLineStartsANewDocument) {
    AddLibraryFile("Pictures.qyl");
    // Has the form of a Windows 8.3 short name. No such file is created, and the new document must
    // not take the name over, which the search for '~' checks.
    const std::string named = m_dir + "/LONGNA~1.QLY";
    NameOnCommandLine(named);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetDocumentCount(), 1);
    CDocument* doc = Frame()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName().Find('~'), -1);
    EXPECT_TRUE(m_boxes.size() <= 1u);  // only the movie's message; no failed open
}

TEST_F(StartupTest, WithoutALibraryStartUpEndsWithItsMessage) {
    AddLibraryFile("Upper.QYL");  // only the lower-case extension counts
    EXPECT_FALSE(Start());
    ASSERT_FALSE(m_boxes.empty());
    // Looks at the last box, as others may have come before it. The check for emptiness above is
    // needed because back() on an empty vector is undefined.
    EXPECT_EQ(m_boxes.back(), CString("Cannot continue without at least one Quillory Library ( *.qyl )"));
}

TEST_F(StartupTest, AFailingMainWindowEndsStartUpWithItsCode) {
    AddLibraryFile("Pictures.qyl");
    // The failure has to leave m_pMainWnd null, which is also what lets TearDown() skip closing a
    // window.
    EXPECT_FALSE(Start(std::make_unique<CAppWithFailingFrame>()));
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back(), CString("Initialization Error:\n1-511-10"));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

// Uses no fixture, so it installs the resources itself and brings its own clock, whose time
// appears in one of the messages.
TEST(StartupFailureText, ChosenByCode) {
    QyInstallResources(QuilloryResources());
    TestClock clock(0, 1798675200);  // 2026-12-31 00:00:00 UTC
    // The message prints local time. Without a fixed zone the expected midnight would shift with
    // the machine's setting, and tzset() makes the C library read the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    // In the expected texts "1-511" is followed by the code and a 0: -1 gives "-10", so the second
    // hyphen is a minus sign, and 1400 gives "14000", hence "1-51114000" below.
    EXPECT_EQ(QyStartupFailureText(-1), CString("Initialization Error:\n1-511-10"));
    EXPECT_EQ(QyStartupFailureText(-2), CString("Initialization Error:\n1-511-20"));
    EXPECT_EQ(QyStartupFailureText(200), CString("Cannot continue without at least one Quillory Library ( *.qyl )"));
    EXPECT_EQ(QyStartupFailureText(2),
              CString("One or more support files cannot be found.\n2-42-02\nThu Dec 31, 2026  12:00:00 AM"));
    // A code without a text of its own is never told by an empty box.
    EXPECT_EQ(QyStartupFailureText(1400), CString("Initialization Error:\n1-51114000"));
}

TEST_F(StartupTest, AFileOnTheCommandLineThatDoesNotOpenIsNamedAndANewAppletStarts) {
    AddLibraryFile("Pictures.qyl");
    const std::string picture = m_dir + "/picture.bmp";
    std::ofstream(picture) << "BM not a document";
    // Two ways to fail: a path where nothing exists, and a file that exists but is no document.
    // Each gets a full start and shutdown of its own.
    for (const std::string& named : {m_dir + "/missing.qly", picture}) {
        NameOnCommandLine(named);
        m_boxes.clear();
        ASSERT_TRUE(Start()) << named;
        // Besides the movie engine's note, one message, and it names the file.
        std::vector<CString> told;
        // This directory has no movie engine, so that message is expected and is filtered out
        // before the rest is compared.
        for (const CString& box : m_boxes)
            if (box.Find("movie engine") < 0) told.push_back(box);
        EXPECT_EQ(told, std::vector<CString>{CString(named.c_str()) + "\nFailed to open document."});
        EXPECT_EQ(m_app->GetDocumentCount(), 1);
        CDocument* doc = Frame()->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        // The new applet must not carry the failed path, or a later save could write over the
        // user's file.
        EXPECT_NE(doc->GetPathName(), CString(named.c_str()));
        EXPECT_EQ(m_app->GetCurrentTool(), static_cast<UINT>(ID_TOOL_SELECT));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(picture).rdbuf()), {}),
                  "BM not a document");
        // Shuts down by the steps of TearDown(), because the next pass starts a new application. A
        // silent responder stands in while closing, and the recording one is put back for the next
        // pass.
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
        Frame()->SendMessage(WM_CLOSE);
        QyPumpMessages();
        m_app->ExitInstance();
        m_app.reset();
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.push_back(box.text);
            return IDNO;
        });
    }
}

TEST_F(StartupTest, TheSameLibraryDroppedTwiceLoadsOnce) {
    AddLibraryFile("Pictures.qyl");
    AddLibraryFile("Extra.qyl");
    // A directory whose name ends like a library. It is dropped together with the real file and
    // must not be counted as one.
    std::filesystem::create_directories(m_dir + "/drop/Folder.qyl");
    ASSERT_TRUE(Start());
    // Extra.qyl was loaded at start-up; a second copy elsewhere is a different path.
    std::filesystem::copy_file(m_dir + "/Extra.qyl", m_dir + "/drop/More.qyl");
    const int before = m_app->GetLibraries()->GetCount();
    const std::string more = m_dir + "/drop/More.qyl";
    // The second round repeats the same drop, so the count may rise by one in total, not by one
    // per drop.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QyDropFiles(Frame()->GetSafeHwnd(),
                                {CString(more.c_str()), CString((m_dir + "/drop/Folder.qyl").c_str())}, POINT{10, 10}));
        QyPumpMessages();
    }
    EXPECT_EQ(m_app->GetLibraries()->GetCount(), before + 1);
    // One button per library, a separator between neighbours, each named by its tooltip.
    EXPECT_EQ(Frame()->m_wndLibraryBar.GetCount(), 2 * (before + 1) - 1);
    // Buttons and separators alternate, so library n, counted from 0, has index 2n. With two
    // libraries before the drop, the bar holds three buttons and two separators, and the new
    // button is at index 4.
    EXPECT_EQ(Frame()->m_wndLibraryBar.QyToolTipText(2 * before), CString("More.qyl"));
}

// Linux paths run past the 260 characters of a Windows buffer; a cut one would name another folder.
std::string LongFolderUnder(const std::string& base) {
    // Adds 283 characters to the base: 120 + 120 + 40 and three slashes. The length is split over
    // several folders because Linux limits a single name to 255 bytes.
    const std::string folder = base + "/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(40, 'c');
    std::filesystem::create_directories(folder);
    return folder;
}

// A library file is never an applet: named on the command line (as a file manager opens it) or
// chosen in File > Open, it is loaded as one dropped on the frame is, once, and no document opens.
TEST_F(StartupTest, ALibraryNamedOnTheCommandLineOrOpenedLoadsAsADroppedOne) {
    AddLibraryFile("Pictures.qyl");
    std::filesystem::create_directories(m_dir + "/elsewhere");
    const std::string named = m_dir + "/elsewhere/Named.qyl", chosen = m_dir + "/elsewhere/Chosen.qyl";
    for (const std::string& path : {named, chosen})
        ASSERT_TRUE(CResFile().CreateResFile(CString(path.c_str()), FALSE));
    NameOnCommandLine(named);
    ASSERT_TRUE(Start());
    for (const CString& box : m_boxes) EXPECT_LT(box.Find("Failed to open"), 0) << box;
    // The program starts as usual, with a new applet; the library comes after the program's own.
    EXPECT_EQ(m_app->GetDocumentCount(), 1);
    ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
    EXPECT_TRUE(Frame()->GetActiveDocument()->GetPathName().Find(".qyl") < 0);
    ASSERT_EQ(m_app->GetLibraries()->GetCount(), 2);
    // GetLibrary() counts from 1, so 2 is the last of the two. The toolbar below counts from 0
    // with a separator between, so the same library's button has index 2.
    EXPECT_EQ(m_app->GetLibrary(2)->GetFilePath(), CString(named.c_str()));
    EXPECT_EQ(Frame()->m_wndLibraryBar.QyToolTipText(2), CString("Named.qyl"));

    // The first path is new and raises the count to three. The second was already loaded from the
    // command line and must leave it there.
    for (const std::string& path : {chosen, named}) {
        // The path is captured by value, so the responder does not depend on the loop variable
        // after the pass that installed it.
        QySetFileDialogResponder([path](CFileDialog& dialog) {
            dialog.QySetChosen({CString(path.c_str())});
            return TRUE;
        });
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        QyPumpMessages();
    }
    QySetFileDialogResponder(nullptr);
    EXPECT_EQ(m_app->GetDocumentCount(), 1);
    ASSERT_EQ(m_app->GetLibraries()->GetCount(), 3);
    EXPECT_EQ(m_app->GetLibrary(3)->GetFilePath(), CString(chosen.c_str()));
}

TEST_F(StartupTest, AProgramDirectoryOfAnyLengthIsFoundWhole) {
    const std::string folder = LongFolderUnder(m_dir);
    // Makes sure the folder really is longer than the limit the test is about; otherwise a short
    // temporary path could let it pass unnoticed.
    ASSERT_GT(folder.size(), 300u);
    ASSERT_TRUE(CResFile().CreateResFile(CString((folder + "/Pictures.qyl").c_str()), FALSE));
    SetModuleFileNameForTesting(CString((folder + "/quillory").c_str()));
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->m_strProgramDir, CString(folder.c_str()));
    EXPECT_EQ(m_app->m_strHelpPath, CString((folder + "/Quillory.hlp").c_str()));
}

TEST_F(StartupTest, ALibraryDroppedOnTheFrameIsLoadedWhateverTheLengthOfItsPath) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    const std::string library = LongFolderUnder(m_dir) + "/Dropped.qyl";
    ASSERT_TRUE(CResFile().CreateResFile(CString(library.c_str()), FALSE));
    const int before = m_app->GetLibraries()->GetCount();
    ASSERT_TRUE(QyDropFiles(Frame()->GetSafeHwnd(), {CString(library.c_str())}, POINT{10, 10}));
    QyPumpMessages();
    ASSERT_EQ(m_app->GetLibraries()->GetCount(), before + 1);
    // The index counts from 1, so before + 1 is the newest library. Comparing the whole path would
    // reveal one cut short on the way, which the count alone would not.
    EXPECT_EQ(m_app->GetLibrary(before + 1)->GetFilePath(), CString(library.c_str()));
}

TEST_F(StartupTest, LaunchWithMenuFollowsExportOthers) {
    AddLibraryFile("Pictures.qyl");
    // The second line has no line end, so this also checks that the last program is read without
    // one: the browser item then stands at position 2, after both programs.
    std::ofstream(m_dir + "/LaunchWith.txt", std::ios::binary) << "/usr/bin/first\r\n/usr/bin/second";
    // Sets the mode outright, so that the file's permissions do not depend on the umask of whoever
    // runs the test.
    std::filesystem::permissions(m_dir + "/LaunchWith.txt", std::filesystem::perms(0644));
    ASSERT_TRUE(Start());
    HMENU first = GetSubMenu(GetMenu(Frame()->GetSafeHwnd()), 0);
    // Menu positions count from 0, so 14 is the item directly after Export Others at 13.
    HMENU popup = GetSubMenu(first, 14);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemID(first, 13), static_cast<UINT>(ID_FILE_EXPORT_OTHERS));
    char title[32] = {};
    GetMenuString(first, 14, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "Launch With");
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_LAUNCH_WITH_FIRST));
    EXPECT_EQ(GetMenuItemID(popup, 2), static_cast<UINT>(ID_LAUNCH_WITH_BROWSER));
}

TEST_F(StartupTest, AddingToLaunchWithListsTheProgramOrSaysWhyItCannot) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    CString chosen;
    // Captures the path by reference: each later assignment to chosen changes what the file dialog
    // answers, without a new responder.
    QySetFileDialogResponder([&chosen](CFileDialog& dialog) {
        dialog.QySetChosen({chosen});
        return TRUE;
    });
    // Fetches the popup anew at each call, so the checks do not rely on a handle from before the
    // menu changed.
    auto launchWith = [this] { return GetSubMenu(GetSubMenu(GetMenu(Frame()->GetSafeHwnd()), 0), 14); };
    auto listed = [this] {
        std::ifstream list(m_dir + "/LaunchWith.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(list), {});
    };

    chosen = "/usr/bin/viewer";
    Frame()->SendMessage(WM_COMMAND, ID_LAUNCH_WITH_ADD);
    EXPECT_EQ(listed(), "/usr/bin/viewer\r\n");
    ASSERT_EQ(GetMenuItemCount(launchWith()), 4);
    char text[64] = {};
    GetMenuString(launchWith(), 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "/usr/bin/viewer");

    // The list holds one line per program and items of at most 255 characters: such a path would
    // come back as other programs or as none, so it is refused and the list stays as it was.
    for (const CString& unfit : {CString("/tmp/a\r\n/usr/bin/planted"), CString(("/" + std::string(300, 'p')).c_str())}) {
        // The first path would be read back as two lines, /tmp/a and /usr/bin/planted. The second
        // has 301 characters, a slash and 300 letters, and so exceeds the limit of 255.
        chosen = unfit;
        m_boxes.clear();
        Frame()->SendMessage(WM_COMMAND, ID_LAUNCH_WITH_ADD);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].Find("255"), -1) << m_boxes[0].GetString();
        EXPECT_EQ(listed(), "/usr/bin/viewer\r\n");
        EXPECT_EQ(GetMenuItemCount(launchWith()), 4);
    }
}

TEST_F(StartupTest, ClosingAsksAboutModifiedDocuments) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    CDocument* doc = Frame()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    // Drops the messages from start-up, so that the count below covers the closing question alone.
    m_boxes.clear();
    QySetMessageBoxResponder([this](const QyShownUI& box) {
        m_boxes.push_back(box.text);
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_CLOSE);
    QyPumpMessages();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_app->m_pMainWnd->GetSafeHwnd(), nullptr);  // Cancel keeps the program running
    // Leaves nothing to ask about when TearDown() closes the window for good.
    doc->SetModifiedFlag(FALSE);
}

TEST_F(StartupTest, CtrlVRightAfterACopyFromTheEditMenuPastes) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    auto* doc = static_cast<CQlyDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    // The clipboard is emptied before the copy, so that Paste starts out disabled and the object
    // pasted later can only come from this test.
    ASSERT_TRUE(::OpenClipboard(view->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    doc->AddObject(std::make_unique<CRectGraphic>(RECT{10, 10, 40, 30}));

    // Copy from the Edit menu: opening it shows Paste disabled, the clipboard being empty.
    HMENU bar = ::GetMenu(Frame()->m_hWnd);
    HMENU edit = ::GetSubMenu(bar, 1);
    // Sends what Windows sends when a popup opens: the low word is its position in the bar, and a
    // high word of 0 says it is not the window menu. This makes the frame update the items'
    // states.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, 0));
    ASSERT_EQ(::GetMenuState(edit, ID_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);

    // Ctrl+V in the view, as the message loop offers it.
    QySetKeyState(VK_CONTROL, true);
    MSG key{view->m_hWnd, WM_KEYDOWN, 'V', 1, 0, POINT{0, 0}, 0};
    // TRUE means the key was taken as a shortcut. Paste is still grey from the menu's last
    // opening, so the command must go by the clipboard's present state and not by the old mark.
    EXPECT_TRUE(m_app->PreTranslateMessage(&key));
    QySetKeyState(VK_CONTROL, false);
    QyPumpMessages();
    // Two objects: the rectangle added above and its pasted copy.
    EXPECT_EQ(doc->GetHead()->CountObjects(), 2);

    // The clipboard outlives the test; leave it as empty as it was found.
    ASSERT_TRUE(::OpenClipboard(view->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
}

TEST_F(StartupTest, ASecondCopyOfTheSameUserEnds) {
    AddLibraryFile("Pictures.qyl");
    ASSERT_TRUE(Start());
    // Uses the same folder as the running application, whose lock is still held, so Acquire() has
    // to refuse even though both locks belong to one process.
    CQyInstanceLock second;
    second.m_strFolder = CString((m_dir + "/run").c_str());
    EXPECT_FALSE(second.Acquire());
}

}  // namespace
