// The applet dialogs answered by scripts: Applet Details with its colour grid and Set Default, Link
// Special and Export Others.
#include "app/applet_dialogs.h"
#include "app/export_others_dlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "mouse_input.h"
#include "platform/framework.h"
#include "scripted_dialog_test.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

// Opens the applet dialogs modally while scripts play the user, then checks the controls, the
// document, the undo menu and the stored defaults. A script is a list of steps: a step inspects or
// edits the open dialog and returns the id of the button to press, and the next step runs if that
// press left the dialog open. Scripts are queued before DoModal, which does not return until the
// dialog has ended. The fixture holds one document and a temporary program directory, so details
// cases looped within one test share that document and rely on Cancel leaving it unchanged.
BOOL Shown(CDialog& d, int id) { return ::IsWindowVisible(::GetDlgItem(d.m_hWnd, id)); }
BOOL Enabled(CDialog& d, int id) { return ::IsWindowEnabled(::GetDlgItem(d.m_hWnd, id)); }

// Presses a button from inside a step, so the step can go on to inspect the result. Returning the
// id from the step presses it after the step's own checks instead.
void Click(CDialog& d, int id) { d.QyPress(static_cast<UINT>(id)); }

// Builds the notification by hand: the id goes in the low word, the notification code in the high
// word and the control's window in lParam. SendMessage is synchronous, so the dialog has handled
// it when this returns.
void DoubleClick(CDialog& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, id)));
}

constexpr int kRedCell = 74;  // 0xFF0000 in the built-in colour table

class AppletDialogsTest : public ScriptedDialogTest {
protected:
    // The pattern has to be a writable array because mkdtemp replaces the X characters in place.
    // The program directory is set before a test body runs, so what the app stores under it goes
    // into a fresh directory for each test. Width 430, height 230 and white are the baseline the
    // tests compare against.
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        char pattern[] = "/tmp/qy_applet_dlg_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_app = std::make_unique<CQlyApp>();
        m_app->m_strProgramDir = CString(m_dir.c_str());
        m_doc.SetAppletSize(430, 230);
        m_doc.SetBackground(RGB(255, 255, 255));
    }
    // The app is destroyed before its program directory is deleted. The document is a member, so
    // it is built before the app and outlives it.
    void TearDown() override {
        ScriptedDialogTest::TearDown();
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }
    INT_PTR RunAppletDetails() {
        CAppletDetailsDlg dialog(&m_doc, nullptr);
        return dialog.DoModal();
    }
    // Reads the record back through the app rather than from disk. The vector starts zeroed and
    // must have the full record size, because the app is given a bare pointer without a length.
    std::vector<BYTE> StoredDefaults() {
        std::vector<BYTE> bytes(QY_APPLET_DEFAULTS_SIZE);
        m_app->LoadAppletDefaults(reinterpret_cast<LONG*>(bytes.data()));
        return bytes;
    }
    // Copies the bytes out instead of casting, so the offset needs no alignment. It is not range
    // checked: offset plus the size of a LONG must stay within the record.
    static LONG At(const std::vector<BYTE>& bytes, size_t offset) {
        LONG v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    // Lets the undo manager update a recording menu item and returns the text it was given, so the
    // check covers the wording the user would see.
    static CString UndoText(CQlyDoc* doc) {
        RecordingCmdUI item;
        doc->GetUndoManager()->UpdateUndoMenu(&item);
        return item.text;
    }

    std::string m_dir;
    std::unique_ptr<CQlyApp> m_app;
    CQlyDoc m_doc;
};

}  // namespace

TEST_F(AppletDialogsTest, TheDialogOpensOnTheDocumentsAccess) {
    struct Case {
        LONG access;
        const char* url;
        int checked;
        BOOL urlEnabled;
        const char* shownUrl;
    };
    // An access of 20 with an address opens on the URL choice, although confirming that choice in
    // the next test stores 12. The choice shown therefore does not stand for a single access
    // value.
    const Case cases[] = {
        {ACCESS_ONLINE, "", IDC_ACCESS_ONLINE, FALSE, ""},
        {ACCESS_LOCAL, "", IDC_ACCESS_LOCAL_FILE, FALSE, ""},
        {20, "http://example.org/a", IDC_ACCESS_URL, TRUE, "http://example.org/a"},
    };
    for (const Case& c : cases) {
        const CString url(c.url);
        m_doc.SetAccess(c.access, &url);
        Script({[&](CDialog& d) {
            EXPECT_EQ(Item(d, IDC_APPLET_WIDTH), "430");
            EXPECT_EQ(Item(d, IDC_APPLET_HEIGHT), "230");
            // All three radio buttons are checked, so a case also fails if a second one is left
            // on.
            for (int id : {IDC_ACCESS_LOCAL_FILE, IDC_ACCESS_ONLINE, IDC_ACCESS_URL})
                EXPECT_EQ(d.IsDlgButtonChecked(id), id == c.checked ? 1u : 0u) << c.access << " " << id;
            EXPECT_EQ(Enabled(d, IDC_URL_EDIT), c.urlEnabled) << c.access;
            EXPECT_EQ(Item(d, IDC_URL_EDIT), c.shownUrl);
            // The swatch is there to be clicked, yet never shown.
            EXPECT_FALSE(Shown(d, IDC_COLOR_SWATCH));
            return static_cast<UINT>(IDCANCEL);
        }});
        EXPECT_EQ(RunAppletDetails(), IDCANCEL);
    }
}

TEST_F(AppletDialogsTest, OkAppliesEverythingAsOneUndoableChange) {
    // The starting values are the opposite of what the script chooses, so a dialog that applied
    // nothing would fail the checks below.
    m_doc.SetAccess(ACCESS_ONLINE, nullptr);
    m_doc.SetTransparent(FALSE);
    m_doc.SetJavaOnlyHtml(TRUE);
    Script({[&](CDialog& d) {
        d.SetDlgItemText(IDC_APPLET_WIDTH, "200");
        d.SetDlgItemText(IDC_APPLET_HEIGHT, "120");
        d.CheckDlgButton(IDC_OPT_TRANSPARENT, 1);
        d.CheckDlgButton(IDC_OPT_JAVA_ONLY, 0);
        // Choosing the URL access enables the address box, which is verified before text is put
        // into it.
        Click(d, IDC_ACCESS_URL);
        EXPECT_TRUE(Enabled(d, IDC_URL_EDIT));
        d.SetDlgItemText(IDC_URL_EDIT, "http://a.b/c");
        return static_cast<UINT>(IDOK);
    }});
    EXPECT_EQ(RunAppletDetails(), IDOK);
    SIZE size{0, 0};
    m_doc.GetAppletSize(&size);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 120);
    EXPECT_EQ(m_doc.GetAccess(), 12);
    EXPECT_STREQ(m_doc.GetURL(), "http://a.b/c");
    EXPECT_TRUE(m_doc.IsTransparent());
    EXPECT_FALSE(m_doc.IsJavaOnlyHtml());
    EXPECT_STREQ(UndoText(&m_doc), "Undo Change Applet Details");

    // Local File clears the URL.
    Script({[&](CDialog& d) {
        Click(d, IDC_ACCESS_LOCAL_FILE);
        EXPECT_FALSE(Enabled(d, IDC_URL_EDIT));
        return static_cast<UINT>(IDOK);
    }});
    EXPECT_EQ(RunAppletDetails(), IDOK);
    EXPECT_EQ(m_doc.GetAccess(), ACCESS_LOCAL);
    EXPECT_STREQ(m_doc.GetURL(), "");

    // One Undo takes back the second dialog run as a whole: access and address return together to
    // what the first run applied, not to the state before both runs.
    m_doc.GetUndoManager()->Undo(&m_doc);
    EXPECT_EQ(m_doc.GetAccess(), 12);
    EXPECT_STREQ(m_doc.GetURL(), "http://a.b/c");
}

TEST_F(AppletDialogsTest, FieldsThatFailTheirChecksKeepTheDialogOpenAndApplyNothing) {
    // 0 and 65536 lie just outside the range of 1 to 65535, while "wide" is no number at all and
    // gets a different message.
    const struct {
        int id;
        std::string text;
        const char* message;
    } cases[] = {
        {IDC_APPLET_WIDTH, "0", "Please enter an integer between 1 and 65535."},
        {IDC_APPLET_HEIGHT, "65536", "Please enter an integer between 1 and 65535."},
        {IDC_APPLET_WIDTH, "wide", "Please enter an integer."},
        // One character short of the stored field: the URL keeps its terminator and its length.
        {IDC_URL_EDIT, std::string(QY_MAX_URL_CHARS + 1, 'u'), "Please enter no more than 1023 characters."},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so messages from the previous case must be
        // dropped for the count of one to hold.
        m_boxes.clear();
        BOOL stillOpen = FALSE;
        Script({[&](CDialog& d) {
                    // The URL choice is made in all cases so that the address box is enabled for
                    // the row that fills it.
                    Click(d, IDC_ACCESS_URL);
                    d.SetDlgItemText(c.id, c.text.c_str());
                    return static_cast<UINT>(IDOK);
                },
                [&](CDialog&) {
                    // This step is reached only if OK was refused. It records that and then
                    // cancels, since the dialog would otherwise stay open.
                    stillOpen = TRUE;
                    return static_cast<UINT>(IDCANCEL);
                }});
        EXPECT_EQ(RunAppletDetails(), IDCANCEL);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], c.message);
        SIZE size{0, 0};
        m_doc.GetAppletSize(&size);
        EXPECT_EQ(size.cx, 430);
        // With no undo step recorded, the refused OK did not leave even an empty change behind.
        EXPECT_EQ(m_doc.GetUndoManager()->GetStep(), nullptr);
    }
}

TEST_F(AppletDialogsTest, SetDefaultWritesTheDefaultsRecordAndLeavesTheDocumentAlone) {
    m_doc.SetAccess(ACCESS_ONLINE, nullptr);
    m_doc.SetBackground(RGB(1, 2, 3));
    m_doc.SetSystemPalette(TRUE);
    // The width is changed in the dialog but never confirmed, so the record must come from the
    // controls: 300 from the edit, 230 still from the document's height.
    Script({[&](CDialog& d) {
                d.SetDlgItemText(IDC_APPLET_WIDTH, "300");
                return static_cast<UINT>(IDC_SET_DEFAULT);
            },
            [&](CDialog& d) {
                // Set Default has IDABORT's id and must not end the dialog.
                EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
                return static_cast<UINT>(IDCANCEL);
            }});
    RunAppletDetails();
    std::vector<BYTE> stored = StoredDefaults();
    EXPECT_EQ(At(stored, 0), 300);
    EXPECT_EQ(At(stored, 4), 230);
    EXPECT_EQ(At(stored, 8), -1);
    // The address is text starting at byte 12, so a zero there means an empty one. Its 1023
    // characters and terminator take 1024 bytes, which puts the next field at 12 + 1024 = 1036.
    EXPECT_EQ(stored[12], 0);
    EXPECT_EQ(At(stored, 1036), 0);
    EXPECT_EQ(static_cast<COLORREF>(At(stored, 1040)), RGB(1, 2, 3));
    EXPECT_EQ(At(stored, 1048), 1);
    EXPECT_EQ(At(stored, 1052), 0x00010000);
    SIZE size{0, 0};
    m_doc.GetAppletSize(&size);
    EXPECT_EQ(size.cx, 430);

    Script({[&](CDialog& d) {
        Click(d, IDC_ACCESS_URL);
        d.SetDlgItemText(IDC_URL_EDIT, "http://a.b/c");
        // Here the button is pressed within the step and the dialog then cancelled. The record
        // keeps the new access and address, while the document still has online access.
        Click(d, IDC_SET_DEFAULT);
        return static_cast<UINT>(IDCANCEL);
    }});
    RunAppletDetails();
    stored = StoredDefaults();
    EXPECT_EQ(At(stored, 8), 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data() + 12)), "http://a.b/c");
    EXPECT_EQ(m_doc.GetAccess(), ACCESS_ONLINE);
}

TEST_F(AppletDialogsTest, TheColourButtonOpensAGridWhosePickBecomesTheBackground) {
    Script({[&](CDialog& d) {
        // The cast holds because RunAppletDetails creates this dialog type. It gives the step
        // access to the open grid and to the colour picked so far.
        auto& dialog = static_cast<CAppletDetailsDlg&>(d);
        Click(d, IDC_BACKGROUND_COLOR);
        CColorPopupGrid* grid = dialog.m_pColorPopupGrid;
        EXPECT_NE(grid, nullptr);
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing grid is
        // handled by cancelling before the pointer is used.
        if (!grid) return static_cast<UINT>(IDCANCEL);
        // The cell rectangle is relative to the grid, so the point three pixels inside its corner
        // is converted to screen coordinates for the click.
        const RECT r = grid->GetCellRect(kRedCell);
        QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, {r.left + 3, r.top + 3}));
        // Pending messages are run before checking that the grid has gone. From here the old
        // pointer must not be used, and the second opening reads the member again.
        QyPumpMessages();
        EXPECT_EQ(dialog.m_pColorPopupGrid, nullptr);
        EXPECT_EQ(dialog.m_crColor, RGB(255, 0, 0));
        // A grid released outside its cells closes without a change.
        Click(d, IDC_BACKGROUND_COLOR);
        grid = dialog.m_pColorPopupGrid;
        EXPECT_NE(grid, nullptr);
        // The point lies 40 pixels left of and above the grid. The colour must stay the red picked
        // before, not fall back to the white the dialog opened with.
        if (grid) QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, {-40, -40}));
        QyPumpMessages();
        EXPECT_EQ(dialog.m_pColorPopupGrid, nullptr);
        EXPECT_EQ(dialog.m_crColor, RGB(255, 0, 0));
        return static_cast<UINT>(IDOK);
    }});
    EXPECT_EQ(RunAppletDetails(), IDOK);
    EXPECT_EQ(m_doc.GetBackground(), RGB(255, 0, 0));
}

TEST_F(AppletDialogsTest, LinkSpecialOpensOnTheStoredTarget) {
    struct Case {
        const char* stored;
        int line;
        BOOL frameShown;
        const char* target;
        const char* frameName;
    };
    const Case cases[] = {
        {"_top", 2, FALSE, "_top", ""},
        {"_blank", 0, FALSE, "_blank", ""},
        {"_self", 3, FALSE, "_self", ""},
        {"_TOP", 4, TRUE, "", "_TOP"},
        {"menu", 4, TRUE, "", "menu"},
        {"", 4, TRUE, "", ""},
    };
    for (const Case& c : cases) {
        CLinkSpecialDlg dialog(nullptr);
        // The stored target and page go into fixed character buffers before DoModal. The results
        // come back in separate string members, where a target and a frame name exclude each
        // other.
        std::strcpy(dialog.m_szTarget, c.stored);
        std::strcpy(dialog.m_szPage, "next.html");
        Script({[&](CDialog& d) {
            EXPECT_EQ(d.SendDlgItemMessage(IDC_LINK_TARGET, LB_GETCOUNT), 5);
            EXPECT_EQ(d.SendDlgItemMessage(IDC_LINK_TARGET, LB_GETCURSEL), c.line) << c.stored;
            EXPECT_EQ(Shown(d, IDC_LINK_FRAME_NAME), c.frameShown) << c.stored;
            EXPECT_EQ(Shown(d, IDC_LINK_FRAME_LABEL), c.frameShown) << c.stored;
            EXPECT_EQ(Item(d, IDC_LINK_PAGE), "next.html");
            return static_cast<UINT>(IDOK);
        }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_STREQ(dialog.m_strTarget, c.target) << c.stored;
        EXPECT_STREQ(dialog.m_strFrameName, c.frameName) << c.stored;
        EXPECT_STREQ(dialog.m_strPage, "next.html");
    }
}

TEST_F(AppletDialogsTest, LinkSpecialShowsTheFrameNameOnlyForOtherFrame) {
    CLinkSpecialDlg dialog(nullptr);
    std::strcpy(dialog.m_szTarget, "_parent");
    Script({[&](CDialog& d) {
        // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand. Without it
        // the dialog would not learn of the new selection and could not update the frame name
        // controls.
        auto select = [&](int line) {
            d.SendDlgItemMessage(IDC_LINK_TARGET, LB_SETCURSEL, line);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LINK_TARGET, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_LINK_TARGET)));
        };
        select(4);
        EXPECT_TRUE(Shown(d, IDC_LINK_FRAME_NAME));
        EXPECT_TRUE(Enabled(d, IDC_LINK_FRAME_NAME));
        d.SetDlgItemText(IDC_LINK_FRAME_NAME, "contents");
        d.SetDlgItemText(IDC_LINK_PAGE, "a.html");
        return static_cast<UINT>(IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // With the last line selected the target comes back empty and the typed name is returned
    // instead, so callers need to look at both members.
    EXPECT_STREQ(dialog.m_strTarget, "");
    EXPECT_STREQ(dialog.m_strFrameName, "contents");
    EXPECT_STREQ(dialog.m_strPage, "a.html");

    // A frame name over 255 characters is refused.
    CLinkSpecialDlg second(nullptr);
    m_boxes.clear();
    Script({[&](CDialog& d) {
                // 256 characters is one more than the limit. OK is refused with a message and the
                // second step has to cancel.
                d.SetDlgItemText(IDC_LINK_FRAME_NAME, std::string(256, 'f').c_str());
                return static_cast<UINT>(IDOK);
            },
            [&](CDialog&) { return static_cast<UINT>(IDCANCEL); }});
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Please enter no more than 255 characters.");
}

TEST_F(AppletDialogsTest, ExportOthersChoosesTheFrameUnlessTheObjectsAreChecked) {
    CExportOthersDlg atOnce(nullptr);
    Script({[](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_EXPORT_APPLET_FRAME), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_EXPORT_SELECTED), 0u);
        return static_cast<UINT>(IDOK);
    }});
    EXPECT_EQ(atOnce.DoModal(), IDOK);
    EXPECT_EQ(atOnce.m_nExportChoice, 0);

    // A double click on a choice acts as OK.
    CExportOthersDlg doubleClicked(nullptr);
    Script({[](CDialog& d) {
        // Sets the check first, because the bare double click message sent next does not move the
        // selection as a real mouse click would.
        d.CheckRadioButton(IDC_EXPORT_APPLET_FRAME, IDC_EXPORT_SELECTED, IDC_EXPORT_SELECTED);
        DoubleClick(d, IDC_EXPORT_SELECTED);
        // The double click has already ended the dialog, so there is no button left to press. The
        // IDOK from DoModal thus comes from the double click itself.
        return static_cast<UINT>(0);
    }});
    EXPECT_EQ(doubleClicked.DoModal(), IDOK);
    EXPECT_EQ(doubleClicked.m_nExportChoice, 1);
}
