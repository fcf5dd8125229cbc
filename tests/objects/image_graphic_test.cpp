// Image objects over image records of small containers made here: records, key colour and mask,
// drawing, hit tests, finding the library, library cells, flips, rotation and copying cells.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "images/dib_surface.h"
#include "library/library_file.h"
#include "objects/image_graphic.h"
#include "objects/image_host.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "tests/objects/support.h"
#include "tests/platform/base/temp_dir.h"

namespace {

// Pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte. RGB(255, 0, 0) has the value of
// kBlue, so a COLORREF must be converted before it is compared with these.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080;

// A w x h image whose pixel (x, y from the top) is colour(x, y), written as image record id.
void WriteImage(CResFile* file, LONG id, int w, int h, const std::function<uint32_t(int, int)>& colour) {
    CDibSurface s;
    ASSERT_EQ(s.Create(w, h, 32, TRUE), 0);
    auto* bits = static_cast<uint32_t*>(s.GetBits());
    const int stride = s.GetInfo()->biWidth;
    // The rows are stored bottom-up, so row y from the top is stored row h - 1 - y. With h = 2, y
    // = 0 starts at element stride and y = 1 at element 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[(h - 1 - y) * stride + x] = colour(x, y);
    ASSERT_GT(QyWriteImageRecord(file, id, s), 0);
}

void WriteSolid(CResFile* file, LONG id, int w, int h, uint32_t c) {
    WriteImage(file, id, w, h, [c](int, int) { return c; });
}

// The pixel (x, y from the top) of a packed 32-bit record.
uint32_t RecordPixel(CResFile* file, LONG id, int x, int y) {
    CDibSurface s;
    const LONG size = file->GetRecordSize(RT_IMAGEBITS, id);
    void* record = file->ReadRecord(RT_IMAGEBITS, id);
    EXPECT_NE(record, nullptr);
    // EXPECT_NE goes on after a failure, so null has to be caught here. 0xDEAD equals none of the
    // colours the tests compare with.
    if (!record) return 0xDEAD;
    EXPECT_GT(s.ReadPacked(record, static_cast<size_t>(size)), 0u);
    file->FreeRecord(record);
    const COLORREF c = s.GetPixel(x, y);
    return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// Plays the application's part for image objects: it looks up libraries in m_loaded, opens one on
// request, and names m_document as the container of whatever object is asked about.
class FakeImageHost : public CImageGraphicHost {
public:
    CResFile* FindOpenFile(const CString& path, BOOL byNameToo) override {
        m_asked.push_back(path);
        for (CResFile* f : m_loaded) {
            // With byNameToo the loaded file's bare name is compared with the whole argument.
            // "Images.qyl" finds a library in another folder and "/elsewhere/Images.qyl" does not,
            // so the caller has to cut off the folder.
            if (f->GetFilePath().CompareNoCase(path) == 0) return f;
            if (byNameToo && PathFileName(f->GetFilePath()).CompareNoCase(path) == 0) return f;
        }
        return nullptr;
    }
    CResFile* AddLibrary(const CString& path) override {
        m_added.push_back(path);
        auto file = std::make_unique<CResFile>();
        if (!file->OpenResFile(path, CFile::modeRead | CFile::shareExclusive)) return nullptr;
        // m_owned keeps the file alive and m_loaded gets a plain pointer to it. The file object is
        // on the heap, so the pointer stays good when either vector grows.
        m_owned.push_back(std::move(file));
        m_loaded.push_back(m_owned.back().get());
        return m_owned.back().get();
    }
    CResFile* FindContainerOfObject(const CGraphic*) override { return m_document; }

    std::vector<CResFile*> m_loaded;
    std::vector<std::unique_ptr<CResFile>> m_owned;
    std::vector<CString> m_asked, m_added;
    CResFile* m_document = nullptr;
};

// Each test gets a new document and a new library file in a temporary folder. The library is not
// in m_host.m_loaded at first, so a loaded record cannot bind to it until the test adds it.
class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        // The initialiser of the static runs once in the process, so later tests do not install
        // the resources again.
        static bool once = (QyInstallResources(QuilloryResources()), true);
        (void)once;
        QyResetResponders();
        QySetImageGraphicHost(&m_host);
        ASSERT_TRUE(m_doc.CreateResFile(m_dir.Path("doc.qly").c_str(), TRUE));
        ASSERT_TRUE(m_library.CreateResFile(m_dir.Path("Images.qyl").c_str(), TRUE));
        m_host.m_document = &m_doc;
    }
    void TearDown() override {
        // The host is a member of the fixture, so the global pointer to it has to go first.
        // Clearing m_owned below also leaves stale pointers in m_loaded.
        QySetImageGraphicHost(nullptr);
        QyResetResponders();
        m_host.m_owned.clear();
        m_doc.CloseResFile();
        m_library.CloseResFile();
    }
    std::vector<QyShownUI> Boxes() const {
        std::vector<QyShownUI> out;
        for (const QyShownUI& s : QyShownLog())
            if (s.kind == QyShownUI::MessageBox) out.push_back(s);
        return out;
    }
    // A library of the default layout's cells 257 onwards, each n x n in a colour of its own.
    void FillLibrary(int cells) {
        // The sheet has the id just before the first cell. Cells get grey levels, cell 2 being
        // 0x020202; the three bytes stay equal while c is below 256, and the tests go up to 120.
        WriteSolid(&m_library, QY_LIBRARY_SHEET_ID, 8, 8, kWhite);
        for (int c = 1; c <= cells; ++c) WriteSolid(&m_library, QY_LIBRARY_SHEET_ID + c, 4, 4, 0x010101u * c);
    }
    std::unique_ptr<CImageGraphic> Imported(LONG id) {
        // The constructor marks the image as a library one even when it is given the document, so
        // the flag is cleared to make an imported image.
        auto g = std::make_unique<CImageGraphic>(id, &m_doc);
        g->SetFromLibrary(FALSE);
        return g;
    }

    // Declared first and so destroyed last, after the files that lie in it.
    TempDir m_dir;
    FakeImageHost m_host;
    CResFile m_doc;
    CResFile m_library;
};

}  // namespace

// The cell count is the length of the run of consecutive ids: 128 and 129 exist and 130 does not,
// which gives 2.
TEST_F(ImageTest, ConstructionTakesTheImageSizeAndTheCellsThatFollowWithoutAGap) {
    WriteSolid(&m_doc, 128, 30, 20, kRed);
    WriteSolid(&m_doc, 129, 30, 20, kGreen);
    WriteSolid(&m_doc, 131, 30, 20, kBlue);  // after a gap: another object's
    CImageGraphic g(128, &m_doc);
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 30, 20));
    EXPECT_EQ(g.GetOriginalRect(), CRect(0, 0, 30, 20));
    EXPECT_EQ(g.GetCellCount(), 2);
    EXPECT_TRUE(g.IsFromLibrary());
    EXPECT_STREQ(g.GetLibraryPath(), m_doc.GetFilePath());
    EXPECT_EQ(g.GetKeyColor(), 0xFFFFFFu);
    EXPECT_FALSE(g.HasKeyColor());
    EXPECT_EQ(CImageGraphic(131, &m_doc).GetCellCount(), 1);

    // A record that is not there gives an empty object drawn as the placeholder.
    CImageGraphic missing(200, &m_doc);
    EXPECT_EQ(missing.GetRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(missing.GetCellCount(), 1);

    FillLibrary(120);
    // The cells have the ids 257 to 376. From 300 the run still ends at 376, hence 376 - 300 + 1 =
    // 77.
    EXPECT_EQ(CImageGraphic(257, &m_library).GetCellCount(), 120);
    EXPECT_EQ(CImageGraphic(300, &m_library).GetCellCount(), 77);
}

TEST_F(ImageTest, RecordsRoundTripForImportedAndLibraryImages) {
    WriteSolid(&m_doc, 130, 10, 10, kRed);
    std::unique_ptr<CImageGraphic> imported = Imported(130);
    imported->SetRect(5, 6, 25, 26);
    imported->SetKeyColor(RGB(255, 0, 0));
    const std::vector<BYTE> bytes = Stored(*imported);
    ASSERT_EQ(bytes.size(), 76u);
    const std::vector<LONG> w = Words(bytes);
    EXPECT_EQ(w[0], GRAPHIC_IMAGE);
    // Word 14 is the image id and word 16 the key colour in pixel order: RGB(255, 0, 0) is the
    // value 0x000000FF but is stored as 0x00FF0000.
    EXPECT_EQ((std::vector<LONG>(w.begin() + 14, w.end())), (std::vector<LONG>{130, 0, 0x00FF0000, 1, 1}));

    CImageGraphic back;
    EXPECT_EQ(back.Load(bytes.data(), static_cast<int>(bytes.size())), 76);
    EXPECT_EQ(Stored(back), bytes);
    EXPECT_EQ(back.GetKeyColor(), RGB(255, 0, 0));
    EXPECT_EQ(back.GetTypeName(), CString("Import"));
    // An imported image finds its container through the document that holds it, at the first draw.
    EXPECT_EQ(back.GetContainer(), nullptr);
    EXPECT_TRUE(back.EnsureImage());
    EXPECT_EQ(back.GetContainer(), &m_doc);

    // A library image's path follows the fields; it binds at once to the loaded library of that name,
    // here loaded from another folder.
    FillLibrary(2);
    CImageGraphic library(258, &m_library);
    const std::string path = "/elsewhere/Images.qyl";
    // The accessor returns the object's own buffer, which lets the test plant another path. It is
    // zeroed first because memcpy copies the 21 characters without a terminator.
    std::memset(const_cast<char*>(library.GetLibraryPath()), 0, IMAGE_PATH_BUFFER);
    std::memcpy(const_cast<char*>(library.GetLibraryPath()), path.data(), path.size());
    const std::vector<BYTE> stored = Stored(library);
    // 76 + 4 + 21 = 101 bytes: the length word starts at byte 76 and the path at byte 80, without
    // a terminating null.
    ASSERT_EQ(stored.size(), 76u + 4 + path.size());
    EXPECT_EQ(Words(stored)[19], static_cast<LONG>(path.size()));
    EXPECT_EQ(std::string(stored.begin() + 80, stored.end()), path);
    // This has to come before Load, which looks for the library at once. The full paths differ, so
    // the match is by file name, and the stored path is not rewritten.
    m_host.m_loaded.push_back(&m_library);
    CImageGraphic loaded;
    EXPECT_EQ(loaded.Load(stored.data(), static_cast<int>(stored.size())), static_cast<int>(stored.size()));
    EXPECT_EQ(loaded.GetContainer(), &m_library);
    EXPECT_EQ(loaded.GetTypeName(), CString("Library"));
    EXPECT_EQ(loaded.GetCellCount(), 1);
    EXPECT_EQ(Stored(loaded), stored);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImageTest, DamagedRecordsAreRefusedAndLeaveTheObjectAsItWas) {
    FillLibrary(1);
    CImageGraphic library(257, &m_library);
    const std::vector<BYTE> good = Stored(library);
    // Writes n over the length word at byte 76, low byte first; -1 becomes four bytes of 0xFF.
    // With 0x7FFFFFFF, adding the 80 bytes before the path would overflow an int, so the length
    // has to be checked without such a sum.
    auto withPathLength = [&](LONG n) {
        std::vector<BYTE> b = good;
        for (int i = 0; i < 4; ++i) b[76 + i] = static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i));
        return b;
    };
    // Length word and data agree here, 80 + 260 = 340 bytes, so the size of the path buffer is the
    // one reason left to refuse the record.
    std::vector<BYTE> longPath(76 + 4 + 260, 'a');
    std::copy(good.begin(), good.begin() + 76, longPath.begin());
    for (int i = 0; i < 4; ++i) longPath[76 + i] = static_cast<BYTE>(260u >> (8 * i));
    std::vector<BYTE> otherType = good;
    otherType[0] = GRAPHIC_RECT;
    const std::vector<std::vector<BYTE>> damaged = {
        std::vector<BYTE>(good.begin(), good.begin() + 75),  // short of the fixed fields
        std::vector<BYTE>(good.begin(), good.begin() + 78),  // fixed fields, half the length word
        std::vector<BYTE>(good.begin(), good.end() - 1),     // path cut short
        withPathLength(-1),
        withPathLength(0x7FFFFFFF),
        longPath,  // 260 bytes do not fit the path buffer
        otherType,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        CImageGraphic target;
        target.SetRect(1, 2, 3, 4);
        EXPECT_EQ(target.Load(damaged[i].data(), static_cast<int>(damaged[i].size())), GRAPHIC_BAD_RECORD) << i;
        EXPECT_EQ(target.GetRect(), CRect(1, 2, 3, 4)) << i;
        EXPECT_EQ(target.GetCellCount(), 0) << i;
        EXPECT_STREQ(target.GetLibraryPath(), "") << i;
    }
    // The stored type code comes first: the factory makes the image kind for code 10.
    std::unique_ptr<CGraphic> made = CGraphic::CreateByType(GRAPHIC_IMAGE);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsImage());
    EXPECT_EQ(made->Load(good.data(), static_cast<int>(good.size())), static_cast<int>(good.size()));
}

TEST_F(ImageTest, KeyColourIsKeptInPixelOrderAndMasksItsPixels) {
    // 17 x 2 crosses a 16-pixel mask word: key-coloured (red) pixels at x = 0, 8, 16 of row 0.
    WriteImage(&m_doc, 128, 17, 2, [](int x, int y) { return y == 0 && x % 8 == 0 ? kRed : kBlue; });
    std::unique_ptr<CImageGraphic> g = Imported(128);
    g->SetKeyColor(RGB(255, 0, 0));
    EXPECT_TRUE(g->HasKeyColor());
    EXPECT_EQ(g->GetKeyColor(), RGB(255, 0, 0));
    EXPECT_EQ(Words(Stored(*g))[16], 0x00FF0000);
    ASSERT_TRUE(g->EnsureImage());
    ASSERT_TRUE(g->IsMaskBuilt());
    // Row 0 from the top is the last stored row; set bits are the opaque pixels.
    const auto* mask = static_cast<const BYTE*>(g->GetMask()->GetBits());
    // Two rows of 4 bytes each, as 17 bits are padded to 32, so the top row starts at byte 4.
    const BYTE* top = mask + 4;
    // x = 0, 8 and 16 are the highest bits of the first three bytes, and clearing each gives 0x7F.
    // The padding bits after x = 16 stay set.
    EXPECT_EQ((std::vector<BYTE>(top, top + 4)), (std::vector<BYTE>{0x7F, 0x7F, 0x7F, 0xFF}));
    EXPECT_EQ((std::vector<BYTE>(mask, mask + 4)), (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));

    // A new key rebuilds the mask at the next decode; clearing it reports white and stops masking.
    g->SetKeyColor(RGB(0, 0, 255));
    EXPECT_FALSE(g->IsMaskBuilt());
    g->ClearKeyColor();
    EXPECT_FALSE(g->HasKeyColor());
    EXPECT_EQ(g->GetKeyColor(), 0xFFFFFFu);
}

// Stretched from 4 to 8 pixels, the green half covers x = 10 to 13 and the red half x = 14 to 17.
TEST_F(ImageTest, TransparentDrawingLeavesKeyPixelsAndHitsOnlyOpaqueOnes) {
    // Left half key colour (green), right half red; drawn at twice its size over grey.
    WriteImage(&m_doc, 128, 4, 4, [](int x, int) { return x < 2 ? kGreen : kRed; });
    std::unique_ptr<CImageGraphic> g = Imported(128);
    g->SetRect(10, 10, 18, 18);
    g->SetKeyColor(RGB(0, 255, 0));
    Surface surface(30, 30, kGrey);
    g->Draw(surface.Dc());
    for (int y = 10; y < 18; ++y) {
        EXPECT_EQ(surface.At(12, y), kGrey);
        EXPECT_EQ(surface.At(15, y), kRed);
    }
    EXPECT_EQ(CRect(surface.Changed(kGrey)), CRect(14, 10, 18, 18));

    // The hit test has to scale back into the image: (11 - 10) * 4 / 8 = 0 is a green column and
    // (16 - 10) * 4 / 8 = 3 a red one.
    const POINT key{11, 12}, opaque{16, 12}, margin{19, 12};
    EXPECT_FALSE(g->HitTest(&key));
    EXPECT_TRUE(g->HitTest(&opaque));
    EXPECT_FALSE(g->HitTest(&margin));  // in the base's margin, but no pixel of the image is there

    // Without transparency the whole rectangle is hit and drawn.
    g->ClearKeyColor();
    EXPECT_TRUE(g->HitTest(&key));
    Surface plain(30, 30, kGrey);
    g->Draw(plain.Dc());
    EXPECT_EQ(plain.At(12, 12), kGreen);
}

TEST_F(ImageTest, AMissingLibraryDrawsThePlaceholderAndAsksOncePerDraw) {
    FillLibrary(1);
    CImageGraphic source(257, &m_library);
    const std::vector<BYTE> stored = Stored(source);
    CImageGraphic g;
    // The host has no library loaded, so Load succeeds but leaves the image without a container.
    ASSERT_GT(g.Load(stored.data(), static_cast<int>(stored.size())), 0);
    EXPECT_EQ(g.GetContainer(), nullptr);
    g.SetRect(2, 2, 12, 12);

    QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    Surface surface(20, 20);
    // The placeholder is expected as an outline in the current pen; the null brush leaves the
    // white background at (6, 6). With right = 12 exclusive, the outline's last column is 11.
    HGDIOBJ oldBrush = SelectObject(surface.dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(surface.dc, GetStockObject(BLACK_PEN));
    g.Draw(surface.Dc());
    g.Draw(surface.Dc());
    SelectObject(surface.dc, oldBrush);
    SelectObject(surface.dc, oldPen);
    EXPECT_EQ(surface.At(2, 5), 0u);
    EXPECT_EQ(surface.At(11, 5), 0u);
    EXPECT_EQ(surface.At(6, 6), kWhite);
    // One question for each of the two Draw calls: a No is not remembered.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(std::string(Boxes()[0].text).find(std::string(m_library.GetFilePath())), std::string::npos);
    EXPECT_EQ(Boxes()[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(g.GetContainer(), nullptr);
    EXPECT_TRUE(m_host.m_added.empty());

    // Yes, then Cancel in the dialog: still none. Yes and a chosen file: that library is added.
    QySetMessageBoxResponder([](const QyShownUI&) { return IDYES; });
    CString initial;
    QySetFileDialogResponder([&](CFileDialog& d) {
        initial = d.m_ofn.lpstrFile;
        return FALSE;
    });
    EXPECT_FALSE(g.EnsureImage());
    EXPECT_EQ(initial, CString("Images.qyl"));
    const CString copy = CString(m_dir.Path("Found.qyl").c_str());
    {
        // The library must be written and closed before the image asks for it, because AddLibrary
        // opens it with shareExclusive. It holds 257, the cell that g shows.
        CResFile other;
        ASSERT_TRUE(other.CreateResFile(copy, TRUE));
        WriteSolid(&other, 257, 3, 3, kBlue);
        other.CloseResFile();
    }
    QySetFileDialogResponder([&](CFileDialog& d) {
        d.QySetChosen({copy});
        return TRUE;
    });
    EXPECT_TRUE(g.EnsureImage());
    ASSERT_EQ(m_host.m_added.size(), 1u);
    EXPECT_EQ(m_host.m_added[0], copy);
    EXPECT_EQ(g.GetContainer(), m_host.m_loaded.back());
    // The stored path stays: the document names the library it was made with.
    EXPECT_STREQ(g.GetLibraryPath(), m_library.GetFilePath());
}

TEST_F(ImageTest, ADrawWhileTheQuestionIsUpDoesNotAskAgain) {
    FillLibrary(1);
    CImageGraphic source(257, &m_library);
    const std::vector<BYTE> stored = Stored(source);
    CImageGraphic g, other;
    ASSERT_GT(g.Load(stored.data(), static_cast<int>(stored.size())), 0);
    ASSERT_GT(other.Load(stored.data(), static_cast<int>(stored.size())), 0);
    // The question's modal loop repaints the applet, with both objects in it.
    QySetMessageBoxResponder([&](const QyShownUI&) {
        // These calls run inside the outer EnsureImage, before it has its answer. The second
        // object must not ask either, so the guard cannot belong to one object alone. Another
        // question here would call this responder again without end.
        EXPECT_FALSE(g.EnsureImage());
        EXPECT_FALSE(other.EnsureImage());
        return IDNO;
    });
    EXPECT_FALSE(g.EnsureImage());
    EXPECT_EQ(Boxes().size(), 1u);
}

// The grid has 8 columns and 15 rows, ids 257 to 376. 300 is offset 43, row 5 and column 3; a step
// of (2, 1) leads to row 6 and column 5, and 257 + 6 * 8 + 5 = 310. Wrapping keeps the other
// coordinate: up from 257 is 257 + 14 * 8 = 369.
TEST_F(ImageTest, StepsThroughTheLibraryGridWrappingAtItsEdges) {
    struct Step {
        int from, dx, dy, to;
    } steps[] = {
        {264, 1, 0, 257}, {257, -1, 0, 264}, {257, 0, -1, 369}, {369, 0, 1, 257},
        {260, 1, 0, 261}, {300, 0, -1, 292}, {300, 2, 1, 310}, {257, -2, 0, 263},
    };
    FillLibrary(120);
    for (const Step& s : steps) {
        CImageGraphic g(s.from, &m_library);
        // Decoded first so that the check for null below means something: the step has to drop the
        // old cell's pixels.
        ASSERT_TRUE(g.EnsureImage());
        EXPECT_TRUE(g.StepLibraryCell(s.dx, s.dy));
        EXPECT_EQ(g.GetImageId(), s.to) << s.from << " " << s.dx << "," << s.dy;
        EXPECT_EQ(g.GetImage(), nullptr);
    }
    WriteSolid(&m_doc, 128, 4, 4, kRed);
    std::unique_ptr<CImageGraphic> imported = Imported(128);
    EXPECT_FALSE(imported->StepLibraryCell(1, 1));
    EXPECT_EQ(imported->GetImageId(), 128);
}

// INT_MAX + 1 and INT_MIN - 257 do not fit in an int, and signed overflow is undefined. The test
// asks that both steps succeed and leaves open where they land.
TEST_F(ImageTest, SteppingFromADamagedIdAtTheEndsOfTheRangeWrapsWithoutOverflow) {
    for (int id : {INT_MAX, INT_MIN}) {
        CImageGraphic g(id, &m_library);
        EXPECT_TRUE(g.StepLibraryCell(1, 1));
        EXPECT_TRUE(g.StepLibraryCell(-1, -1));
    }
}

TEST_F(ImageTest, DrawCellShowsEachCellAndTheLastForLargerNumbers) {
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int k = 0; k < 3; ++k) WriteSolid(&m_doc, 140 + k, 4, 4, colours[k]);
    std::unique_ptr<CImageGraphic> g = Imported(140);
    // The object lies outside the 8 x 8 surface, so colour at (1, 1) shows that this DrawCell call
    // draws at the surface's origin and not at the object's place.
    g->SetRect(20, 20, 24, 24);
    ASSERT_EQ(g->GetCellCount(), 3);
    for (int cell : {1, 2, 3, 7}) {
        Surface surface(8, 8);
        g->DrawCell(surface.Dc(), cell, TRUE);
        EXPECT_EQ(surface.At(1, 1), colours[std::min(cell, 3) - 1]) << cell;
        EXPECT_EQ(g->GetImageId(), 140);
        EXPECT_EQ(g->GetImage(), nullptr);
    }
}

TEST_F(ImageTest, FlippingALibraryImageWritesIntoTheDocumentOnly) {
    FillLibrary(2);
    WriteImage(&m_library, 258, 4, 2, [](int x, int) { return x == 0 ? kRed : kBlue; });
    // Both the count and the file's bytes are compared, so a record changed in place would be
    // noticed too.
    const LONG libraryRecords = m_library.CountRecords(RT_IMAGEBITS);
    const std::string before = TempDir::Contents(m_library.GetFilePath().GetString());
    CImageGraphic g(258, &m_library);
    const POINT axis{2, 0};
    g.FlipHorizontal(&axis);
    EXPECT_EQ(m_library.CountRecords(RT_IMAGEBITS), libraryRecords);
    EXPECT_EQ(TempDir::Contents(m_library.GetFilePath().GetString()), before);
    EXPECT_EQ(m_doc.CountRecords(RT_IMAGEBITS), 1);
    EXPECT_EQ(g.GetContainer(), &m_doc);
    EXPECT_EQ(g.GetImageId(), 128);
    EXPECT_EQ(g.GetTypeName(), CString("Import"));
    EXPECT_EQ(g.GetCellCount(), 1);
    EXPECT_STREQ(g.GetLibraryPath(), "");
    // The red column moves from x = 0 to 4 - 1 - 0 = 3.
    EXPECT_EQ(RecordPixel(&m_doc, 128, 3, 0), kRed);
    EXPECT_EQ(RecordPixel(&m_doc, 128, 0, 0), kBlue);

    // Without a document to take the pixels, a library image stays as it is.
    m_host.m_document = nullptr;
    CImageGraphic alone(258, &m_library);
    // The host names no container, so there is nowhere to write the flipped copy; 0 reports this.
    EXPECT_EQ(alone.FlipImage(TRUE, &axis), 0);
    EXPECT_EQ(alone.GetContainer(), &m_library);
    EXPECT_EQ(alone.GetTypeName(), CString("Library"));
}

TEST_F(ImageTest, AFailedWriteLeavesAFlippedImageBoundAsBefore) {
    WriteImage(&m_doc, 128, 4, 2, [](int x, int) { return x == 0 ? kRed : kBlue; });
    std::unique_ptr<CImageGraphic> g = Imported(128);
    ASSERT_TRUE(g->EnsureImage());
    // Makes the container's allocations fail, so the new record cannot be written. The hook
    // outlives the test unless removed; the checks before its removal are EXPECTs because a failed
    // ASSERT would return with it still set.
    SetResFileAllocHookForTest([](size_t) { return false; });
    EXPECT_EQ(g->FlipImage(FALSE, nullptr), 0);
    EXPECT_EQ(g->RotateImage(90, nullptr), 0);
    SetResFileAllocHookForTest({});
    EXPECT_EQ(g->GetImageId(), 128);
    EXPECT_EQ(m_doc.CountRecords(RT_IMAGEBITS), 1);
    Surface surface(4, 2);
    g->SetRect(0, 0, 4, 2);
    g->Draw(surface.Dc());
    EXPECT_EQ(surface.At(0, 0), kRed);
}

// Objects showing one record share its decoded pixels and mask; a flip works on a copy of its own, and
// a record written anew under the same id is decoded anew.
TEST_F(ImageTest, ObjectsOfOneRecordShareItsPixelsUntilOneFlipsOrTheRecordChanges) {
    WriteImage(&m_doc, 128, 4, 2, [](int x, int) { return x == 0 ? kRed : kBlue; });
    std::unique_ptr<CImageGraphic> a = Imported(128), b = Imported(128);
    a->SetKeyColor(RGB(0, 0, 255));
    b->SetKeyColor(RGB(0, 0, 255));
    ASSERT_TRUE(a->EnsureImage());
    ASSERT_TRUE(b->EnsureImage());
    // The pointers are equal, not just the pixels: one decoded image and one mask serve both
    // objects.
    EXPECT_EQ(a->GetImage(), b->GetImage());
    EXPECT_EQ(a->GetMask(), b->GetMask());

    const POINT axis{2, 0};
    a->FlipHorizontal(&axis);
    ASSERT_TRUE(a->EnsureImage());
    EXPECT_NE(a->GetImage(), b->GetImage());
    EXPECT_EQ(a->GetImage()->GetPixel(3, 0), RGB(255, 0, 0));
    // An opaque pixel of the mask reads back as black and a masked one as white, as the checks on
    // b show. Blue is the key, so just the red column is opaque.
    EXPECT_EQ(a->GetMask()->GetPixel(3, 0), 0u);  // opaque
    EXPECT_EQ(b->GetImage()->GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b->GetMask()->GetPixel(0, 0), 0u);
    EXPECT_EQ(b->GetMask()->GetPixel(3, 0), 0xFFFFFFu);
    Surface surface(4, 2);
    b->SetRect(0, 0, 4, 2);
    b->ClearKeyColor();
    b->Draw(surface.Dc());
    EXPECT_EQ(surface.At(0, 0), kRed);
    EXPECT_EQ(surface.At(3, 0), kBlue);

    // The id freed and taken again by other pixels.
    ASSERT_EQ(m_doc.DeleteRecord(RT_IMAGEBITS, 128), RESFILE_OK);
    WriteSolid(&m_doc, 128, 4, 2, kGreen);
    std::unique_ptr<CImageGraphic> c = Imported(128);
    ASSERT_TRUE(c->EnsureImage());
    EXPECT_EQ(c->GetImage()->GetPixel(0, 0), RGB(0, 255, 0));
}

TEST_F(ImageTest, RotatingStoresTheTurnedImageAsANewRecord) {
    WriteImage(&m_doc, 128, 3, 2, [](int x, int y) { return x == 0 && y == 0 ? kRed : kBlue; });
    std::unique_ptr<CImageGraphic> g = Imported(128);
    g->SetRect(0, 0, 3, 2);
    const POINT centre{0, 0};
    // A clockwise quarter turn about the origin takes (x, y) to (-y, x): x from 0 to 3 becomes y
    // from 0 to 3, and y from 0 to 2 becomes x from -2 to 0.
    g->Rotate90(90, &centre);
    EXPECT_EQ(g->GetImageId(), 129);
    EXPECT_EQ(g->GetRect(), CRect(-2, 0, 0, 3));
    EXPECT_EQ(g->GetImage(), nullptr);
    SIZE size;
    ASSERT_TRUE(g->EnsureImage());
    g->GetImage()->GetSize(&size);
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 3);
    // Clockwise: the top-left pixel goes to the top-right corner.
    EXPECT_EQ(RecordPixel(&m_doc, 129, 1, 0), kRed);
    EXPECT_EQ(RecordPixel(&m_doc, 128, 0, 0), kRed);
}

TEST_F(ImageTest, CopyingCellsFindsAFreeRunAndKeepsTheBindingWhenACellIsMissing) {
    CResFile other;
    ASSERT_TRUE(other.CreateResFile(m_dir.Path("other.qly").c_str(), TRUE));
    // With 128 and 130 taken, 129 is a gap of one. Three cells need consecutive ids, so the first
    // run long enough starts at 131.
    WriteSolid(&other, 128, 2, 2, kWhite);
    WriteSolid(&other, 130, 2, 2, kWhite);
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int k = 0; k < 3; ++k) WriteSolid(&m_doc, 128 + k, 2, 2, colours[k]);
    std::unique_ptr<CImageGraphic> g = Imported(128);
    ASSERT_EQ(g->GetCellCount(), 3);
    g->CopyCellsToStore(&m_doc, &other);
    EXPECT_EQ(g->GetImageId(), 131);
    EXPECT_EQ(g->GetContainer(), &other);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(RecordPixel(&other, 131 + k, 0, 0), colours[k]);
    EXPECT_EQ(other.TestRecord(RT_IMAGEBITS, 129), RESFILE_NOTFOUND);

    // A cell gone from the source: nothing is left in the destination and the object keeps its cells.
    std::unique_ptr<CImageGraphic> h = Imported(128);
    // h counted its three cells when it was made, so the copy now expects a cell that is gone.
    // Cell 128 comes before it, and the record count shows that no part of the copy stays behind.
    m_doc.DeleteRecord(RT_IMAGEBITS, 129);
    WriteSolid(&m_doc, 140, 2, 2, kWhite);
    const LONG records = other.CountRecords(RT_IMAGEBITS);
    h->CopyCellsToStore(&m_doc, &other);
    EXPECT_EQ(h->GetImageId(), 128);
    EXPECT_EQ(h->GetContainer(), &m_doc);
    EXPECT_EQ(other.CountRecords(RT_IMAGEBITS), records);

    // Library images stay where they are.
    FillLibrary(1);
    CImageGraphic library(257, &m_library);
    library.CopyCellsToStore(&m_library, &other);
    EXPECT_EQ(library.GetContainer(), &m_library);
    other.CloseResFile();
}

TEST_F(ImageTest, ClonesShareTheContainerButNotTheSurfaces) {
    WriteSolid(&m_doc, 128, 4, 4, kRed);
    std::unique_ptr<CImageGraphic> g = Imported(128);
    g->SetRect(3, 3, 7, 7);
    g->SetKeyColor(RGB(0, 0, 255));
    ASSERT_TRUE(g->EnsureImage());
    std::unique_ptr<CGraphic> clone = g->Clone();
    auto* copy = dynamic_cast<CImageGraphic*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetImage(), nullptr);
    EXPECT_EQ(copy->GetContainer(), &m_doc);
    EXPECT_EQ(Stored(*copy), Stored(*g));

    // The detach question: imported images need none; OK and Cancel for a library image.
    EXPECT_EQ(g->ConfirmLibraryDetach(nullptr), 0);
    FillLibrary(1);
    CImageGraphic library(257, &m_library);
    const CString verb("Flipping");
    QySetMessageBoxResponder([](const QyShownUI& box) { return box.flags & MB_OKCANCEL ? IDCANCEL : IDOK; });
    EXPECT_EQ(library.ConfirmLibraryDetach(&verb), -1);
    QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
    EXPECT_EQ(library.ConfirmLibraryDetach(&verb), 1);
    // rfind from position 0 can match at the start alone, so this tests the prefix; the verb
    // passed in opens the sentence.
    EXPECT_EQ(std::string(Boxes().back().text).rfind("Flipping this object will detach", 0), 0u);
}
