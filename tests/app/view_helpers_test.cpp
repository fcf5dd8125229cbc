// The view's pieces that need no document: clipboard pictures, cursor choice, dropped-file dispatch and
// the in-place editor's cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/in_place_edit.h"
#include "images/clipboard_dib.h"
#include "app/view_cursors.h"
#include "app/view_drop.h"
#include "document/import_paths.h"
#include "images/dib_surface.h"
#include "platform/base/paths.h"
#include "platform/winapi.h"
#include "resources/resource_ids.h"
#include "tests/images/bmp_fixtures.h"

namespace {

// The result points into the vector's own bytes, so writes change the block itself and the pointer
// is good until the vector reallocates or dies.
BITMAPINFOHEADER* Header(std::vector<BYTE>& dib) { return reinterpret_cast<BITMAPINFOHEADER*>(dib.data()); }

// 2 x 2, 24 bits, bottom-up: bottom row blue, green; top row red, white. Rows padded to 8 bytes.
std::vector<BYTE> Dib24() {
    // A row is 2 pixels of 3 bytes, 6 in all, padded to 8 because DIB rows end on 4-byte
    // boundaries. Each pixel is stored blue, green, red, so 0xFF, 0, 0 is blue.
    return fixtures::PackedDib(2, 2, 24, BI_RGB, {},
                               {0xFF, 0, 0, 0, 0xFF, 0, 0, 0,  //
                                0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
}

TEST(ClipboardDib, WellFormedBlocksBecome32BitSurfaces) {
    std::vector<BYTE> dib = Dib24();
    std::unique_ptr<CDibSurface> s(DibSurfaceFromPackedBlock(dib.data(), dib.size()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInfo()->biBitCount, 32);
    SIZE size;
    s->GetSize(&size);
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 2);
    // The surface counts y from the top while the block stores its bottom row first, so y = 0
    // reads the second stored row, red and white.
    EXPECT_EQ(s->GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s->GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(s->GetPixel(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(s->GetPixel(1, 1), RGB(0, 255, 0));

    // 8 bits with a two-entry table: index 1 is the table's second colour.
    std::vector<BYTE> pal = fixtures::PackedDib(1, 1, 8, BI_RGB, {}, {0, 0, 0, 0, 0x10, 0x20, 0x30, 0, 1, 0, 0, 0}, 2);
    s.reset(DibSurfaceFromPackedBlock(pal.data(), pal.size()));
    ASSERT_TRUE(s);
    // The second table entry holds 0x10, 0x20, 0x30 as blue, green, red, and RGB takes red first,
    // hence the reversed order. The three bytes after the index pad the row to 4.
    EXPECT_EQ(s->GetPixel(0, 0), RGB(0x30, 0x20, 0x10));
}

TEST(ClipboardDib, BlocksWhoseHeaderOrSizeLiesGiveNull) {
    struct Case {
        const char* what;
        std::vector<BYTE> dib;
        size_t cut;  // bytes taken off the end
    };
    std::vector<Case> cases;
    cases.push_back({"rows cut short", Dib24(), 1});
    // The two rows take 2 x 8 = 16 bytes, so this cut leaves the header and no pixels.
    cases.push_back({"header only", Dib24(), 16});
    // Leaves the first 20 bytes of the 40-byte header.
    cases.push_back({"half a header", Dib24(), Dib24().size() - 20});
    // Each case gets a new copy of the good block with its header altered and its 16 pixel bytes
    // kept, so the altered fields alone must cause the refusal.
    auto edit = [&](const char* what, auto change) {
        std::vector<BYTE> d = Dib24();
        change(Header(d));
        cases.push_back({what, d, 0});
    };
    edit("header larger than the block", [](BITMAPINFOHEADER* h) { h->biSize = 4000; });
    // BITMAPINFOHEADER takes 40 bytes, so a biSize of 12 cannot cover the fields that are read
    // from it.
    edit("header smaller than its own fields", [](BITMAPINFOHEADER* h) { h->biSize = 12; });
    edit("two planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; });
    edit("bit count 3", [](BITMAPINFOHEADER* h) { h->biBitCount = 3; });
    edit("width 0", [](BITMAPINFOHEADER* h) { h->biWidth = 0; });
    edit("negative width", [](BITMAPINFOHEADER* h) { h->biWidth = -2; });
    edit("height 0", [](BITMAPINFOHEADER* h) { h->biHeight = 0; });
    // Three rows need 3 x 8 = 24 bytes, and the block holds 16.
    edit("taller than its rows", [](BITMAPINFOHEADER* h) { h->biHeight = 3; });
    // The byte count for these sides does not fit in 32 bits. A size worked out in 32 bits could
    // wrap round to a small number and seem to fit.
    edit("gigantic", [](BITMAPINFOHEADER* h) {
        h->biWidth = 0x7FFFFFFF;
        h->biHeight = 0x7FFFFFFF;
    });
    // BI_RLE8 is defined for 8-bit pixels only.
    edit("run-length with 24 bits", [](BITMAPINFOHEADER* h) { h->biCompression = BI_RLE8; });
    edit("unknown compression", [](BITMAPINFOHEADER* h) { h->biCompression = 77; });
    // Colour tables that claim more entries than the depth can index, or than the block holds.
    cases.push_back(
        {"300 colours at 8 bits", fixtures::PackedDib(1, 1, 8, BI_RGB, {}, std::vector<BYTE>(1300), 300), 0});
    // An 8-bit pixel can index 256 entries of 4 bytes, 1024 bytes of table, while only 40 bytes
    // follow the header.
    cases.push_back({"table past the end", fixtures::PackedDib(1, 1, 8, BI_RGB, {}, std::vector<BYTE>(40)), 0});
    // The 12 bytes are a two-entry table of 8 and 4 bytes of run-length data. The header then
    // claims 100 bytes of data.
    std::vector<BYTE> rle = fixtures::PackedDib(2, 2, 8, BI_RLE8, {}, std::vector<BYTE>(8 + 4), 2);
    Header(rle)->biSizeImage = 100;
    cases.push_back({"run-length data past the end", rle, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The vector keeps its length and only the size passed in shrinks by cut, which is how a
        // block comes to be shorter than its header says.
        EXPECT_EQ(DibSurfaceFromPackedBlock(c.dib.data(), c.dib.size() - c.cut), nullptr);
    }
    EXPECT_EQ(DibSurfaceFromPackedBlock(nullptr, 100), nullptr);
}

class ClipboardDibTest : public testing::Test {
protected:
    void SetUp() override {
        // The clipboard needs an owner window: EmptyClipboard gives ownership to the window that
        // opened it, and after opening with a null window SetClipboardData fails.
        m_owner = CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_owner);
    }
    void TearDown() override { DestroyWindow(m_owner); }
    void Put(UINT format, const std::vector<BYTE>& bytes) {
        // A failed ASSERT leaves only this helper. The calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(OpenClipboard(m_owner));
        EmptyClipboard();
        // SetClipboardData requires memory allocated with GMEM_MOVEABLE, which has to be locked to
        // get an address to copy to.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // Once this succeeds the system owns the block, so it is not freed here.
        SetClipboardData(format, block);
        CloseClipboard();
    }
    HWND m_owner = nullptr;
};

TEST_F(ClipboardDibTest, ReadsTheCfDibEntryAndLeavesTheClipboardClosed) {
    Put(CF_DIB, Dib24());
    std::unique_ptr<CDibSurface> s(ReadClipboardDibFor(m_owner));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetPixel(0, 1), RGB(0, 0, 255));
    // No window may hold the clipboard open after the read. The two refusals below check the same,
    // since an early return could skip the close.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    std::vector<BYTE> lying = Dib24();
    // 40 rows of 8 bytes need 320 bytes, against the 16 present.
    Header(lying)->biHeight = 40;
    Put(CF_DIB, lying);
    EXPECT_EQ(ReadClipboardDibFor(m_owner), nullptr);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    // Put empties the clipboard first, so the DIB from before is gone and text is all that
    // remains. Windows makes no DIB out of text.
    Put(CF_TEXT, {'h', 'i', 0});
    EXPECT_EQ(ReadClipboardDibFor(m_owner), nullptr);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    // A clipboard another window holds open cannot be read.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadClipboardDibFor(m_owner), nullptr);
    CloseClipboard();
}

TEST(ViewCursors, ByToolAndByDragMode) {
    struct ToolCase {
        int tool, mode;
        bool shift;
        int cursor;
    };
    // The select tool's cursor depends on the mode, with rows for 0, 22 and 23. The reshape tool's
    // depends on shift, so it has a row for each state.
    const ToolCase tools[] = {
        {ID_TOOL_RECTANGLE, 0, false, IDC_DRAW_CURSOR},
        {ID_TOOL_CIRCLE, 0, false, IDC_DRAW_CURSOR},
        {ID_TOOL_POLYGON, 0, false, IDC_DRAW_CURSOR},
        {ID_TOOL_ROUNDED_RECTANGLE, 0, false, IDC_DRAW_CURSOR},
        {ID_TOOL_TEXT, 20, false, IDC_DRAW_CURSOR},
        {ID_TOOL_LINE, 0, false, IDC_DRAW_CURSOR},
        {ID_TOOL_SELECT, 0, false, VIEW_CURSOR_ARROW},
        {ID_TOOL_SELECT, 22, false, VIEW_CURSOR_DOCUMENT},
        {ID_TOOL_SELECT, 23, false, IDC_DRAW_PATH_CURSOR},
        {ID_TOOL_FREEHAND_POLYGON, 0, false, IDC_FREEHAND_CURSOR},
        {ID_TOOL_POLYGON_RESHAPE, 0, true, VIEW_CURSOR_DOCUMENT},
        {ID_TOOL_POLYGON_RESHAPE, 0, false, IDC_VERTEX_CURSOR},
        {ID_TOOL_CROP, 0, false, IDC_CROP_CURSOR},
        {0, 0, false, VIEW_CURSOR_NONE},
        {ID_WINDOWS_RUN, 27, false, VIEW_CURSOR_NONE},
    };
    for (const ToolCase& c : tools) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " mode " << c.mode);
        EXPECT_EQ(ToolCursor(c.tool, c.mode, c.shift), c.cursor);
    }
    // The index is the drag mode, so a new mode must be put at its own number and the size and the
    // loop below changed with it.
    const int drags[28] = {
        VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,      // 0-3
        VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,     IDC_VERTEX_CURSOR,      // 4-7
        VIEW_CURSOR_UNCHANGED, VIEW_CURSOR_UNCHANGED, VIEW_CURSOR_UNCHANGED, VIEW_CURSOR_UNCHANGED,  // 8-11
        VIEW_CURSOR_UNCHANGED, IDC_DRAW_CURSOR,       IDC_DRAW_CURSOR,       IDC_DRAW_CURSOR,        // 12-15
        IDC_DRAW_CURSOR,       IDC_DRAW_CURSOR,       IDC_DRAW_CURSOR,       IDC_FREEHAND_CURSOR,    // 16-19
        VIEW_CURSOR_UNCHANGED, VIEW_CURSOR_UNCHANGED, IDC_VERTEX_CURSOR,     IDC_DRAW_PATH_CURSOR,   // 20-23
        IDC_VERTEX_CURSOR,     IDC_MOVE_PATH_CURSOR,  VIEW_CURSOR_ARROW,     VIEW_CURSOR_ARROW,      // 24-27
    };
    for (int mode = 0; mode < 28; ++mode) EXPECT_EQ(DragCursor(mode), drags[mode]) << "mode " << mode;
    // A mode beyond the table leaves the cursor as it is.
    EXPECT_EQ(DragCursor(99), VIEW_CURSOR_UNCHANGED);
}

TEST(ViewDrop, PathsChooseTheirAction) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/qy_view_drop_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const CString folder = PathJoin(dir, "Icons");
    // The folder really exists on disk, while the other paths are plain strings that need no file
    // behind them.
    ASSERT_TRUE(CreateDirectory(folder, nullptr));
    struct Case {
        CString path;
        bool folderUsed;
        ImportAction action;
    };
    // The same folder makes a new library the first time and is ignored once folderUsed is true.
    // Extensions match in either case, and a name without a dot, such as "gif" or "/a/qyl", has
    // none.
    const Case cases[] = {
        {folder, false, IMPORT_NEW_LIBRARY},
        {folder, true, IMPORT_IGNORE},
        {"/a/b.qly", false, IMPORT_OPEN_DOCUMENT},
        {"/a/B.QLY", false, IMPORT_OPEN_DOCUMENT},
        {"/a/b.bmp", false, IMPORT_IMAGE},
        {"/a/b.dib", false, IMPORT_IMAGE},
        {"/a/b.GIF", false, IMPORT_IMAGE},
        {"/a/b.jpg", false, IMPORT_IMAGE},
        {"/a/b.jpeg", false, IMPORT_IMAGE},
        {"/a/b.qyl", false, IMPORT_LIBRARY},
        {"/a/b.txt", false, IMPORT_TEXT},
        {"/a/b.wav", false, IMPORT_SOUND},
        {"/a/b.png", false, IMPORT_IGNORE},
        {"/a/qyl", false, IMPORT_IGNORE},
        {"gif", false, IMPORT_IGNORE},
        {"", false, IMPORT_IGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.GetString());
        DWORD kind = 1;
        EXPECT_EQ(ClassifyImportPath(c.path, c.folderUsed, &kind), c.action);
    }
    // RemoveDirectory takes empty directories only, so the inner folder goes first.
    RemoveDirectory(folder);
    RemoveDirectory(dir);
}

TEST(ViewDrop, FolderNamesGiveLibraryNames) {
    // The name is cut at its first dot after leading dots are dropped: "my.icons.v2" gives my and
    // ".hidden" gives hidden. A closing slash is ignored, and "..." leaves nothing, so Library
    // stands in.
    const char* cases[][2] = {
        {"/x/Icons", "Icons.qyl"},   {"/x/Icons/", "Icons.qyl"},  {"/x/my.icons.v2", "my.qyl"},
        {"/x/.hidden", "hidden.qyl"}, {"/x/...", "Library.qyl"}, {"Buttons", "Buttons.qyl"},
    };
    for (auto& c : cases) EXPECT_STREQ(LibraryNameForFolder(c[0]).GetString(), c[1]) << c[0];
}

TEST(InPlaceEdit, ShowsTheIBeamOverAnyOtherCursor) {
    HWND parent = CreateWindowEx(0, "STATIC", "", WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    CInPlaceEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 100, 40), CWnd::FromHandle(parent), 1));
    const HCURSOR ibeam = ::LoadCursor(nullptr, IDC_IBEAM);
    // The cursor is set back to a cross before each round, so the second round shows that the edit
    // sets the I-beam on every message and not just the first.
    for (int i = 0; i < 2; ++i) {
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        // WM_SETCURSOR carries the window under the mouse in wParam, and the hit-test code and
        // mouse message in lParam. The TRUE result marks the message as handled, which stops
        // further processing from choosing another cursor.
        EXPECT_EQ(edit.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  TRUE);
        EXPECT_EQ(::GetCursor(), ibeam);
    }
    // The child window is destroyed first, while its C++ object and its parent both still exist.
    edit.DestroyWindow();
    DestroyWindow(parent);
}

}  // namespace
