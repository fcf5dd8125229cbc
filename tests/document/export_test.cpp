// The export commands: Export Others, Export To Java, the browser preview and Launch With, with the
// export job, the registry's browser and process start behind stand-ins.
#include <filesystem>

#include "doc_fixture.h"
#include "document/page_launch.h"
#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/gif_writer.h"
#include "platform/base/process.h"
#include "platform/base/registry.h"
#include "platform/user/menu.h"
#include "tests/platform/base/env_guard.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

// The page path holds blanks, quotes, an ampersand and a semicolon, and must come out as one
// unchanged argv element in each non-empty row. Without %1 it is added last; with %1 it goes in at
// that place, even inside a word, so "--url=%1" gives "--url=" plus the path. Double quotes in the
// command group words and are dropped. Shell syntax such as $( and ; stays plain text, and a blank
// command gives an empty list.
TEST(PageLaunch, ThePagePathIsOneArgumentWhereverItGoes) {
    const CString page = "/tmp/my pages/A \"quoted\" & odd;page.html";
    const std::string p = page.str();
    const struct {
        const char* text;
        std::vector<std::string> argv;
    } cases[] = {
        {"/usr/bin/viewer", {"/usr/bin/viewer", p}},
        {"viewer -new", {"viewer", "-new", p}},
        {"viewer %1", {"viewer", p}},
        {"viewer \"%1\" --flag", {"viewer", p, "--flag"}},
        {"viewer --url=%1", {"viewer", "--url=" + p}},
        {"\"/opt/My Viewer/run\" -x", {"/opt/My Viewer/run", "-x", p}},
        {"viewer $(rm -rf ~) ; echo", {"viewer", "$(rm", "-rf", "~)", ";", "echo", p}},
        // The program is never the page.
        {"%1", {"%1", p}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings(QyPageLaunchArguments(c.text, page)), c.argv) << c.text;
}

TEST(PageLaunch, AnUnquotedProgramPathWithBlanksIsOneProgramWhenItExists) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qy_launch_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string program = dir + "/My Viewer";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next call looks for it. It gets no execute permission: being there is enough for the whole
    // text to count as the program.
    std::ofstream(program) << "#!/bin/sh\n";
    EXPECT_EQ(Strings(QyPageLaunchArguments(program.c_str(), "/p.html")), (std::vector<std::string>{program, "/p.html"}));
    // Not a file: split as a command line.
    const std::string missing = dir + "/No Viewer";
    EXPECT_EQ(Strings(QyPageLaunchArguments(missing.c_str(), "/p.html")),
              (std::vector<std::string>{dir + "/No", "Viewer", "/p.html"}));
    fs::remove_all(dir);
}

class ExportTest : public DocTest {
protected:
    // Starts are recorded in m_started and answered with 0, so no test launches a real process.
    void SetUp() override {
        DocTest::SetUp();
        SetSpawnFunctionForTesting([this](const std::vector<std::string>& argv) {
            m_started.push_back(argv);
            return 0;
        });
        fs::create_directories(m_dir + "/data/applications");
        // Desktop entries are looked up in the test's own data folder, and the system folders
        // point to a path that is not created here, so programs installed on the machine cannot
        // change a result.
        m_dataHome = std::make_unique<EnvGuard>("XDG_DATA_HOME", (m_dir + "/data").c_str());
        m_dataDirs = std::make_unique<EnvGuard>("XDG_DATA_DIRS", (m_dir + "/none").c_str());
        // The lambda reads m_handler at each call, so a test can change or empty the handler after
        // SetUp.
        SetHtmlHandlerQueryForTesting([this] { return m_handler; });
    }
    // Both hooks capture this fixture, so they must be removed before it is destroyed, or a later
    // test would call into a dead object.
    void TearDown() override {
        SetHtmlHandlerQueryForTesting(nullptr);
        SetSpawnFunctionForTesting(nullptr);
        m_dataDirs.reset();
        m_dataHome.reset();
        // Only tests that called MainMenu have a window. The application's pointer is cleared
        // first so that it does not keep pointing at a member of this fixture.
        if (m_main.m_hWnd) {
            m_app->m_pMainWnd = nullptr;
            m_main.DestroyWindow();
        }
        DocTest::TearDown();
    }

    CQlyDoc* Applet(int width, int height) {
        CQlyDoc* doc = Doc();
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(doc->OnNewDocument());
        doc->SetAppletSize(width, height);
        return doc;
    }
    // Names the entry as the handler and writes its file. Opening the stream truncates, so a
    // second call replaces the earlier command.
    void InstallBrowser(const char* exec) {
        m_handler = "viewer.desktop";
        std::ofstream(m_dir + "/data/applications/viewer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Page Viewer\nExec=" << exec << "\n";
    }
    // A main window whose menu holds the Launch With items.
    void MainMenu(const std::vector<const char*>& items) {
        // A failing ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "Quillory", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        HMENU bar = CreateMenu(), file = CreatePopupMenu(), launch = CreatePopupMenu();
        // Ids count up from the first one, so items[n] has the id ID_LAUNCH_WITH_FIRST + n. The
        // item's text is itself the command line to start.
        UINT id = ID_LAUNCH_WITH_FIRST;
        for (const char* item : items) AppendMenu(launch, MF_STRING, id++, item);
        // With MF_POPUP the id parameter carries the submenu's handle, hence the cast.
        AppendMenu(file, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(launch), "Launch With");
        AppendMenu(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), "&File");
        ::SetMenu(m_main.m_hWnd, bar);
        m_app->m_pMainWnd = &m_main;
    }

    std::vector<std::vector<std::string>> m_started;
    // The desktop entry name given as the program for HTML; empty means that there is none.
    CString m_handler;
    std::unique_ptr<EnvGuard> m_dataHome, m_dataDirs;
    CWnd m_main;
};

// Both run the export job once; only the preview then starts the registered open command on the page.
TEST_F(ExportTest, TheBrowserPreviewStartsTheRegisteredOpenCommandOnThePageAndExportToJavaStartsNothing) {
    using Started = std::vector<std::vector<std::string>>;
    const struct {
        void (CQlyDoc::*command)();
        Started started;
    } cases[] = {
        {&CQlyDoc::OnLaunchWithBrowser, {{"/usr/bin/viewer", "--new-window", "/tmp/my pages/Applet One.html"}}},
        {&CQlyDoc::OnFileExportJava, {}},
    };
    CQlyDoc* doc = Applet(40, 30);
    InstallBrowser("/usr/bin/viewer --new-window %u");
    m_host.m_page = "/tmp/my pages/Applet One.html";
    for (const auto& c : cases) {
        m_started.clear();
        // The host's counters run on across rows, so each row compares with the values taken just
        // before its command.
        const int resets = m_host.m_resets, exports = m_host.m_exports;
        (doc->*c.command)();
        EXPECT_EQ(m_host.m_resets, resets + 1);
        EXPECT_EQ(m_host.m_exports, exports + 1);
        EXPECT_EQ(m_started, c.started);
    }
}

TEST_F(ExportTest, NoPageOrNoBrowserStartsNothing) {
    CQlyDoc* doc = Applet(40, 30);
    InstallBrowser("/usr/bin/viewer %f");
    m_host.m_page = "/tmp/p.html";
    // The page is set here, so the failed export result alone must stop the start. The next case
    // turns this round: the job succeeds but leaves no page path.
    m_host.m_exportResult = -3;
    doc->OnLaunchWithBrowser();
    m_host.m_exportResult = 0;
    m_host.m_page.Empty();
    doc->OnLaunchWithBrowser();
    // No program for ".html", or one whose entry has no command: the page itself is never run.
    m_host.m_page = "/tmp/p.html";
    m_handler.Empty();
    doc->OnLaunchWithBrowser();
    // This sets m_handler again, so the entry is found this time but its Exec value is empty.
    InstallBrowser("");
    doc->OnLaunchWithBrowser();
    // The export job ran in all four cases; only the start after it was left out.
    EXPECT_EQ(m_host.m_exports, 4);
    EXPECT_TRUE(m_started.empty());
}

TEST_F(ExportTest, LaunchWithStartsTheItemsProgramOnThePage) {
    CQlyDoc* doc = Applet(40, 30);
    MainMenu({"/usr/bin/first", "/usr/bin/second -p %1"});
    m_host.m_page = "/tmp/a b.html";
    const int resets = m_host.m_resets;
    doc->OnLaunchWith(ID_LAUNCH_WITH_FIRST);
    doc->OnLaunchWith(ID_LAUNCH_WITH_FIRST + 1);
    // An id without an item starts nothing.
    doc->OnLaunchWith(ID_LAUNCH_WITH_FIRST + 2);
    // The reset is counted for the id without an item too.
    EXPECT_EQ(m_host.m_resets, resets + 3);
    EXPECT_EQ(m_started, (std::vector<std::vector<std::string>>{{"/usr/bin/first", "/tmp/a b.html"},
                                                                {"/usr/bin/second", "-p", "/tmp/a b.html"}}));
    // A positive result stops the start as well, not just a negative one, so the count stays at
    // two.
    m_host.m_exportResult = 1;
    doc->OnLaunchWith(ID_LAUNCH_WITH_FIRST);
    EXPECT_EQ(m_started.size(), 2u);
}

TEST_F(ExportTest, ExportOthersWritesTheFrameWithTheBackgroundTransparentOnlyWhenAsked) {
    CQlyDoc* doc = Applet(40, 30);
    doc->SetBackground(RGB(0, 0, 255));
    AddRect(doc, {5, 5, 15, 15}, RGB(255, 0, 0));
    doc->SetFrameDirty(TRUE);
    for (const BOOL transparent : {FALSE, TRUE}) {
        doc->SetTransparent(transparent);
        m_host.m_gifPath = Path(transparent ? "clear.gif" : "solid.gif").c_str();
        m_host.m_exportChoice = 0;
        doc->OnFileExportOthers();
        CGifDecoder gif(m_host.m_gifPath);
        ASSERT_EQ(gif.Decode(1), 0) << transparent;
        SIZE size;
        gif.GetSurface()->GetSize(&size);
        EXPECT_EQ(size.cx, 40);
        EXPECT_EQ(size.cy, 30);
        // The frame as drawn now, though no paint ran since the rectangle came.
        EXPECT_EQ(gif.GetSurface()->GetPixel(10, 10), RGB(255, 0, 0));
        // The rectangle ends at 15, so (30, 20) shows the background.
        EXPECT_EQ(gif.GetSurface()->GetPixel(30, 20), RGB(0, 0, 255));
        EXPECT_EQ(gif.m_bTransparent, transparent);
        if (transparent) {
            // The decoder keeps this colour with red in the high byte, so blue is 0x0000FF, while
            // RGB(0, 0, 255) as a COLORREF is 0xFF0000. The mask drops the top byte before the
            // comparison.
            EXPECT_EQ(gif.m_crTransparent & 0xFFFFFF, 0x0000FF);
        }
    }
}

TEST_F(ExportTest, AFrameWhoseSaveQuestionIsCancelledIsNotWritten) {
    CQlyDoc* doc = Applet(8, 8);
    CGifWriter writer(FALSE);
    // A null path makes the function ask for one. No m_gifPath was set, which counts as a cancel
    // and comes back as -3.
    EXPECT_EQ(doc->WriteFrameGif(&writer, nullptr), -3);
    for (const auto& entry : fs::recursive_directory_iterator(m_dir))
        EXPECT_NE(entry.path().extension(), ".gif") << entry.path();
}

TEST_F(ExportTest, TheSystemPaletteFlagPicksTheWritersPalette) {
    CQlyDoc* doc = Applet(8, 8);
    // A colour that the fixed palette does not hold.
    doc->SetBackground(RGB(10, 20, 30));
    m_host.m_exportChoice = 0;
    for (const BOOL system : {FALSE, TRUE}) {
        doc->SetSystemPalette(system);
        doc->SetFrameDirty(TRUE);
        m_host.m_gifPath = Path(system ? "system.gif" : "exact.gif").c_str();
        doc->OnFileExportOthers();
        CGifDecoder gif(m_host.m_gifPath);
        ASSERT_EQ(gif.Decode(1), 0);
        // The exact palette must give the colour back unchanged, and the system palette must not,
        // so the equality has to be the opposite of the flag.
        EXPECT_EQ(gif.GetSurface()->GetPixel(3, 3) == RGB(10, 20, 30), !system) << system;
    }
}

TEST_F(ExportTest, ExportOthersOfTheSelectedObjectsOrNothing) {
    CQlyDoc* doc = Applet(40, 30);
    CObjectNode* node = AddRect(doc, {5, 5, 15, 15}, RGB(255, 0, 0));
    node->SetName("Box");
    const int resets = m_host.m_resets;
    // Cancelled: no question, no file.
    m_host.m_exportChoice = -1;
    doc->OnFileExportOthers();
    // Nothing selected: no question either.
    m_host.m_exportChoice = 1;
    doc->OnFileExportOthers();
    EXPECT_TRUE(m_host.m_folderQuestions.empty());
    EXPECT_FALSE(fs::exists(Path("Box.gif")));
    // The folder question cancelled: no file.
    node->SetSelected(TRUE);
    doc->OnFileExportOthers();
    // Exactly one entry also shows that the two earlier calls asked nothing.
    EXPECT_EQ(m_host.m_folderQuestions, std::vector<std::string>{"Choose Destination Directory"});
    EXPECT_FALSE(fs::exists(Path("Box.gif")));
    m_host.m_exportFolder = m_dir.c_str();
    doc->OnFileExportOthers();
    EXPECT_EQ(m_host.m_folderQuestions.size(), 2u);
    // The file takes its name from the object: "Box" becomes Box.gif in the chosen folder.
    EXPECT_TRUE(fs::exists(Path("Box.gif")));
    // Each of the four commands counts one reset, the cancelled ones included.
    EXPECT_EQ(m_host.m_resets, resets + 4);
}

TEST_F(ExportTest, AGifThatCannotBeWrittenIsToldAndACancelIsNot) {
    CQlyDoc* doc = Applet(40, 30);
    CObjectNode* node = AddRect(doc, {5, 5, 15, 15}, RGB(255, 0, 0));
    node->SetName("Box");
    node->SetSelected(TRUE);
    // A plain file used as a folder makes the write fail whatever rights the test runs with;
    // removing permissions would not stop root.
    WriteBytes(Path("file"), "not a folder");
    fs::create_directories(Path("links"));
    // Box.gif already exists as a link to the plain file, so a write that followed it would
    // overwrite that file. The last check of the test looks for this.
    fs::create_symlink(Path("file"), Path("links/Box.gif"));
    const struct {
        const char* what;
        int choice;
        // An empty gifPath or folder is the cancelled answer to the matching question.
        std::string gifPath, folder;
        std::vector<std::string> told;
    } cases[] = {
        {"frame into a file", 0, Path("file/frame.gif"), "", {"The applet frame could not be written as a GIF file."}},
        {"frame question cancelled", 0, "", "", {}},
        {"object onto a link", 1, "", Path("links"), {"The GIF file " + Path("links/Box.gif") + " could not be written."}},
        {"folder question cancelled", 1, "", "", {}},
    };
    for (const auto& c : cases) {
        // The log is shared between rows, so it is emptied to keep one row's message out of the
        // next.
        QyShownLog().clear();
        m_host.m_exportChoice = c.choice;
        m_host.m_gifPath = c.gifPath.c_str();
        m_host.m_exportFolder = c.folder.c_str();
        doc->OnFileExportOthers();
        std::vector<std::string> told;
        for (const QyShownUI& shown : QyShownLog())
            if (shown.kind == QyShownUI::MessageBox) told.push_back(shown.text.str());
        EXPECT_EQ(told, c.told) << c.what;
    }
    EXPECT_EQ(ReadBytes(Path("file")), "not a folder");
}

}  // namespace
