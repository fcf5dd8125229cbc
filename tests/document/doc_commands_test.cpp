// The document's applet-wide commands: Animation, Font, Object Details, Fit Applet To Selection, the
// Grid moves and the frame's pixels.
#include <cstring>
#include <functional>

#include "doc_fixture.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "objects/animation_settings.h"
#include "objects/text_graphic.h"
#include "platform/framework/responder.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

// The application's dialogs as a test plays them.
class DialogHost : public FakeHost {
public:
    // Runs the test's m_animation in place of the dialog, or answers IDCANCEL when none is set.
    // The count and the parent are recorded first, so they can be checked whatever the answer was.
    INT_PTR RunAnimationSettings(CObjectNode* node, CQlyDoc* doc, CWnd* parent) override {
        ++m_animationRuns;
        m_parent = parent;
        return m_animation ? m_animation(node, doc) : IDCANCEL;
    }
    void RunObjectDetails(CQlyDoc*, CWnd* parent) override {
        ++m_detailsRuns;
        m_parent = parent;
    }
    // Only calls through this setter count in m_fontSets. A test that assigns m_font itself
    // prepares the default without being counted.
    void SetDefaultFont(const LOGFONT* font, COLORREF color) override {
        m_font = *font;
        m_color = color;
        ++m_fontSets;
    }
    void GetDefaultFont(LOGFONT* font, COLORREF* color) override {
        *font = m_font;
        *color = m_color;
    }

    // Edits the node's settings as a user would; its result stands for the button that closed the
    // dialog.
    std::function<INT_PTR(CObjectNode*, CQlyDoc*)> m_animation;
    int m_animationRuns = 0, m_detailsRuns = 0, m_fontSets = 0;
    CWnd* m_parent = nullptr;
    LOGFONT m_font{};
    COLORREF m_color = 0;
};

// The record starts zeroed, so fields not set here are zero. A negative height, as the tests pass,
// asks for a character height rather than a cell height.
LOGFONT Arial(int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

}  // namespace

class DocCommandsTest : public DocTest {
protected:
    // The base must run first: it fills m_host's folder and defaults, which UseHost copies before
    // it installs m_dialogs in m_host's place.
    void SetUp() override {
        DocTest::SetUp();
        m_dialogs.m_font = Arial(-12);
        UseHost(&m_dialogs);
    }

    CQlyDoc* Applet() {
        CQlyDoc* doc = DocWithView();
        EXPECT_TRUE(doc->OnNewDocument());
        FitViewToFrame();
        return doc;
    }
    // Reads the undo state as the menu would show it: a step is known by its name, and "Cant Undo"
    // means there is none.
    static CString UndoText(CQlyDoc* doc) {
        RecordingCmdUI item;
        doc->GetUndoManager()->UpdateUndoMenu(&item);
        return item.text;
    }
    // The box starts one pixel high; the height that the Font test compares comes from the text
    // and its font. The node goes in through AddObject, unlike the fixture's AddRect, which links
    // its node behind the head itself.
    static CObjectNode* AddText(CQlyDoc* doc, const char* text, int height, COLORREF color) {
        auto g = std::make_unique<CTextGraphic>(RECT{10, 20, 210, 21});
        const LOGFONT lf = Arial(height);
        g->SetFont(&lf, color, nullptr);
        g->SetText(CString(text), nullptr);
        return doc->AddObject(std::move(g));
    }

    // Must outlive the documents that use it as their host. TearDown deletes them and clears the
    // host before the fixture's members are destroyed.
    DialogHost m_dialogs;
};

TEST_F(DocCommandsTest, AnimationOkKeepsTheDialogsSettingsAndOffersTheirUndo) {
    CQlyDoc* doc = Applet();
    CObjectNode* node = AddRect(doc, {10, 10, 40, 40}, RGB(255, 0, 0));
    node->SetSelected(TRUE);
    m_dialogs.m_animation = [](CObjectNode* n, CQlyDoc*) {
        // The dialog sees settings already made for it.
        EXPECT_NE(n->GetAnimation(), nullptr);
        // Writes straight into the node's own settings, so OK has only to keep them while Cancel
        // has to bring the old ones back.
        n->GetAnimation()->SetInterval(1250);
        return static_cast<INT_PTR>(IDOK);
    };
    doc->OnObjectsAnimation();
    ASSERT_EQ(m_dialogs.m_animationRuns, 1);
    EXPECT_EQ(m_dialogs.m_parent, m_view);
    ASSERT_NE(node->GetAnimation(), nullptr);
    EXPECT_EQ(node->GetAnimation()->GetInterval(), 1250);
    EXPECT_STREQ(UndoText(doc), "Undo Change Animation Details");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocCommandsTest, AnimationCancelRestoresTheSettingsAndLeavesNothingToUndo) {
    CQlyDoc* doc = Applet();
    CObjectNode* node = AddRect(doc, {10, 10, 40, 40}, RGB(255, 0, 0));
    node->SetSelected(TRUE);
    // 300 differs from the default 100 and from the 4000 written below, so the check tells a true
    // restore from a reset to the defaults.
    node->SetCellsAndInterval(1, 300);
    m_dialogs.m_animation = [](CObjectNode* n, CQlyDoc*) {
        n->GetAnimation()->SetInterval(4000);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    doc->OnObjectsAnimation();
    ASSERT_NE(node->GetAnimation(), nullptr);
    EXPECT_EQ(node->GetAnimation()->GetInterval(), 300);
    EXPECT_STREQ(UndoText(doc), "Cant Undo");

    // An object that had no settings gets the defaults for the dialog, and loses them again.
    CObjectNode* plain = AddRect(doc, {50, 10, 80, 40}, RGB(0, 255, 0));
    // Leaves the new rectangle as the only selected object, so the dialog is run for that one.
    node->SetSelected(FALSE);
    plain->SetSelected(TRUE);
    int shownInterval = 0;
    m_dialogs.m_animation = [&shownInterval](CObjectNode* n, CQlyDoc*) {
        shownInterval = n->GetAnimation()->GetInterval();
        return static_cast<INT_PTR>(IDCANCEL);
    };
    doc->OnObjectsAnimation();
    EXPECT_EQ(shownInterval, 100);
    EXPECT_EQ(plain->GetAnimation(), nullptr);
}

TEST_F(DocCommandsTest, AnimationAndObjectDetailsNeedTheirObjects) {
    CQlyDoc* doc = Applet();
    doc->OnObjectsAnimation();
    doc->OnObjectsObjectDetails();
    EXPECT_EQ(m_dialogs.m_animationRuns, 0);
    EXPECT_EQ(m_dialogs.m_detailsRuns, 0);

    CObjectNode* node = AddRect(doc, {10, 10, 40, 40}, RGB(255, 0, 0));
    // With an unselected object present the two commands part ways: Animation needs a selection,
    // Object Details only needs the document to hold an object.
    node->SetSelected(FALSE);
    doc->OnObjectsAnimation();  // nothing selected
    // Read after the Animation call, so that only the reset made by Object Details is counted.
    const int resets = m_dialogs.m_resets;
    doc->OnObjectsObjectDetails();
    EXPECT_EQ(m_dialogs.m_resets, resets + 1);  // ends any interaction first, as every object command does
    EXPECT_EQ(m_dialogs.m_animationRuns, 0);
    EXPECT_EQ(m_dialogs.m_detailsRuns, 1);
    EXPECT_EQ(m_dialogs.m_parent, m_view);
    EXPECT_TRUE(doc->ContainsObject(node->GetGraphic()));
    // The lookup takes a graphic rather than a node; this one was never put in the document.
    CRectGraphic stranger(RECT{0, 0, 5, 5});
    EXPECT_FALSE(doc->ContainsObject(&stranger));
}

TEST_F(DocCommandsTest, FontStartsFromTheSelectedTextAndGivesItTheChoice) {
    CQlyDoc* doc = Applet();
    CObjectNode* rect = AddRect(doc, {10, 100, 40, 140}, RGB(255, 0, 0));
    CObjectNode* text = AddText(doc, "Hello", -12, RGB(0, 0, 200));
    // Only the rectangle is selected by hand. The checks below hold because AddObject has left the
    // text selected, since a selected rectangle alone does not enable the command.
    rect->SetSelected(TRUE);
    RecordingCmdUI update;
    doc->OnUpdateTextFont(&update);
    EXPECT_EQ(update.enabled, TRUE);

    LOGFONT shown{};
    COLORREF shownColor = 0;
    // Plays the user: notes what the dialog was opened with, changes height and colour, and
    // returns TRUE for OK.
    QySetFontDialogResponder([&](CFontDialog& dialog) {
        shown = dialog.m_lf;
        shownColor = dialog.m_cf.rgbColors;
        dialog.m_lf.lfHeight = -30;
        dialog.m_cf.rgbColors = RGB(0, 128, 0);
        return TRUE;
    });
    const int before = text->GetRect().Height();
    doc->OnTextFont();
    EXPECT_EQ(shown.lfHeight, -12);
    EXPECT_EQ(shownColor, RGB(0, 0, 200));
    ASSERT_EQ(QyShownLog().size(), 1u);
    // Masked, so that further flags on the dialog do not matter, only that these two are set.
    EXPECT_EQ(QyShownLog()[0].flags & (CF_SCREENFONTS | CF_EFFECTS), static_cast<UINT>(CF_SCREENFONTS | CF_EFFECTS));

    LOGFONT now{};
    COLORREF nowColor = 0;
    ASSERT_TRUE(text->GetGraphic()->GetFont(&now, &nowColor));
    EXPECT_EQ(now.lfHeight, -30);
    EXPECT_EQ(nowColor, RGB(0, 128, 0));
    EXPECT_GT(text->GetRect().Height(), before);
    // The choice goes to the selected text and also becomes the application's default for new
    // text.
    EXPECT_EQ(m_dialogs.m_font.lfHeight, -30);
    EXPECT_EQ(m_dialogs.m_color, RGB(0, 128, 0));
    EXPECT_STREQ(UndoText(doc), "Undo Change Font");

    doc->OnEditUndo();
    ASSERT_TRUE(text->GetGraphic()->GetFont(&now, &nowColor));
    EXPECT_EQ(now.lfHeight, -12);
}

TEST_F(DocCommandsTest, FontWithoutTextOffersTheDefaultAndCancelChangesNothing) {
    CQlyDoc* doc = Applet();
    AddRect(doc, {10, 100, 40, 140}, RGB(255, 0, 0))->SetSelected(TRUE);
    RecordingCmdUI update;
    doc->OnUpdateTextFont(&update);
    EXPECT_EQ(update.enabled, FALSE);

    // Assigned directly, so m_fontSets stays 0 and a later count can only come from the command.
    m_dialogs.m_font = Arial(-20);
    m_dialogs.m_color = RGB(9, 9, 9);
    LOGFONT shown{};
    QySetFontDialogResponder([&](CFontDialog& dialog) {
        shown = dialog.m_lf;
        return FALSE;
    });
    doc->OnTextFont();
    EXPECT_EQ(shown.lfHeight, -20);
    EXPECT_EQ(m_dialogs.m_fontSets, 0);
    EXPECT_STREQ(UndoText(doc), "Cant Undo");

    // OK with no text selected still sets what new text takes.
    QySetFontDialogResponder([](CFontDialog& dialog) {
        dialog.m_lf.lfHeight = -16;
        return TRUE;
    });
    // The handler is called directly although its menu item is disabled, so it has to cope with a
    // selection that holds no text.
    doc->OnTextFont();
    EXPECT_EQ(m_dialogs.m_fontSets, 1);
    EXPECT_EQ(m_dialogs.m_font.lfHeight, -16);
}

TEST_F(DocCommandsTest, FitAppletToSelectionMovesEverythingAndTakesTheSelectionsSize) {
    CQlyDoc* doc = Applet();
    CObjectNode* other = AddRect(doc, {200, 100, 220, 120}, RGB(0, 255, 0));
    CObjectNode* node = AddRect(doc, {40, 30, 140, 90}, RGB(255, 0, 0));
    node->SetSelected(TRUE);
    // The selection's corner (40, 30) becomes the origin, so every object moves by (-40, -30): the
    // other rectangle goes from (200, 100) to (160, 70). The applet becomes 100 x 60.
    doc->OnFileFitAppletToSelection();
    FitViewToFrame();
    SIZE size{0, 0};
    doc->GetAppletSize(&size);
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 60);
    EXPECT_EQ(node->GetRect(), CRect(0, 0, 100, 60));
    EXPECT_EQ(other->GetRect(), CRect(160, 70, 180, 90));
    EXPECT_STREQ(UndoText(doc), "Undo Change Applet Details");

    // Already that size: only the move.
    node->OffsetAll(10, 5);
    // The size is 100 x 60 already, but the object now sits at (10, 5), so there is still a move
    // to make and to undo.
    doc->OnFileFitAppletToSelection();
    doc->GetAppletSize(&size);
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(node->GetRect(), CRect(0, 0, 100, 60));

    // One undo leads back to (10, 5), where OffsetAll had put the object, not to its place before
    // the first fit.
    doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(10, 5, 110, 65));
}

TEST_F(DocCommandsTest, AGridMoveWithoutALibraryImageStillReplacesTheStep) {
    CQlyDoc* doc = Applet();
    AddRect(doc, {10, 10, 40, 40}, RGB(255, 0, 0))->SetSelected(TRUE);
    // Puts another step in place first; without it, the text below could not show that the Grid
    // command replaced an earlier step.
    doc->GetUndoManager()->RecordFillChange(doc);
    RecordingCmdUI update;
    doc->OnUpdateGrid(&update);
    EXPECT_EQ(update.enabled, FALSE);
    doc->OnGridRight();
    EXPECT_STREQ(UndoText(doc), "Undo Grid Right");
    doc->OnGridDown();
    EXPECT_STREQ(UndoText(doc), "Undo Grid Down");
}

TEST_F(DocCommandsTest, TheFramePixelIsReadInsideTheAppletOnly) {
    CQlyDoc* doc = Applet();
    doc->SetBackgroundColor(RGB(10, 20, 30));
    // Larger than the applet on purpose: the drawing covers the whole frame, and the checks below
    // look at its exact edges.
    CRect all(0, 0, 2000, 2000);
    CClientDC dc(m_view);
    doc->DrawFrame(&dc, &all, FALSE);
    SIZE size{0, 0};
    doc->GetAppletSize(&size);
    EXPECT_EQ(doc->GetFramePixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(doc->GetFramePixel(size.cx - 1, size.cy - 1), RGB(10, 20, 30));
    // The width and height are the first positions outside. The answer there has its top byte set,
    // which no RGB() value has, so it cannot be mistaken for a black pixel.
    EXPECT_EQ(doc->GetFramePixel(size.cx, 0), 0xFF000000u);
    EXPECT_EQ(doc->GetFramePixel(0, size.cy), 0xFF000000u);
    EXPECT_EQ(doc->GetFramePixel(-1, 0), 0xFF000000u);
}

TEST_F(DocCommandsTest, SelectAllSelectsTheTypedTextWhileEditingInPlaceElseEveryObject) {
    CQlyDoc* doc = Applet();
    CObjectNode* a = AddRect(doc, {10, 10, 40, 40}, RGB(255, 0, 0));
    CObjectNode* b = AddRect(doc, {50, 10, 80, 40}, RGB(0, 255, 0));
    const POINT from{100, 100}, to{200, 140};
    doc->BeginTextEdit(m_view, &from, &to);
    CEdit* edit = doc->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("Hello");
    // A caret after "He" with nothing selected, so the range 0 to 5 can only come from the
    // command.
    edit->SetSel(2, 2);
    const int resets = m_dialogs.m_resets;
    doc->OnEditSelectAll();
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    // Unlike the object commands, this one must not end the interaction, or the editor would close
    // under the user.
    EXPECT_EQ(m_dialogs.m_resets, resets);

    // Once the edit has ended, the same command turns to the objects.
    doc->EndInteraction();
    doc->OnEditSelectAll();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    RecordingCmdUI update;
    doc->OnUpdateEditSelectAll(&update);
    EXPECT_EQ(update.enabled, TRUE);
}
