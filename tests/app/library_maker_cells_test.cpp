// The library maker's cells: undo, the clipboard, importing files and folders, and dropped items.
#include "library_maker_fixture.h"

#include "images/utilities.h"
#include "platform/user/input.h"
#include "platform/user/clipboard.h"
#include "platform/user/drop.h"
#include "tests/images/gif_fixtures.h"
#include "tests/images/jpeg_fixtures.h"
#include "tests/support/clipboard_fixtures.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

class LibraryMakerCellsTest : public LibraryMakerTest {
protected:
    // A new library, with the progress of its making forgotten.
    RecordingMaker* Fresh(const std::string& name = "Made.qyl") {
        RecordingMaker* maker = NewLibrary(name);
        maker->progress.clear();
        return maker;
    }
    // A GIF of count images, each of its own colour.
    std::string WriteGif(const std::string& name, int count, int width = 6, int height = 4) const {
        fixtures::GifBuilder gif(width, height, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
        for (int k = 0; k < count; ++k)
            gif.Image(0, 0, width, height, std::vector<uint8_t>(width * height, static_cast<uint8_t>(k % 4)));
        return WriteFile(name, gif.Trailer());
    }
    // Points of the maker's client area over cell n of the default layout.
    static POINT OverCell(int n) { return POINT{10 + 20 * ((n - 1) % 8) + 5, 10 + 20 * ((n - 1) / 8) + 5}; }
    void Drop(const std::vector<std::string>& paths, POINT at) {
        std::vector<CString> dropped;
        for (const std::string& p : paths) dropped.push_back(CString(p.c_str()));
        ASSERT_TRUE(QyDropFiles(m_maker->m_hWnd, dropped, at));
        QyPumpMessages();
    }
    void Command(UINT id) { m_maker->SendMessage(WM_COMMAND, id); }
    // A key pressed in the maker, through its accelerators as the message loop offers it.
    bool Accelerator(WPARAM key, int modifier = 0) {
        MSG msg{};
        msg.hwnd = m_maker->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        if (modifier) QySetKeyState(modifier, true);
        const bool taken = m_maker->PreTranslateMessage(&msg);
        QyResetKeyState();
        return taken;
    }
    void TearDown() override {
        m_other.Close();
        LibraryMakerTest::TearDown();
    }
    OtherClipboardWindow m_other;  // another window of this program
};

TEST_F(LibraryMakerCellsTest, AGifFillsOneCellPerImageAndTheLastStaysSelected) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    const std::vector<BYTE> blank = Cell(library, 1);
    const std::string gif = WriteGif("three.gif", 3);

    maker->SelectCell(5);
    DWORD kind = 0;
    GetPathKind(gif.c_str(), &kind);
    EXPECT_FALSE(maker->ImportFile(gif.c_str(), kind));
    EXPECT_EQ(maker->GetSelectedCell(), 8);
    for (int n : {5, 6, 7}) {
        EXPECT_EQ(ImageSize(library, 256 + n).cx, 6) << n;
        std::unique_ptr<CDibSurface> image(QyReadImageRecord(library, 256 + n));
        EXPECT_EQ(image->GetPixel(1, 1), (n == 5 ? RGB(255, 0, 0) : n == 6 ? RGB(0, 255, 0) : RGB(0, 0, 255))) << n;
    }
    EXPECT_EQ(Cell(library, 4), blank);
    EXPECT_EQ(Cell(library, 8), blank);

    // Dropped on cell 21 the same file fills 21 to 23 and leaves 23 selected.
    Drop({gif}, OverCell(21));
    EXPECT_EQ(maker->GetSelectedCell(), 23);
    EXPECT_EQ(ImageSize(library, 256 + 23).cx, 6);
    EXPECT_EQ(Cell(library, 24), blank);
    EXPECT_TRUE(maker->progress.empty());

    // Import File ends on the last cell filled too.
    AnswerFileDialog(gif.c_str());
    maker->SelectCell(40);
    Command(ID_FILE_IMPORT_FILE);
    EXPECT_EQ(maker->GetSelectedCell(), 42);
    EXPECT_STREQ(QyShownLog().back().text, "Import");
}

TEST_F(LibraryMakerCellsTest, ImportingIntoTheLastCellWrapsAndStopsTheDrop) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    const std::vector<BYTE> blank = Cell(library, 1);
    const std::string a = WriteBmp("a.bmp", 12, 12, 0xFF0000), b = WriteBmp("b.bmp", 12, 12, 0x00FF00);

    Drop({a, b}, OverCell(120));
    EXPECT_EQ(ImageSize(library, 256 + 120).cx, 12);
    EXPECT_EQ(Cell(library, 1), blank);  // b was not taken
    EXPECT_EQ(maker->GetSelectedCell(), 120);
    ASSERT_EQ(maker->progress.size(), 1u);
    EXPECT_EQ(maker->progress[0].caption, "Import Progress");
    EXPECT_EQ(maker->progress[0].range, 3);
    EXPECT_EQ(maker->progress[0].texts, (std::vector<std::string>{"a.bmp"}));
    EXPECT_TRUE(maker->progress[0].completed);

    // A GIF whose last image goes into cell 120 wraps and reports it.
    maker->SelectCell(119);
    EXPECT_EQ(maker->ImportGif(WriteGif("five.gif", 5).c_str()), 1);
    EXPECT_EQ(maker->GetSelectedCell(), 1);
    EXPECT_EQ(Cell(library, 1), blank);
}

TEST_F(LibraryMakerCellsTest, DroppedItemsThatAreNoImagesFillNothing) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    const std::vector<BYTE> blank = Cell(library, 1);
    WriteFile("Applet.qly", {'k', 'z', 't', '&'});
    WriteFile("notes.txt", {'h', 'i'});

    Drop({m_dir + "/Applet.qly"}, OverCell(9));
    EXPECT_EQ(maker->GetSelectedCell(), 9);
    EXPECT_EQ(Cell(library, 9), blank);

    // Any other file is tried as a GIF; not being one ends the drop, and nothing is written.
    Drop({m_dir + "/notes.txt", WriteBmp("late.bmp", 4, 4, 0x0000FF)}, OverCell(12));
    EXPECT_EQ(maker->GetSelectedCell(), 12);
    EXPECT_EQ(Cell(library, 12), blank);
    EXPECT_EQ(Cell(library, 13), blank);

    // Outside the client area a drop is ignored.
    Drop({m_dir + "/late.bmp"}, POINT{-5, -5});
    EXPECT_EQ(Cell(library, 12), blank);
}

TEST_F(LibraryMakerCellsTest, AnImageThatCannotBeDecodedLeavesABlankCell) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    const std::vector<BYTE> blank = Cell(library, 1);
    // A sound 8-bit file first: its colour table gives the colours.
    maker->SelectCell(3);
    ASSERT_FALSE(maker->ImportFile(WriteBmp("red.bmp", 10, 10, 0xFF0000, 8).c_str(), PathKind(".bmp")));
    std::unique_ptr<CDibSurface> red(QyReadImageRecord(library, 256 + 3));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetPixel(4, 4), RGB(255, 0, 0));
    // A JPEG is read as a palette image: its palette gives the colours.
    const std::string green = m_dir + "/green.jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(green, 16, 16, false, [](int, int) { return 0x00C000u; }));
    maker->SelectCell(3);
    ASSERT_FALSE(maker->ImportFile(green.c_str(), PathKind(".jpg")));
    std::unique_ptr<CDibSurface> read(QyReadImageRecord(library, 256 + 3));
    ASSERT_NE(read, nullptr);
    const COLORREF pixel = read->GetPixel(8, 8);
    EXPECT_LT(GetRValue(pixel), 40);
    EXPECT_GT(GetGValue(pixel), 150);
    EXPECT_LT(GetBValue(pixel), 40);

    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } broken[] = {
        {"empty.bmp", {}},
        {"cut.bmp", {'B', 'M', 0x10, 0, 0, 0}},
        {"noise.jpg", {0xFF, 0xD8, 0x01, 0x02, 0x03}},
        {"huge.dib", [] {
             fixtures::BmpFile f;
             f.width = 1 << 20;
             f.height = 1 << 20;
             f.bits = 24;
             return f.Build();
         }()},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        maker->SelectCell(3);
        DWORD kind = 0;
        const std::string path = WriteFile(b.name, b.bytes);
        GetPathKind(path.c_str(), &kind);
        maker->ImportFile(path.c_str(), kind);
        EXPECT_EQ(Cell(library, 3), blank);
        EXPECT_EQ(maker->GetSelectedCell(), 4);
        CDibSurface out;
        EXPECT_EQ(maker->ReadImageFile(&out, path.c_str(), kind == PathKind(".jpg")), -1);
    }
}

TEST_F(LibraryMakerCellsTest, UndoAlternatesWithRedo) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    RecordingCmdUI undo;
    maker->OnUpdateEditUndo(&undo);
    EXPECT_FALSE(undo.enabled);

    const std::vector<BYTE> blankCell = Cell(library, 1), freshSheet = Record(library, RT_IMAGEBITS, 256);
    // A solid 40 x 20 image in cell 1 shows 18 x 10 on the sheet, 4 below the cell's inside.
    maker->SelectCell(1);
    maker->ImportFile(WriteBmp("wide.bmp", 40, 20, 0xFF0000).c_str(), PathKind(".bmp"));
    CDibSurface* sheet = maker->GetSheet();
    EXPECT_EQ(sheet->GetPixel(1, 4), RGB(255, 255, 255));
    EXPECT_EQ(sheet->GetPixel(1, 5), RGB(255, 0, 0));
    EXPECT_EQ(sheet->GetPixel(18, 14), RGB(255, 0, 0));
    EXPECT_EQ(sheet->GetPixel(18, 15), RGB(255, 255, 255));
    EXPECT_EQ(sheet->GetPixel(19, 10), RGB(255, 255, 255));
    const std::vector<BYTE> changedCell = Cell(library, 1), changedSheet = Record(library, RT_IMAGEBITS, 256);
    ASSERT_NE(changedCell, blankCell);

    maker->OnUpdateEditUndo(&undo);
    EXPECT_TRUE(undo.enabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Cell(library, 1), blankCell);
    EXPECT_EQ(Record(library, RT_IMAGEBITS, 256), freshSheet);
    EXPECT_EQ(maker->GetSelectedCell(), 2);  // the selection is where the import left it
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Cell(library, 1), changedCell);
    EXPECT_EQ(Record(library, RT_IMAGEBITS, 256), changedSheet);

    // Delete blanks the cell and is undone the same way, here from the keyboard.
    maker->SelectCell(1);
    EXPECT_TRUE(Accelerator(VK_DELETE));
    EXPECT_EQ(Cell(library, 1), blankCell);
    EXPECT_TRUE(Accelerator('Z', VK_CONTROL));
    EXPECT_EQ(Cell(library, 1), changedCell);

    // The copy belongs to its library: the next library in the frame starts without one.
    AnswerFileDialog(PathOf("Next.qyl"));
    Command(ID_FILE_NEW_LIBRARY);
    EXPECT_STREQ(maker->GetLibraryFile()->GetFilePath(), PathOf("Next.qyl"));
    maker->OnUpdateEditUndo(&undo);
    EXPECT_FALSE(undo.enabled);
    const std::vector<BYTE> nextCell = Cell(maker->GetLibraryFile(), 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Cell(maker->GetLibraryFile(), 1), nextCell);
}

TEST_F(LibraryMakerCellsTest, CopyAndPasteGoThroughTheMakersOwnImage) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    maker->SelectCell(2);
    maker->ImportFile(WriteBmp("red.bmp", 30, 30, 0xFF0000).c_str(), PathKind(".bmp"));
    maker->SelectCell(2);
    Command(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{CF_QLYIMAGE, CF_DIB}));
    RecordingCmdUI paste;
    maker->OnUpdateEditPaste(&paste);
    EXPECT_TRUE(paste.enabled);

    maker->SelectCell(4);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Cell(library, 4), Cell(library, 2));
    EXPECT_EQ(maker->GetSelectedCell(), 4);  // paste does not move on

    // Cut copies, then blanks the cell.
    const std::vector<BYTE> blank = Cell(library, 10);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(Cell(library, 4), blank);
    maker->SelectCell(5);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Cell(library, 5), Cell(library, 2));

    // The block stands for the image only while it holds the number it was given.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(CF_QLYIMAGE);
    CloseClipboard();
    ASSERT_EQ(GlobalSize(block), 4u);
    EXPECT_NE(maker->GetClipImage(block), nullptr);
    auto* number = static_cast<DWORD*>(GlobalLock(block));
    *number += 1;
    EXPECT_EQ(maker->GetClipImage(block), nullptr);
    *number -= 1;
    GlobalUnlock(block);
    EXPECT_NE(maker->GetClipImage(block), nullptr);
}

TEST_F(LibraryMakerCellsTest, APictureFromElsewhereIsPastedFromItsDib) {
    RecordingMaker* maker = Fresh();
    CResFile* library = maker->GetLibraryFile();
    const std::vector<BYTE> blank = Cell(library, 1);
    // A top-down 3 x 2 DIB, after a CF_QLYIMAGE block that this maker did not place.
    const std::vector<DWORD> colors = {0x0000FF00};
    const std::vector<BYTE> dib =
        fixtures::PackedDib(3, -2, 24, BI_RGB, {}, fixtures::EncodeRows(fixtures::Picture{3, 2, colors}, 24, true));
    const DWORD forged = 0xDEADBEEF;
    m_other.Place({{CF_QLYIMAGE, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&forged),
                                                             reinterpret_cast<const BYTE*>(&forged) + 4)},
                            {CF_DIB, dib}});
    maker->SelectCell(6);
    Command(ID_EDIT_PASTE);
    const SIZE size = ImageSize(library, 256 + 6);
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);

    // Only the forged block: nothing to paste, and Paste is off.
    m_other.Place({{CF_QLYIMAGE, std::vector<BYTE>(4, 0)}});
    RecordingCmdUI paste;
    maker->OnUpdateEditPaste(&paste);
    EXPECT_FALSE(paste.enabled);
    maker->SelectCell(7);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Cell(library, 7), blank);

    // A DIB whose rows run past its block is refused.
    std::vector<BYTE> cut = dib;
    cut.resize(cut.size() - 5);
    m_other.Place({{CF_DIB, cut}});
    maker->OnUpdateEditPaste(&paste);
    EXPECT_FALSE(paste.enabled);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Cell(library, 7), blank);
}

TEST_F(LibraryMakerCellsTest, AMakerGoneWithItsBlockOnTheClipboardLeavesNothingToFollow) {
    RecordingMaker* maker = NewLibrary("First.qyl");
    maker->SelectCell(1);
    maker->ImportFile(WriteBmp("red.bmp", 8, 8, 0xFF0000).c_str(), PathKind(".bmp"));
    maker->SelectCell(1);
    Command(ID_EDIT_COPY);
    ForgetMaker();
    EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{CF_QLYIMAGE, CF_DIB}));

    // The next maker passes the old block over and takes the picture.
    RecordingMaker* next = NewLibrary("Second.qyl");
    next->SelectCell(3);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(ImageSize(next->GetLibraryFile(), 256 + 3).cx, 8);
    // Emptying the clipboard now tells nobody about the old block.
    Command(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{CF_QLYIMAGE, CF_DIB}));
}

TEST_F(LibraryMakerCellsTest, AFolderIsImportedInOrderWithAProgressWindowFromThreeEntries) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int filled;
        int range;  // 0: no progress window
    };
    const Case cases[] = {
        {"one image", {"a.bmp"}, 1, 0},
        {"two images", {"a.bmp", "b.gif"}, 2, 0},
        {"two images and a text", {"a.bmp", "b.gif", "c.txt"}, 2, 3},
        {"nothing", {}, 0, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "folder" + std::to_string(++i);
        std::filesystem::create_directories(m_dir + "/" + folder + "/sub.bmp");
        WriteFile(folder + "/.hidden.bmp", {});
        for (const std::string& f : c.files) {
            if (f.ends_with(".bmp")) WriteBmp(folder + "/" + f, 5, 5, 0x00FF00);
            else if (f.ends_with(".gif")) WriteGif(folder + "/" + f, 1);
            else WriteFile(folder + "/" + f, {'x'});
        }
        RecordingMaker* maker = Fresh("L" + std::to_string(i) + ".qyl");
        maker->SelectCell(10);
        EXPECT_EQ(maker->ImportFolder(CString((m_dir + "/" + folder).c_str()), nullptr), 0);
        EXPECT_EQ(maker->GetSelectedCell(), 10 + c.filled);
        for (int n = 0; n < c.filled; ++n) EXPECT_EQ(ImageSize(maker->GetLibraryFile(), 266 + n).cx, n == 0 ? 5 : 6);
        if (c.range) {
            ASSERT_EQ(maker->progress.size(), 1u);
            EXPECT_EQ(maker->progress[0].range, c.range);
            EXPECT_EQ(maker->progress[0].steps, c.range);
            EXPECT_FALSE(maker->progress[0].completed);  // no pause at the end
            EXPECT_TRUE(maker->progress[0].ended);
        } else {
            EXPECT_TRUE(maker->progress.empty());
        }
        ForgetMaker();
    }
}

TEST_F(LibraryMakerCellsTest, AFolderAmongDroppedItemsSharesTheDropsProgressWindow) {
    RecordingMaker* maker = Fresh();
    for (const char* f : {"x/1.bmp", "x/2.bmp", "x/3.bmp"}) WriteBmp(f, 4, 4, 0xFF0000);
    const std::string single = WriteBmp("single.bmp", 7, 7, 0x0000FF);
    Drop({m_dir + "/x", single}, OverCell(30));
    ASSERT_EQ(maker->progress.size(), 1u);
    EXPECT_EQ(maker->progress[0].range, 3);
    EXPECT_EQ(maker->progress[0].texts, (std::vector<std::string>{"x", "1.bmp", "2.bmp", "3.bmp", "single.bmp"}));
    EXPECT_EQ(ImageSize(maker->GetLibraryFile(), 256 + 33).cx, 7);
    EXPECT_EQ(maker->GetSelectedCell(), 33);
}

}  // namespace
