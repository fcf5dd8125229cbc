// The library maker's frame: the library file it makes, opening, closing and saving, selection by
// keys and mouse, and painting.
#include "library_maker_fixture.h"

#include <sys/resource.h>

#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

TEST_F(LibraryMakerTest, ANewLibraryHoldsTheSheetAndOneBlankCellMoreThanItShows) {
    RecordingMaker* maker = NewLibrary();
    CResFile* library = maker->GetLibraryFile();
    ASSERT_NE(library, nullptr);
    // One sheet and 121 cells, ids 256 to 377, while the layout shows 120 cells.
    EXPECT_EQ(library->CountRecords(RT_IMAGEBITS), 122);
    // The sheet is 160 by 300 pixels at 4 bytes each, 192000 bytes, plus a 40-byte header.
    EXPECT_EQ(library->GetRecordSize(RT_IMAGEBITS, 256), 192040);
    const std::vector<BYTE> blank = Cell(library, 1);
    // A cell is 70 by 70 pixels at 4 bytes each, 19600 bytes, plus the same 40-byte header.
    EXPECT_EQ(blank.size(), 19640u);
    // Cell 1 is the yardstick: every other cell, the extra one at 121 included, must match it byte
    // for byte. ASSERT stops at the first difference instead of reporting up to 120 of them.
    for (int n = 2; n <= 121; ++n) ASSERT_EQ(Cell(library, n), blank) << n;
    // Id 378 would be cell 122, the first one past the extra cell.
    EXPECT_EQ(library->TestRecord(RT_IMAGEBITS, 378), RESFILE_NOTFOUND);
    EXPECT_EQ(ImageSize(library, 256).cx, 160);
    EXPECT_EQ(ImageSize(library, 257).cy, 70);
    // The layout record is written when the library closes.
    EXPECT_EQ(library->TestRecord(RT_GRID, 128), RESFILE_NOTFOUND);

    ASSERT_EQ(maker->progress.size(), 1u);
    EXPECT_EQ(maker->progress[0].caption, "New Library Progress");
    // The range equals the 121 cells written, with one step for each; the sheet is not counted as
    // a step.
    EXPECT_EQ(maker->progress[0].range, 121);
    EXPECT_EQ(maker->progress[0].steps, 121);
    EXPECT_TRUE(maker->progress[0].completed);
    EXPECT_EQ(maker->GetSelectedCell(), 1);
    EXPECT_TRUE(maker->GetOwnFileFlag());
    CString title;
    maker->GetWindowText(title);
    EXPECT_STREQ(title, PathOf("Made.qyl"));
}

TEST_F(LibraryMakerTest, ClosingAMadeLibraryAsksToAddIt) {
    // Each answer gets a file of its own, because in the second round the library stays open in
    // the application's list.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        const std::string name = answer == IDNO ? "Kept.qyl" : "Added.qyl";
        NewLibrary(name);
        AnswerMessageBoxes(answer);
        m_maker->SendMessage(WM_CLOSE);
        m_maker = nullptr;  // gone with its window
        // Comparing the whole vector also proves that the question came once and that no other box
        // was shown.
        EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_ADD_LIBRARY_TO_PROJECT});
        // The log gathers entries across rounds, so without this the second round would find two
        // ids.
        QyShownLog().clear();

        CResFile* added = m_app->FindLibrary(PathOf(name), FALSE);
        if (answer == IDNO) {
            EXPECT_EQ(added, nullptr);
            // Closed and kept: the file opens again, with its layout record.
            EXPECT_EQ(std::filesystem::file_size(m_dir + "/" + name), 2570056u);
            CResFile reopened;
            // Opening with exclusive sharing checks that the maker has let go of the file as well
            // as that its contents are readable.
            ASSERT_TRUE(reopened.OpenResFile(PathOf(name), CFile::modeReadWrite | CFile::shareExclusive));
            const std::vector<BYTE> grid = Record(&reopened, RT_GRID, 128);
            ASSERT_EQ(grid.size(), 28u);
            LONG fields[7];
            std::memcpy(fields, grid.data(), sizeof fields);
            // Seven 4-byte fields make the 28 bytes that the first field states. From the third on
            // they are sheet width, sheet height, number of cells, rows and columns: 15 rows of 8
            // give 120 cells, each 20 pixels square on the sheet.
            const LONG expected[7] = {28, 0x00010000, 160, 300, 120, 15, 8};
            for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], expected[i]) << "offset " << 4 * i;
            reopened.CloseResFile();
        } else {
            ASSERT_NE(added, nullptr);
            // The layout record was written on closing here too, and it is read through the list's
            // own open file.
            EXPECT_EQ(added->GetRecordSize(RT_GRID, 128), 28);
        }
    }
}

TEST_F(LibraryMakerTest, ALoadedLibraryIsEditedInPlaceAndClosedWithoutAsking) {
    {
        // The inner scope destroys this object before the application opens the same path.
        CResFile made;
        ASSERT_TRUE(made.CreateResFile(PathOf("Shapes.qyl"), FALSE));
    }
    const CString path = PathOf("Shapes.qyl");
    ASSERT_TRUE(m_app->AddLibrary(&path));
    CResFile* loaded = m_app->GetLibrary(1);

    // Chosen in the Open dialog, it is the loaded file itself.
    AnswerFileDialog(path);
    m_app->OnLibraryEdit();
    ASSERT_NE(m_app->m_pLibraryMaker, nullptr);
    CLibraryMaker* maker = m_app->m_pLibraryMaker;
    // Pointer equality is the point: the maker works on the list's object and not on a second one
    // opened from the same path.
    EXPECT_EQ(maker->GetLibraryFile(), loaded);
    // The file belongs to the list, so the maker must neither close it nor offer to add it. The
    // disabled command and the silent close below follow from this.
    EXPECT_FALSE(maker->GetOwnFileFlag());
    // It had no sheet: a fresh one was written.
    EXPECT_EQ(loaded->GetRecordSize(RT_IMAGEBITS, 256), 192040);
    RecordingCmdUI add;
    maker->OnUpdateFileAddLibraryToToolbar(&add);
    EXPECT_FALSE(add.enabled);

    maker->SendMessage(WM_CLOSE);
    // No message box answer is set in this test, and none is needed, since the question is for
    // files that the maker owns.
    EXPECT_TRUE(MessageIds().empty());
    EXPECT_EQ(m_app->m_pLibraryMaker, nullptr);
    // Still open in the list, now with its layout.
    EXPECT_EQ(loaded->GetRecordSize(RT_GRID, 128), 28);
    EXPECT_EQ(m_app->GetLibraries()->GetCount(), 1);
}

TEST_F(LibraryMakerTest, TheApplicationsCommandsShareOneFrame) {
    // A cancelled first open leaves no frame.
    CancelFileDialogs();
    // Both commands are tried, because either one may be the first to need a frame.
    m_app->OnLibraryNew();
    m_app->OnLibraryEdit();
    EXPECT_EQ(m_app->m_pLibraryMaker, nullptr);

    AnswerFileDialog(PathOf("First.qyl"));
    m_app->OnLibraryNew();
    CLibraryMaker* maker = m_app->m_pLibraryMaker;
    ASSERT_NE(maker, nullptr);
    // Kept for comparing pointers only; the object may not be used once the maker has replaced its
    // library.
    CResFile* first = maker->GetLibraryFile();

    // Cancelled in place: the same library is shown again, still the maker's own.
    CancelFileDialogs();
    m_app->OnLibraryEdit();
    EXPECT_EQ(m_app->m_pLibraryMaker, maker);
    EXPECT_EQ(maker->GetLibraryFile(), first);
    EXPECT_TRUE(maker->GetOwnFileFlag());
    EXPECT_TRUE(MessageIds().empty());

    // Replaced: the file the maker owned is closed, so it can be opened again.
    AnswerFileDialog(PathOf("Second.qyl"));
    // Sent to the frame this time, so the same command is also covered by way of the maker's own
    // menu.
    maker->SendMessage(WM_COMMAND, ID_FILE_NEW_LIBRARY);
    EXPECT_STREQ(maker->GetLibraryFile()->GetFilePath(), PathOf("Second.qyl"));
    CResFile again;
    // Exclusive sharing makes this succeed only if the maker no longer holds First.qyl.
    EXPECT_TRUE(again.OpenResFile(PathOf("First.qyl"), CFile::modeReadWrite | CFile::shareExclusive));
    again.CloseResFile();

    // A document is never opened as a library.
    m_app->OnLibraryNew();  // the dialog answers Second.qyl, which is open: nothing changes
    EXPECT_STREQ(maker->GetLibraryFile()->GetFilePath(), PathOf("Second.qyl"));
    // The extension is .qly and not .qyl. The file is left empty so that anything written to it
    // shows in the size checked at the end.
    WriteFile("Applet.qly", {});
    AnswerFileDialog(PathOf("Applet.qly"));
    maker->SendMessage(WM_COMMAND, ID_FILE_OPEN_LIBRARY);
    EXPECT_STREQ(maker->GetLibraryFile()->GetFilePath(), PathOf("Second.qyl"));
    EXPECT_EQ(std::filesystem::file_size(m_dir + "/Applet.qly"), 0u);
}

TEST_F(LibraryMakerTest, ALoadedLibraryWhoseNameDiffersOnlyInCaseIsAnotherFile) {
    // Needs a file system that tells upper from lower case; on another kind the two names would be
    // one file.
    for (const char* name : {"Shapes.qyl", "shapes.qyl"}) {
        CResFile made;
        ASSERT_TRUE(made.CreateResFile(PathOf(name), FALSE));
    }
    const CString loadedPath = PathOf("Shapes.qyl");
    ASSERT_TRUE(m_app->AddLibrary(&loadedPath));
    CResFile* loaded = m_app->GetLibrary(1);

    AnswerFileDialog(PathOf("shapes.qyl"));
    m_app->OnLibraryEdit();
    ASSERT_NE(m_app->m_pLibraryMaker, nullptr);
    CResFile* edited = m_app->m_pLibraryMaker->GetLibraryFile();
    ASSERT_NE(edited, nullptr);
    // The paths must be compared exactly. If case were ignored, the maker would take the loaded
    // Shapes.qyl for the chosen file and edit the wrong library.
    EXPECT_NE(edited, loaded);
    EXPECT_STREQ(edited->GetFilePath(), PathOf("shapes.qyl"));
    EXPECT_TRUE(m_app->m_pLibraryMaker->GetOwnFileFlag());
    // The sheet that a library without one receives on opening went into the other file; the
    // loaded one stays as it was.
    EXPECT_EQ(loaded->TestRecord(RT_IMAGEBITS, 256), RESFILE_NOTFOUND);
}

TEST_F(LibraryMakerTest, ALibraryLoadedForReadingOnlyIsNotEdited) {
    {
        CResFile made;
        ASSERT_TRUE(made.CreateResFile(PathOf("Locked.qyl"), FALSE));
    }
    // What the list does with a file it may not write.
    auto* loaded = new CResFile;
    ASSERT_TRUE(loaded->OpenResFile(PathOf("Locked.qyl"), CFile::modeRead | CFile::shareExclusive));
    m_app->AppendLibrary(loaded);
    // The refusal has to come before anything is written or shown: there is no frame afterwards,
    // and no sheet was added to the file.
    EXPECT_FALSE(m_app->EditLibrary(loaded));
    EXPECT_EQ(m_app->m_pLibraryMaker, nullptr);
    EXPECT_EQ(loaded->TestRecord(RT_IMAGEBITS, 256), RESFILE_NOTFOUND);
}

TEST_F(LibraryMakerTest, AFileThatCannotGrowWhenTheLibraryClosesLeavesTheProgramRunning) {
    RecordingMaker* maker = NewLibrary("Full.qyl");
    // The layout record and the longer map no longer fit: as a full disk would have it.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays at its old value, because an ordinary
    // process that lowered it could not raise it again.
    const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(m_dir + "/Full.qyl")), old.rlim_max};
    // The limit holds for the whole process, so it is put back before the checks that follow.
    // Until then only EXPECT is used, since a failing ASSERT would return with the limit still in
    // force.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    AnswerMessageBoxes(IDNO);
    // With the file already at the limit, any write past its present end fails, while bytes within
    // it can still be replaced. Saving and closing must both take that failure without letting an
    // exception out.
    EXPECT_NO_THROW(maker->SendMessage(WM_COMMAND, ID_FILE_SAVE_LIBRARY));
    EXPECT_NO_THROW(maker->CloseLibrary());
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(maker->GetLibraryFile(), nullptr);
    // The file is let go of all the same, and is still the container it was.
    CFile again;
    // Opening with exclusive sharing shows that the handle was closed even though the last write
    // had failed.
    EXPECT_TRUE(again.Open(PathOf("Full.qyl"), CFile::modeRead | CFile::shareExclusive));
    again.Close();
    CResFile reopened;
    EXPECT_TRUE(reopened.OpenResFile(PathOf("Full.qyl"), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(LibraryMakerTest, ALibraryThatCannotBeWrittenWholeIsNotMade) {
    // No room for the header; room for the sheet and a few cells only.
    for (const rlim_t room : {rlim_t{10}, rlim_t{500000}}) {
        SCOPED_TRACE(room);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const rlimit full{room, old.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        // Starts as TRUE so that a call which throws before assigning is not mistaken for the
        // expected refusal.
        BOOL made = TRUE;
        EXPECT_NO_THROW(made = Maker()->NewLibrary(PathOf("Nothing.qyl")));
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(made);
        // The same maker serves both rounds, so a failed attempt must leave it without a library
        // and ready for another try. The half-written file has to be gone as well.
        EXPECT_EQ(Maker()->GetLibraryFile(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/Nothing.qyl"));
    }
}

TEST_F(LibraryMakerTest, SaveAsCopiesAndKeepsALoadedLibraryWithItsList) {
    RecordingMaker* maker = NewLibrary("Own.qyl");
    // Adding passes the open file to the application's list. The object stays the same, but the
    // maker stops being its owner, so its flag turns false and the command is disabled.
    maker->SendMessage(WM_COMMAND, ID_LIBRARY_ADD_TO_TOOLBAR);
    CResFile* listed = m_app->GetLibrary(1);
    ASSERT_EQ(listed, maker->GetLibraryFile());
    EXPECT_FALSE(maker->GetOwnFileFlag());
    RecordingCmdUI add;
    maker->OnUpdateFileAddLibraryToToolbar(&add);
    EXPECT_FALSE(add.enabled);

    AnswerFileDialog(PathOf("Copy.qyl"));
    maker->SendMessage(WM_COMMAND, ID_FILE_SAVE_LIBRARY_AS);
    EXPECT_STREQ(QyShownLog().back().caption, "Quillory Library (*.qyl)|*.qyl||");
    CResFile* copy = maker->GetLibraryFile();
    // The copy is a new object that the maker owns, while the list keeps the object it had. Were
    // the listed file renamed or closed instead, the list would be left with the wrong library or
    // a dead pointer.
    ASSERT_NE(copy, listed);
    EXPECT_STREQ(copy->GetFilePath(), PathOf("Copy.qyl"));
    EXPECT_TRUE(maker->GetOwnFileFlag());
    // The list's file is open and untouched under its own path.
    EXPECT_EQ(m_app->GetLibrary(1), listed);
    EXPECT_STREQ(listed->GetFilePath(), PathOf("Own.qyl"));
    // One cell stands for the contents; the equal file sizes on the next line cover the rest
    // roughly.
    EXPECT_EQ(Cell(listed, 7), Cell(copy, 7));
    EXPECT_EQ(std::filesystem::file_size(m_dir + "/Own.qyl"), std::filesystem::file_size(m_dir + "/Copy.qyl"));

    // Over a file that is open the copy cannot be made: the library stays as it is.
    AnswerFileDialog(PathOf("Own.qyl"));
    maker->SendMessage(WM_COMMAND, ID_FILE_SAVE_LIBRARY_AS);
    // The failed attempt must not close the current library first: the maker still holds the copy,
    // and the target keeps its sheet.
    EXPECT_EQ(maker->GetLibraryFile(), copy);
    EXPECT_EQ(listed->GetRecordSize(RT_IMAGEBITS, 256), 192040);
}

// Cells are numbered from 1, row by row, with 8 to a row and 120 in all. A step that leaves this
// range comes back in at the other end, in the same column for up and down.
TEST_F(LibraryMakerTest, TheSelectionWrapsAroundBothEnds) {
    RecordingMaker* maker = NewLibrary();
    struct Case {
        const char* what;
        int from;
        UINT message;
        WPARAM key;
        bool shift;
        int to;
    };
    const Case keys[] = {
        {"z on the last row", 117, WM_CHAR, 'z', false, 5},
        {"w on the first row", 3, WM_CHAR, 'w', false, 115},
        {"tab on the last cell", 120, WM_CHAR, VK_TAB, false, 1},
        {"shift tab on the first", 1, WM_CHAR, VK_TAB, true, 120},
        {"a", 10, WM_CHAR, 'a', false, 9},
        {"s", 10, WM_CHAR, 's', false, 11},
        {"upper-case S does nothing", 10, WM_CHAR, 'S', false, 10},
        {"left arrow", 1, WM_KEYDOWN, VK_LEFT, false, 120},
        {"right arrow", 10, WM_KEYDOWN, VK_RIGHT, false, 11},
        {"up arrow", 10, WM_KEYDOWN, VK_UP, false, 2},
        {"down arrow", 116, WM_KEYDOWN, VK_DOWN, false, 4},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.what);
        maker->SelectCell(c.from);
        // Set on every round, because tab reads the shift state from the keyboard and not from the
        // message. It is reset right after sending, so that no later input sees shift held down.
        QySetKeyState(VK_SHIFT, c.shift);
        maker->SendMessage(c.message, c.key, 1);
        QyResetKeyState();
        EXPECT_EQ(maker->GetSelectedCell(), c.to);
    }

    maker->SelectCell(5);
    // The result tells whether the number had to be wrapped, not whether the selection changed: 0
    // becomes 120 and 121 becomes 1, both TRUE. A number within 1 to 120 gives FALSE, even when
    // the selection moves.
    EXPECT_TRUE(maker->SelectCell(0));
    EXPECT_EQ(maker->GetSelectedCell(), 120);
    EXPECT_TRUE(maker->SelectCell(121));
    EXPECT_EQ(maker->GetSelectedCell(), 1);
    EXPECT_FALSE(maker->SelectCell(1));
    EXPECT_FALSE(maker->SelectCell(60));
    EXPECT_EQ(maker->GetSelectedCell(), 60);

    // A press in the sheet selects the cell under it (cell 10: column 1, row 1), dragging follows.
    maker->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10 + 25, 10 + 25));
    EXPECT_EQ(maker->GetSelectedCell(), 10);
    maker->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + 45, 10 + 25));
    EXPECT_EQ(maker->GetSelectedCell(), 11);
    maker->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10 + 45, 10 + 25));
    // This point lies over cell 12, but with the button released a move must leave the selection
    // alone.
    maker->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10 + 65, 10 + 25));
    EXPECT_EQ(maker->GetSelectedCell(), 11);
}

TEST_F(LibraryMakerTest, TheRightButtonSelectsAndOffersTheEditMenu) {
    RecordingMaker* maker = NewLibrary();
    std::vector<UINT> offered;
    QySetMenuResponder([&offered](HMENU menu, POINT, HWND) {
        // Read while the menu is being shown, since the handle need not outlive the call. A
        // separator has the id 0, which is the 0 in the expected list.
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) offered.push_back(::GetMenuItemID(menu, i));
        // Zero means that nothing was chosen, so no edit command runs.
        return 0u;
    });
    // The offset 5, 45 is column 0, row 2, so the cell is 2 * 8 + 0 + 1 = 17.
    maker->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10 + 5, 10 + 45));
    // The responder holds a reference to the local vector, so it is removed as soon as the menu
    // has been recorded.
    QySetMenuResponder(nullptr);
    EXPECT_EQ(maker->GetSelectedCell(), 17);
    const std::vector<UINT> edit = {ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE};
    EXPECT_EQ(offered, edit);

    // On the preview a double click, or a right press, switches between own size and stretched.
    const RECT preview = maker->GetPreviewRect();
    const LPARAM inPreview = MAKELPARAM(preview.left + 20, preview.top + 20);
    // The two gestures undo each other: the double click turns stretching on and the right press
    // turns it off again.
    maker->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, inPreview);
    EXPECT_TRUE(maker->IsPreviewStretched());
    maker->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, inPreview);
    EXPECT_FALSE(maker->IsPreviewStretched());
}

TEST_F(LibraryMakerTest, PaintingShowsTheSheetTheSelectionAndAPreviewThatFollowsTheWindow) {
    RecordingMaker* maker = NewLibrary();
    maker->SelectCell(2);
    CRect client;
    maker->GetClientRect(&client);
    CDibSurface canvas;
    // A canvas of the window's own size lets the three drawing methods be called directly, in
    // painting order, and their pixels read back at window coordinates.
    ASSERT_EQ(canvas.Create(client.Width(), client.Height(), 32, TRUE), 0);
    CDC* dc = canvas.GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    maker->PaintBackground(dc);
    maker->DrawSheet(dc);
    maker->DrawPreview(dc);
    canvas.ReleaseDC();

    const RECT preview = maker->GetPreviewRect();
    // The preview keeps 10 pixels from the right and bottom edges, so the expected values come
    // from the client size and not from fixed numbers.
    EXPECT_EQ(preview.right, client.Width() - 10);
    EXPECT_EQ(preview.bottom, client.Height() - 10);
    EXPECT_EQ(canvas.GetPixel(3, 3), 0x00999999u);
    // Column 175 is to the right of the sheet, whose last column is 169, and must show plain
    // background.
    EXPECT_EQ(canvas.GetPixel(175, 100), 0x00999999u);
    // The first and last pixels of the sheet, 10 + 160 - 1 and 10 + 300 - 1, are both on its black
    // grid lines. This fixes its place and its size at once.
    EXPECT_EQ(canvas.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(169, 309), RGB(0, 0, 0));
    // The preview: a 2-pixel frame inside its rectangle, white within.
    EXPECT_EQ(canvas.GetPixel(preview.left, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(preview.left + 1, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(preview.left + 2, preview.bottom - 3), RGB(255, 255, 255));
    // Cell 2 is shown inverted: the sheet's white inside becomes black.
    COLORREF sheetInside = maker->GetSheet()->GetPixel(30, 10);
    // Cell 2 covers 20 to 39 across and 0 to 19 down on the sheet, so 30, 10 is near its middle.
    // The exclusive or flips all three colour bytes; cell 3, tested at 50, 10, must keep its own
    // colours.
    EXPECT_EQ(canvas.GetPixel(10 + 30, 10 + 10), sheetInside ^ 0x00FFFFFFu);
    EXPECT_EQ(canvas.GetPixel(10 + 50, 10 + 10), maker->GetSheet()->GetPixel(50, 10));
    // The cell's image shows at its own size from the image area's corner.
    std::unique_ptr<CDibSurface> image(QyReadImageRecord(maker->GetLibraryFile(), 258));
    ASSERT_NE(image, nullptr);
    // The two far corners and a point between them show that the 70 by 70 image is neither scaled
    // nor shifted.
    for (const POINT p : {POINT{0, 0}, POINT{35, 20}, POINT{69, 69}})
        EXPECT_EQ(canvas.GetPixel(preview.left + 10 + p.x, preview.top + 10 + p.y), image->GetPixel(p.x, p.y));
}

TEST_F(LibraryMakerTest, SheetPlacesPastTheLibrarysCellsSelectNothing) {
    // A library from elsewhere with 100 cells on a sheet of 15 rows of 8.
    {
        CResFile made;
        ASSERT_TRUE(made.CreateResFile(PathOf("Short.qyl"), TRUE));
        // The sheet has 15 * 8 = 120 places but the fifth field allows 100 cells, so the last 20
        // places have no cell behind them.
        const LONG grid[7] = {28, 0x10000, 160, 300, 100, 15, 8};
        made.WriteRecord(RT_GRID, 128, grid, sizeof grid);
        made.CloseResFile();
    }
    AnswerFileDialog(PathOf("Short.qyl"));
    RecordingMaker* maker = Maker();
    // Called without a path, the maker asks the Open dialog, which was answered just above.
    ASSERT_TRUE(maker->OpenLibrary(nullptr));
    maker->SelectCell(7);
    // Column 5, row 13 is place 13 * 8 + 5 + 1 = 110, past the 100 cells.
    const LPARAM cell110 = MAKELPARAM(10 + 5 * 20 + 5, 10 + 13 * 20 + 5);
    // Keeps a right press from waiting on a menu, should one be offered.
    QySetMenuResponder([](HMENU, POINT, HWND) { return 0u; });
    for (const UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN}) {
        maker->SendMessage(message, MK_LBUTTON, cell110);
        // The selection must stay at 7, neither moved to 110 nor wrapped round to 10 as a keyboard
        // step would be.
        EXPECT_EQ(maker->GetSelectedCell(), 7) << message;
    }
    QySetMenuResponder(nullptr);
    maker->SendMessage(WM_LBUTTONUP, 0, cell110);
    // The cells it has are picked as ever.
    maker->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10 + 3 * 20 + 5, 10 + 12 * 20 + 5));
    EXPECT_EQ(maker->GetSelectedCell(), 100);
    // Answers No to anything asked when TearDown destroys the frame with its library still open.
    AnswerMessageBoxes(IDNO);
}

TEST_F(LibraryMakerTest, ADamagedLibraryOpensAndEditsWithoutHarm) {
    struct Case {
        const char* what;
        std::vector<LONG> grid;  // empty: no layout record
        bool sheet;
        int expectCount;
    };
    // A layout that cannot be used gives way to the default one of 120 cells, and the library
    // still opens. The rows try a zero or negative count, a sheet far too large and a record cut
    // short; only the layout of 5 by 5 is sound, and it is taken as it stands.
    const Case cases[] = {
        {"no columns", {28, 0x10000, 160, 300, 120, 15, 0}, true, 120},
        {"negative rows", {28, 0x10000, 160, 300, 120, -3, 8}, true, 120},
        {"no cells", {28, 0x10000, 160, 300, 0, 15, 8}, true, 120},
        {"cells below a pixel", {28, 0x10000, 10, 300, 120, 15, 20}, true, 120},
        {"an absurd sheet", {28, 0x10000, 1000000, 1000000, 120, 15, 8}, true, 120},
        {"a short layout record", {28, 0x10000, 160}, true, 120},
        {"another layout", {28, 0x10000, 100, 100, 25, 5, 5}, true, 25},
        {"a sheet that is not an image", {}, false, 120},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each round, so no case meets a file left by an earlier one.
        const std::string name = "Damaged" + std::to_string(++i) + ".qyl";
        {
            CResFile made;
            ASSERT_TRUE(made.CreateResFile(PathOf(name), TRUE));
            if (!c.grid.empty())
                made.WriteRecord(RT_GRID, 128, c.grid.data(), static_cast<LONG>(c.grid.size() * sizeof(LONG)));
            if (c.sheet) {
                CDibSurface sheet;
                ASSERT_EQ(sheet.Create(160, 300, 32, TRUE), 0);
                QyWriteImageRecord(&made, 256, sheet);
            } else {
                const char junk[] = "not a picture at all";
                made.WriteRecord(RT_IMAGEBITS, 256, junk, sizeof junk);
            }
            const char shortCell[] = "short";
            // Cell 1 has a record far too short for an image, and the cells after it have none, so
            // every case also meets unreadable and absent cells.
            made.WriteRecord(RT_IMAGEBITS, 257, shortCell, sizeof shortCell);
            made.CloseResFile();
        }
        AnswerFileDialog(PathOf(name));
        RecordingMaker* maker = Maker();
        ASSERT_TRUE(maker->OpenLibrary(nullptr));
        EXPECT_EQ(maker->GetLayout().imageCount, c.expectCount);
        // Whatever record 256 held, the maker must end up with a sheet it can draw.
        ASSERT_NE(maker->GetSheet(), nullptr);
        maker->UpdateWindow();
        // The point 12, 12 is 2 pixels into the sheet, in cell 1. The two keys after it then cross
        // the edge of the sheet, up and back down, in whichever layout was chosen.
        maker->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
        maker->SendMessage(WM_CHAR, 'w', 1);
        maker->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        maker->SelectCell(1);
        maker->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        // Copy, delete and undo run on the cell that is no image. Undo has to bring back its bytes
        // exactly, terminating zero included, and not a blank cell.
        maker->SendMessage(WM_COMMAND, ID_EDIT_DELETE);
        maker->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        maker->UpdateWindow();
        EXPECT_EQ(Cell(maker->GetLibraryFile(), 1), std::vector<BYTE>(std::begin("short"), std::end("short")));
        AnswerMessageBoxes(IDNO);
        // Closes the library while the answer No is still set, and makes the next round start with
        // a new maker.
        ForgetMaker();
    }
}

}  // namespace

namespace {

TEST_F(LibraryMakerTest, ANumberedLibraryTakesTheFirstFreeNumber) {
    // The first name tried has no number and the next is New2, so with these two taken the result
    // is New3.
    for (const char* taken : {"New.qyl", "New2.qyl"}) WriteFile(taken, {'x'});
    ASSERT_TRUE(m_app->CreateNumberedLibrary(PathOf("New.qyl"), nullptr));
    ASSERT_NE(m_app->m_pLibraryMaker, nullptr);
    EXPECT_STREQ(m_app->m_pLibraryMaker->GetLibraryFile()->GetFilePath(), PathOf("New3.qyl"));
    // Still the single byte written above: a taken name is passed over, not overwritten.
    EXPECT_EQ(std::filesystem::file_size(m_dir + "/New2.qyl"), 1u);

    // With every name up to 100 taken, nothing is made and the open library stays.
    WriteFile("Full.qyl", {'x'});
    // Together with Full.qyl this takes 100 names, the last being Full100.qyl, and the search must
    // give up there and not go on to 101.
    for (int n = 2; n <= 100; ++n) WriteFile("Full" + std::to_string(n) + ".qyl", {'x'});
    EXPECT_FALSE(m_app->CreateNumberedLibrary(PathOf("Full.qyl"), nullptr));
    // The one message is the failure itself, so closing the open New3.qyl was never even asked
    // about.
    EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_LIBRARY_CREATE_FAILED});
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/Full101.qyl"));
    EXPECT_STREQ(m_app->m_pLibraryMaker->GetLibraryFile()->GetFilePath(), PathOf("New3.qyl"));
}

}  // namespace
