// The folder picker, run by scripted answers in a temporary folder that is also the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/dir_picker_dlg.h"
#include "platform/framework.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"

namespace {

namespace fs = std::filesystem;

// Runs the folder picker without a user and checks the folder it returns, the folders it makes and
// the messages it shows. A test passes a list of turns to Run; the dialog responder calls one each
// time the dialog wants an answer, and the turn fills in controls and returns the button to press.
// Message boxes are answered with OK and recorded with their text and id. Each test works in its
// own temporary folder, which is also the current directory, so relative names land there.
struct Box {
    std::string text;
    UINT helpId;
};

class DirPickerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        char pattern[] = "/tmp/qy_picker_XXXXXX";
        m_dir = mkdtemp(pattern);
        // Kept before the change, so that TearDown can go back to it.
        m_oldCwd = fs::current_path();
        fs::current_path(m_dir);
        QyResetResponders();
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.push_back({box.text.GetString(), box.id});
            return IDOK;
        });
    }
    void TearDown() override {
        QyResetResponders();
        // The current directory is put back before the folder is removed, so the process never
        // stands in a deleted directory.
        fs::current_path(m_oldCwd);
        fs::remove_all(m_dir);
    }

    // Each turn gets the dialog and returns the button to press; turns past the script press Cancel.
    INT_PTR Run(CDirPickerDlg& picker, std::vector<std::function<UINT(CDialog&)>> turns) {
        size_t turn = 0;
        // The responder uses this call's own locals, so it is meant for the DoModal below and is
        // replaced by the next Run.
        QySetDialogResponder([&](CDialog& dialog) -> UINT {
            return turn < turns.size() ? turns[turn++](dialog) : IDCANCEL;
        });
        const INT_PTR result = picker.DoModal();
        // Counts the scripted turns that ran, without the Cancel answers after them. A value of 2
        // therefore means that the dialog asked again after the first answer.
        m_turns = turn;
        return result;
    }
    static std::string Item(CDialog& dialog, int id) {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    static UINT Type(CDialog& dialog, const std::string& folder) {
        dialog.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, folder.c_str());
        // Returning IDOK lets typing a folder and pressing OK be a single turn.
        return IDOK;
    }
    // Double-clicks the folder list's line that names the folder.
    static void OpenInList(CDialog& dialog, const std::string& name) {
        const int count = static_cast<int>(dialog.SendDlgItemMessage(IDC_PICKER_FOLDER_LIST, LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            char line[300] = {};
            dialog.SendDlgItemMessage(IDC_PICKER_FOLDER_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            std::string s(line);
            // The list indents its lines with spaces, so these are dropped before the name is
            // compared.
            if (s.substr(s.find_first_not_of(' ')) != name) continue;
            // The line is selected before the notification is sent, because a double-click message
            // carries no line number and the dialog has to look at the selection.
            dialog.SendDlgItemMessage(IDC_PICKER_FOLDER_LIST, LB_SETCURSEL, i);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PICKER_FOLDER_LIST, LBN_DBLCLK),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, IDC_PICKER_FOLDER_LIST)));
            return;
        }
        ADD_FAILURE() << "no line " << name;
    }

    std::string m_dir;
    fs::path m_oldCwd;
    std::vector<Box> m_boxes;
    size_t m_turns = 0;
};

TEST_F(DirPickerTest, ANullStartFolderStartsInTheCurrentDirectory) {
    fs::create_directory(m_dir + "/sub");
    // The first argument is the start folder, here null; the third tells whether a missing folder
    // may be created.
    CDirPickerDlg picker(nullptr, "Choose Destination Directory", FALSE, OFN_HIDEREADONLY, nullptr);
    std::string edit, title;
    BOOL editFocused = FALSE, nameEditShown = TRUE;
    EXPECT_EQ(Run(picker, {[&](CDialog& d) {
                  // Everything is read inside the turn, while the dialog's controls exist, and
                  // compared after it has closed.
                  edit = Item(d, IDC_PICKER_FOLDER_EDIT);
                  CString caption;
                  d.GetWindowText(caption);
                  title = caption.GetString();
                  editFocused = ::GetFocus() == ::GetDlgItem(d.m_hWnd, IDC_PICKER_FOLDER_EDIT);
                  nameEditShown = ::IsWindowVisible(::GetDlgItem(d.m_hWnd, IDC_PICKER_NAME_EDIT));
                  return IDOK;
              }}),
              IDOK);
    EXPECT_EQ(edit, m_dir);
    EXPECT_EQ(title, "Choose Destination Directory");
    EXPECT_TRUE(editFocused);
    EXPECT_FALSE(nameEditShown);
    EXPECT_STREQ(picker.GetDirectory(), m_dir.c_str());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DirPickerTest, AMissingFolderIsMadeWithItsParentsWithoutAsking) {
    const std::string deep = m_dir + "/out/gifs/today";
    CDirPickerDlg picker(m_dir.c_str(), "Pick", TRUE, 0, nullptr);
    // Typed with a slash at the end, which the returned folder no longer has. None of the three
    // levels below the test folder exists yet.
    EXPECT_EQ(Run(picker, {[&](CDialog& d) { return Type(d, deep + "/"); }}), IDOK);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_STREQ(picker.GetDirectory(), deep.c_str());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DirPickerTest, RefusedFoldersTellWhyAndKeepTheDialogOpen) {
    // A plain file, so that a folder below it can't be made even when creating is allowed.
    std::ofstream(m_dir + "/plain") << "x";
    struct Case {
        std::string typed;
        BOOL create;
        std::string message;
        UINT helpId;
    } cases[] = {
        {"out*put", TRUE, "The directory specifiaction is invalid (out*put)", IDS_DIR_INVALID},
        {"", TRUE, "The directory specifiaction is invalid ()", IDS_DIR_INVALID},
        {m_dir + "/absent", FALSE, "The specified directory does not exist", IDS_DIR_MISSING},
        {m_dir + "/plain/below", TRUE, "Directory creation failed", IDS_DIR_CREATE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_boxes.clear();
        CDirPickerDlg picker(m_dir.c_str(), "Pick", c.create, 0, nullptr);
        BOOL editFocused = FALSE;
        // The first turn types the bad folder and presses OK. The second runs only if the dialog
        // stayed open; it notes the focus and cancels.
        EXPECT_EQ(Run(picker, {[&](CDialog& d) { return Type(d, c.typed); },
                               [&](CDialog& d) {
                                   editFocused = ::GetFocus() == ::GetDlgItem(d.m_hWnd, IDC_PICKER_FOLDER_EDIT);
                                   return static_cast<UINT>(IDCANCEL);
                               }}),
                  IDCANCEL);
        EXPECT_EQ(m_turns, 2u);  // still open after the message
        EXPECT_TRUE(editFocused);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, c.message);
        EXPECT_EQ(m_boxes[0].helpId, c.helpId);
        // The refused text must not leak into the result, which is empty after Cancel.
        EXPECT_STREQ(picker.GetDirectory(), "");
    }
    EXPECT_FALSE(fs::exists(m_dir + "/absent"));
}

TEST_F(DirPickerTest, CancelGivesAnEmptyFolder) {
    CDirPickerDlg picker(m_dir.c_str(), "Pick", TRUE, 0, nullptr);
    // The comma drops the IDOK that Type returns and presses Cancel instead, with the text already
    // typed.
    EXPECT_EQ(Run(picker, {[](CDialog& d) { return Type(d, "somewhere"), static_cast<UINT>(IDCANCEL); }}), IDCANCEL);
    EXPECT_STREQ(picker.GetDirectory(), "");
    EXPECT_FALSE(fs::exists(m_dir + "/somewhere"));
}

TEST_F(DirPickerTest, BrowsingPutsTheWholePathIntoTheFolderEdit) {
    // Deeper than 260 characters, with a capital that must survive.
    std::string deep = m_dir;
    // Each level adds 47 characters, 7 for the slash and name and 40 for the filler, so six levels
    // add 282 and pass 260 whatever the temporary folder's length.
    for (int i = 0; i < 6; ++i) deep += "/Level" + std::to_string(i) + std::string(40, 'x');
    fs::create_directories(deep + "/Inner");
    ASSERT_GT(deep.size(), 260u);
    CDirPickerDlg picker(deep.c_str(), "Pick", FALSE, 0, nullptr);
    std::string shown, afterRoot;
    EXPECT_EQ(Run(picker, {[&](CDialog& d) {
                  EXPECT_EQ(Item(d, IDC_PICKER_FOLDER_EDIT), deep);
                  OpenInList(d, "Inner");
                  shown = Item(d, IDC_PICKER_FOLDER_EDIT);
                  // Sends the notice of a changed drive without changing the selection; the edit
                  // must then show the root.
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PICKER_DRIVE_COMBO, CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_PICKER_DRIVE_COMBO)));
                  afterRoot = Item(d, IDC_PICKER_FOLDER_EDIT);
                  // Opened from the root, so the path must become "/tmp" and keep nothing of the
                  // deep folder shown before.
                  OpenInList(d, "tmp");
                  return IDOK;
              }}),
              IDOK);
    EXPECT_EQ(shown, deep + "/Inner");
    EXPECT_EQ(afterRoot, "/");
    EXPECT_STREQ(picker.GetDirectory(), "/tmp");
}

}  // namespace
