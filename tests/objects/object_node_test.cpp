/*
 * Checks object nodes alone and linked into a list: stored records, names, animation settings,
 * geometry, copies, selection and painting, and the mask that a sprite derives from a node's
 * drawing. List calls start at an end node and follow the links, forward from the head or backward
 * from the tail, so the node next to the head is the front object. Record tests store a node, load
 * the bytes into another and compare, or damage one word of a good record and expect the target to
 * stay unchanged. A node belongs to a unique_ptr or, once added, to its ObjectList, which deletes
 * it.
 */
#include "objects/object_node.h"

#include <gtest/gtest.h>

#include <cstring>

#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "objects/animation_settings.h"
#include "tests/objects/nodes.h"

TEST(NodeRecord, RectangleNodeIs135BytesAndReadsBack) {
    std::unique_ptr<CObjectNode> node(RectNode(12, CRect(10, 20, 110, 60)));
    EXPECT_EQ(*node->GetNamePtr(), CString("Rectangle12"));
    node->SetSelected(TRUE);
    const std::vector<BYTE> bytes = StoredNode(*node);
    // 16 bytes of head words, 11 of name, 12 for three list counts, 92 for the graphic and 4 for
    // the settings flag make 135. The head words are kind, id, selected and name length; the name
    // has no terminator.
    ASSERT_EQ(bytes.size(), 135u);
    const std::vector<LONG> head = Words(std::vector<BYTE>(bytes.begin(), bytes.begin() + 16));
    EXPECT_EQ(head, (std::vector<LONG>{0, 12, 1, 11}));
    EXPECT_EQ(std::memcmp(bytes.data() + 16, "Rectangle12", 11), 0);
    // Three empty action lists, then the rectangle's record, then "no animation".
    const std::vector<LONG> rest = Words(std::vector<BYTE>(bytes.begin() + 27, bytes.end()));
    EXPECT_EQ(rest[0], 0);
    EXPECT_EQ(rest[1], 0);
    EXPECT_EQ(rest[2], 0);
    EXPECT_EQ(rest[3], GRAPHIC_RECT);
    EXPECT_EQ(rest.back(), 0);

    std::unique_ptr<CObjectNode> back = CObjectNode::CreateByKind(0);
    ASSERT_EQ(back->Load(bytes.data(), 135), 135);
    EXPECT_EQ(back->GetId(), 12);
    EXPECT_TRUE(back->IsSelected());
    EXPECT_EQ(back->GetRect(), CRect(10, 20, 110, 60));
    EXPECT_EQ(StoredNode(*back), bytes);
}

TEST(NodeRecord, AnimationSettingsAndActionsComeBack) {
    std::unique_ptr<CObjectNode> node(RectNode(7, CRect(0, 0, 40, 20)));
    node->EnsureAnimation(9);
    const std::vector<BYTE> bytes = StoredNode(*node);
    // 20 covers the four head words and the settings flag; 12 is for the lists, 92 for the graphic
    // and 260 for the settings with their path.
    EXPECT_EQ(bytes.size(), 20u + 10 + 12 + 92 + 260);  // name "Rectangle7", the default path
    std::unique_ptr<CObjectNode> back = CObjectNode::CreateByKind(0);
    ASSERT_EQ(back->Load(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    ASSERT_NE(back->GetAnimation(), nullptr);
    EXPECT_EQ(back->GetAnimatedCellCount(), 1);
    EXPECT_EQ(back->GetPathCount(), 30);
    EXPECT_EQ(StoredNode(*back), bytes);
}

TEST(NodeChain, StoresBackmostFirstAndReadsBackInOrder) {
    ObjectList list;
    list.Add(RectNode(1, CRect(0, 0, 10, 10)));  // P, the front
    list.Add(RectNode(2, CRect(0, 0, 20, 10)));  // Q
    list.Add(RectNode(3, CRect(0, 0, 30, 10)));  // R
    const std::vector<BYTE> bytes = list.StoreAll();
    ASSERT_EQ(bytes.size(), 3u * 134);  // names of 10 characters; the end nodes add nothing
    // The id is the word at byte 4 of a record. The first record has id 3, the backmost object,
    // and the third, starting at 2 * 134 = 268, has id 1.
    EXPECT_EQ(Words(std::vector<BYTE>(bytes.begin() + 4, bytes.begin() + 8))[0], 3);
    EXPECT_EQ(Words(std::vector<BYTE>(bytes.begin() + 2 * 134 + 4, bytes.begin() + 2 * 134 + 8))[0], 1);
    EXPECT_EQ(list.head.CountObjects(), 3);

    ObjectList back;
    // LoadAll links each record right after the head, which turns the stored order round again: 3,
    // then 2 before it, then 1 before that.
    ASSERT_TRUE(back.LoadAll(bytes));
    EXPECT_EQ(back.Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back.head.GetNthObject(2)->GetRect(), CRect(0, 0, 20, 10));
    // Positions count from 1, which leaves 0 to mean that the id is not in the list.
    EXPECT_EQ(back.head.PositionOfId(3, 0), 3);
    EXPECT_EQ(back.head.PositionOfId(9, 0), 0);
}

TEST(NodeRecord, DamagedRecordsFailAndLeaveTheNodeAlone) {
    std::unique_ptr<CObjectNode> node(RectNode(12, CRect(10, 20, 110, 60)));
    const std::vector<BYTE> good = StoredNode(*node);
    // Each case changes one word of the good record. The offsets hold for an 11-character name:
    // kind at 0, id at 4, name length at 12, first list count at 27, graphic type at 39, settings
    // flag at 131.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"kind of a group over a rectangle", WithWord(good, 0, 1)},
        {"id 0", WithWord(good, 4, 0)},
        {"name past the end", WithWord(good, 12, 1000)},
        {"negative name length", WithWord(good, 12, -1)},
        {"action count past the end", WithWord(good, 27, 5)},
        {"unknown graphic type", WithWord(good, 39, 99)},
        {"an end node's graphic type", WithWord(good, 39, 2)},
        {"settings flag without settings", WithWord(good, 131, 1)},
    };
    for (const auto& c : cases) {
        CObjectNode target;
        // An id that differs from the record's 12, so a load that failed halfway after setting it
        // would show.
        target.SetId(5);
        EXPECT_EQ(target.Load(c.bytes.data(), static_cast<int>(c.bytes.size())), NODE_BAD_RECORD) << c.what;
        EXPECT_EQ(target.GetId(), 5) << c.what;
        EXPECT_EQ(target.GetGraphic(), nullptr) << c.what;
    }
    // Tries each length from 0 to 134, so a cut in any field or between two fields has to be
    // refused.
    for (size_t n = 0; n < good.size(); ++n) {
        CObjectNode target;
        EXPECT_EQ(target.Load(good.data(), static_cast<int>(n)), NODE_BAD_RECORD) << n;
    }
    EXPECT_EQ(CObjectNode::CreateByKind(2), nullptr);
    EXPECT_EQ(CObjectNode::CreateByKind(-1), nullptr);
}

// A record cut off after its lists: the node's own lists keep their actions, or stay empty.
TEST(NodeRecord, AFailedLoadLeavesTheActionListsAsTheyWere) {
    auto link = [] {
        std::unique_ptr<CAction> action = std::make_unique<CGeneralAction>();
        static_cast<CGeneralAction*>(action.get())->m_nType = ACT_LINK_PAGE;
        return action;
    };
    std::unique_ptr<CObjectNode> node(RectNode(12, CRect(10, 20, 110, 60)));
    std::unique_ptr<CAction> entering = link();
    ASSERT_TRUE(node->GetEnterList()->Append(entering));
    const std::vector<BYTE> good = StoredNode(*node);

    CObjectNode target;
    std::unique_ptr<CAction> clicking = link();
    // Taken before Append gets the pointer, so the check below can tell the same action from an
    // equal copy.
    CAction* kept = clicking.get();
    ASSERT_TRUE(target.GetClickList()->Append(clicking));
    // One byte short cuts into the settings flag, the last word, when the lists have already been
    // read. They must therefore not reach the node before the whole record is accepted.
    EXPECT_EQ(target.Load(good.data(), static_cast<int>(good.size()) - 1), NODE_BAD_RECORD);
    EXPECT_EQ(target.GetClickList()->GetCount(), 1);
    EXPECT_EQ(target.GetClickList()->Get(1), kept);
    EXPECT_EQ(target.GetEnterList()->GetCount(), 0);
    EXPECT_EQ(target.GetLeaveList()->GetCount(), 0);

    EXPECT_EQ(target.Load(good.data(), static_cast<int>(good.size())), static_cast<int>(good.size()));
    // A successful load replaces the lists rather than adding to them: the click action is gone,
    // as the record has none.
    EXPECT_EQ(target.GetClickList()->GetCount(), 0);
    EXPECT_EQ(target.GetEnterList()->GetCount(), 1);
}

TEST(NodeList, EndNodesAreNeverSelectedCountedOrHit) {
    ObjectList list;
    CObjectNode* a = list.Add(RectNode(1, CRect(0, 0, 10, 10)));
    CObjectNode* b = list.Add(RectNode(2, CRect(5, 5, 20, 20)));
    list.head.SetSelectedAll(TRUE);
    EXPECT_FALSE(list.head.IsSelected());
    EXPECT_FALSE(list.tail.IsSelected());
    EXPECT_EQ(list.head.CountSelected(0), 2);
    EXPECT_EQ(list.head.FirstSelected(), a);
    EXPECT_EQ(list.tail.FirstSelectedBackward(), b);
    // (7, 7) lies in both rectangles, and the search from the head meets a first. (18, 18) lies in
    // b alone.
    const POINT p{7, 7};
    EXPECT_EQ(list.head.HitTest(&p), a);  // the front object wins
    const POINT q{18, 18};
    EXPECT_EQ(list.head.HitTest(&q), b);
    const POINT none{60, 60};
    EXPECT_EQ(list.head.HitTest(&none), nullptr);
    EXPECT_EQ(list.head.FindById(2), b);
    EXPECT_EQ(list.head.FindByGraphic(b->GetGraphic()), b);
    char buffer[NODE_NAME_BUFFER];
    list.head.GetNameBuffer(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(NodeNames, DefaultNameAndTheTruncatedBuffer) {
    std::unique_ptr<CObjectNode> node(RectNode(12, CRect(0, 0, 5, 5)));
    node->SetName(CString(std::string(40, 'x').c_str()));
    char buffer[NODE_NAME_BUFFER];
    node->GetNameBuffer(buffer);
    // 31 characters and the terminating null are what the buffer takes of the 40.
    EXPECT_EQ(std::string(buffer), std::string(31, 'x'));
    CObjectNode bare;
    bare.SetId(77);
    // Without a graphic there is no type name to put in front, so the default name is the id
    // alone.
    bare.SetDefaultName();
    EXPECT_EQ(*bare.GetNamePtr(), CString("77"));
    EXPECT_EQ(*CObjectNode().GetNamePtr(), CString("Untitled"));
}

TEST(NodeAnimation, EnsureAnimationFollowsTheRequest) {
    // What a node without settings gets for each request: request 2 gives two cells at interval
    // 50, and 9 is the one here that also makes a path, of 30 points.
    const struct {
        int request, cells, interval;
    } fresh[] = {{0, 1, 100}, {2, 2, 50}, {4, 2, 50}, {9, 1, 34}, {16, 1, 34}, {17, 1, 34}, {5, 8, 85}};
    for (const auto& f : fresh) {
        std::unique_ptr<CObjectNode> node(RectNode(1, CRect(0, 0, 40, 20)));
        node->EnsureAnimation(f.request);
        EXPECT_EQ(node->GetAnimatedCellCount(), f.cells) << f.request;
        EXPECT_EQ(node->GetAnimation()->GetInterval(), f.interval) << f.request;
        EXPECT_EQ(node->GetPathCount(), f.request == 9 ? 30 : 0) << f.request;
    }
    std::unique_ptr<CObjectNode> node(RectNode(1, CRect(0, 0, 40, 20)));
    node->SetCellsAndInterval(3, 70);
    // Settings that exist already are kept: request 0 would give a new node 1 cell at 100, but 3
    // and 70 stay.
    node->EnsureAnimation(0);
    EXPECT_EQ(node->GetAnimatedCellCount(), 3);
    EXPECT_EQ(node->GetAnimation()->GetInterval(), 70);
    // A second Move keeps the path it has.
    node->EnsureAnimation(9);
    // Reversing makes the path differ from a newly made one, so an unchanged first point after the
    // second request shows that the path was not built again.
    node->ReversePath();
    POINT* path = nullptr;
    ASSERT_EQ(node->GetPath(&path), 30);
    const POINT first = path[0];
    // GetPath hands the caller a block to release with VirtualFree; the size must be 0 with
    // MEM_RELEASE. The first point is copied out before that.
    VirtualFree(path, 0, MEM_RELEASE);
    node->EnsureAnimation(9);
    ASSERT_EQ(node->GetPath(&path), 30);
    EXPECT_EQ(path[0], first);
    VirtualFree(path, 0, MEM_RELEASE);

    std::unique_ptr<CObjectNode> cells(RectNode(1, CRect(0, 0, 4, 4)));
    cells->SetCellCount(1);
    EXPECT_EQ(cells->GetAnimation()->GetInterval(), 150);
    // ToggleBounce returns the state before the change: FALSE as bouncing goes on, TRUE as it goes
    // off again.
    EXPECT_FALSE(cells->ToggleBounce());
    EXPECT_TRUE(cells->IsBouncing());
    EXPECT_TRUE(cells->ToggleBounce());
    // With FALSE the settings outlive the path; with TRUE they are removed as well.
    cells->ClearPath(FALSE);
    EXPECT_NE(cells->GetAnimation(), nullptr);
    cells->ClearPath(TRUE);
    EXPECT_EQ(cells->GetAnimation(), nullptr);
}

TEST(NodeAnimation, FlipOrRotateLeavesOneCell) {
    ObjectList list;
    CObjectNode* node = list.Add(RectNode(1, CRect(0, 0, 40, 20)));
    for (int turn = 0; turn < 3; ++turn) {
        // Set again in each pass, because the turn before has brought the count down to 1.
        node->SetCellCount(4);
        node->SetSelected(TRUE);
        if (turn == 0) list.head.FlipSelected(ID_FLIP_HORIZONTALLY);
        if (turn == 1) list.head.RotateSelected(90, nullptr);
        if (turn == 2) list.head.FlipAll(32822, nullptr);
        EXPECT_EQ(node->GetAnimatedCellCount(), 1) << turn;
    }
}

TEST(NodeGeometry, ZoomGrowsAndShrinksEverySideTruncated) {
    std::unique_ptr<CObjectNode> node(RectNode(1, CRect(100, 100, 200, 140)));
    // The factor applies to the current size on each side: 100 * 0.15 = 15 and 40 * 0.15 = 6.
    node->Zoom(0.15);
    EXPECT_EQ(node->GetRect(), CRect(85, 94, 215, 146));  // 130 x 52
    // Not the inverse of the first zoom: 130 * 0.15 = 19.5 is cut to 19 and 52 * 0.15 = 7.8 to 7,
    // so the node ends smaller than it began.
    node->Zoom(-0.15);
    EXPECT_EQ(node->GetRect(), CRect(104, 101, 196, 139));  // 92 x 38

    // A crop window keeps its place and share of the bounds.
    std::unique_ptr<CObjectNode> cropped(RectNode(2, CRect(0, 0, 100, 100)));
    const RECT crop{50, 50, 100, 100};
    cropped->SetCropRect(&crop);
    cropped->SetCropped(TRUE);
    // The window began halfway across 100 and ended at the edge. In the new width of 200 from -50
    // that gives -50 + 100 = 50 and 150.
    cropped->Zoom(0.5);
    EXPECT_EQ(cropped->GetRect(), CRect(-50, -50, 150, 150));
    EXPECT_EQ(cropped->GetCropRect(), CRect(50, 50, 150, 150));

    // Nothing to scale by: no division, no change of the window.
    std::unique_ptr<CObjectNode> flat(RectNode(3, CRect(0, 0, 0, 10)));
    flat->SetCropRect(&crop);
    flat->SetCropped(TRUE);
    flat->Zoom(0.5);
    EXPECT_EQ(flat->GetRect(), CRect(0, -5, 0, 15));
}

TEST(NodeGeometry, RestoringTheOriginalSizeTakesTheCropWindowAlong) {
    ObjectList list;
    CObjectNode* node = list.Add(RectNode(1, CRect(0, 0, 100, 100)));
    // The window is the lower right quarter of the moved bounds, so in the original 100 x 100 it
    // must become (50, 50) to (100, 100). Left at 300, it would hide the object from the hit test
    // at (75, 75).
    const RECT moved{200, 200, 400, 400}, crop{300, 300, 400, 400};
    node->SetRect(&moved);
    node->SetCropRect(&crop);
    node->SetCropped(TRUE);
    node->SetSelected(TRUE);
    list.head.RestoreOriginalSizeSelected();
    EXPECT_EQ(node->GetRect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(node->GetVisibleRect(), CRect(50, 50, 100, 100));
    const POINT inside{75, 75};
    EXPECT_EQ(list.head.HitTest(&inside), node);
}

TEST(NodeGeometry, AlignSelectedMovesVisibleRectangles) {
    // The odd sizes show the rounding. Down, (100 + 151) / 2 = 125, less half of 20, is 115;
    // across, (100 + 201) / 2 = 150 gives 140. Aligning horizontal centres moves the object
    // vertically, and aligning vertical centres moves it sideways.
    const RECT reference{100, 100, 201, 151};
    const struct {
        int command;
        CRect expected;
    } cases[] = {
        {ID_ALIGN_LEFT_EDGES, CRect(100, 10, 120, 30)},  {ID_ALIGN_RIGHT_EDGES, CRect(181, 10, 201, 30)},
        {ID_ALIGN_TOP_EDGES, CRect(0, 100, 20, 120)},    {ID_ALIGN_BOTTOM_EDGES, CRect(0, 131, 20, 151)},
        {ID_ALIGN_HORIZONTAL_CENTERS, CRect(0, 115, 20, 135)},
        {ID_ALIGN_VERTICAL_CENTERS, CRect(140, 10, 160, 30)},
        {0, CRect(0, 10, 20, 30)},
    };
    for (const auto& c : cases) {
        ObjectList list;
        CObjectNode* node = list.Add(RectNode(1, CRect(0, 10, 20, 30)));
        CObjectNode* other = list.Add(RectNode(2, CRect(0, 10, 20, 30)));
        node->SetSelected(TRUE);
        list.head.AlignSelected(&reference, c.command);
        EXPECT_EQ(node->GetRect(), c.expected) << c.command;
        EXPECT_EQ(other->GetRect(), CRect(0, 10, 20, 30)) << c.command;
    }
    // A cropped object lines up by its crop window.
    ObjectList list;
    CObjectNode* cropped = list.Add(RectNode(1, CRect(0, 0, 40, 40)));
    const RECT crop{10, 0, 40, 40};
    cropped->SetCropRect(&crop);
    cropped->SetCropped(TRUE);
    cropped->SetSelected(TRUE);
    // The window starts 10 inside the bounds, so the bounds themselves have to end up at 90.
    list.head.AlignSelected(&reference, ID_ALIGN_LEFT_EDGES);
    EXPECT_EQ(cropped->GetVisibleRect().left, 100);
}

TEST(NodeGraphic, ReplacingTheGraphicKeepsEverythingElse) {
    std::unique_ptr<CObjectNode> node(RectNode(12, CRect(50, 60, 150, 110)));
    node->SetName("Door");
    node->EnsureAnimation(9);
    const RECT crop{60, 60, 150, 110};
    node->SetCropRect(&crop);
    node->SetCropped(TRUE);
    CActionList* click = node->GetClickList();
    auto circle = std::make_unique<CCircleGraphic>(CRect(0, 0, 30, 30));
    node->ReplaceGraphic(std::move(circle));
    EXPECT_EQ(node->GetGraphic()->GetType(), GRAPHIC_CIRCLE);
    EXPECT_EQ(node->GetRect(), CRect(50, 60, 150, 110));
    // The new graphic is fitted to the old bounds, but its own 30 x 30 stays as the original size,
    // placed at the old top left corner: 50 + 30 = 80 and 60 + 30 = 90.
    EXPECT_EQ(node->GetOriginalRect(), CRect(50, 60, 80, 90));
    EXPECT_TRUE(node->IsCropped());
    EXPECT_EQ(node->GetCropRect(), CRect(crop));
    EXPECT_EQ(node->GetId(), 12);
    EXPECT_EQ(*node->GetNamePtr(), CString("Door"));
    // The pointer is compared, so the list itself has to survive and not be replaced by a copy.
    EXPECT_EQ(node->GetClickList(), click);
    EXPECT_EQ(node->GetPathCount(), 30);
}

TEST(NodeCopies, CloneSelectedAndRenumber) {
    ObjectList list;
    list.Add(RectNode(1, CRect(0, 0, 10, 10)))->SetSelected(TRUE);
    list.Add(RectNode(2, CRect(0, 0, 10, 10)));
    CObjectNode* third = list.Add(RectNode(3, CRect(5, 5, 25, 25)));
    third->SetSelected(TRUE);
    third->EnsureAnimation(2);
    // The copies form a chain without end nodes, in list order and with node 2 left out. The test
    // owns it and deletes the followers before the first node.
    CObjectNode* chain = list.head.CloneSelected();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetPrev(), nullptr);
    ASSERT_NE(chain->GetNext(), nullptr);
    EXPECT_EQ(chain->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(chain->GetNext()->GetRect(), CRect(5, 5, 25, 25));
    EXPECT_EQ(chain->GetNext()->GetAnimatedCellCount(), 2);
    EXPECT_NE(chain->GetNext()->GetGraphic(), third->GetGraphic());
    // Two nodes take 40 and 41, and the return value 42 is the next number to use. The default
    // names follow the new ids.
    EXPECT_EQ(chain->RenumberSelected(40), 42);
    EXPECT_EQ(chain->GetId(), 40);
    EXPECT_EQ(*chain->GetNext()->GetNamePtr(), CString("Rectangle41"));
    chain->DeleteFollowing();
    delete chain;
}

TEST(NodeSelection, HandlesAreDrawnOnceOnAndOnceOff) {
    ObjectList list;
    list.Add(RectNode(1, CRect(10, 10, 30, 30)));
    list.Add(RectNode(2, CRect(50, 10, 70, 30)));
    Surface surface(90, 50);
    const std::vector<uint32_t> before = surface.Snapshot();
    CRgn band;
    // Covers x from 0 to 40, so it takes in the first object and stops short of the second at 50.
    band.CreateRectRgn(0, 0, 40, 50);
    list.head.SelectInRegion(&band, surface.Dc(), 0);
    EXPECT_EQ(list.head.CountSelected(0), 1);
    EXPECT_NE(surface.Snapshot(), before);
    // The same region again changes nothing, so nothing is drawn again.
    const std::vector<uint32_t> selected = surface.Snapshot();
    list.head.SelectInRegion(&band, surface.Dc(), 0);
    EXPECT_EQ(surface.Snapshot(), selected);
    list.head.DeselectAll(surface.Dc(), 0);
    EXPECT_EQ(list.head.CountSelected(0), 0);
    EXPECT_EQ(surface.Snapshot(), before);
    // The object is already deselected. Drawing its handles here would make them appear on a
    // surface that has just been cleared of them.
    list.head.GetNext()->Deselect(surface.Dc(), 0);
    EXPECT_EQ(surface.Snapshot(), before);
}

TEST(NodePainting, BackToFrontSoTheFirstObjectIsOnTop) {
    ObjectList list;
    list.Add(RectNode(1, CRect(0, 0, 20, 20), RGB(255, 0, 0)));
    list.Add(RectNode(2, CRect(10, 10, 30, 30), RGB(0, 0, 255)));
    Surface surface(40, 40);
    list.tail.PaintBackward(surface.Dc());
    EXPECT_EQ(surface.At(15, 15), 0xFF0000u);
    EXPECT_EQ(surface.At(25, 25), 0x0000FFu);
    // An animated object is left to its player in Run mode.
    list.head.GetNext()->EnsureAnimation(2);
    // With the front object left out, (15, 15) shows the blue one behind it and (5, 5) the bare
    // surface.
    Surface still(40, 40);
    list.tail.DrawStillBackward(still.Dc());
    EXPECT_EQ(still.At(15, 15), 0x0000FFu);
    EXPECT_EQ(still.At(5, 5), 0xFFFFFFu);
}

TEST(NodeGeometry, BringSelectedInsideMovesLostObjectsToTheCentre) {
    ObjectList list;
    CObjectNode* lost = list.Add(RectNode(1, CRect(500, 500, 520, 510)));
    CObjectNode* seen = list.Add(RectNode(2, CRect(10, 10, 20, 20)));
    list.head.SetSelectedAll(TRUE);
    const RECT frame{0, 0, 101, 61};
    list.head.BringSelectedInside(&frame);
    // The top left corner goes to the frame's centre, 101 / 2 = 50 and 61 / 2 = 30, and the size
    // stays 20 x 10. The object that lies inside is not moved.
    EXPECT_EQ(lost->GetRect(), CRect(50, 30, 70, 40));
    EXPECT_EQ(seen->GetRect(), CRect(10, 10, 20, 20));
}

TEST(MaskedSpriteRender, MarksExactlyThePixelsTheNodeDraws) {
    // A red rectangle with a black outline and a green one beside it, in a group, cropped.
    std::unique_ptr<CGroupNode> group(GroupOf(3, {RectNode(1, CRect(12, 8, 30, 19)), RectNode(2, CRect(33, 8, 47, 25), RGB(0, 255, 0))}));
    const LOGPEN pen{PS_INSIDEFRAME, {1, 1}, RGB(0, 0, 0)};
    group->GetFirstChild()->SetPen(&pen);
    static_cast<CShapeGraphic*>(group->GetFirstChild()->GetGraphic())->SetPenFlag(1);
    // Cuts two columns off the red rectangle, its left outline among them, and leaves 33 x 17
    // visible pixels.
    const RECT crop{14, 8, 47, 25};
    group->SetCropRect(&crop);
    group->SetCropped(TRUE);
    const CRect visible = group->GetVisibleRect();

    // Black is also the outline's colour and red a fill's. On those backgrounds the pixels of the
    // same colour must stay unmarked, though the node draws them.
    for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0)}) {
        CMaskedSprite sprite;
        ASSERT_EQ(sprite.Create(1, &visible), 0);
        EXPECT_EQ(sprite.Render(group.get(), background), 4 * 64);

        // The same drawing on two differently filled canvases: a pixel is the node's where both agree
        // on a colour neither fill has, or where they differ from their fills.
        Surface a(visible.Width(), visible.Height(), 0x123456), b(visible.Width(), visible.Height(), 0x654321);
        group->DrawCell(a.Dc(), 1, TRUE);
        group->DrawCell(b.Dc(), 1, TRUE);
        // Surface pixels are 0xRRGGBB, so the COLORREF is rearranged before the two are compared.
        const uint32_t bg = (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
        int marked = 0;
        for (int y = 0; y < visible.Height(); ++y)
            for (int x = 0; x < visible.Width(); ++x) {
                const bool drawn = a.At(x, y) != 0x123456 && a.At(x, y) == b.At(x, y);
                const bool differs = drawn && a.At(x, y) != bg;
                // 33 one-bit pixels are padded to 64 bits, which makes 8 bytes a row.
                const int stride = 64 / 8;
                const auto* bits = static_cast<const BYTE*>(sprite.m_pMask->GetBits());
                // Rows are stored bottom-up and the leftmost pixel is the highest bit: x = 9 is
                // byte 1, shifted right by 6.
                const bool bit = (bits[(visible.Height() - 1 - y) * stride + x / 8] >> (7 - x % 8)) & 1;
                EXPECT_EQ(bit, differs) << x << "," << y << " on " << bg;
                marked += bit;
            }
        // Without this an empty mask would pass if the drawing had failed as well.
        EXPECT_GT(marked, 100);
    }
}
