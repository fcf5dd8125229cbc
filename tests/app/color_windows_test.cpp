// The colour windows over a document window, used with the mouse: the colour grid of Ctrl + right
// button, the Color Palette and the view's Key Color command with its dialog.
#include <gtest/gtest.h>

#include <memory>

#include <QToolButton>

#include "app/color_palette_dlg.h"
#include "app/key_color_dlg.h"
#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "app/view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "mouse_input.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/responder.h"
#include "platform/user/widget_class.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/recording_cmd_ui.h"
#include "view_window.h"

namespace {

// Works the colour grid, the Color Palette and the Key Color dialog with synthetic mouse events
// over a document window, then checks the document, the application's pen and fill, and painted
// pixels. The host here lets the document open and close the grid, and the first fixture adds
// helpers for clicking, adding objects and reading state. The key colour fixture builds on it with
// an image on a known background. Its dialog runs inside the command, so a test hands over a
// callback that acts on the open dialog and returns the button that ends it.
class GridHost : public ScratchDirHost {
public:
    CColorPopupGrid* OpenColorGrid(CWnd* owner, UINT commandId, POINT screen) override {
        return QyOpenColorGrid(owner, commandId, screen);
    }
    BOOL CloseColorGrid(CColorPopupGrid* grid, COLORREF* color) override { return QyCloseColorGrid(&grid, color); }
};

// Cells of the built-in table used below.
constexpr int kRedCell = 74;    // 0xFF0000
constexpr int kGreenCell = 142;  // 0x00FF00

class ColorWindowsTest : public ViewWindowTest<GridHost> {
protected:
    // Responders are shared by the whole process, so those of an earlier test are cleared before
    // this window opens.
    void BeforeWindowOpens() override { QyResetResponders(); }
    void CloseOwnWindows() override {
        // A responder may hold references to locals of the finished test, so none may stay
        // installed.
        QyResetResponders();
        // Null in tests that never call OpenPalette, where delete does nothing.
        delete m_palette;
    }

    void CtrlRightClick(POINT client) {
        const POINT screen = ScreenOf(m_view->m_hWnd, client);
        QtMouseAt(m_view->m_hWnd, QEvent::MouseButtonPress, screen, Qt::RightButton, Qt::RightButton,
                  Qt::ControlModifier);
        // Ctrl is let go with the button.
        QtMouseAt(m_view->m_hWnd, QEvent::MouseButtonRelease, screen, Qt::RightButton);
    }
    // A left click on a cell of the open grid, or at a point outside it for cell 0.
    static void PickCell(CColorPopupGrid* grid, int cell) {
        // The grid is passed in, because the document, the palette and the key colour dialog each
        // keep their own. A null one ends only this helper.
        ASSERT_NE(grid, nullptr);
        const RECT r = grid->GetCellRect(cell);
        // Cell 0 means a click outside, 40 pixels up and left of the grid's client area, so it
        // can't stand for the real cell 0. Other cells are hit 7 pixels inside their corner.
        const POINT client = cell ? POINT{r.left + 7, r.top + 7} : POINT{-40, -40};
        QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, client));
    }
    CObjectNode* AddRectangle(const CRect& rect) {
        auto shape = std::make_unique<CRectGraphic>(rect);
        const LOGBRUSH fill{BS_SOLID, RGB(0, 0, 255), 0};
        shape->SetBrush(&fill);
        CObjectNode* node = m_doc->AddObject(std::move(shape));
        // AddObject leaves a new object selected, as the image tests rely on; shapes are
        // deselected so that a test can choose its own selection.
        node->SetSelected(FALSE);
        return node;
    }
    static COLORREF FillOf(CObjectNode* node) {
        return static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogBrush().lbColor;
    }
    // An image object of the document's own, w x h of one colour.
    CObjectNode* AddImage(int w, int h, COLORREF color) {
        CDibSurface pixels;
        // Create returns 0 on success, while the record writer below reports success with a value
        // above 0.
        EXPECT_EQ(pixels.Create(w, h, 32, TRUE), 0);
        pixels.Fill(color);
        CResFile* container = m_doc->GetContainerFile();
        // The record must be in the document's container before the graphic is made, since the
        // graphic refers to it by id and container. The id is 128 on every call, so the helper is
        // meant for one image per document.
        EXPECT_GT(QyWriteImageRecord(container, 128, pixels), 0);
        auto image = std::make_unique<CImageGraphic>(128, container);
        image->SetFromLibrary(FALSE);
        return m_doc->AddObject(std::move(image));
    }
    void OpenPalette() {
        // Owned by the fixture and deleted in CloseOwnWindows. It starts with a yellow fill and a
        // black pen, the colours the pixel checks expect.
        m_palette = new CColorPaletteDlg(nullptr, RGB(255, 255, 0), RGB(0, 0, 0));
        ASSERT_TRUE(m_palette->CreateWindowFromTemplate());
        // SWP_NOSIZE makes the two zeros meaningless: the window is moved and keeps its template
        // size.
        m_palette->SetWindowPos(nullptr, 620, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_palette->ShowWindow(SW_SHOW);
        // The palette is given no document, so the application has to know the active one for a
        // pick to reach the selected objects.
        m_app->SetActiveDocument(m_doc.get());
    }
    void ClickPalette(POINT client, Qt::MouseButton button = Qt::LeftButton) {
        const POINT screen = ScreenOf(m_palette->m_hWnd, client);
        QtMouseAt(m_palette->m_hWnd, QEvent::MouseMove, screen);
        QtMouseAt(m_palette->m_hWnd, QEvent::MouseButtonPress, screen, button, button);
        QtMouseAt(m_palette->m_hWnd, QEvent::MouseButtonRelease, screen, button);
    }
    // The spin button's arrow, clicked: up or down.
    void ClickSpin(bool up, int times = 1) {
        QWidget* spin = QyWidgetOf(::GetDlgItem(m_palette->m_hWnd, IDC_PEN_SIZE_SPIN));
        ASSERT_NE(spin, nullptr);
        const auto arrows = spin->findChildren<QToolButton*>();
        // The index below relies on exactly two arrows, up first and down second.
        ASSERT_EQ(arrows.size(), 2);
        for (int i = 0; i < times; ++i) arrows[up ? 0 : 1]->click();
        QyPumpMessages();
    }
    COLORREF PalettePixel(int x, int y) {
        // Pending painting is carried out first; otherwise the pixel could still show the state
        // before the last change.
        m_palette->UpdateWindow();
        CClientDC dc(m_palette);
        return dc.GetPixel(x, y);
    }
    CString UndoText() {
        RecordingCmdUI item;
        m_doc->OnUpdateEditUndo(&item);
        return item.text;
    }

    // Stays null until OpenPalette. A palette made by the menu command is held by the application,
    // not here.
    CColorPaletteDlg* m_palette = nullptr;
};

TEST_F(ColorWindowsTest, OverEmptySpaceTheGridSetsTheBackgroundWithoutAnUndoStep) {
    CtrlRightClick(POINT{200, 100});
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 26);
    // The grid captures the mouse while the keyboard focus stays with the view.
    EXPECT_EQ(CWnd::GetCapture(), m_doc->GetColorPopup());
    EXPECT_EQ(CWnd::GetFocus(), m_view);
    EXPECT_EQ(m_doc->GetColorPopup()->GetCommandId(), static_cast<UINT>(ID_BACKGROUND_COLOR_PICKED));

    // The grid is fetched from the document for each pick, because closing it sets the document's
    // pointer to null.
    PickCell(m_doc->GetColorPopup(), kRedCell);
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(m_doc->GetBackground(), RGB(255, 0, 0));
    EXPECT_STREQ(UndoText(), "Cant Undo");
    // Saved with the document, so closing must ask.
    EXPECT_TRUE(m_doc->IsModified());
    // The frame shows it at the next paint.
    m_view->UpdateWindow();
    EXPECT_EQ(m_doc->GetFramePixel(5, 5), RGB(255, 0, 0));

    // Released outside the grid: the background stays.
    CtrlRightClick(POINT{200, 100});
    PickCell(m_doc->GetColorPopup(), 0);
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(m_doc->GetBackground(), RGB(255, 0, 0));
}

TEST_F(ColorWindowsTest, OverAShapeTheGridSelectsItAndColoursItWithUndo) {
    CObjectNode* other = AddRectangle(CRect(150, 20, 190, 60));
    CObjectNode* node = AddRectangle(CRect(20, 20, 80, 60));
    // With the other shape selected beforehand, the click at (40, 40) has to replace the
    // selection, not extend it.
    other->SetSelected(TRUE);
    CtrlRightClick(POINT{40, 40});
    EXPECT_TRUE(node->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetColorPopup()->GetCommandId(), static_cast<UINT>(ID_OBJECT_COLOR_PICKED));

    PickCell(m_doc->GetColorPopup(), kGreenCell);
    EXPECT_EQ(FillOf(node), RGB(0, 255, 0));
    // Still blue, so the colour went to the selected shape alone.
    EXPECT_EQ(FillOf(other), RGB(0, 0, 255));
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_STREQ(UndoText(), "Undo Change Color");
    m_doc->OnEditUndo();
    EXPECT_EQ(FillOf(node), RGB(0, 0, 255));

    // Nothing chosen: no change and the undo step stays what it was.
    CtrlRightClick(POINT{40, 40});
    PickCell(m_doc->GetColorPopup(), 0);
    EXPECT_EQ(FillOf(node), RGB(0, 0, 255));
    // The step undone above is now offered as a redo, and closing the grid without a choice leaves
    // it there.
    EXPECT_STREQ(UndoText(), "Redo Change Color");
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
}

TEST_F(ColorWindowsTest, ClosingTheDocumentTakesAnOpenGridAway) {
    CtrlRightClick(POINT{200, 100});
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    const HWND grid = m_doc->GetColorPopup()->m_hWnd;
    m_frame->DestroyWindow();
    // Null tells the fixture's cleanup that the frame is already destroyed.
    m_frame = nullptr;
    m_doc.reset();
    QyPumpMessages();
    EXPECT_FALSE(::IsWindow(grid));
    // The open grid held the capture, so its end must also give the mouse back.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// ---- the Color Palette ----

TEST_F(ColorWindowsTest, PaletteSwatchesAreFramedAndFilledTwoPixelsIn) {
    OpenPalette();
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), yellow = RGB(255, 255, 0);
    // The fill swatch: frame at 3-32 x 21-50, a white ring, then the colour.
    EXPECT_EQ(PalettePixel(3, 30), black);
    // Columns 3 and 32 and row 50 are the outermost pixels of the frame, which is one pixel thick:
    // column 4 is already white.
    EXPECT_EQ(PalettePixel(32, 30), black);
    EXPECT_EQ(PalettePixel(10, 50), black);
    EXPECT_EQ(PalettePixel(4, 30), white);
    // Opposite corners of the coloured area: 3 + 2 = 5 and 21 + 2 = 23 at the top left, 32 - 2 =
    // 30 and 50 - 2 = 48 at the bottom right.
    EXPECT_EQ(PalettePixel(5, 23), yellow);
    EXPECT_EQ(PalettePixel(30, 48), yellow);
    EXPECT_EQ(PalettePixel(31, 30), white);
    // The pen swatch, black inside.
    EXPECT_EQ(PalettePixel(46, 30), white);
    EXPECT_EQ(PalettePixel(47, 30), black);
}

TEST_F(ColorWindowsTest, PaletteFillPickReachesTheApplicationAndTheSelection) {
    CObjectNode* node = AddRectangle(CRect(20, 20, 80, 60));
    node->SetSelected(TRUE);
    OpenPalette();
    // A right click opens the same grid as a left one; a second click while it is open does nothing.
    ClickPalette(POINT{15, 35}, Qt::RightButton);
    CColorPopupGrid* grid = m_palette->m_pColorGrid;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCommandId(), static_cast<UINT>(ID_FILL_COLOR_PICKED));
    // Sent straight to the palette, past the grid's mouse capture, so it is the palette itself
    // that must ignore clicks on either swatch while a grid is open.
    m_palette->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 35));
    m_palette->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(15, 35));
    EXPECT_EQ(m_palette->m_pColorGrid, grid);

    PickCell(grid, kGreenCell);
    EXPECT_EQ(m_palette->m_pColorGrid, nullptr);
    EXPECT_EQ(m_palette->m_crFill, RGB(0, 255, 0));
    LOGBRUSH fill{};
    // One pick is followed through all its results: the palette's own colour, the application's
    // current fill, the selected shape, the undo text and the repainted swatch.
    m_app->GetCurrentFill(&fill);
    EXPECT_EQ(fill.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(fill.lbColor, RGB(0, 255, 0));
    EXPECT_EQ(FillOf(node), RGB(0, 255, 0));
    EXPECT_STREQ(UndoText(), "Undo Change Fill");
    EXPECT_EQ(PalettePixel(15, 35), RGB(0, 255, 0));

    // Released outside the grid: the fill stays and the grid goes.
    ClickPalette(POINT{15, 35});
    PickCell(m_palette->m_pColorGrid, 0);
    EXPECT_EQ(m_palette->m_pColorGrid, nullptr);
    EXPECT_EQ(m_palette->m_crFill, RGB(0, 255, 0));
    // The struct still holds green from the first read, so it is read again to ask the application
    // anew.
    m_app->GetCurrentFill(&fill);
    EXPECT_EQ(fill.lbColor, RGB(0, 255, 0));
}

TEST_F(ColorWindowsTest, PalettePenColourAndSizeGoToTheApplicationsPen) {
    CObjectNode* node = AddRectangle(CRect(20, 20, 80, 60));
    node->SetSelected(TRUE);
    OpenPalette();
    ClickPalette(POINT{60, 35});
    ASSERT_NE(m_palette->m_pColorGrid, nullptr);
    EXPECT_EQ(m_palette->m_pColorGrid->GetCommandId(), static_cast<UINT>(ID_PEN_COLOR_PICKED));
    PickCell(m_palette->m_pColorGrid, kRedCell);
    LOGPEN pen{};
    m_app->GetCurrentPen(&pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
    EXPECT_EQ(static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogPen().lopnColor, RGB(255, 0, 0));
    EXPECT_STREQ(UndoText(), "Undo Change Line");
    EXPECT_EQ(PalettePixel(60, 35), RGB(255, 0, 0));
    // The fill swatch keeps its starting yellow, so a pen pick does not spill over into the fill.
    EXPECT_EQ(PalettePixel(15, 35), RGB(255, 255, 0));

    // The spin stops at 1 and at 30, and each step reaches the pen.
    const struct {
        bool up;
        int times;
        int size;
    } steps[] = {{false, 1, 1}, {true, 1, 2}, {true, 40, 30}, {true, 1, 30}, {false, 1, 29}};
    // The steps build on each other: one down stays at 1, one up gives 2, forty more would give 42
    // but stop at 30, another stays at 30, and one down gives 29.
    for (const auto& step : steps) {
        ClickSpin(step.up, step.times);
        EXPECT_EQ(m_palette->m_nPenSize, step.size);
        m_app->GetCurrentPen(&pen);
        EXPECT_EQ(pen.lopnWidth.x, step.size);
        EXPECT_EQ(pen.lopnWidth.y, step.size);
        // The position is in the low word; the high word of the result can carry an error flag, so
        // it is masked off.
        EXPECT_EQ(m_palette->m_spinPenSize.GetPos() & 0xFFFF, step.size);
    }
    // The selected shape has followed the size to the last step, not just the application's pen.
    EXPECT_EQ(static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogPen().lopnWidth.x, 29);
    // Changing the size must not reset the colour picked earlier.
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
}

TEST_F(ColorWindowsTest, TheColorPaletteCommandMakesThePaletteOnceAndTogglesIt) {
    RecordingCmdUI item;
    m_view->SendMessage(WM_COMMAND, ID_WINDOWS_COLOR_PALETTE);
    ASSERT_NE(m_app->m_pColorPalette, nullptr);
    CColorPaletteDlg* palette = m_app->m_pColorPalette;
    EXPECT_TRUE(palette->IsWindowVisible());
    EXPECT_EQ(palette->m_crFill, RGB(0, 0, 0));
    m_view->SendMessage(WM_COMMAND, ID_WINDOWS_COLOR_PALETTE);
    // The same pointer after the second command shows that the palette was hidden, not destroyed
    // and made again.
    EXPECT_EQ(m_app->m_pColorPalette, palette);
    EXPECT_FALSE(palette->IsWindowVisible());
}

// ---- the Key Color command and dialog ----

class KeyColorTest : public ColorWindowsTest {
protected:
    void SetUp() override {
        ColorWindowsTest::SetUp();
        // Red background and blue image differ, so a colour picked later tells which of the two
        // was under the mouse.
        m_doc->SetBackgroundColor(RGB(200, 0, 0));
        m_image = AddImage(20, 20, RGB(0, 0, 255));
        // Paints the new background and image now, so the eye dropper finds them on the screen.
        m_view->UpdateWindow();
    }
    // Runs the view's command with the responder answering the dialog; what the dialog showed first.
    void RunKeyColor(std::function<UINT(CKeyColorDlg&)> answer) {
        QySetDialogResponder([answer](CDialog& dialog) -> UINT {
            auto* keyColor = dynamic_cast<CKeyColorDlg*>(&dialog);
            EXPECT_NE(keyColor, nullptr);
            // A dialog of another type fails the check and is answered with 0. ASSERT can't be
            // used here, because it returns no value and the callback must return one.
            return keyColor ? answer(*keyColor) : 0;
        });
        // SendMessage returns after the command has run, dialog included, so callers can check the
        // result of OK or Cancel on the next line.
        m_view->SendMessage(WM_COMMAND, ID_OBJECTS_KEY_COLOR);
    }
    static BOOL Checked(CKeyColorDlg& dialog) { return dialog.IsDlgButtonChecked(IDC_USE_KEY_COLOR); }
    // A left click at a screen point, wherever it is.
    static void ClickScreen(HWND under, POINT screen) {
        // The events go to the given window even when the point lies outside it, which is how a
        // click past the frame is made.
        QtMouseAt(under, QEvent::MouseButtonPress, screen, Qt::LeftButton, Qt::LeftButton);
        QtMouseAt(under, QEvent::MouseButtonRelease, screen, Qt::LeftButton);
    }
    // The unchecked cast holds because m_image comes from AddImage.
    CImageGraphic* Image() const { return static_cast<CImageGraphic*>(m_image->GetGraphic()); }

    CObjectNode* m_image = nullptr;
};

TEST_F(KeyColorTest, TheEyeDropperPicksFromTheAppletFrameAndOkGivesItToTheObjects) {
    // The command works on the selection, so the test has no meaning unless the new image is
    // selected.
    ASSERT_TRUE(m_image->IsSelected());
    ASSERT_FALSE(Image()->HasKeyColor());
    // Screen points are worked out before the dialog runs, because the callback clicks on windows
    // other than the dialog.
    const POINT onBackground = ScreenOf(m_view->m_hWnd, POINT{60, 30});
    CRect frame;
    m_frame->GetWindowRect(&frame);
    const POINT pastTheApplet{frame.right + 20, frame.top + 30};
    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        EXPECT_FALSE(Checked(dialog));
        dialog.QyPress(IDC_EYE_DROPPER);
        EXPECT_TRUE(dialog.IsEyeDropperOn());
        // Turning the eye dropper on also checks the box, which was clear a moment ago because the
        // image has no key colour.
        EXPECT_TRUE(Checked(dialog));
        ClickScreen(m_view->m_hWnd, onBackground);
        EXPECT_EQ(dialog.m_crKey, RGB(200, 0, 0));
        // A pick inside the frame leaves the eye dropper on, so another point can be tried.
        EXPECT_TRUE(dialog.IsEyeDropperOn());
        // Past the applet's frame: the eye dropper ends and the colour stays.
        ClickScreen(m_view->m_hWnd, pastTheApplet);
        EXPECT_FALSE(dialog.IsEyeDropperOn());
        EXPECT_EQ(dialog.m_crKey, RGB(200, 0, 0));
        return IDOK;
    });
    EXPECT_TRUE(Image()->HasKeyColor());
    EXPECT_EQ(Image()->GetKeyColor(), RGB(200, 0, 0));
    EXPECT_STREQ(UndoText(), "Undo Change Key Color");
}

TEST_F(KeyColorTest, AClickInsideTheDialogEndsTheEyeDropperAndCancelChangesNothing) {
    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        dialog.QyPress(IDC_EYE_DROPPER);
        ClickScreen(dialog.m_hWnd, ScreenOf(dialog.m_hWnd, POINT{10, 60}));
        EXPECT_FALSE(dialog.IsEyeDropperOn());
        // The dialog's colour is still the one it took from the image, so the ending click picked
        // nothing from the dialog's own surface.
        EXPECT_EQ(dialog.m_crKey, Image()->GetKeyColor());
        // The button again turns it on, and once more off.
        dialog.QyPress(IDC_EYE_DROPPER);
        EXPECT_TRUE(dialog.IsEyeDropperOn());
        dialog.QyPress(IDC_EYE_DROPPER);
        EXPECT_FALSE(dialog.IsEyeDropperOn());
        // With the eye dropper off, a click on the red background must not be taken as a pick.
        ClickScreen(m_view->m_hWnd, ScreenOf(m_view->m_hWnd, POINT{60, 30}));
        EXPECT_NE(dialog.m_crKey, RGB(200, 0, 0));
        return IDCANCEL;
    });
    EXPECT_FALSE(Image()->HasKeyColor());
    // Cancel leaves no undo step at all, not even an empty one.
    EXPECT_STREQ(UndoText(), "Cant Undo");
}

TEST_F(KeyColorTest, TheSwatchGridAndTheColourDialogBothCheckUseKeyColor) {
    // Objects that have a key colour start with the box checked; a cleared box clears them on OK.
    Image()->SetKeyColor(RGB(0, 0, 255));
    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        EXPECT_TRUE(Checked(dialog));
        EXPECT_EQ(dialog.m_crKey, RGB(0, 0, 255));
        dialog.CheckDlgButton(IDC_USE_KEY_COLOR, BST_UNCHECKED);
        return IDOK;
    });
    // The colour was left alone and only the box cleared, so the box alone decides whether the
    // image has a key colour.
    EXPECT_FALSE(Image()->HasKeyColor());

    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        EXPECT_FALSE(Checked(dialog));
        // The swatch opens the grid; another click on it while the grid is open opens no second one.
        const POINT swatch = ScreenOf(dialog.m_hWnd, POINT{60, 58});
        QtMouseAt(dialog.m_hWnd, QEvent::MouseMove, swatch);
        ClickScreen(dialog.m_hWnd, swatch);
        CColorPopupGrid* grid = dialog.m_pColorGrid;
        EXPECT_NE(grid, nullptr);
        // Leaves the callback by hand, since a fatal ASSERT can't return a value; the lines below
        // need a grid.
        if (!grid) return 0;
        // Had the grid lost the mouse, a click reaching the swatch would open no second one.
        dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 58));
        EXPECT_EQ(dialog.m_pColorGrid, grid);
        EXPECT_EQ(CWnd::GetCapture(), grid);
        PickCell(grid, kGreenCell);
        EXPECT_EQ(dialog.m_pColorGrid, nullptr);
        EXPECT_EQ(dialog.m_crKey, RGB(0, 255, 0));
        // The box was clear when this run began, so picking a cell is what checked it.
        EXPECT_TRUE(Checked(dialog));
        return IDOK;
    });
    EXPECT_EQ(Image()->GetKeyColor(), RGB(0, 255, 0));

    // Choose Color... without a grid asks the common colour dialog, which starts from the key colour.
    COLORREF offered = 0;
    QySetColorDialogResponder([&](CColorDialog& dialog) {
        // Keeps the colour the dialog was opened with, to be compared after the run, before the
        // responder replaces it with its own choice.
        offered = dialog.m_cc.rgbResult;
        dialog.SetCurrentColor(RGB(10, 20, 30));
        return TRUE;
    });
    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        // Cleared first, so that the check below can only pass if the chosen colour sets the box
        // again.
        dialog.CheckDlgButton(IDC_USE_KEY_COLOR, BST_UNCHECKED);
        dialog.QyPress(IDC_CHOOSE_COLOR);
        EXPECT_TRUE(Checked(dialog));
        EXPECT_EQ(dialog.m_crKey, RGB(10, 20, 30));
        return IDOK;
    });
    // Green is the key colour stored by the run before, so the three runs depend on their order.
    EXPECT_EQ(offered, RGB(0, 255, 0));
    EXPECT_EQ(Image()->GetKeyColor(), RGB(10, 20, 30));
}

TEST_F(KeyColorTest, TheDialogPaintsItsSwatch) {
    RunKeyColor([&](CKeyColorDlg& dialog) -> UINT {
        // The member is set directly, so nothing asks for a repaint; Invalidate marks the window
        // and UpdateWindow paints it at once.
        dialog.m_crKey = RGB(0, 128, 0);
        dialog.Invalidate();
        dialog.UpdateWindow();
        CClientDC dc(&dialog);
        EXPECT_EQ(dc.GetPixel(45, 50), RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(46, 50), RGB(255, 255, 255));
        // The coloured area runs from 47 to 77 across and 43 to 73 down, 31 pixels each way. White
        // lies next to it at 46 and 78, and the black frame at 45.
        EXPECT_EQ(dc.GetPixel(47, 43), RGB(0, 128, 0));
        EXPECT_EQ(dc.GetPixel(77, 73), RGB(0, 128, 0));
        EXPECT_EQ(dc.GetPixel(78, 60), RGB(255, 255, 255));
        return IDCANCEL;
    });
}

}  // namespace
