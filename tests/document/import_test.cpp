// Importing BMP, JPEG and GIF files made here into documents: records written, the object made, its
// cells and animation, the key colour of a transparent GIF, and what survives a save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "images/dib_surface.h"
#include "images/utilities.h"
#include "objects/animation_settings.h"
#include "objects/image_graphic.h"
#include "objects/text_graphic.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/responder.h"
#include "storage/record_types.h"
#include "tests/document/doc_fixture.h"
#include "tests/document/full_disk.h"
#include "tests/images/bmp_fixtures.h"
#include "tests/images/gif_fixtures.h"
#include "tests/images/jpeg_fixtures.h"
#include "tests/objects/support.h"

namespace {

// Imports image, text and sound files into documents and checks what each document holds
// afterwards. Most inputs are built as bytes and written by File; ImportImageFile then takes the
// path together with the number that Code makes from the four characters of its ending. Results
// are read back in two ways: CountObjects and TopImage walk the object list, while RecordPixel
// decodes a stored image record. ImportHost answers the documents' questions about containers and
// libraries and is installed in SetUp, before a test makes its first document.
constexpr int Code(const char (&tail)[5]) { return static_cast<int>(PathKind(tail)); }

// Red is in the high byte, as in the GIF palette below and in what RecordPixel returns. A COLORREF
// has the opposite order, so compare GetPixel results with RGB() instead.
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A host that knows the documents of the test, as the application knows its open ones.
class ImportHost : public FakeHost {
public:
    // Searches the object list of each document for the graphic and answers with that document's
    // container, or null if none holds it. The list pointer must be set before the first call.
    CResFile* FindContainerOfObject(const CGraphic* graphic) override {
        for (CQlyDoc* doc : *m_docs)
            if (doc->GetHead()->FindByGraphic(graphic)) return doc->GetContainerFile();
        return nullptr;
    }
    CResFile* FindOpenFile(const CString& path, BOOL) override {
        // The cast pointer is only a non-null answer meaning "already open". It does not point to
        // a CResFile and must not be used as one.
        return path == m_loadedLibrary ? reinterpret_cast<CResFile*>(this) : nullptr;
    }
    CResFile* AddLibrary(const CString& path) override {
        // Just notes the path and loads nothing; tests count the entries to see whether a library
        // was asked for.
        m_addedLibraries.push_back(path);
        return nullptr;
    }
    // Points at the fixture's own list instead of a copy, so documents made later in a test are
    // found too.
    std::vector<CQlyDoc*>* m_docs = nullptr;
    CString m_loadedLibrary;
    std::vector<CString> m_addedLibraries;
};

// The pixel (x, y from the top) of an image record, 0x00RRGGBB.
DWORD RecordPixel(CResFile* file, LONG id, int x, int y) {
    const LONG size = file->GetRecordSize(RT_IMAGEBITS, id);
    void* record = file->ReadRecord(RT_IMAGEBITS, id);
    // 0xDEAD stands for a missing record or one that does not decode, so a failed read shows up as
    // a wrong colour in the comparison.
    if (!record) return 0xDEAD;
    CDibSurface s;
    const size_t read = s.ReadPacked(record, static_cast<size_t>(size));
    // Freed before the result is tested, so the record is released when decoding fails as well.
    file->FreeRecord(record);
    if (!read) return 0xDEAD;
    const COLORREF c = s.GetPixel(x, y);
    // Swaps the byte order: a red pixel is 0x0000FF as a COLORREF and leaves here as 0xFF0000.
    return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
}

// A 2 x 2 GIF of one image per colour, each of one colour, with the delay given.
std::string Gif(const std::vector<DWORD>& colours, int delay, int transparentIndex = -1) {
    fixtures::GifBuilder gif(2, 2, {kRed, kGreen, kBlue, 0x000000});
    for (DWORD c : colours) {
        // The index follows the palette order above. A colour other than red or green becomes 2,
        // blue, so callers should pass just the three constants.
        const uint8_t index = c == kRed ? 0 : c == kGreen ? 1 : 2;
        // A GIF control block applies to the image after it, so it is written first in each round.
        // The delay is in hundredths of a second.
        gif.Control(transparentIndex >= 0 ? 1 : 0, delay, transparentIndex >= 0 ? transparentIndex : 0);
        gif.Image(0, 0, 2, 2, {index, index, index, index}, {}, false, 2);
    }
    const fixtures::Bytes b = gif.Trailer();
    // Built from an iterator pair because the file contains zero bytes, at which a C string would
    // end.
    return std::string(b.begin(), b.end());
}

class ImportTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // The host gets its list before it is put to use, since it follows the pointer without a
        // check.
        m_importHost.m_docs = &m_docs;
        UseHost(&m_importHost);
    }
    CQlyDoc* NewDoc() {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }
    // A new document in a window, with a GIF of a red, a green and a blue image imported.
    CQlyDoc* ImportWalkIntoView() {
        CQlyDoc* doc = DocWithView();
        EXPECT_TRUE(doc->OnNewDocument());
        const std::string path = File("walk.gif", Gif({kRed, kGreen, kBlue}, 5));
        doc->ImportImageFile(CString(path.c_str()), Code(".gif"));
        return doc;
    }
    std::string File(const char* name, const std::string& bytes) {
        const std::string path = Path(name);
        WriteBytes(path, bytes);
        return path;
    }
    static int CountObjects(CQlyDoc* doc) {
        int n = 0;
        // The head is not counted, and the walk ends at the list's end or at the first node that
        // is not an object.
        for (CObjectNode* node = doc->GetHead()->GetNext(); node && node->IsObject(); node = node->GetNext()) ++n;
        return n;
    }
    static CImageGraphic* TopImage(CQlyDoc* doc) {
        CObjectNode* top = doc->GetHead()->GetNext();
        // Looks at the node right after the head, where the newest import is put. Null means an
        // empty document or a front object of another type, so tests check the result before using
        // it.
        return top && top->IsObject() ? dynamic_cast<CImageGraphic*>(top->GetGraphic()) : nullptr;
    }
    // Two records of some earlier imports.
    static void UseIds(CQlyDoc* doc, std::initializer_list<LONG> ids) {
        const BYTE bytes[4] = {1, 2, 3, 4};
        // The four bytes are no picture; they just occupy an id. A failed ASSERT leaves this
        // helper but not the test that called it.
        for (LONG id : ids) ASSERT_EQ(doc->GetContainerFile()->AddRecord(RT_IMAGEBITS, id, bytes, 4), RESFILE_OK);
    }

    ImportHost m_importHost;
};

}  // namespace

TEST_F(ImportTest, AThreeImageGifBecomesOneObjectOfThreeCellsAfterTheUsedIds) {
    CQlyDoc* doc = NewDoc();
    UseIds(doc, {128, 129});
    const std::string path = File("walk.gif", Gif({kRed, kGreen, kBlue}, 5));
    // The return value is 1 for a GIF that came in. Bitmaps return 0 on success and on failure
    // alike, so for them the records and objects have to be checked.
    EXPECT_EQ(doc->ImportImageFile(CString(path.c_str()), Code(".gif")), 1);
    CResFile* file = doc->GetContainerFile();
    // Two records from before plus one for each of the three images.
    EXPECT_EQ(file->CountRecords(RT_IMAGEBITS), 5);
    EXPECT_EQ(RecordPixel(file, 130, 0, 0), kRed);
    EXPECT_EQ(RecordPixel(file, 131, 1, 1), kGreen);
    EXPECT_EQ(RecordPixel(file, 132, 0, 1), kBlue);

    ASSERT_EQ(CountObjects(doc), 1);
    CObjectNode* node = doc->GetHead()->GetNext();
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageId(), 130);
    EXPECT_EQ(image->GetCellCount(), 3);
    EXPECT_FALSE(image->IsFromLibrary());
    EXPECT_EQ(node->GetAnimatedCellCount(), 3);
    // A delay of 5 hundredths of a second is 50 ms.
    EXPECT_EQ(node->GetAnimation()->GetInterval(), 50);
    EXPECT_TRUE(node->IsSelected());
    EXPECT_FALSE(image->HasKeyColor());
    // Centred in the 430 x 230 applet.
    EXPECT_EQ(image->GetRect(), CRect(214, 114, 216, 116));
}

TEST_F(ImportTest, FramesStayConsecutiveWhenFreeIdsLieBelowUsedOnes) {
    CQlyDoc* doc = NewDoc();
    UseIds(doc, {128, 130});
    const std::string path = File("walk.gif", Gif({kRed, kGreen, kBlue}, 5));
    doc->ImportImageFile(CString(path.c_str()), Code(".gif"));
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    // An object knows its first image id and its cell count, so its frames need ids in a row. 129
    // is free but 130 is taken, so the three frames go to 131, 132 and 133 and the gap stays
    // empty.
    EXPECT_EQ(image->GetImageId(), 131);
    CResFile* file = doc->GetContainerFile();
    EXPECT_EQ(file->TestRecord(RT_IMAGEBITS, 129), RESFILE_NOTFOUND);
    EXPECT_EQ(RecordPixel(file, 133, 0, 0), kBlue);
}

TEST_F(ImportTest, FrameDelaysBecomeIntervalsWithinTheirLimits) {
    const struct {
        int delay, ms;
    } cases[] = {{5, 50}, {0, 10}, {1000, 10000}, {2000, 9999}};
    for (const auto& c : cases) {
        // A document for each case, so the first node after the head is the one just imported.
        CQlyDoc* doc = NewDoc();
        const std::string path = File("two.gif", Gif({kRed, kBlue}, c.delay));
        doc->ImportImageFile(CString(path.c_str()), Code(".gif"));
        CObjectNode* node = doc->GetHead()->GetNext();
        ASSERT_NE(node->GetAnimation(), nullptr) << c.delay;
        EXPECT_EQ(node->GetAnimation()->GetInterval(), c.ms) << c.delay;
        EXPECT_EQ(node->GetAnimatedCellCount(), 2);
    }
}

TEST_F(ImportTest, ASingleImageGifMakesOneCellAndNoAnimation) {
    CQlyDoc* doc = NewDoc();
    const std::string path = File("one.gif", Gif({kGreen}, 7));
    EXPECT_EQ(doc->ImportImageFile(CString(path.c_str()), Code(".gif")), 1);
    ASSERT_EQ(CountObjects(doc), 1);
    EXPECT_EQ(TopImage(doc)->GetCellCount(), 1);
    // There is no animation object at all, though the file states a delay of 7.
    EXPECT_EQ(doc->GetHead()->GetNext()->GetAnimation(), nullptr);
}

TEST_F(ImportTest, ATransparentGifKeysOutExactlyItsTransparentPixels) {
    CQlyDoc* doc = NewDoc();
    fixtures::GifBuilder gif(2, 1, {kRed, kGreen, kBlue, 0x000000});
    // Two pixels, red (index 0) and green (index 1), with index 1 declared transparent. Green
    // therefore has to become the key colour.
    gif.Control(1, 0, 1).Image(0, 0, 2, 1, {0, 1}, {}, false, 2);
    const fixtures::Bytes b = gif.Trailer();
    const std::string path = File("key.gif", std::string(b.begin(), b.end()));
    doc->ImportImageFile(CString(path.c_str()), Code(".gif"));
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->HasKeyColor());
    EXPECT_EQ(image->GetKeyColor(), RGB(0, 255, 0));
    // The import centred the object; moving it to the origin makes surface coordinates equal to
    // picture coordinates.
    image->SetRect(0, 0, 2, 1);
    Surface surface(2, 1, 0x808080);
    image->Draw(surface.Dc());
    EXPECT_EQ(surface.At(0, 0), kRed);
    // The grey beneath shows through the keyed pixel, and the hit test below misses the object at
    // the same point.
    EXPECT_EQ(surface.At(1, 0), 0x808080u);
    const POINT key{1, 0};
    EXPECT_FALSE(image->HitTest(&key));
}

// Files another program wrote as the rectangles that change: each cell is the whole frame.
TEST_F(ImportTest, EachCellOfAnAnimatedGifIsTheWholeComposedFrame) {
    const std::string fixtures = std::string(QY_FIXTURES) + "/gif/";
    CQlyDoc* doc = NewDoc();
    // The later frames change a square and mark the pixels that stay transparent.
    doc->ImportImageFile(CString((fixtures + "optimized.gif").c_str()), Code(".gif"));
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetCellCount(), 3);
    // The transparent pixels of the later frames are filled from the frames before them, so the
    // stored cells are opaque and need no key colour.
    EXPECT_FALSE(image->HasKeyColor());
    CResFile* file = doc->GetContainerFile();
    // The ids start at 128 in a new document, one for each cell.
    for (LONG id : {128, 129, 130}) {
        EXPECT_EQ(RecordPixel(file, id, 0, 0), kBlue) << id;          // the stripe, outside every change
        EXPECT_EQ(RecordPixel(file, id, 22, 14), 0xFFFFFFu) << id;   // the background
    }
    EXPECT_EQ(RecordPixel(file, 129, 5, 8), 0xFFFFFFu);  // where the square was
    // The second cell holds the square at its new place alone; the pixel it left is white again.
    EXPECT_EQ(RecordPixel(file, 129, 10, 8), kRed);      // where it is

    // A ball on nothing, each frame cleared after it: the ball's last place shows what is beneath.
    doc->ImportImageFile(CString((fixtures + "sprite.gif").c_str()), Code(".gif"));
    CImageGraphic* ball = TopImage(doc);
    // The second import lies in front of the first, so the top image must now be a different
    // object.
    ASSERT_NE(ball, image);
    EXPECT_TRUE(ball->HasKeyColor());
    ball->SetRect(0, 0, 16, 10);
    Surface second(16, 10, 0x808080);
    // Cells are numbered from 1, so this draws the second frame: (3, 3) is where the ball was, (7,
    // 5) where it is now, and (0, 0) is empty.
    ball->DrawCell(second.Dc(), 2, FALSE);
    EXPECT_EQ(second.At(3, 3), 0x808080u);
    EXPECT_EQ(second.At(7, 5), 0xC02040u);
    EXPECT_EQ(second.At(0, 0), 0x808080u);
}

TEST_F(ImportTest, BmpAndJpegFilesBecomeSingleCellImportedImages) {
    CQlyDoc* doc = NewDoc();
    // An 8-bit BMP of a palette; a record at the id after it belongs to something else.
    const fixtures::Picture picture = fixtures::ColourPicture(3, 2, 4);
    // With 129 taken, a single image still fits at 128. The cell count must stay 1 although the
    // next id exists, and the JPEG that follows has to go to 130.
    UseIds(doc, {129});
    const std::string bmpPath = File("tile.BMP", fixtures::PictureBmp(picture, 8).Text());
    EXPECT_EQ(doc->ImportImageFile(CString(bmpPath.c_str()), Code(".bmp")), 0);
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageId(), 128);
    EXPECT_EQ(image->GetCellCount(), 1);
    EXPECT_EQ(image->GetTypeName(), CString("Import"));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(RecordPixel(doc->GetContainerFile(), 128, x, y), picture.Color(x, y));
    EXPECT_EQ(m_importHost.m_resets, 1);

    // photo.JPEG arrives with the code of "jpeg".
    const std::string jpegPath = Path("photo.JPEG");
    ASSERT_TRUE(fixtures::WriteJpeg(jpegPath, 8, 6, false, [](int, int) { return 0x3060C0u; }));
    doc->ImportImageFile(CString(jpegPath.c_str()), Code("jpeg"));
    ASSERT_EQ(CountObjects(doc), 2);
    CImageGraphic* photo = TopImage(doc);
    EXPECT_EQ(photo->GetImageId(), 130);
    EXPECT_EQ(photo->GetRect().Width(), 8);
    EXPECT_EQ(photo->GetRect().Height(), 6);
    // JPEG is lossy, so a pixel near the middle of the one-colour picture is compared channel by
    // channel, with a tolerance of 12.
    const DWORD p = RecordPixel(doc->GetContainerFile(), 130, 4, 3);
    EXPECT_NEAR(int(p >> 16), 0x30, 12);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 0x60, 12);
    EXPECT_NEAR(int(p & 0xFF), 0xC0, 12);
}

TEST_F(ImportTest, AnUnreadableImageAddsNothing) {
    CQlyDoc* doc = NewDoc();
    const std::string junk = File("junk.bmp", "not a picture at all");
    // A GIF signature is GIF87a or GIF89a, so this file is turned down at its first bytes, with
    // -1.
    const std::string fakeGif = File("junk.gif", "GIF88a not really");
    // Twenty bytes cover the 13 of the header and screen descriptor and end before a complete
    // image, so the file starts well and then breaks off. That gives a different code, -36.
    const std::string cut = File("cut.gif", Gif({kRed}, 0).substr(0, 20));
    EXPECT_EQ(doc->ImportImageFile(CString(junk.c_str()), Code(".bmp")), 0);
    EXPECT_EQ(doc->ImportImageFile(CString(junk.c_str()), Code(".jpg")), 0);
    EXPECT_EQ(doc->ImportImageFile(CString(Path("missing.dib").c_str()), Code(".dib")), 0);
    EXPECT_EQ(doc->ImportImageFile(CString(fakeGif.c_str()), Code(".gif")), -1);
    EXPECT_EQ(doc->ImportImageFile(CString(cut.c_str()), Code(".gif")), -36);
    EXPECT_EQ(doc->ImportImageFile(CString(junk.c_str()), Code(".png")), 0);
    // One check for the six calls above: a leftover object, record or modified flag from one of
    // them would show here.
    EXPECT_EQ(CountObjects(doc), 0);
    EXPECT_EQ(doc->GetContainerFile()->CountRecords(RT_IMAGEBITS), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ImportTest, ImportedImagesDrawFromTheSavedAndReopenedDocument) {
    CQlyDoc* doc = NewDoc();
    const std::string path = File("walk.gif", Gif({kRed, kGreen}, 5));
    doc->ImportImageFile(CString(path.c_str()), Code(".gif"));
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    image->SetRect(0, 0, 2, 2);
    const std::string saved = Path("saved.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    // The object draws on after the save, from the working copy that stays.
    Surface before(2, 2);
    // Cell 2 is the second image, green, read through the container after the save.
    image->DrawCell(before.Dc(), 2, FALSE);
    EXPECT_EQ(before.At(0, 0), kGreen);
    // Closed before the file is opened again, so the second document cannot draw from the first
    // one's container.
    doc->OnCloseDocument();

    CQlyDoc* opened = Doc();
    ASSERT_TRUE(opened->OnOpenDocument(saved.c_str()));
    CImageGraphic* back = TopImage(opened);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetImageId(), 128);
    EXPECT_EQ(back->GetCellCount(), 2);
    EXPECT_EQ(opened->GetHead()->GetNext()->GetAnimatedCellCount(), 2);
    Surface after(2, 2);
    // Draw without a cell number shows the first cell, red.
    back->Draw(after.Dc());
    EXPECT_EQ(after.At(1, 1), kRed);
    // The object must be tied to the container of the document that was opened, not to that of the
    // closed one.
    EXPECT_EQ(back->GetContainer(), opened->GetContainerFile());
}

TEST_F(ImportTest, WithAViewTheImagesArriveCentredInItsClientArea) {
    CQlyDoc* doc = ImportWalkIntoView();
    CImageGraphic* image = TopImage(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetCellCount(), 3);
    CRect client;
    m_view->GetClientRect(&client);
    const CRect r = image->GetRect();
    // The picture is 2 x 2, so its middle is one pixel in from its left and top edges.
    EXPECT_EQ(r.left + 1, client.Width() / 2);
    EXPECT_EQ(r.top + 1, client.Height() / 2);
    // Each cell was drawn as it arrived and released again.
    EXPECT_EQ(image->GetImage(), nullptr);
    EXPECT_TRUE(doc->IsFrameDirty());
}

TEST_F(ImportTest, EachImageShowsInTheViewAsItArrives) {
    CImageGraphic* image = TopImage(ImportWalkIntoView());
    ASSERT_NE(image, nullptr);
    // Nothing has repainted the view since: it shows the last image drawn, the third.
    const CRect r = image->GetRect();
    CClientDC dc(m_view);
    // Read from the window itself and not from the frame buffer, so a repaint before this point
    // would spoil the check.
    const COLORREF shown = dc.GetPixel(r.left, r.top);
    EXPECT_EQ(shown, RGB(0, 0, 255));
}

TEST_F(ImportTest, ATextFileBecomesOneTextObjectAsWideAsTheAppletAndCentred) {
    CQlyDoc* doc = NewDoc();
    const std::string path = File("note.txt", "one\r\ntwo\r\nthree\r\n");
    doc->ImportTextFile(CString(path.c_str()));
    ASSERT_EQ(CountObjects(doc), 1);
    CObjectNode* node = doc->GetHead()->GetNext();
    auto* text = dynamic_cast<CTextGraphic*>(node->GetGraphic());
    ASSERT_NE(text, nullptr);
    // The line ends stay as CR LF, including the last one.
    EXPECT_STREQ(text->GetText(), "one\r\ntwo\r\nthree\r\n");
    // The applet is 430 x 230; the object spans its width and sits in its middle.
    const CRect r = text->GetRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 430);
    // The height depends on the font, so it is only bounded, and the top is worked out from it: a
    // height of 61 would give 115 - 30 = 85.
    EXPECT_GT(r.Height(), 20);
    EXPECT_LT(r.Height(), 230);
    EXPECT_EQ(r.top, 115 - r.Height() / 2);
    EXPECT_TRUE(node->IsSelected());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(m_importHost.m_resets, 1);
}

TEST_F(ImportTest, AReadOnlyTextFileImportsAndIsLeftAsItWas) {
    CQlyDoc* doc = NewDoc();
    const std::string path = File("locked.txt", "keep me");
    // With write permission gone, an import that opened the file for writing would fail for an
    // ordinary user. The contents are compared as well.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    doc->ImportTextFile(CString(path.c_str()));
    ASSERT_EQ(CountObjects(doc), 1);
    EXPECT_EQ(ReadBytes(path), "keep me");
}

TEST_F(ImportTest, AnEmptyOrUnreadableTextFileAddsNothing) {
    CQlyDoc* doc = NewDoc();
    const std::string empty = File("empty.txt", "");
    doc->ImportTextFile(CString(empty.c_str()));
    doc->ImportTextFile(CString(Path("missing.txt").c_str()));
    // A directory exists as a path but has no text to read, unlike the missing file before it.
    doc->ImportTextFile(CString(m_dir.c_str()));
    EXPECT_EQ(CountObjects(doc), 0);
    EXPECT_FALSE(doc->IsModified());
    // A failed text import does not reset the host either, whereas a successful one does so once.
    EXPECT_EQ(m_importHost.m_resets, 0);
}

TEST_F(ImportTest, TheImportCommandBringsEachKindInByItsPath) {
    CQlyDoc* doc = NewDoc();
    const std::string bmpPath = File("tile.bmp", fixtures::PictureBmp(fixtures::ColourPicture(3, 2, 4), 8).Text());
    const std::string textPath = File("Note.TXT", "hello");
    const std::string soundPath = File("ding.wav", "RIFF");
    const std::string libraryPath = File("Shapes.qyl", "");
    const std::string otherPath = File("picture.png", "png");
    const std::string documentPath = File("other.qly", "");
    CString title;
    int resetsAtDialog = 0;
    auto choose = [&](std::string path) {
        // The responder runs after choose has returned, so it holds its own copy of the path.
        // Title and reset count are captured by reference to carry results out.
        QySetFileDialogResponder([this, path, &title, &resetsAtDialog](CFileDialog& dialog) {
            title = dialog.m_ofn.lpstrTitle;
            resetsAtDialog = m_importHost.m_resets;
            // FALSE answers the dialog as Cancel would.
            if (path.empty()) return FALSE;
            dialog.QySetChosen({CString(path.c_str())});
            return TRUE;
        });
    };
    struct Case {
        std::string path;
        int objects, sounds;
        size_t libraries;
    };
    // The counts are running totals, because the same document and host serve every row; the order
    // of the rows therefore matters. The endings in both cases, .bmp and .TXT, have to be
    // recognised.
    const Case cases[] = {
        {"", 0, 0, 0},            // Cancel
        {bmpPath, 1, 0, 0},       // an image object
        {textPath, 2, 0, 0},      // a text object
        {soundPath, 2, 1, 0},     // a sound of the applet
        {libraryPath, 2, 1, 1},   // a library for the toolbar
        {otherPath, 2, 1, 1},     // another kind: nothing
        {documentPath, 2, 1, 1},  // a document is not imported
        {Path(""), 2, 1, 1},      // a folder: nothing
    };
    // Sounds are counted from what the new document already has.
    const int sounds = doc->GetSoundCount();
    for (const Case& c : cases) {
        const int resets = m_importHost.m_resets;
        choose(c.path);
        // Sent as a command, the way a menu would send it. It counts as handled even when the
        // dialog is cancelled or the file is of no use.
        EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_IMPORT, CN_COMMAND, nullptr, nullptr));
        SCOPED_TRACE(c.path);
        EXPECT_EQ(title, CString("Import"));
        // The count was taken inside the dialog, so the reset has to come before it, and comes
        // even if the user then cancels.
        EXPECT_EQ(resetsAtDialog, resets + 1) << "the Select tool comes back first";
        EXPECT_EQ(CountObjects(doc), c.objects);
        EXPECT_EQ(doc->GetSoundCount(), sounds + c.sounds);
        EXPECT_EQ(m_importHost.m_addedLibraries.size(), c.libraries);
    }
    // The text object is still in front, since the rows after it added no objects.
    EXPECT_NE(dynamic_cast<CTextGraphic*>(doc->GetHead()->GetNext()->GetGraphic()), nullptr);
    // A library already loaded is not added again.
    m_importHost.m_loadedLibrary = CString(libraryPath.c_str());
    choose(libraryPath);
    doc->OnFileImport();
    EXPECT_EQ(m_importHost.m_addedLibraries.size(), 1u);
    // The responder refers to locals of this test, so it must be removed before they go out of
    // scope.
    QySetFileDialogResponder(nullptr);
}

// A full disk under the working copy: the free-space figure, or the file size limit that the file
// layer meets as a full disk. The import adds nothing, says why, and the document works on.
TEST_F(ImportTest, AnImportOntoAFullDiskAddsNothingAndSaysWhy) {
    const fixtures::Picture picture = fixtures::ColourPicture(3, 2, 4);
    const std::string bmp = File("tile.bmp", fixtures::PictureBmp(picture, 8).Text());
    const std::string gif = File("walk.gif", Gif({kRed, kGreen, kBlue}, 5));
    const std::string wav = Path("ding.wav");
    const struct {
        const char* what;
        std::function<void(CQlyDoc*)> import;
    } imports[] = {
        {"bmp", [&](CQlyDoc* doc) { doc->ImportImageFile(CString(bmp.c_str()), Code(".bmp")); }},
        {"gif", [&](CQlyDoc* doc) { doc->ImportImageFile(CString(gif.c_str()), Code(".gif")); }},
        {"sound", [&](CQlyDoc* doc) { doc->ImportSoundFile(CString(wav.c_str())); }},
    };
    // Answers the message box with OK, so the test does not wait for a user; the log still records
    // its text.
    QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
    for (FullDisk::Kind disk : FullDisk::kKinds) {
        for (const auto& import : imports) {
            // The document is made while there is room, because its working copy has to exist
            // before the disk is filled.
            CQlyDoc* doc = NewDoc();
            const LONG images = doc->GetContainerFile()->CountRecords(RT_IMAGEBITS);
            const LONG sounds = doc->GetSoundCount();
            QyShownLog().clear();
            {
                // The block limits the full disk to this one import. The retry and the save below
                // need the room that its destructor gives back.
                FullDisk full(disk, doc->GetContainerFile());
                import.import(doc);
            }
            // Exactly one message, for a GIF of three images too.
            ASSERT_EQ(QyShownLog().size(), 1u) << FullDisk::Name(disk) << " " << import.what;
            EXPECT_EQ(QyShownLog()[0].text,
                      "There is not enough disk space available to complete this task.");
            EXPECT_EQ(CountObjects(doc), 0) << FullDisk::Name(disk) << " " << import.what;
            // Records are compared as well as objects: a GIF that stopped part way must not leave
            // some of its frames behind.
            EXPECT_EQ(doc->GetContainerFile()->CountRecords(RT_IMAGEBITS), images);
            EXPECT_EQ(doc->GetSoundCount(), sounds);
            // With room again the same import comes in and the applet saves.
            QyShownLog().clear();
            import.import(doc);
            EXPECT_TRUE(QyShownLog().empty()) << FullDisk::Name(disk) << " " << import.what;
            // Saving after the failure and the retry shows that the container is still usable.
            EXPECT_TRUE(doc->OnSaveDocument(Path("after.qly").c_str()));
            doc->OnCloseDocument();
        }
    }
}
