// The document's clipboard: Copy, Cut, Delete, Paste and Paste Special, and what a paste makes of
// blocks that other windows placed.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "doc_fixture.h"
#include "full_disk.h"
#include "document/undo_manager.h"
#include "images/clipboard_dib.h"
#include "images/dib_surface.h"
#include "objects/animation_settings.h"
#include "objects/group_node.h"
#include "objects/image_graphic.h"
#include "platform/framework/responder.h"
#include "platform/user/clipboard.h"
#include "storage/record_types.h"
#include "tests/platform/framework/dib_bytes.h"
#include "tests/support/clipboard_fixtures.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

using Blocks = ClipboardBlocks;

// A packed 32-bit DIB, every pixel of the colour.
std::vector<BYTE> SolidDib(int width, int height, COLORREF color) {
    // A COLORREF keeps red in its lowest byte, a 32-bit DIB pixel keeps blue there, so the
    // channels are swapped: RGB(9, 8, 7) is 0x070809 as a COLORREF and becomes 0x090807.
    const uint32_t pixel = GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
    return PackedDib32(width, height, [pixel](int, int) { return pixel; });
}

std::vector<BYTE> Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

// Gives a copy of an image record, or an empty vector if the record is absent or has no size. The
// record is freed here, so callers have nothing to release.
std::vector<BYTE> Record(CResFile* file, LONG id) {
    const LONG size = file->GetRecordSize(RT_IMAGEBITS, id);
    void* record = size > 0 ? file->ReadRecord(RT_IMAGEBITS, id) : nullptr;
    if (!record) return {};
    std::vector<BYTE> bytes = Bytes(record, size_t(size));
    file->FreeRecord(record);
    return bytes;
}

// Lists the top-level objects from front to back; children of a group are not included. The walk
// starts behind the head node and ends at the first node that is not an object. AddRect puts each
// new object in front, so the last one added comes first.
std::vector<CObjectNode*> Objects(CQlyDoc* doc) {
    std::vector<CObjectNode*> out;
    for (CObjectNode* n = doc->GetHead()->GetNext(); n && n->IsObject(); n = n->GetNext()) out.push_back(n);
    return out;
}

// Null when the node's graphic is of another kind, which the tests use to tell a pasted picture
// from a shape.
CImageGraphic* Image(CObjectNode* node) { return dynamic_cast<CImageGraphic*>(node->GetGraphic()); }

// The document holds one object: an image `width` wide whose picture shows `color` at `at`.
void ExpectOnePastedPicture(CQlyDoc* doc, int width, POINT at, COLORREF color) {
    std::vector<CObjectNode*> list = Objects(doc);
    ASSERT_EQ(list.size(), 1u);
    CImageGraphic* image = Image(list[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(list[0]->GetRect().Width(), width);
    // The picture may not be loaded yet, so EnsureImage comes before GetImage.
    ASSERT_TRUE(image->EnsureImage());
    EXPECT_EQ(image->GetImage()->GetPixel(at.x, at.y), color);
}

class ClipboardHost : public FakeHost {
public:
    CDibSurface* GetLibraryClipImage(HANDLE block) override {
        // Only the registered handle gives the image. The test for null matters because
        // m_makerBlock starts as null: without it, a null block would match before any maker had
        // placed one.
        return block && block == m_makerBlock ? m_makerImage : nullptr;
    }
    HANDLE m_makerBlock = nullptr;
    CDibSurface* m_makerImage = nullptr;
};

class ClipboardTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        UseHost(&m_clipHost);
        // The clipboard outlasts a single test, so each one starts by placing an empty set of
        // blocks.
        Place({});
    }
    void TearDown() override {
        // Only tests that call OtherDocWithView have this frame.
        if (m_otherFrame.GetSafeHwnd()) m_otherFrame.DestroyWindow();
        m_other.Close();
        DocTest::TearDown();
    }

    // Another window of this program (or a picture from another program) on the clipboard.
    void Place(const ClipboardBlocks& blocks) { m_other.Place(blocks); }
    static std::vector<UINT> Formats() { return ClipboardFormats(); }
    // The handle still belongs to the clipboard: callers must not free it, and it holds only until
    // the contents are replaced. The clipboard is closed again at once so that the document can
    // open it. Null means it could not be opened or lacks the format.
    static HANDLE Block(UINT format) {
        if (!OpenClipboard(nullptr)) return nullptr;
        HANDLE block = GetClipboardData(format);
        CloseClipboard();
        return block;
    }
    static std::unique_ptr<CDibSurface> ClipboardPicture() {
        return std::unique_ptr<CDibSurface>(DibSurfaceFromGlobalBlock(Block(CF_DIB)));
    }
    // A new document whose view, in a window of its own, shows an applet of the size.
    CQlyDoc* OtherDocWithView(int width, int height) {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        EXPECT_TRUE(m_otherFrame.CreateEx(0, nullptr, "Other applet", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                          nullptr, nullptr));
        auto* view = new TestView;
        EXPECT_TRUE(view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_otherFrame.m_hWnd,
                                   reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST)));
        doc->AddView(view);
        return doc;
    }
    // Reads the undo state as the menu would: the update handler writes its text into a recording
    // item, for example "Undo Delete", or "Cant Undo" when there is nothing to take back.
    static CString UndoText(CQlyDoc* doc) {
        RecordingCmdUI item;
        doc->OnUpdateEditUndo(&item);
        return item.text;
    }
    static BOOL PasteSpecialEnabled(CQlyDoc* doc) {
        RecordingCmdUI item;
        doc->OnUpdateEditPasteReplace(&item);
        return item.enabled;
    }

    ClipboardHost m_clipHost;
    OtherClipboardWindow m_other;
    CWnd m_otherFrame;
};

TEST_F(ClipboardTest, CopyPlacesTheObjectsThenAPictureOfTheirUnionOnTheBackground) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetBackground(RGB(1, 2, 3));
    CObjectNode* back = AddRect(doc, {10, 60, 30, 80}, RGB(0, 0, 255));
    CObjectNode* b = AddRect(doc, {10, 20, 30, 40}, RGB(0, 255, 0));
    CObjectNode* a = AddRect(doc, {40, 30, 60, 50}, RGB(255, 0, 0));
    a->SetSelected(TRUE);
    b->SetSelected(TRUE);
    EXPECT_TRUE(doc->HasSelection());

    doc->CopySelection();
    // The order counts as well as the content, since a paste takes the first format it can use.
    // The objects therefore come ahead of the picture.
    EXPECT_EQ(Formats(), (std::vector<UINT>{CF_QLYOBJECTS, CF_DIB}));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    std::unique_ptr<CDibSurface> picture = ClipboardPicture();
    ASSERT_TRUE(picture);
    SIZE size;
    picture->GetSize(&size);
    // The union of the two selected rectangles runs from (10, 20) to (60, 50), so the picture is
    // 50 x 30. Picture point (5, 5) is document point (15, 25), inside b; (40, 15) is (50, 35),
    // inside a. The other two points fall in the corners that neither covers and show the
    // background.
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(size.cy, 30);
    EXPECT_EQ(picture->GetPixel(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(picture->GetPixel(40, 15), RGB(255, 0, 0));
    EXPECT_EQ(picture->GetPixel(45, 2), RGB(1, 2, 3));
    EXPECT_EQ(picture->GetPixel(5, 25), RGB(1, 2, 3));
    // The document's own objects stay as they were.
    EXPECT_EQ(a->GetRect(), CRect(40, 30, 60, 50));
    EXPECT_FALSE(back->IsSelected());
    EXPECT_TRUE(doc->CanPaste());
}

TEST_F(ClipboardTest, PasteIntoTheSameDocumentPutsSelectedCopiesWithNewIdsOverTheOriginals) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 5, 5}, RGB(0, 0, 255));
    CObjectNode* b = AddRect(doc, {10, 20, 30, 40}, RGB(0, 255, 0));
    CObjectNode* a = AddRect(doc, {40, 30, 60, 50}, RGB(255, 0, 0));
    a->SetSelected(TRUE);
    b->SetSelected(TRUE);
    doc->CopySelection();
    // Cleared here so that the modified flag seen later can only come from the paste.
    doc->SetModifiedFlag(FALSE);
    const CString undoBefore = UndoText(doc);

    doc->Paste();
    std::vector<CObjectNode*> list = Objects(doc);
    ASSERT_EQ(list.size(), 5u);
    // The originals hold ids 1 to 3. The copies are numbered from front to back, so the copy of a
    // gets 4 and the copy of b gets 5, leaving 6 as the next free id.
    EXPECT_EQ(list[0]->GetId(), 4);
    EXPECT_EQ(list[1]->GetId(), 5);
    EXPECT_EQ(list[0]->GetRect(), a->GetRect());
    EXPECT_EQ(list[1]->GetRect(), b->GetRect());
    CString name;
    list[0]->GetName(&name);
    EXPECT_EQ(name, "Rectangle4");
    EXPECT_TRUE(list[0]->IsSelected() && list[1]->IsSelected());
    EXPECT_FALSE(a->IsSelected() || b->IsSelected());
    EXPECT_EQ(list[2], a);
    EXPECT_EQ(doc->GetNextId(), 6);
    EXPECT_TRUE(doc->IsModified());
    // A paste adds no undo step of its own.
    EXPECT_EQ(UndoText(doc), undoBefore);

    // The copy stays on the clipboard: a second paste gives two more.
    doc->Paste();
    list = Objects(doc);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0]->GetId(), 6);
    EXPECT_EQ(list[1]->GetId(), 7);
}

TEST_F(ClipboardTest, CutLeavesTheFrontmostRemainingObjectSelectedAndUndoBringsTheThreeBack) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    CObjectNode* y = AddRect(doc, {0, 0, 10, 10}, RGB(1, 1, 1));
    CObjectNode* c = AddRect(doc, {10, 0, 20, 10}, RGB(2, 2, 2));
    CObjectNode* x = AddRect(doc, {20, 0, 30, 10}, RGB(3, 3, 3));
    CObjectNode* b = AddRect(doc, {30, 0, 40, 10}, RGB(4, 4, 4));
    CObjectNode* a = AddRect(doc, {40, 0, 50, 10}, RGB(5, 5, 5));
    // Front to back the list is a, b, x, c, y. The selection has a gap at x, so an undo that
    // merely put the three objects back at the front would give the wrong order.
    for (CObjectNode* n : {a, b, c}) n->SetSelected(TRUE);

    doc->CopySelection();
    // Cut is a copy followed by a delete. Only the delete is recorded, which is why the undo text
    // names it.
    doc->DeleteSelection();
    EXPECT_EQ(Objects(doc), (std::vector<CObjectNode*>{x, y}));
    EXPECT_TRUE(x->IsSelected());
    EXPECT_FALSE(y->IsSelected());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UndoText(doc), "Undo Delete");

    doc->OnEditUndo();
    EXPECT_EQ(Objects(doc), (std::vector<CObjectNode*>{a, b, x, c, y}));
    EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());

    // What was cut is still on the clipboard after the undo.
    doc->Paste();
    EXPECT_EQ(Objects(doc).size(), 8u);
}

TEST_F(ClipboardTest, DeleteWithoutASelectionChangesNothing) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 10, 10}, RGB(1, 1, 1));
    doc->SetModifiedFlag(FALSE);
    doc->DeleteSelection();
    EXPECT_EQ(Objects(doc).size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    // AddRect works on the document directly and records nothing, so the undo list is still empty
    // here.
    EXPECT_EQ(UndoText(doc), "Cant Undo");
}

TEST_F(ClipboardTest, APictureFromOutsideBecomesOneImportedImageObjectCentredInTheApplet) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::vector<BYTE> dib = SolidDib(6, 4, RGB(9, 8, 7));
    Place({{CF_DIB, dib}});
    EXPECT_TRUE(doc->CanPaste());

    doc->Paste();
    std::vector<CObjectNode*> list = Objects(doc);
    ASSERT_EQ(list.size(), 1u);
    CImageGraphic* image = Image(list[0]);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->IsFromLibrary());
    EXPECT_EQ(image->GetContainer(), doc->GetContainerFile());
    // The record holds the clipboard's DIB byte for byte, header included, without any conversion.
    EXPECT_EQ(Record(doc->GetContainerFile(), image->GetImageId()), dib);
    CRect client;
    m_view->GetClientRect(&client);
    const CRect r = list[0]->GetRect();
    EXPECT_EQ(r.Width(), 6);
    EXPECT_EQ(r.Height(), 4);
    // The centre is compared, not the corner: half of the 6 x 4 picture is 3 across and 2 down.
    EXPECT_EQ(r.left + 3, client.Width() / 2);
    EXPECT_EQ(r.top + 2, client.Height() / 2);
    EXPECT_TRUE(list[0]->IsSelected());
    EXPECT_EQ(list[0]->GetId(), 1);
}

TEST_F(ClipboardTest, DamagedForeignAndOutOfOrderBlocks) {
    std::vector<BYTE> lying = SolidDib(2, 2, RGB(1, 1, 1));
    // The header now claims 4000 rows of 8 bytes, 32000 bytes of pixels, while the block holds two
    // rows.
    reinterpret_cast<BITMAPINFOHEADER*>(lying.data())->biHeight = 4000;
    const std::vector<BYTE> good = SolidDib(3, 3, RGB(0, 0, 200));
    // An 8-bit picture that counts more colours than 8 bits index, and one whose table runs past the block.
    std::vector<BYTE> tooManyColours = SolidDib(4, 1, RGB(1, 1, 1));
    // The picture was made as four 32-bit pixels, so 16 bytes follow the header. With the depth
    // set to 8, 300 colours exceed the 256 that can be indexed. The second variant's 256 are
    // allowed, but such a table takes 1024 bytes, far more than the block has.
    auto* counted = reinterpret_cast<BITMAPINFOHEADER*>(tooManyColours.data());
    counted->biBitCount = 8;
    counted->biClrUsed = 300;
    std::vector<BYTE> shortTable = tooManyColours;
    reinterpret_cast<BITMAPINFOHEADER*>(shortTable.data())->biClrUsed = 256;
    const std::vector<BYTE> forgedObjects(8, 0x01);
    struct Case {
        const char* what;
        Blocks blocks;
        bool pastes;
    };
    const Case cases[] = {
        {"a DIB that names more rows than it holds", {{CF_DIB, lying}}, false},
        {"a DIB shorter than its header", {{CF_DIB, std::vector<BYTE>(good.begin(), good.begin() + 20)}}, false},
        {"a DIB with more colours than its depth", {{CF_DIB, tooManyColours}}, false},
        {"a DIB whose colour table runs past its block", {{CF_DIB, shortTable}}, false},
        {"an objects block this program never placed", {{CF_QLYOBJECTS, forgedObjects}}, false},
        {"an objects block of the wrong size", {{CF_QLYOBJECTS, std::vector<BYTE>(3, 0)}}, false},
        {"a library image block no maker placed", {{CF_QLYIMAGE, std::vector<BYTE>(4, 0)}}, false},
        {"a foreign objects block, then a picture", {{CF_QLYOBJECTS, forgedObjects}, {CF_DIB, good}}, true},
        {"a lying picture and text", {{CF_DIB, lying}, {CF_TEXT, {'a', 0}}}, false},
    };
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one document, so each is measured against the counts just before it. A
        // refused block must leave neither an object nor a stray image record, CanPaste must agree
        // with what Paste then does, and the clipboard must be closed either way.
        const size_t objects = Objects(doc).size();
        const LONG records = doc->GetContainerFile()->CountRecords(RT_IMAGEBITS);
        Place(c.blocks);
        EXPECT_EQ(doc->CanPaste(), c.pastes);
        doc->Paste();
        EXPECT_EQ(Objects(doc).size(), objects + (c.pastes ? 1 : 0));
        EXPECT_EQ(doc->GetContainerFile()->CountRecords(RT_IMAGEBITS), records + (c.pastes ? 1 : 0));
        EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    }
}

TEST_F(ClipboardTest, WhileTextIsTypedInPlaceOnlyTextCanBePasted) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    const POINT from{10, 10}, to{200, 100};
    doc->BeginTextEdit(m_view, &from, &to);
    ASSERT_NE(doc->GetInPlaceEdit(), nullptr);
    Place({{CF_DIB, SolidDib(2, 2, RGB(1, 1, 1))}});
    // A picture alone cannot go into the text being typed, so paste is off until the clipboard
    // also has text.
    EXPECT_FALSE(doc->CanPaste());
    Place({{CF_DIB, SolidDib(2, 2, RGB(1, 1, 1))}, {CF_TEXT, {'h', 'i', 0}}});
    EXPECT_TRUE(doc->CanPaste());
    doc->CommitTextEdit();
    Place({{CF_TEXT, {'h', 'i', 0}}});
    // With the edit committed the rule turns round: text alone gives the document nothing to
    // paste.
    EXPECT_FALSE(doc->CanPaste());
}

TEST_F(ClipboardTest, APictureAheadOfTheObjectsIsWhatIsPasted) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 10, 10}, RGB(1, 1, 1))->SetSelected(TRUE);
    // The picture goes on first; the copy's own picture then takes its place in the order.
    ASSERT_TRUE(OpenClipboard(m_view->m_hWnd));
    // Emptying the clipboard makes the view its owner, which has to happen before data is set.
    EmptyClipboard();
    const std::vector<BYTE> dib = SolidDib(2, 2, RGB(5, 5, 5));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    // From here the block belongs to the clipboard, so it is not freed.
    SetClipboardData(CF_DIB, block);
    // Called while the clipboard is still open and without emptying it. CF_DIB keeps its first
    // place although its data is replaced, and the objects block lands behind it.
    doc->RenderSelection(m_view);
    CloseClipboard();
    ASSERT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_QLYOBJECTS}));

    doc->Paste();
    std::vector<CObjectNode*> list = Objects(doc);
    // The original rectangle plus one new object. Had the objects block been used, the front
    // object would be a rectangle and not an image.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(Image(list[0]));
}

TEST_F(ClipboardTest, PasteIntoAnotherDocumentCopiesTheImageCellsAndBringsObjectsInside) {
    CQlyDoc* source = DocWithView();
    ASSERT_TRUE(source->OnNewDocument());
    const std::vector<BYTE> dib = SolidDib(4, 4, RGB(0, 128, 0));
    Place({{CF_DIB, dib}});
    source->Paste();
    // Far outside the 100 x 80 target, so the paste has to move it to keep it in reach.
    CObjectNode* rect = AddRect(source, {500, 300, 520, 320}, RGB(255, 0, 0));
    rect->SetSelected(TRUE);
    source->GetHead()->SetSelectedAll(TRUE);
    source->CopySelection();

    CQlyDoc* target = OtherDocWithView(100, 80);
    AddRect(target, {0, 0, 10, 10}, RGB(1, 1, 1));
    target->Paste();
    std::vector<CObjectNode*> list = Objects(target);
    ASSERT_EQ(list.size(), 3u);
    // The target already has object 1, so the copies take 2 and 3. The rectangle was in front of
    // the image and stays there.
    EXPECT_EQ(list[0]->GetId(), 2);
    EXPECT_EQ(list[1]->GetId(), 3);
    CImageGraphic* image = Image(list[1]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetContainer(), target->GetContainerFile());
    // The cell's record was copied into the target's container under an id of that container; the
    // image must not go on pointing at the source's file.
    EXPECT_EQ(Record(target->GetContainerFile(), image->GetImageId()), dib);
    const CRect frame(0, 0, 100, 80);
    for (CObjectNode* n : {list[0], list[1]}) {
        CRect meet;
        EXPECT_TRUE(meet.IntersectRect(n->GetVisibleRect(), frame)) << n->GetId();
    }
    EXPECT_EQ(list[0]->GetRect().Width(), 20);

    // The copy no longer needs the source: it draws from its own document's container.
    Close(source);
    EXPECT_TRUE(image->EnsureImage());
    EXPECT_EQ(image->GetImage()->GetPixel(1, 1), RGB(0, 128, 0));
}

TEST_F(ClipboardTest, AGroupedImagePastedIntoAnotherDocumentDrawsFromItsNewDocument) {
    CQlyDoc* source = DocWithView();
    ASSERT_TRUE(source->OnNewDocument());
    Place({{CF_DIB, SolidDib(4, 4, RGB(0, 0, 160))}});
    source->Paste();
    CObjectNode* image = Objects(source)[0];
    // The image leaves the document's list before it joins the group, so it is never linked in two
    // places.
    image->Unlink();
    auto* group = new CGroupNode;
    group->AddChild(image);
    group->FitToChildren();
    group->SetId(source->TakeNextId());
    group->InsertAfter(source->GetHead());
    group->SetSelected(TRUE);
    source->CopySelection();

    CQlyDoc* target = OtherDocWithView(100, 80);
    target->Paste();
    std::vector<CObjectNode*> list = Objects(target);
    ASSERT_EQ(list.size(), 1u);
    auto* pasted = dynamic_cast<CGroupNode*>(list[0]);
    ASSERT_TRUE(pasted && pasted->GetFirstChild());
    CImageGraphic* child = Image(pasted->GetFirstChild());
    ASSERT_TRUE(child);
    // The new container has to reach images nested in a group as well as those at the top level.
    EXPECT_EQ(child->GetContainer(), target->GetContainerFile());
    // Closing the source before drawing shows that the pasted child no longer reads from it.
    Close(source);
    // Marking the frame dirty makes DrawFrame compose it anew, so the buffer holds the pasted
    // group when its pixel is read.
    target->SetFrameDirty(TRUE);
    CClientDC dc(target->GetFirstView());
    const CRect all(0, 0, 100, 80);
    target->DrawFrame(&dc, &all, FALSE);
    const CRect r = pasted->GetRect();
    EXPECT_EQ(target->GetFrameBuffer()->GetPixel(r.left + 1, r.top + 1), RGB(0, 0, 160));
}

TEST_F(ClipboardTest, APasteWhoseImagesCannotAllComeOverLeavesNothingBehind) {
    CQlyDoc* source = DocWithView();
    ASSERT_TRUE(source->OnNewDocument());
    Place({{CF_DIB, SolidDib(4, 4, RGB(0, 0, 160))}});
    source->Paste();
    source->Paste();
    // More cells than the source holds records: this one cannot be copied.
    Image(Objects(source)[0])->SetCellCount(50);
    source->GetHead()->SetSelectedAll(TRUE);
    source->CopySelection();

    CQlyDoc* target = OtherDocWithView(100, 80);
    target->Paste();
    // The objects are refused; the copy's picture is what comes, and only its record is left.
    std::vector<CObjectNode*> list = Objects(target);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(Image(list[0]));
    // Both source images were centred in the same window and cover the same place, so the picture
    // of their union is 4 wide.
    EXPECT_EQ(list[0]->GetRect().Width(), 4);
    // A count of 1 shows that no record copied for the refused objects stayed in the container.
    EXPECT_EQ(target->GetContainerFile()->CountRecords(RT_IMAGEBITS), 1);
}

TEST_F(ClipboardTest, ObjectsOfAClosedDocumentAreNeverPastedButTheirPictureIs) {
    CQlyDoc* source = DocWithView();
    ASSERT_TRUE(source->OnNewDocument());
    AddRect(source, {10, 10, 30, 20}, RGB(255, 0, 0))->SetSelected(TRUE);
    source->CopySelection();
    Close(source);

    CQlyDoc* target = OtherDocWithView(100, 80);
    EXPECT_TRUE(target->CanPaste());
    target->Paste();
    // The rectangle was 20 x 10, and its picture was placed on the clipboard along with the
    // objects. With the source closed, the paste passes over the objects and falls back on that
    // picture.
    ExpectOnePastedPicture(target, 20, {5, 5}, RGB(255, 0, 0));
}

TEST_F(ClipboardTest, ACopyOfADocumentDeletedWhileOnTheClipboardStandsForNothing) {
    CQlyDoc* source = Doc();
    ASSERT_TRUE(source->OnNewDocument());
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Source", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    auto* view = new TestView;
    ASSERT_TRUE(view->CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 50, 50, frame.m_hWnd, nullptr));
    source->AddView(view);
    AddRect(source, {0, 0, 10, 10}, RGB(1, 1, 1))->SetSelected(TRUE);
    source->CopySelection();
    // The test deletes this document itself, so it is taken off the fixture's list first;
    // otherwise it would be handled again at teardown.
    m_docs.erase(std::find(m_docs.begin(), m_docs.end(), source));
    delete source;
    frame.DestroyWindow();
    // Only the objects block is left.
    ASSERT_TRUE(OpenClipboard(m_other.GetSafeHwnd()));
    // A null handle leaves CF_DIB without data, so no picture can stand in for the objects as it
    // does for a closed document.
    SetClipboardData(CF_DIB, nullptr);
    CloseClipboard();

    CQlyDoc* target = OtherDocWithView(100, 80);
    // The objects block refers to a document that no longer exists. Both CanPaste and Paste must
    // recognise this and treat the clipboard as empty.
    EXPECT_FALSE(target->CanPaste());
    target->Paste();
    EXPECT_TRUE(Objects(target).empty());
}

TEST_F(ClipboardTest, TheLibraryMakersImagePastesOnlyFromTheBlockItPlaced) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    CDibSurface cell;
    ASSERT_EQ(cell.Create(5, 3, 32, FALSE), 0);
    cell.Fill(RGB(10, 20, 30));
    m_clipHost.m_makerImage = &cell;

    // The host has an image to give, but no block is registered yet. The format alone is therefore
    // not enough to paste it.
    Place({{CF_QLYIMAGE, {1, 0, 0, 0}}});
    EXPECT_FALSE(doc->CanPaste());
    doc->Paste();
    EXPECT_TRUE(Objects(doc).empty());

    // Registering the handle now on the clipboard is the only change, and it turns the same block
    // into one that pastes.
    m_clipHost.m_makerBlock = Block(CF_QLYIMAGE);
    EXPECT_TRUE(doc->CanPaste());
    doc->Paste();
    ExpectOnePastedPicture(doc, 5, {4, 2}, RGB(10, 20, 30));
    // The maker's image is still the maker's.
    EXPECT_EQ(cell.GetPixel(0, 0), RGB(10, 20, 30));
}

TEST_F(ClipboardTest, PasteSpecialPutsThePictureInTheObjectsPlaceAndUndoTakesItBack) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    Place({{CF_DIB, SolidDib(8, 8, RGB(200, 0, 0))}});
    doc->Paste();
    CObjectNode* node = Objects(doc)[0];
    node->SetName("Logo");
    const CRect before = node->GetRect();
    const int oldImage = Image(node)->GetImageId();

    // The replacement is 6 x 4 where the old picture was 8 x 8, so an object resized to its new
    // picture would show in the rectangle check below.
    const std::vector<BYTE> replacement = SolidDib(6, 4, RGB(0, 0, 200));
    Place({{CF_DIB, replacement}});
    EXPECT_TRUE(PasteSpecialEnabled(doc));
    doc->OnEditPasteReplace();
    // The node itself stays, and with it the id, name and place; only its graphic is exchanged.
    ASSERT_EQ(Objects(doc), std::vector<CObjectNode*>{node});
    CImageGraphic* image = Image(node);
    ASSERT_TRUE(image);
    EXPECT_NE(image->GetImageId(), oldImage);
    EXPECT_FALSE(image->IsFromLibrary());
    EXPECT_EQ(Record(doc->GetContainerFile(), image->GetImageId()), replacement);
    EXPECT_EQ(node->GetRect(), before);
    EXPECT_EQ(node->GetId(), 1);
    CString name;
    node->GetName(&name);
    EXPECT_EQ(name, "Logo");
    EXPECT_EQ(UndoText(doc), "Undo Paste Special");

    doc->OnEditUndo();
    // Undo gives the node its former graphic back, recognised by the old image id.
    EXPECT_EQ(Image(node)->GetImageId(), oldImage);
}

// A full disk under the working copy: the free-space figure, or the file size limit that the file layer
// meets as a full disk. A paste that must store a picture adds nothing, says why once (objects of
// another applet and their picture are refused for the same reason), and with room again comes in.
TEST_F(ClipboardTest, APasteOntoAFullDiskAddsNothingAndSaysWhyOnce) {
    CQlyDoc* source = DocWithView();
    ASSERT_TRUE(source->OnNewDocument());
    Place({{CF_DIB, SolidDib(4, 4, RGB(0, 0, 160))}});
    source->Paste();
    CQlyDoc* target = OtherDocWithView(100, 80);
    target->Paste();  // with room: the image Paste Special replaces
    const struct {
        const char* what;
        std::function<void()> paste;
    } pastes[] = {
        {"picture",
         [&] {
             Place({{CF_DIB, SolidDib(6, 4, RGB(200, 0, 0))}});
             target->Paste();
         }},
        {"objects of another applet",
         [&] {
             source->GetHead()->SetSelectedAll(TRUE);
             source->CopySelection();
             target->Paste();
         }},
        {"paste special",
         [&] {
             target->GetHead()->SetSelectedAll(FALSE);
             // The rearmost object is the image pasted while there was room, since later pastes go
             // in front of it. Only this one is selected, because Paste Special works on a single
             // object.
             Objects(target).back()->SetSelected(TRUE);
             Place({{CF_DIB, SolidDib(6, 4, RGB(200, 0, 0))}});
             target->OnEditPasteReplace();
         }},
    };
    // Answers every message box at once, so the test does not wait for a user; the boxes are still
    // logged.
    QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
    for (FullDisk::Kind disk : FullDisk::kKinds) {
        for (const auto& paste : pastes) {
            // Taken anew for each paste, because the successful retry at the end of each round
            // changes the target.
            const std::vector<CObjectNode*> before = Objects(target);
            const int image = Image(before.back())->GetImageId();
            const LONG records = target->GetContainerFile()->CountRecords(RT_IMAGEBITS);
            QyShownLog().clear();
            {
                // The disk counts as full only within this block; the retry below runs after the
                // guard has gone.
                FullDisk full(disk, target->GetContainerFile());
                paste.paste();
            }
            // Exactly one message is expected, even where the objects fail first and their picture
            // is then tried and fails too.
            ASSERT_EQ(QyShownLog().size(), 1u) << FullDisk::Name(disk) << ", " << paste.what;
            EXPECT_EQ(QyShownLog()[0].text, "There is not enough disk space available to complete this task.");
            EXPECT_EQ(Objects(target), before) << FullDisk::Name(disk) << ", " << paste.what;
            EXPECT_EQ(Image(before.back())->GetImageId(), image);
            EXPECT_EQ(target->GetContainerFile()->CountRecords(RT_IMAGEBITS), records);
            // With room again the same paste comes in.
            QyShownLog().clear();
            paste.paste();
            EXPECT_TRUE(QyShownLog().empty()) << FullDisk::Name(disk) << ", " << paste.what;
            // Only growth is checked, as the number of records added depends on the kind of paste.
            EXPECT_GT(target->GetContainerFile()->CountRecords(RT_IMAGEBITS), records);
        }
    }
    // Saving at the end shows that the refused writes left the container in a state that can still
    // be stored.
    EXPECT_TRUE(target->OnSaveDocument((m_dir + "/after.qly").c_str()));
}

TEST_F(ClipboardTest, PasteSpecialIsOffWhereItWouldLoseSomething) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    Place({{CF_DIB, SolidDib(2, 2, RGB(1, 1, 1))}});
    CObjectNode* plain = AddRect(doc, {0, 0, 10, 10}, RGB(1, 1, 1));
    EXPECT_FALSE(PasteSpecialEnabled(doc));  // nothing selected
    plain->SetSelected(TRUE);
    EXPECT_TRUE(PasteSpecialEnabled(doc));

    plain->SetCellsAndInterval(3, 100);
    // One picture would take the place of all three cells, so the command is off until the object
    // is back to a single cell.
    EXPECT_FALSE(PasteSpecialEnabled(doc));  // a three-cell animation
    plain->SetCellsAndInterval(1, 100);
    EXPECT_TRUE(PasteSpecialEnabled(doc));

    Place({{CF_TEXT, {'h', 'i', 0}}});
    EXPECT_FALSE(PasteSpecialEnabled(doc));  // no picture
    Place({{CF_DIB, SolidDib(2, 2, RGB(1, 1, 1))}});

    // A group's children would go with its graphic.
    plain->SetSelected(FALSE);
    auto* group = new CGroupNode;
    auto* child = new CObjectNode;
    child->SetGraphic(std::make_unique<CRectGraphic>(CRect(20, 20, 30, 30)));
    child->SetId(doc->TakeNextId());
    group->AddChild(child);
    group->FitToChildren();
    group->SetId(doc->TakeNextId());
    group->InsertAfter(doc->GetHead());
    group->SetSelected(TRUE);
    EXPECT_FALSE(PasteSpecialEnabled(doc));
    // The command is called although its menu item is disabled. It has to refuse by itself: the
    // child stays in the group and no image record is stored.
    doc->OnEditPasteReplace();
    EXPECT_EQ(group->GetFirstChild(), child);
    EXPECT_EQ(doc->GetContainerFile()->CountRecords(RT_IMAGEBITS), 0);
}

}  // namespace
