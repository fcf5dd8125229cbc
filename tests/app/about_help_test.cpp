// The About box's figures and the Help menu: its items follow the help file, and every request opens
// the contents except Search.
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/about_dlg.h"
#include "app/library_maker.h"
#include "app/main_frame.h"
#include "app/qly_app.h"
#include "platform/base/memory.h"
#include "platform/framework/responder.h"
#include "platform/user/message_queue.h"
#include "platform/user/widget_class.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

struct HelpCall {
    CString file;
    UINT command;
    DWORD_PTR data;
};

// Runs the application object without its message loop. Commands go straight to OnCmdMsg, help
// requests are recorded in m_help instead of opening a window, and the help file is missing until
// a test writes it.
class AboutHelpTest : public testing::Test {
protected:
    void SetUp() override {
        QyInstallResources(QuilloryResources());
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/qy_about_XXXXXX";
        m_dir = mkdtemp(pattern);
        QyResetResponders();
        m_app = std::make_unique<CQlyApp>();
        m_app->m_strProgramDir = CString(m_dir.c_str());
        m_app->m_strHelpPath = CString((m_dir + "/Quillory.hlp").c_str());
        m_app->m_pszHelpFilePath = m_app->m_strHelpPath;
        QySetHelpViewer([this](const CString& file, UINT command, DWORD_PTR data) {
            m_help.push_back({file, command, data});
        });
    }
    void TearDown() override {
        // The viewer keeps a pointer to this fixture, and the viewer and both hooks are set
        // outside it, so they have to be cleared here or they would act in the next test.
        QySetHelpViewer(nullptr);
        SetMemoryStatusHookForTest(nullptr);
        SetFreeDiskSpaceHookForTest(nullptr);
        QyResetResponders();
        m_app.reset();
        QyResetMessageQueue();
        std::filesystem::remove_all(m_dir);
    }
    // Asks the way a menu does before it opens: the handler for the update notice answers through
    // the command UI object, which records the state instead of changing a menu.
    BOOL ItemEnabled(UINT id) {
        RecordingCmdUI item;
        item.m_nID = id;
        m_app->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr);
        return item.enabled;
    }
    void Command(UINT id) { m_app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    // Runs About from the Help menu and reads its two figures while it is up.
    void ShowAbout(CString* memory, CString* disk) {
        // The texts are copied inside the responder because the dialog is up only while the
        // command runs; IDOK then ends it.
        QySetDialogResponder([&](CDialog& dialog) -> UINT {
            dialog.GetDlgItemText(IDC_ABOUT_MEMORY, *memory);
            dialog.GetDlgItemText(IDC_ABOUT_DISK, *disk);
            return IDOK;
        });
        Command(ID_APP_ABOUT);
    }

    std::string m_dir;
    std::unique_ptr<CQlyApp> m_app;
    std::vector<HelpCall> m_help;
};

TEST_F(AboutHelpTest, AboutShowsMemoryAndFreeSpaceInKilobytes) {
    // Past 4 GB: the figures must not stop or wrap at 32 bits.
    SetFreeDiskSpaceHookForTest([](const std::string&) { return std::optional<ULONGLONG>(5ull << 30); });
    // The first amount is one byte short of 32769 KB and must be cut down to 32768, not rounded
    // up. The second is exactly 2 to the 32nd, which would wrap to 0 in 32 bits. The free space, 5
    // GB, would wrap to 1 GB and show 1048576 KB.
    const struct {
        ULONGLONG bytes;
        const char* shown;
    } cases[] = {
        {32768ull * 1024 + 1023, "32768 KB Physical RAM (Build 987)"},
        {4ull << 30, "4194304 KB Physical RAM (Build 987)"},
        {64ull << 30, "67108864 KB Physical RAM (Build 987)"},
    };
    for (const auto& c : cases) {
        SetMemoryStatusHookForTest([&](MEMORYSTATUSEX& s) { s.ullTotalPhys = c.bytes; });
        CString memory, disk;
        ShowAbout(&memory, &disk);
        EXPECT_EQ(memory, c.shown);
        EXPECT_EQ(disk, "5242880 KB Free on C:");
    }
    // Makes sure that the dialog which answered was the About box itself.
    ASSERT_FALSE(QyShownLog().empty());
    EXPECT_EQ(QyShownLog().back().id, static_cast<UINT>(IDD_ABOUTBOX));
}

TEST_F(AboutHelpTest, AboutShowsUnavailableWhenTheFreeSpaceCannotBeRead) {
    // An empty optional stands for a failed reading. The memory hook is not set here, so the
    // amount depends on the machine and only the fixed end of that text is checked.
    SetFreeDiskSpaceHookForTest([](const std::string&) { return std::optional<ULONGLONG>(); });
    CString memory, disk;
    ShowAbout(&memory, &disk);
    EXPECT_EQ(disk, "Unavailable");
    EXPECT_NE(memory.Find(" KB Physical RAM (Build 987)"), -1);
}

TEST_F(AboutHelpTest, AboutIsWhiteBehindItsTexts) {
    // Both start as black, so the checks for white fail if the responder never runs.
    COLORREF corner = 0, behindText = 0;
    QySetDialogResponder([&](CDialog& dialog) -> UINT {
        // Paints what is pending now; the pixel would otherwise be read before the dialog has
        // drawn itself.
        dialog.UpdateWindow();
        CClientDC dc(&dialog);
        corner = dc.GetPixel(1, 1);
        CWnd* text = dialog.GetDlgItem(IDC_ABOUT_MEMORY);
        text->UpdateWindow();
        // The text control has its own device context, so its background is checked apart from the
        // dialog's.
        CClientDC textDc(text);
        behindText = textDc.GetPixel(0, 0);
        return IDOK;
    });
    Command(ID_APP_ABOUT);
    EXPECT_EQ(corner, RGB(255, 255, 255));
    EXPECT_EQ(behindText, RGB(255, 255, 255));
}

TEST_F(AboutHelpTest, HelpItemsAreEnabledOnlyWithTheHelpFile) {
    // The same application object is asked before and after the file appears, so the state has to
    // be worked out at each request and not kept from the start.
    EXPECT_FALSE(ItemEnabled(ID_HELP_SEARCH));
    EXPECT_FALSE(ItemEnabled(ID_HELP_CONTENTS));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next check.
    std::ofstream(m_dir + "/Quillory.hlp") << "<html></html>";
    EXPECT_TRUE(ItemEnabled(ID_HELP_SEARCH));
    EXPECT_TRUE(ItemEnabled(ID_HELP_CONTENTS));
}

TEST_F(AboutHelpTest, SearchOpensTheFinderAndEveryOtherRequestTheContents) {
    Command(ID_HELP_SEARCH);
    Command(ID_HELP_CONTENTS);
    Command(ID_HELP);  // F1
    // A request for one topic also ends at the contents: the context number is dropped and the
    // viewer gets 0 as its data.
    m_app->WinHelp(0x20042, HELP_CONTEXT);
    ASSERT_EQ(m_help.size(), 4u);
    EXPECT_EQ(m_help[0].command, static_cast<UINT>(HELP_FINDER));
    for (size_t i = 1; i < m_help.size(); ++i) {
        EXPECT_EQ(m_help[i].command, static_cast<UINT>(HELP_CONTENTS)) << i;
        EXPECT_EQ(m_help[i].data, 0u) << i;
    }
    for (const HelpCall& call : m_help) EXPECT_EQ(call.file, m_app->m_strHelpPath);
}

// The help window is framed like the program's other windows: a caption with its title and close
// box, placed where they are, not over the main window's menu at the screen's corner.
TEST_F(AboutHelpTest, TheHelpWindowIsAFramedWindowShowingTheFile) {
    std::ofstream(m_dir + "/Quillory.hlp") << "<html><body><h1>Quillory Help</h1><p>Draw and play.</p></body></html>";
    HWND help = QyShowHelpWindow(m_app->m_strHelpPath);
    ASSERT_TRUE(::IsWindow(help));
    EXPECT_TRUE(::IsWindowVisible(help));
    const DWORD style = static_cast<DWORD>(::GetWindowLong(help, GWL_STYLE));
    // WS_CAPTION is made of two style bits, so the masked value is compared as a whole; a test for
    // non-zero would pass with a border alone.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
    char title[64] = {};
    ::GetWindowText(help, title, sizeof title);
    EXPECT_STREQ(title, "Help");
    RECT window, client;
    ::GetWindowRect(help, &window);
    ::GetClientRect(help, &client);
    EXPECT_GT(window.left, 0);
    EXPECT_GT(window.top, 0);
    EXPECT_LT(client.bottom, window.bottom - window.top);  // the caption takes its share
    // The browser fills the client area and shows the file.
    HWND browser = ::GetWindow(help, GW_CHILD);
    ASSERT_NE(browser, nullptr);
    RECT inner;
    ::GetClientRect(browser, &inner);
    // A client rectangle starts at 0, 0, so equal right and bottom edges mean equal sizes.
    EXPECT_EQ(inner.right, client.right);
    EXPECT_EQ(inner.bottom, client.bottom);
    auto* text = qobject_cast<QTextBrowser*>(QyWidgetOf(browser));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains("Draw and play."));
    // Asked again, the same window comes forward; closed, it goes.
    EXPECT_EQ(QyShowHelpWindow(m_app->m_strHelpPath), help);
    ::SendMessage(help, WM_CLOSE, 0, 0);
    // Lets work that the close has queued finish before the handle is checked.
    QyPumpMessages();
    EXPECT_FALSE(::IsWindow(help));
}

// F1 as the message loop takes it: from the main window without a document, the library maker and a
// dialog's control alike, it opens the contents.
TEST_F(AboutHelpTest, F1OpensTheContentsFromAnyWindow) {
    auto* frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    m_app->m_pMainWnd = frame;
    auto* maker = new CLibraryMaker;
    ASSERT_TRUE(maker->NewLibrary(CString((m_dir + "/Made.qyl").c_str())));
    CAboutDlg about;
    // Created modeless, so its OK button exists as a target without a modal loop that would block
    // the test.
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, frame));
    HWND ok = ::GetDlgItem(about.m_hWnd, IDOK);
    ASSERT_NE(ok, nullptr);
    for (HWND target : {frame->m_hWnd, maker->m_hWnd, ok}) {
        // Cleared for each target, so a count of one below belongs to this key press alone.
        m_help.clear();
        ::PostMessage(target, WM_KEYDOWN, VK_F1, 0x003B0001);
        MSG m;
        // Takes just this window's key message from the queue and does not dispatch it;
        // PreTranslateMessage alone has to act on it.
        ASSERT_TRUE(::PeekMessage(&m, target, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
        EXPECT_TRUE(m_app->PreTranslateMessage(&m));
        ASSERT_EQ(m_help.size(), 1u);
        EXPECT_EQ(m_help[0].command, static_cast<UINT>(HELP_CONTENTS));
    }
    // Another key is left to the window.
    ::PostMessage(frame->m_hWnd, WM_KEYDOWN, 'A', 0x001E0001);
    MSG m;
    ASSERT_TRUE(::PeekMessage(&m, frame->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_FALSE(m_app->PreTranslateMessage(&m));
    // The dialog goes before the frame that is its parent, and the application lets go of its main
    // window before that window is destroyed.
    about.DestroyWindow();
    maker->DestroyWindow();
    m_app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

}  // namespace
