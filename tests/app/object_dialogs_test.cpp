// The dialogs of one object answered by scripts: Object Details lists, shows and renames objects;
// Animation Settings sets the interval and the cells, with its preview on a test clock.
#include "app/object_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSlider>
#include <filesystem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/animation_player.h"
#include "document/qly_doc.h"
#include "library/library_file.h"
#include "objects/animation_settings.h"
#include "objects/image_graphic.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "scripted_dialog_test.h"
#include "platform/base/clock.h"
#include "platform/framework/responder.h"
#include "platform/user/widget_class.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"
#include "storage/res_file.h"

namespace {

// In the Win32 API, LB_SETCURSEL moves the selection without notifying the dialog, so the
// LBN_SELCHANGE that a person's click causes is sent here by hand. Without it the name field and
// the preview would stay on the old line. Lines count from 0.
void SelectLine(CDialog& d, int line) {
    d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_SETCURSEL, line);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJECT_LIST, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_OBJECT_LIST)));
}

class ObjectDialogsTest : public ScriptedDialogTest {
protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        m_doc.SetAppletSize(200, 100);
    }
    // Added at the front: the last one added is the first line.
    CObjectNode* Add(const char* name, const RECT& rect, COLORREF fill) {
        // The returned pointer is used after the dialog has closed: the tests read the stored
        // names through it.
        auto* node = new CObjectNode;
        auto g = std::make_unique<CRectGraphic>(rect);
        g->SetFillColor(fill);
        node->SetGraphic(std::move(g));
        node->SetId(m_doc.TakeNextId());
        node->SetName(CString(name));
        // Every object goes directly behind the list head, which pushes the earlier ones back by
        // one. The head itself gets no line: three calls give three rows.
        node->InsertAfter(m_doc.GetHead());
        return node;
    }
    // Builds a new dialog on the same document each time, so what one run stores or selects is
    // there for the next. The script has to be set before the call, because DoModal returns only
    // when the dialog ends.
    INT_PTR Run() {
        CObjectDetailsDlg dialog(nullptr);
        dialog.SetObjectList(m_doc.GetHead());
        dialog.SetDocument(&m_doc);
        return dialog.DoModal();
    }

    CQlyDoc m_doc;
};

}  // namespace

TEST_F(ObjectDialogsTest, TheListShowsTheObjectsFrontToBackAndOpensOnTheSelectedOne) {
    Add("Back", {0, 0, 10, 10}, RGB(0, 0, 255));
    Add("Middle", {0, 0, 10, 10}, RGB(0, 255, 0))->SetSelected(TRUE);
    Add("Front", {0, 0, 10, 10}, RGB(255, 0, 0));
    Script({[](CDialog& d) {
        EXPECT_EQ(ListRows(d, IDC_OBJECT_LIST), (std::vector<std::string>{"Front", "Middle", "Back"}));
        EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 1);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Middle");
        SelectLine(d, 2);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Back");
        return static_cast<UINT>(IDCANCEL);
    }});
    EXPECT_EQ(Run(), IDCANCEL);
    // Looking through the lines and cancelling must not count as a change.
    EXPECT_FALSE(m_doc.IsModified());

    // Without a selection the front object is the current one.
    m_doc.GetHead()->SetSelectedAll(FALSE);
    Script({[](CDialog& d) {
        EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 0);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Front");
        return static_cast<UINT>(IDCANCEL);
    }});
    Run();
}

TEST_F(ObjectDialogsTest, ApplyRenamesTheLinesObjectAndMarksTheDocumentModified) {
    CObjectNode* back = Add("Back", {0, 0, 10, 10}, RGB(0, 0, 255));
    CObjectNode* middle = Add("Middle", {0, 0, 10, 10}, RGB(0, 255, 0));
    CObjectNode* front = Add("Front", {0, 0, 10, 10}, RGB(255, 0, 0));
    Script({[](CDialog& d) {
                SelectLine(d, 1);
                // An empty name keeps its line, and the lines after it keep their objects.
                d.SetDlgItemText(IDC_OBJECT_NAME, "");
                d.QyPress(IDC_OBJECT_APPLY);
                SelectLine(d, 2);
                d.SetDlgItemText(IDC_OBJECT_NAME, "Ground");
                return static_cast<UINT>(IDC_OBJECT_APPLY);
            },
            [](CDialog& d) {
                EXPECT_EQ(ListRows(d, IDC_OBJECT_LIST), (std::vector<std::string>{"Front", "", "Ground"}));
                EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 2);
                SelectLine(d, 0);
                d.SetDlgItemText(IDC_OBJECT_NAME, "Top");
                // The name typed last was never applied. OK has to store it too, which the check
                // for "Top" on the front object proves.
                return static_cast<UINT>(IDOK);
            }});
    EXPECT_EQ(Run(), IDOK);
    CString name;
    front->GetName(&name);
    EXPECT_STREQ(name, "Top");
    middle->GetName(&name);
    EXPECT_STREQ(name, "");
    back->GetName(&name);
    EXPECT_STREQ(name, "Ground");
    // A rename is saved with the document, so closing asks about it.
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ObjectDialogsTest, ANameOverThirtyOneCharactersIsRefused) {
    CObjectNode* node = Add("Only", {0, 0, 10, 10}, RGB(255, 0, 0));
    BOOL stillOpen = FALSE;
    Script({[](CDialog& d) {
                // 32 is the shortest length over the limit, so a check that is off by one would
                // let it through.
                d.SetDlgItemText(IDC_OBJECT_NAME, std::string(32, 'n').c_str());
                return static_cast<UINT>(IDOK);
            },
            [&](CDialog&) {
                // This turn is reached only if OK left the dialog open. It then cancels, so the
                // refused name must not reach the object.
                stillOpen = TRUE;
                return static_cast<UINT>(IDCANCEL);
            }});
    Run();
    EXPECT_TRUE(stillOpen);
    // Stops the test here if there was no message, since the next line indexes the first one.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Please enter no more than 31 characters.");
    CString name;
    node->GetName(&name);
    EXPECT_STREQ(name, "Only");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ObjectDialogsTest, ThePreviewShowsTheLinesObjectInsideAFrame) {
    Add("Green", {0, 0, 40, 40}, RGB(0, 255, 0));
    Add("Red", {0, 0, 40, 40}, RGB(255, 0, 0));
    COLORREF corner = 0, inside = 0;
    Script({[&](CDialog& d) {
        auto& dialog = static_cast<CObjectDetailsDlg&>(d);
        SelectLine(d, 1);
        d.SendMessage(WM_PAINT);
        CDibSurface* preview = dialog.m_pPreviewImage;
        EXPECT_NE(preview, nullptr);
        if (preview) {
            // The corner pixel belongs to the black frame, while (30, 30) lies well inside the
            // object's area. Both are copied out because the surface belongs to the dialog, which
            // is gone after Run.
            corner = preview->GetPixel(0, 0);
            inside = preview->GetPixel(30, 30);
        }
        return static_cast<UINT>(IDCANCEL);
    }});
    Run();
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(inside, RGB(0, 255, 0));
}

namespace {

// Sends what a trackbar sends its dialog when a person lets go of it at the position.
void MoveSlider(CDialog& d, int id, int position) {
    // TBM_SETPOS moves the thumb but sends the dialog no scroll message, hence the WM_HSCROLL
    // after it.
    d.SendDlgItemMessage(id, TBM_SETPOS, TRUE, position);
    // TB_ENDTRACK carries no position, so the dialog has to ask the control for it. The handle in
    // the last argument tells it which of its sliders moved.
    d.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, id)));
}

int SliderPos(CDialog& d, int id) { return static_cast<int>(d.SendDlgItemMessage(id, TBM_GETPOS)); }

// Win32 has a message to set a trackbar's tick frequency but none to read it back, so the Qt
// slider behind the control is asked. A control that is missing or no slider gives -1, which
// matches no expected interval.
int TickInterval(CDialog& d, int id) {
    auto* slider = qobject_cast<QSlider*>(QyWidgetOf(::GetDlgItem(d.m_hWnd, id)));
    return slider ? slider->tickInterval() : -1;
}

class AnimationSettingsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }
    void SetUp() override {
        QyResetResponders();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qy_anim_dlg_XXXXXX";
        m_dir = mkdtemp(pattern);
        ASSERT_TRUE(m_file.CreateResFile((m_dir + "/cells.qly").c_str(), TRUE));
        // Two cells of one colour each: red, then green.
        for (const auto& [id, color] : {std::pair<LONG, COLORREF>{128, RGB(255, 0, 0)}, {129, RGB(0, 255, 0)}}) {
            // The two cells are stored under the neighbouring ids 128 and 129. The image object is
            // given only 128, and the play test finds the green of 129 as its second cell.
            CDibSurface cell;
            ASSERT_EQ(cell.Create(40, 20, 32, TRUE), 0);
            cell.Fill(color);
            ASSERT_GT(QyWriteImageRecord(&m_file, id, cell), 0);
        }
    }
    void TearDown() override {
        QyResetResponders();
        // The node's graphic holds a pointer to m_file, so the node goes before the file is
        // closed, and the file is closed before its directory is removed.
        m_node.reset();
        m_file.CloseResFile();
        std::filesystem::remove_all(m_dir);
    }
    // An image object of the given number of cells, with settings of the interval and cell count.
    CObjectNode* Object(int cells, int interval, int animatedCells) {
        auto image = std::make_unique<CImageGraphic>(128, &m_file);
        image->SetFromLibrary(FALSE);
        image->SetCellCount(cells);
        // The assignment frees the node of an earlier call, so pointers from that call are dead
        // afterwards. This lets one test go through several objects.
        m_node = std::make_unique<CObjectNode>();
        m_node->SetGraphic(std::move(image));
        m_node->SetId(1);
        // The cell count comes first here, the reverse of the order in Object's own parameters.
        m_node->SetCellsAndInterval(animatedCells, interval);
        return m_node.get();
    }
    INT_PTR Run(std::function<UINT(CAnimationSettingsDlg&)> turn) {
        // The turn is copied into the responder, which stays installed after Run returns. The cast
        // holds only while the animation dialog is the one being answered, so a turn must not open
        // a dialog of another class.
        QySetDialogResponder([turn](CDialog& d) -> UINT { return turn(static_cast<CAnimationSettingsDlg&>(d)); });
        CAnimationSettingsDlg dialog(m_node.get(), &m_doc, nullptr, TRUE, TRUE);
        return dialog.DoModal();
    }
    CAnimationSettings* Settings() { return m_node->GetAnimation(); }

    std::string m_dir;
    CResFile m_file;
    CQlyDoc m_doc;
    std::unique_ptr<CObjectNode> m_node;
};

}  // namespace

// The interval is in milliseconds and the text in seconds with two decimals: 1250 reads "1.25".
// The slider keeps to 10 through 10000, so a move to 0 shows "0.01" and one to 20000 shows
// "10.00".
TEST_F(AnimationSettingsTest, TheSpeedShowsSecondsAndCancelPutsTheIntervalBack) {
    Object(2, 1250, 2);
    Run([](CAnimationSettingsDlg& d) {
        EXPECT_EQ(Item(d, IDC_ANIM_SPEED_TEXT), "1.25");
        EXPECT_EQ(TickInterval(d, IDC_ANIM_SPEED), 500);
        MoveSlider(d, IDC_ANIM_SPEED, 0);
        EXPECT_EQ(Item(d, IDC_ANIM_SPEED_TEXT), "0.01");
        MoveSlider(d, IDC_ANIM_SPEED, 20000);
        EXPECT_EQ(Item(d, IDC_ANIM_SPEED_TEXT), "10.00");
        // The object sees each move at once.
        EXPECT_EQ(d.m_pSettings->GetInterval(), 10000);
        return static_cast<UINT>(IDCANCEL);
    });
    EXPECT_EQ(Settings()->GetInterval(), 1250);

    // The second run starts from the restored settings and ends with OK, which keeps the values
    // that the moves have already put into the object.
    EXPECT_EQ(Run([](CAnimationSettingsDlg& d) {
                  MoveSlider(d, IDC_ANIM_SPEED, 500);
                  MoveSlider(d, IDC_ANIM_CELLS, 1);
                  return static_cast<UINT>(IDOK);
              }),
              IDOK);
    EXPECT_EQ(Settings()->GetInterval(), 500);
    EXPECT_EQ(Settings()->GetCellCount(), 1);
}

// An interval of 0 and a count of 0 lie below both sliders' ranges. Opening the dialog raises them
// to 10 and 1 in the object itself, before any slider is touched, so Cancel has something to undo.
TEST_F(AnimationSettingsTest, EmptySettingsOpenAtTheLowerEndsAndAreStoredSoAtOnce) {
    Object(5, 0, 0);
    Run([](CAnimationSettingsDlg& d) {
        EXPECT_EQ(SliderPos(d, IDC_ANIM_SPEED), 10);
        EXPECT_EQ(SliderPos(d, IDC_ANIM_CELLS), 1);
        EXPECT_EQ(d.m_pSettings->GetInterval(), 10);
        EXPECT_EQ(d.m_pSettings->GetCellCount(), 1);
        EXPECT_EQ(Item(d, IDC_ANIM_CELLS_TEXT), "1");
        return static_cast<UINT>(IDCANCEL);
    });
    // Cancel gives back what the object had.
    EXPECT_EQ(Settings()->GetInterval(), 0);
    EXPECT_EQ(Settings()->GetCellCount(), 0);
}

TEST_F(AnimationSettingsTest, TheCellSliderFollowsTheObjectsCells) {
    struct Case {
        int cells;
        BOOL shown;
        int ticks;
        const char* text;
    };
    // The tick spacing widens with the number of cells, so that long sliders stay readable: 1 at
    // 40 cells, 5 at 60, 10 at 150. The -2 of the one-cell case is never compared, because its
    // slider is hidden.
    const Case cases[] = {{1, FALSE, -2, "1"}, {40, TRUE, 1, "3"}, {60, TRUE, 5, "3"}, {150, TRUE, 10, "3"}};
    for (const Case& c : cases) {
        Object(c.cells, 200, 3);
        Run([&](CAnimationSettingsDlg& d) {
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(d.m_hWnd, IDC_ANIM_CELLS)), c.shown) << c.cells;
            if (c.shown) {
                EXPECT_EQ(TickInterval(d, IDC_ANIM_CELLS), c.ticks) << c.cells;
            }
            EXPECT_EQ(Item(d, IDC_ANIM_CELLS_TEXT), c.text) << c.cells;
            // Ends with OK on purpose: Cancel would restore the count and so hide a wrong write.
            // With one cell the text reads "1", yet the stored count must still be 3.
            return static_cast<UINT>(IDOK);
        });
        // A slider not in use leaves the count alone.
        EXPECT_EQ(Settings()->GetCellCount(), 3) << c.cells;
    }
}

TEST_F(AnimationSettingsTest, PlayShowsTheCellsInTurnAndACellMoveRestartsThePreview) {
    Object(2, 100, 2);
    TestClock clock(1000);
    COLORREF still = 0, first = 0, second = 0;
    int cellsAfterMove = 0;
    BOOL stoppedByOk = FALSE;
    Run([&](CAnimationSettingsDlg& d) {
        // The window is painted at once, so that the pixels read next are those of the current
        // state. (43, 43) lies inside the picture, (12, 12) on its black frame.
        d.Invalidate();
        d.UpdateWindow();
        {
            CClientDC dc(&d);
            still = dc.GetPixel(43, 43);
            EXPECT_EQ(dc.GetPixel(12, 12), RGB(0, 0, 0));
        }
        // Setting the check mark alone does not notify the dialog; the press after it starts the
        // player and the timer.
        d.CheckDlgButton(IDC_ANIM_PLAY, BST_CHECKED);
        d.QyPress(IDC_ANIM_PLAY);
        EXPECT_NE(d.m_pPlayer, nullptr);
        EXPECT_NE(d.m_nTimer, 0u);
        d.Invalidate();
        d.UpdateWindow();
        {
            CClientDC dc(&d);
            first = dc.GetPixel(43, 43);
        }
        // Exactly one interval passes, from 1000 to 1100, and the timer message is sent by hand,
        // so the step to the green cell does not depend on real time.
        clock.Advance(100);
        d.SendMessage(WM_TIMER, QY_ANIMATION_PREVIEW_TIMER);
        {
            CClientDC dc(&d);
            second = dc.GetPixel(43, 43);
        }
        MoveSlider(d, IDC_ANIM_CELLS, 1);
        // 0 stands for no player at all, so the expected 1 proves both that the preview still
        // plays and that it took over the new count.
        cellsAfterMove = d.m_pPlayer ? d.m_pPlayer->m_nCells : 0;
        // OK is called from inside the turn so that the player can be checked while the dialog
        // object still exists. The turn then has no command left to give and returns 0.
        d.OnOK();
        stoppedByOk = d.m_pPlayer == nullptr;
        return static_cast<UINT>(0);
    });
    EXPECT_EQ(still, RGB(255, 0, 0));
    EXPECT_EQ(first, RGB(255, 0, 0));
    EXPECT_EQ(second, RGB(0, 255, 0));
    EXPECT_EQ(cellsAfterMove, 1);
    EXPECT_TRUE(stoppedByOk);
    EXPECT_EQ(Settings()->GetCellCount(), 1);
}
