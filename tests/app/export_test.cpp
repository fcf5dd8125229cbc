// The Export Others dialog and the export job behind Export To Java and the previews.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_doc_host.h"
#include "app/dir_picker_dlg.h"
#include "app/export_others_dlg.h"
#include "app/java_export_job.h"
#include "app/qly_app.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/gif_decoder.h"
#include "images/dib_surface.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"

namespace {

namespace fs = std::filesystem;

class ScratchHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    CString m_dir;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportJobTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        char pattern[] = "/tmp/qy_export_XXXXXX";
        m_dir = mkdtemp(pattern);
        fs::create_directories(m_dir + "/prog");
        fs::create_directories(m_dir + "/out");
        fs::create_directories(m_dir + "/start");
        m_oldCwd = fs::current_path();
        fs::current_path(m_dir + "/start");
        m_host.m_dir = CString((m_dir + "/prog").c_str());
        QySetDocHost(&m_host);
        m_app = std::make_unique<CWinApp>("Quillory");
        QyResetResponders();
        QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    }
    void TearDown() override {
        if (m_doc) m_doc->OnCloseDocument();
        QyResetResponders();
        m_app.reset();
        QySetDocHost(nullptr);
        fs::current_path(m_oldCwd);
        fs::remove_all(m_dir);
    }

    CQlyDoc* Applet(int width, int height, const char* title) {
        m_doc = new CQlyDoc;
        EXPECT_TRUE(m_doc->OnNewDocument());
        m_doc->SetAppletSize(width, height);
        m_doc->SetTitle(title);
        return m_doc;
    }
    // The folder picker types the folder and presses OK; an empty folder cancels it.
    void PickFolder(const std::string& folder) {
        QySetDialogResponder([folder](CDialog& dialog) -> UINT {
            if (folder.empty()) return 0;
            dialog.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, folder.c_str());
            return IDOK;
        });
    }

    std::string m_dir;
    fs::path m_oldCwd;
    ScratchHost m_host;
    std::unique_ptr<CWinApp> m_app;
    CQlyDoc* m_doc = nullptr;
};

TEST_F(ExportJobTest, ExportOthersChoosesTheFrameUnlessTheObjectsAreChecked) {
    const struct {
        const char* name;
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
             d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_SELECTED, BN_DOUBLECLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_EXPORT_SELECTED)));
             return 0;
         },
         IDOK, 1},
        {"cancel", [](CDialog&) -> UINT { return IDCANCEL; }, IDCANCEL, 0},
    };
    for (const auto& c : cases) {
        CExportOthersDlg dialog(nullptr);
        UINT frameChecked = 0;
        QySetDialogResponder([&](CDialog& d) {
            frameChecked = d.IsDlgButtonChecked(IDC_EXPORT_APPLET_FRAME);
            return c.turn(d);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_EQ(dialog.m_nExportChoice, c.choice) << c.name;
        EXPECT_EQ(frameChecked, UINT(BST_CHECKED)) << c.name;
    }
}

TEST_F(ExportJobTest, TheExportWritesThePageAndTheFrameItShows) {
    CQlyDoc* doc = Applet(40, 30, "Bouncing Ball.qly");
    doc->SetBackground(RGB(0, 128, 0));
    PickFolder(m_dir + "/out");
    CJavaExportJob job;
    ASSERT_EQ(job.Export(doc, nullptr), 0);
    EXPECT_EQ(job.m_strPagePath.str(), m_dir + "/out/Bouncing Ball.html");
    EXPECT_EQ(Contents(m_dir + "/out/Bouncing Ball.html"), job.m_strExportText.str());
    EXPECT_NE(job.m_strExportText.Find("<img src=\"Bouncing%20Ball.gif\" width=\"40\" height=\"30\""), -1);
    CGifDecoder gif((m_dir + "/out/Bouncing Ball.gif").c_str());
    ASSERT_EQ(gif.Decode(1), 0);
    EXPECT_EQ(gif.GetSurface()->GetPixel(20, 15), RGB(0, 128, 0));
    // The folder asked for was the current directory's, and it is the same afterwards.
    EXPECT_EQ(fs::current_path(), fs::path(m_dir + "/start"));
}

TEST_F(ExportJobTest, ACancelledOrUnwritableExportLeavesNoPage) {
    CQlyDoc* doc = Applet(40, 30, "Untitled");
    PickFolder("");
    CJavaExportJob cancelled;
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
    EXPECT_FALSE(fs::exists(m_dir + "/out/Untitled.gif"));
}

TEST(ExportPage, TitlesAndNamesCannotAddMarkup) {
    const CString page = QyExportPageText("<b>\"A&B\"</b>", "x\"y<z>.gif", 7, 9);
    EXPECT_NE(page.Find("<title>&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;</title>"), -1) << page.GetString();
    EXPECT_NE(page.Find("<img src=\"x%22y%3Cz%3E.gif\" width=\"7\" height=\"9\" alt=\"&lt;b&gt;"), -1)
        << page.GetString();
    EXPECT_EQ(page.Find("<b>"), -1);
}

}  // namespace

namespace {

TEST(ExportQuestions, TheApplicationAsksWhereGifsAndExportsGo) {
    QyInstallResources(QuilloryResources());
    char pattern[] = "/tmp/qy_links_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir);
    QyResetResponders();
    {
        CQlyApp app;
        CQlyAppDocHost host(app);
        CString filter, fileName, defaultExt;
        DWORD flags = 0;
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
        EXPECT_EQ(fs::current_path(), fs::path(dir));

        QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
        EXPECT_FALSE(host.AskGifPath(&path));
        QySetDialogResponder([](CDialog&) -> UINT { return 0; });
        EXPECT_FALSE(host.AskExportFolder("Choose Destination Directory", &folder));
    }
    QyResetResponders();
    fs::current_path(oldCwd);
    fs::remove_all(dir);
}

}  // namespace
