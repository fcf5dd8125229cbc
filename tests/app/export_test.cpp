// The Export Others dialog and the export job behind Export To Java and the previews.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_doc_host.h"
#include "app/dir_picker_dlg.h"
#include "app/export_others_dlg.h"
#include "app/applet_page.h"
#include "app/java_export_job.h"
#include "app/qly_app.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value.h"
#include "images/gif_decoder.h"
#include "images/dib_surface.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/scratch_dir_host.h"

namespace {

namespace fs = std::filesystem;

// The bytes are read in binary, so comparisons see the file as it was written. A file that cannot
// be opened reads as an empty string, so the tests ask fs::exists when a file must be absent.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a directory tree of its own: "prog" is the document host's directory, "out" takes
// the exports and "start" is the current directory. They are kept apart so that a test can count
// what lands in "out" and see that the current directory has not moved.
class ExportJobTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qy_export_XXXXXX";
        m_dir = mkdtemp(pattern);
        fs::create_directories(m_dir + "/prog");
        fs::create_directories(m_dir + "/out");
        fs::create_directories(m_dir + "/start");
        // The current directory belongs to the whole process. It is remembered here so that
        // TearDown can put it back for the tests that follow.
        m_oldCwd = fs::current_path();
        fs::current_path(m_dir + "/start");
        m_host.m_dir = CString((m_dir + "/prog").c_str());
        // The host is installed before the application is made, and TearDown takes them away in
        // reverse. The pointer must be cleared there because m_host dies with the fixture.
        QySetDocHost(&m_host);
        m_app = std::make_unique<CWinApp>("Quillory");
        QyResetResponders();
        // Set after the reset, which would otherwise drop it. A message box is answered with No
        // instead of waiting for a person.
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    }
    void TearDown() override {
        // As in MFC, a document that deletes itself is freed by closing it, so no delete follows.
        // This comes first, while the application and the host are still there.
        if (m_doc) m_doc->OnCloseDocument();
        QyResetResponders();
        m_app.reset();
        QySetDocHost(nullptr);
        // The process has to step out of the tree before the next line removes it.
        fs::current_path(m_oldCwd);
        fs::remove_all(m_dir);
    }

    // Leaves the document in m_doc, where TearDown finds it to close it. A test calls this once,
    // as a second call would lose the first document. The check inside is EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    CQlyDoc* Applet(int width, int height, const char* title) {
        m_doc = new CQlyDoc;
        EXPECT_TRUE(m_doc->OnNewDocument());
        m_doc->SetAppletSize(width, height);
        m_doc->SetTitle(title);
        return m_doc;
    }
    // The folder picker types the folder and presses OK; an empty folder cancels it.
    void PickFolder(const std::string& folder) {
        // The folder is captured by copy: the responder runs later, inside Export, when the
        // caller's temporary string is gone.
        QySetDialogResponder([folder](CDialog& dialog) -> UINT {
            if (folder.empty()) return 0;
            dialog.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, folder.c_str());
            return IDOK;
        });
    }

    std::string m_dir;
    fs::path m_oldCwd;
    ScratchDirHost m_host;
    std::unique_ptr<CWinApp> m_app;
    // Stays null in a test that opens no document, hence the check in TearDown.
    CQlyDoc* m_doc = nullptr;
};

// Each case plays one person's turn in the dialog. The choice is 0 for the applet frame and 1 for
// the selected objects, and cancelling leaves it at 0.
TEST_F(ExportJobTest, ExportOthersChoosesTheFrameUnlessTheObjectsAreChecked) {
    const struct {
        const char* name;
        // Acts on the open dialog and returns the command that closes it. Returning 0 presses
        // nothing more, so the result is then whatever the turn itself brought about.
        std::function<UINT(CDialog&)> turn;
        INT_PTR result;
        int choice;
    } cases[] = {
        {"OK at once", [](CDialog&) -> UINT { return IDOK; }, IDOK, 0},
        {"objects checked",
         [](CDialog& d) -> UINT {
             d.CheckRadioButton(IDC_EXPORT_APPLET_FRAME, IDC_EXPORT_SELECTED, IDC_EXPORT_SELECTED);
             return IDOK;
         },
         IDOK, 1},
        {"double click on objects",
         [](CDialog& d) -> UINT {
             d.CheckRadioButton(IDC_EXPORT_APPLET_FRAME, IDC_EXPORT_SELECTED, IDC_EXPORT_SELECTED);
             // This is the message a button sends its parent: notification code in the high word,
             // control id in the low word, window handle in lParam. Since the turn then returns 0,
             // the IDOK expected below has to come from the dialog's own handling of the double
             // click.
             d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_SELECTED, BN_DOUBLECLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_EXPORT_SELECTED)));
             return 0;
         },
         IDOK, 1},
        {"cancel", [](CDialog&) -> UINT { return IDCANCEL; }, IDCANCEL, 0},
    };
    for (const auto& c : cases) {
        CExportOthersDlg dialog(nullptr);
        // Starts at 0, so the last check also fails if the responder never ran.
        UINT frameChecked = 0;
        QySetDialogResponder([&](CDialog& d) {
            // Read before the turn, to catch the state the dialog opens in, and inside the
            // responder, since the controls exist only while the dialog is open.
            frameChecked = d.IsDlgButtonChecked(IDC_EXPORT_APPLET_FRAME);
            return c.turn(d);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_EQ(dialog.m_nExportChoice, c.choice) << c.name;
        EXPECT_EQ(frameChecked, UINT(BST_CHECKED)) << c.name;
    }
}

TEST_F(ExportJobTest, TheExportWritesThePageItsDataAndThePlayer) {
    // The title has an extension and a space on purpose. The extension is dropped from the file
    // names, and the space stays in them but becomes %20 in the page's script link.
    CQlyDoc* doc = Applet(40, 30, "Bouncing Ball.qly");
    doc->SetBackground(RGB(0, 128, 0));
    PickFolder(m_dir + "/out");
    CJavaExportJob job;
    ASSERT_EQ(job.Export(doc, nullptr), 0);
    EXPECT_EQ(job.m_strPagePath.str(), m_dir + "/out/Bouncing Ball.html");
    const std::string page = Contents(m_dir + "/out/Bouncing Ball.html");
    EXPECT_EQ(page, job.m_strExportText.str());
    EXPECT_NE(page.find("<title>Bouncing Ball</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<script src=\"Bouncing%20Ball.applet.js\"></script>"), std::string::npos) << page;
    EXPECT_NE(page.find("<script src=\"quillory-player.js\"></script>"), std::string::npos) << page;
    EXPECT_EQ(Contents(m_dir + "/out/quillory-player.js"), QyPlayerScript());
    const std::string data = Contents(m_dir + "/out/Bouncing Ball.applet.js");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the data begins with this text.
    EXPECT_EQ(data.rfind("window.qyAppletData = {\"width\":40,\"height\":30,\"transparent\":false,", 0), 0u)
        << data;
    // Exactly three files: the page, its data and the player. A leftover working file would show
    // up here.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/out"), fs::directory_iterator()), 3);

    // A new document's title is the path of its working file: the page takes the file's name.
    CString container;
    doc->GetContainerPath(container);
    doc->SetTitle(container);
    CJavaExportJob again;
    // The responder set by PickFolder is still in place and answers this second export with the
    // same folder.
    ASSERT_EQ(again.Export(doc, nullptr), 0);
    // Cutting four characters removes a dot and a three-letter extension, as "Name.abc" becomes
    // "Name" and then "Name.html".
    EXPECT_EQ(again.m_strPagePath,
              PathJoin(CString((m_dir + "/out").c_str()),
                       PathFileName(container).Left(PathFileName(container).GetLength() - 4) + ".html"));
    // The progress window is gone, and the folder asked for was the current directory's and still is.
    EXPECT_EQ(job.m_pProgress, nullptr);
    EXPECT_EQ(fs::current_path(), fs::path(m_dir + "/start"));
}

TEST_F(ExportJobTest, ACancelledOrUnwritableExportLeavesNoPage) {
    CQlyDoc* doc = Applet(40, 30, "Untitled");
    PickFolder("");
    CJavaExportJob cancelled;
    // A cancelled folder question gives -3, distinct from the -36 of a refused page below. In both
    // cases the page path stays empty.
    EXPECT_EQ(cancelled.Export(doc, nullptr), -3);
    EXPECT_TRUE(cancelled.m_strPagePath.IsEmpty());

    // A link where the page goes: nothing is written through it or beside it.
    std::ofstream(m_dir + "/target") << "keep";
    fs::create_symlink(m_dir + "/target", m_dir + "/out/Untitled.html");
    PickFolder(m_dir + "/out");
    CJavaExportJob refused;
    EXPECT_EQ(refused.Export(doc, nullptr), -36);
    EXPECT_TRUE(refused.m_strPagePath.IsEmpty());
    EXPECT_EQ(Contents(m_dir + "/target"), "keep");
    // The data and the player must be absent too, so a refused page leaves no half export behind.
    EXPECT_FALSE(fs::exists(m_dir + "/out/Untitled.applet.js"));
    EXPECT_FALSE(fs::exists(m_dir + "/out/quillory-player.js"));
}

TEST_F(ExportJobTest, TheSoundsTheAppletPlaysAreCopiedBesideThePage) {
    CQlyDoc* doc = Applet(40, 30, "Sounds");
    fs::create_directories(m_dir + "/sounds");
    // The two files called ding.wav differ in content, so the checks at the end can tell which one
    // landed under which name.
    std::ofstream(m_dir + "/sounds/ding.wav") << "RIFF-ding";
    std::ofstream(m_dir + "/out/ding.wav") << "RIFF-other";
    // Appends a sound action to the applet's start list. The path travels in the action's
    // m_szText, which the cast to CGeneralAction reaches.
    auto play = [&](const std::string& path) {
        std::unique_ptr<CAction> action = CreateAction(ACT_PLAY_SOUND);
        static_cast<CGeneralAction*>(action.get())->m_szText = path.c_str();
        doc->GetStartList()->Append(action);
    };
    // The same file played twice must be listed and copied once, and a file that does not exist
    // must be left out without failing the export.
    play(m_dir + "/sounds/ding.wav");
    play(m_dir + "/sounds/ding.wav");
    play(m_dir + "/sounds/missing.wav");
    play(m_dir + "/out/ding.wav");
    PickFolder(m_dir + "/out");
    CJavaExportJob job;
    ASSERT_EQ(job.Export(doc, nullptr), 0);
    // The two files of one name get names of their own; the one already in the folder keeps its own.
    const std::string data = Contents(m_dir + "/out/Sounds.applet.js");
    // Each entry pairs the source path with the name used beside the page. The first sound still
    // becomes ding-2.wav, because ding.wav is taken by the file already in the folder. The closing
    // brackets in the text searched for prove that no third entry follows.
    EXPECT_NE(data.find("\"sounds\":[[\"" + m_dir + "/sounds/ding.wav\",\"ding-2.wav\"],[\"" + m_dir +
                        "/out/ding.wav\",\"ding.wav\"]]"),
              std::string::npos)
        << data;
    EXPECT_EQ(Contents(m_dir + "/out/ding-2.wav"), "RIFF-ding");
    EXPECT_EQ(Contents(m_dir + "/out/ding.wav"), "RIFF-other");
    EXPECT_FALSE(fs::exists(m_dir + "/out/missing.wav"));
}

TEST_F(ExportJobTest, NoTextOfTheDocumentBecomesMarkupOrScript) {
    const char* hostile = "</script><b>\"A&B\"</b>'\x85";
    CQlyDoc* doc = Applet(40, 30, hostile);
    // The same text goes in as the title, a note and the name of a value, so it reaches the export
    // by several routes.
    std::unique_ptr<CAction> note = CreateAction(ACT_SCROLL_NOTE);
    static_cast<CGeneralAction*>(note.get())->m_szText = hostile;
    doc->GetStartList()->Append(note);
    CValue value;
    value.Reset(CValue::KIND_TEXT);
    doc->AddValue(hostile, value);
    PickFolder(m_dir + "/out");
    CJavaExportJob job;
    ASSERT_EQ(job.Export(doc, nullptr), 0);
    const std::string page = Contents(job.m_strPagePath.str());
    EXPECT_NE(page.find("<title>&lt;/script&gt;&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;&#39;&#8230;</title>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The data is ASCII without a character that markup knows.
    fs::path dataPath;
    // The file names are made from the title, so the data file is found by its ending instead of
    // by spelling out the name.
    for (const auto& entry : fs::directory_iterator(m_dir + "/out"))
        if (entry.path().string().ends_with(".applet.js")) dataPath = entry.path();
    const std::string data = Contents(dataPath.string());
    EXPECT_EQ(data.find_first_of("<>&"), std::string::npos);
    // With a signed char, c > 0 rejects the bytes from 128 up as well as the null byte, and 127 is
    // the delete character.
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](char c) { return c > 0 && c != 127; }));
    EXPECT_NE(
        data.find(
            "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0022A\\u0026B\\u0022\\u003c/b\\u003e\\u0027\\u2026\""),
        std::string::npos);
}

TEST(ExportPage, ScriptStringsEscapeWhatMarkupOrScriptCouldRead) {
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        {"plain text 1.5", "\"plain text 1.5\""},
        {"a\"b\\c'd", "\"a\\u0022b\\u005cc\\u0027d\""},
        {"</script><!--&", "\"\\u003c/script\\u003e\\u003c!--\\u0026\""},
        {"line\r\nbreak\t", "\"line\\u000d\\u000abreak\\u0009\""},
        {"\x80\xe9\x7f", "\"\\u20ac\\u00e9\\u007f\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QyScriptString(c.text), c.literal) << c.text;
}

} // namespace

namespace {

// Runs the application's own document host against scripted dialogs. There is no fixture, so the
// test does its own setting up and cleaning up.
TEST(ExportQuestions, TheApplicationAsksWhereGifsAndExportsGo) {
    QyInstallResources(QuilloryResources());
    char pattern[] = "/tmp/qy_links_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir);
    QyResetResponders();
    {
        // The inner block ends the life of the host and the application before the responders are
        // reset and the directory is removed.
        CQlyApp app;
        CQlyAppDocHost host(app);
        CString filter, fileName, defaultExt;
        DWORD flags = 0;
        // Copies what the dialog was set up with while it exists, then chooses a file and returns
        // TRUE as if Save had been pressed.
        QySetFileDialogResponder([&](CFileDialog& dialog) {
            filter = dialog.QyFilter();
            fileName = dialog.m_ofn.lpstrFile;
            defaultExt = dialog.m_ofn.lpstrDefExt;
            flags = dialog.m_ofn.Flags;
            dialog.QySetChosen({CString((dir + "/frame.gif").c_str())});
            return TRUE;
        });
        CString path;
        EXPECT_TRUE(host.AskGifPath(&path));
        EXPECT_EQ(path.str(), dir + "/frame.gif");
        EXPECT_STREQ(filter, "GIF Files (*.gif)|*.gif||");
        EXPECT_STREQ(fileName, "Untitled.gif");
        EXPECT_STREQ(defaultExt, "gif");
        const DWORD expected = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_LONGNAMES;
        // Masking checks that the four flags are set and lets the dialog have others besides.
        EXPECT_EQ(flags & expected, expected);

        fs::create_directory(dir + "/picked");
        CString title;
        QySetDialogResponder([&](CDialog& d) -> UINT {
            d.GetWindowText(title);
            d.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, (dir + "/picked").c_str());
            return IDOK;
        });
        CString folder;
        EXPECT_TRUE(host.AskExportFolder("Choose Destination Directory", &folder));
        EXPECT_EQ(folder.str(), dir + "/picked");
        EXPECT_STREQ(title, "Choose Destination Directory");
        // Picking a folder must leave the current directory where it was.
        EXPECT_EQ(fs::current_path(), fs::path(dir));

        // Now both dialogs are cancelled, and each question must report that with FALSE.
        QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
        EXPECT_FALSE(host.AskGifPath(&path));
        QySetDialogResponder([](CDialog&) -> UINT { return 0; });
        EXPECT_FALSE(host.AskExportFolder("Choose Destination Directory", &folder));
    }
    QyResetResponders();
    fs::current_path(oldCwd);
    fs::remove_all(dir);
}

} // namespace
