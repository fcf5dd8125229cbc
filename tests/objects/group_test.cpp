/*
 * Exercises CGroupNode: ungrouping, nested records, drawing, hit testing, rotation, flipping,
 * copying and the exchange of its graphic. Resizing a group changes its own bounds, and the
 * children's scaled places are worked out when it is drawn or ungrouped, while rotating and
 * flipping rewrite the children at once. A record holds the group graphic, a child count and then
 * the child records, so damage to a child fails the whole group. Some tests hold a group directly
 * and others put it in an ObjectList, where selection decides what the list-wide operations act
 * on.
 */
#include "objects/group_node.h"

#include <gtest/gtest.h>

#include "objects/point_list_graphic.h"
#include "tests/objects/nodes.h"

namespace {

// Pixels read from a Surface are 0xRRGGBB, whereas the RGB macro puts red in the low byte, so the
// two notations must not be mixed.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// The first word of a record is the node kind, which picks the class to create before Load reads
// the same bytes again from the start. Load must use up the whole record. The result can be null,
// so callers check it.
std::unique_ptr<CObjectNode> Reloaded(const std::vector<BYTE>& bytes) {
    std::unique_ptr<CObjectNode> node = CObjectNode::CreateByKind(Words(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4))[0]);
    EXPECT_NE(node, nullptr);
    if (node) {
        EXPECT_EQ(node->Load(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    return node;
}

// Red A and blue B side by side with a gap between them.
CGroupNode* Pair() {
    // The children's union gives the group the bounds (0, 0, 30, 10). The pointer is raw: tests
    // wrap it in a unique_ptr or hand it to a list.
    return GroupOf(3, {RectNode(1, CRect(0, 0, 10, 10), RGB(255, 0, 0)), RectNode(2, CRect(20, 0, 30, 10), RGB(0, 0, 255))});
}

}  // namespace

TEST(GroupUngroup, ChildrenComeBackAtTheScaledPlacesTruncated) {
    // The group starts 43 by 20, so the first case doubles it exactly: B's offset (30, 5) becomes
    // (60, 10) and its size 13 by 15 becomes 26 by 30. Offset and size are cut separately, which
    // is why B ends at 50 in the second case although the group ends at 51.
    const struct {
        CRect group;  // the group's new bounds; it starts at (10, 10, 53, 30)
        CRect a, b;
    } cases[] = {
        {CRect(10, 10, 96, 50), CRect(10, 10, 52, 32), CRect(70, 20, 96, 50)},
        // Twice as wide, 2.05 times as high: 22.55 and 30.75 are cut to 22 and 30.
        {CRect(10, 10, 96, 51), CRect(10, 10, 52, 32), CRect(70, 20, 96, 50)},
    };
    for (const auto& c : cases) {
        ObjectList list;
        list.Add(RectNode(9, CRect(0, 0, 5, 5)));
        CGroupNode* group = GroupOf(3, {RectNode(1, CRect(10, 10, 31, 21)), RectNode(2, CRect(40, 15, 53, 30))});
        list.Add(group);
        list.Add(RectNode(8, CRect(0, 0, 5, 5)));
        EXPECT_EQ(group->GetRect(), CRect(10, 10, 53, 30));
        group->SetRect(&c.group);
        group->SetSelected(TRUE);
        list.head.UngroupSelected();
        // The children take the group's position between 9 and 8 and keep their order. They are
        // looked up by id below because the group itself has left the list.
        EXPECT_EQ(list.Ids(), (std::vector<int>{9, 1, 2, 8}));
        EXPECT_EQ(list.head.FindById(1)->GetRect(), c.a);
        EXPECT_EQ(list.head.FindById(2)->GetRect(), c.b);
        EXPECT_FALSE(list.head.FindById(2)->IsCropped());
        // Walking back from the tail passes 8 and 2 before reaching 1, which checks the backward
        // links as well as the forward ones.
        EXPECT_EQ(list.tail.GetPrev()->GetPrev()->GetPrev()->GetId(), 1);
    }
    // A childless group has nothing to give back.
    ObjectList list;
    auto* empty = new CGroupNode;
    empty->SetId(4);
    // Ungrouping acts on selected nodes, so the selection is needed for the test to reach the
    // childless case at all.
    list.Add(empty)->SetSelected(TRUE);
    list.head.UngroupSelected();
    EXPECT_EQ(list.Ids(), (std::vector<int>{4}));
}

TEST(GroupRecord, NestedGroupsStoreAndReloadWithTheirNesting) {
    ObjectList list;
    CGroupNode* inner = GroupOf(4, {RectNode(1, CRect(0, 0, 10, 10)), RectNode(2, CRect(20, 0, 30, 10))});
    CGroupNode* outer = GroupOf(5, {inner, RectNode(3, CRect(0, 20, 30, 30))});
    list.Add(outer);
    list.Add(RectNode(6, CRect(50, 50, 60, 60)));
    const std::vector<BYTE> group = StoredNode(*outer);
    const std::vector<LONG> words = Words(group);
    EXPECT_EQ(words[0], NODE_KIND_GROUP);
    // Kind, id, selected, name "Group5", three empty lists, then the group graphic: 56 bytes of base
    // and the count of its children.
    EXPECT_EQ(Words(std::vector<BYTE>(group.begin() + 34, group.begin() + 38))[0], GRAPHIC_GROUP);
    // Only direct children are counted: the inner group and node 3. The inner group's own two sit
    // inside its record.
    EXPECT_EQ(Words(std::vector<BYTE>(group.begin() + 34 + 56, group.begin() + 34 + 60))[0], 2);
    // The chain size of the first child covers its siblings too, so the graphic takes 56 + 4 bytes
    // plus the records of all direct children.
    EXPECT_EQ(outer->GetGraphic()->GetStoredSize(), 60 + outer->GetFirstChild()->GetChainStoredSize());

    const std::vector<BYTE> bytes = list.StoreAll();
    ObjectList back;
    ASSERT_TRUE(back.LoadAll(bytes));
    EXPECT_EQ(back.Ids(), (std::vector<int>{5, 6}));
    auto* outerBack = dynamic_cast<CGroupNode*>(back.head.GetNext());
    ASSERT_NE(outerBack, nullptr);
    EXPECT_EQ(ChildIds(outerBack), (std::vector<int>{4, 3}));
    auto* innerBack = dynamic_cast<CGroupNode*>(outerBack->GetFirstChild());
    ASSERT_NE(innerBack, nullptr);
    EXPECT_EQ(ChildIds(innerBack), (std::vector<int>{1, 2}));
    EXPECT_EQ(innerBack->GetFirstChild()->GetNext()->GetRect(), CRect(20, 0, 30, 10));
    // Storing the reloaded list must give the same bytes, which covers the fields not compared one
    // by one above.
    EXPECT_EQ(back.StoreAll(), bytes);
}

TEST(GroupRecord, DamagedChildRecordsFailTheGroup) {
    std::unique_ptr<CGroupNode> group(Pair());
    const std::vector<BYTE> good = StoredNode(*group);
    // 16 bytes cover kind, id, selected flag and name length, 6 the name, 12 the three empty lists
    // and 56 the base graphic. The count is therefore at 90, and the first child's kind word right
    // after it at 94.
    const size_t countAt = 16 + 6 + 12 + 56;  // name "Group3"
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"more children than records", WithWord(good, countAt, 3)},
        {"a negative count", WithWord(good, countAt, -1)},
        {"a child of unknown kind", WithWord(good, countAt + 4, 7)},
        {"a group kind over a rectangle child", WithWord(good, countAt + 4, 1)},
    };
    for (const auto& c : cases) {
        CGroupNode target;
        EXPECT_EQ(target.Load(c.bytes.data(), static_cast<int>(c.bytes.size())), NODE_BAD_RECORD) << c.what;
        // A failed load must not leave behind children read before the damage was met.
        EXPECT_EQ(target.GetFirstChild(), nullptr) << c.what;
    }
    // Every shorter prefix, the empty one included, has to be refused, so each read needs its own
    // length check.
    for (size_t n = 0; n < good.size(); ++n) {
        CGroupNode target;
        EXPECT_EQ(target.Load(good.data(), static_cast<int>(n)), NODE_BAD_RECORD) << n;
    }
    // A plain node does not take a group's record, nor a group a plain one's.
    CObjectNode plain;
    EXPECT_EQ(plain.Load(good.data(), static_cast<int>(good.size())), NODE_BAD_RECORD);
}

TEST(GroupRecord, NestingBeyondTheLimitIsRefused) {
    // One depth lies just below the limit and one just above it; loading at exactly the limit is
    // not pinned down. Storing has no such bound, since the deeper tree is written without
    // complaint and only Load refuses it.
    for (int depth : {GROUP_MAX_NESTING - 1, GROUP_MAX_NESTING + 1}) {
        CObjectNode* node = RectNode(1, CRect(0, 0, 4, 4));
        // Each pass wraps the tree so far in one more group, and the outermost pointer ends up
        // owning all of it.
        for (int level = 0; level < depth; ++level) node = GroupOf(level + 2, {node});
        std::unique_ptr<CObjectNode> top(node);
        const std::vector<BYTE> bytes = StoredNode(*top);
        CGroupNode back;
        const int used = back.Load(bytes.data(), static_cast<int>(bytes.size()));
        if (depth < GROUP_MAX_NESTING) EXPECT_EQ(used, static_cast<int>(bytes.size()));
        else EXPECT_EQ(used, NODE_BAD_RECORD);
    }
}

TEST(GroupDrawing, ChildrenScaleFromTheOriginalRectangleTruncated) {
    std::unique_ptr<CGroupNode> group(Pair());
    const RECT wider{0, 0, 61, 21};  // 61/30: B's left edge 40.67 is cut to 40, its width to 20
    group->SetRect(&wider);
    Surface surface(70, 30);
    group->Draw(surface.Dc());
    EXPECT_EQ(surface.At(5, 5), kRed);
    EXPECT_EQ(surface.At(18, 18), kRed);
    EXPECT_EQ(surface.At(30, 5), kWhite);
    EXPECT_EQ(surface.At(40, 5), kBlue);
    EXPECT_EQ(surface.At(39, 5), kWhite);
    // B covers columns 40 to 59. Column 60 is still inside the 61 pixel wide group but stays
    // white, because the cut width is not stretched to the edge.
    EXPECT_EQ(surface.At(58, 5), kBlue);
    EXPECT_EQ(surface.At(60, 5), kWhite);
}

TEST(GroupDrawing, FittedIntoARectangleTheChildrenScaleWithTheGroup) {
    std::unique_ptr<CGroupNode> group(Pair());
    // The pair is 30 by 10, so a width of 15 gives a height of 5 and a margin of (15 - 5) / 2 = 5
    // above and below.
    const RECT target{0, 0, 15, 15};  // half size, centred: the pair lands at rows 5 to 10
    Surface surface(20, 20);
    group->DrawInRect(&target, surface.Dc());
    EXPECT_EQ(surface.At(2, 7), kRed);
    EXPECT_EQ(surface.At(7, 7), kWhite);
    EXPECT_EQ(surface.At(12, 7), kBlue);
    EXPECT_EQ(surface.At(7, 2), kWhite);
    // Fitting is for this one drawing only and must not alter the group's own bounds.
    EXPECT_EQ(group->GetRect(), CRect(0, 0, 30, 10));
}

TEST(GroupDrawing, CropWindowsClipChildrenAndACutAwayChildDrawsNothing) {
    std::unique_ptr<CGroupNode> group(Pair());
    // A's crop window is given in its unscaled coordinates. Doubling the group makes its 5 pixel
    // width 10, so column 9 is red and column 12 is white.
    const RECT half{0, 0, 5, 10};
    group->GetFirstChild()->SetCropRect(&half);
    group->GetFirstChild()->SetCropped(TRUE);
    const RECT doubled{0, 0, 60, 20};
    group->SetRect(&doubled);
    // The group shows its left part only: B lies wholly outside.
    const RECT left{0, 0, 30, 20};
    // The group's own window is in its new, doubled coordinates. B then starts at column 40,
    // beyond the right edge at 30.
    group->SetCropRect(&left);
    group->SetCropped(TRUE);
    Surface surface(70, 30);
    group->Draw(surface.Dc());
    EXPECT_EQ(surface.At(9, 9), kRed);
    EXPECT_EQ(surface.At(12, 5), kWhite);  // A's crop window, scaled too
    EXPECT_EQ(surface.Count(kBlue), 0);
}

TEST(GroupHitTest, OnlyWhereAChildPaints) {
    ObjectList list;
    CGroupNode* group = Pair();
    list.Add(group);
    CObjectNode* behind = list.Add(RectNode(7, CRect(0, 0, 40, 40), RGB(0, 255, 0)));
    // All three points lie inside the green node. The one between the children is inside the
    // group's bounds too, yet it must fall through to the node behind.
    const POINT onA{5, 5}, between{15, 5}, outside{35, 35};
    EXPECT_EQ(list.head.HitTest(&onA), group);
    EXPECT_EQ(list.head.HitTest(&between), behind);
    EXPECT_EQ(list.head.HitTest(&outside), behind);
    // A black child is seen on the red fill, a red one on the black fill.
    group->GetFirstChild()->SetFillColor(RGB(0, 0, 0));
    EXPECT_EQ(list.head.HitTest(&onA), group);
}

TEST(GroupGeometry, RotationTurnsEveryChildOnceAboutTheGroupCentre) {
    std::unique_ptr<CGroupNode> group(GroupOf(9, {RectNode(1, CRect(0, 0, 10, 10)), RectNode(2, CRect(20, 0, 30, 10)),
                                                  RectNode(3, CRect(40, 0, 50, 10))}));
    group->SetCellCount(3);
    // The centre is (25, 5), so a clockwise turn maps x to 30 - y and y to x - 20: A's x range 0
    // to 10 becomes rows -20 to -10. Had A turned about its own centre, it would not have moved.
    group->Rotate(90, nullptr);
    CObjectNode* a = group->GetFirstChild();
    EXPECT_EQ(a->GetRect(), CRect(20, -20, 30, -10));
    EXPECT_EQ(a->GetNext()->GetRect(), CRect(20, 0, 30, 10));
    EXPECT_EQ(a->GetNext()->GetNext()->GetRect(), CRect(20, 20, 30, 30));
    EXPECT_EQ(group->GetRect(), CRect(20, -20, 30, 30));
    // The cell count was set to 3 before the turn; a rotated group reports a single animated cell.
    EXPECT_EQ(group->GetAnimatedCellCount(), 1);
    group->Rotate(-90, nullptr);
    EXPECT_EQ(a->GetNext()->GetNext()->GetRect(), CRect(40, 0, 50, 10));
}

TEST(GroupGeometry, FlipMirrorsEveryChildPolygonsAndNestedGroupsIncludedAboutTheGroupsAxis) {
    ObjectList list;
    CGroupNode* nested = GroupOf(4, {RectNode(2, CRect(20, 0, 24, 10)), RectNode(3, CRect(26, 0, 30, 10))});
    auto* triangle = new CObjectNode;
    triangle->SetId(7);
    auto shape = std::make_unique<CPolygonGraphic>();
    for (POINT p : {POINT{12, 6}, POINT{16, 6}, POINT{12, 10}})
        shape->AppendPoint(&p);
    // Kept because the move below empties shape; it stays valid as long as the triangle node holds
    // this graphic.
    CPolygonGraphic* points = shape.get();
    triangle->SetGraphic(std::move(shape));
    CGroupNode* group =
        GroupOf(5, {RectNode(1, CRect(0, 0, 10, 10)), nested, RectNode(6, CRect(12, 0, 14, 4)), triangle});
    list.Add(group)->SetSelected(TRUE);
    // Mirroring about x = 15 maps x to 30 - x, so A's 0 to 10 becomes 20 to 30 and node 6's 12 to
    // 14 becomes 16 to 18.
    list.head.FlipSelected(ID_FLIP_HORIZONTALLY);
    // The group keeps its place; everything in it mirrors about x = 15.
    EXPECT_EQ(group->GetRect(), CRect(0, 0, 30, 10));
    CObjectNode* a = group->GetFirstChild();
    EXPECT_EQ(a->GetRect(), CRect(20, 0, 30, 10));
    EXPECT_EQ(a->GetNext()->GetNext()->GetRect(), CRect(16, 0, 18, 4));  // mirrored once, not twice
    EXPECT_EQ(triangle->GetRect(), CRect(14, 6, 18, 10));
    const RECT bounds = triangle->GetRect();
    // The points are fitted to the flipped bounds before they are read. The first one goes from
    // (12, 6) to (18, 6), so the outline itself is mirrored and not merely shifted.
    points->FitPointsToRect(&bounds);
    std::vector<POINT> mirrored(3);
    for (int i = 0; i < 3; ++i)
        points->GetPoint(i, &mirrored[static_cast<size_t>(i)]);
    EXPECT_EQ(mirrored, (std::vector<POINT>{{18, 6}, {14, 6}, {18, 10}}));
    EXPECT_EQ(nested->GetRect(), CRect(0, 0, 10, 10));
    // The nested children mirror about the outer axis, which also swaps their sides: 20 to 24
    // becomes 6 to 10, and 26 to 30 becomes 0 to 4.
    EXPECT_EQ(nested->GetFirstChild()->GetRect(), CRect(6, 0, 10, 10));
    EXPECT_EQ(nested->GetFirstChild()->GetNext()->GetRect(), CRect(0, 0, 4, 10));
    // Flipped back, every child is where it was.
    list.head.FlipSelected(ID_FLIP_HORIZONTALLY);
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 10, 10));
    EXPECT_EQ(nested->GetRect(), CRect(20, 0, 30, 10));
    EXPECT_EQ(nested->GetFirstChild()->GetRect(), CRect(20, 0, 24, 10));
    EXPECT_EQ(triangle->GetRect(), CRect(12, 6, 16, 10));
}

TEST(GroupCopies, CloneCopiesChildrenInOrderAndLeavesTheSourceAlone) {
    std::unique_ptr<CGroupNode> group(Pair());
    // Only the second child is selected, so the copy shows whether each child's own flag is
    // carried over.
    group->GetFirstChild()->GetNext()->SetSelected(TRUE);
    std::unique_ptr<CObjectNode> copy = group->Clone();
    auto* copied = dynamic_cast<CGroupNode*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetKind(), NODE_KIND_GROUP);
    EXPECT_EQ(ChildIds(copied), (std::vector<int>{1, 2}));
    EXPECT_NE(copied->GetFirstChild(), group->GetFirstChild());
    // Distinct graphic pointers show that the copy is deep; changing one group cannot reach the
    // other's children.
    EXPECT_NE(copied->GetFirstChild()->GetGraphic(), group->GetFirstChild()->GetGraphic());
    EXPECT_FALSE(group->GetFirstChild()->IsSelected());
    EXPECT_FALSE(copied->GetFirstChild()->IsSelected());
    EXPECT_TRUE(copied->GetFirstChild()->GetNext()->IsSelected());
    EXPECT_EQ(StoredNode(*copied), StoredNode(*group));

    // Without children the copy is a plain node, and says so in its record.
    CGroupNode empty;
    empty.SetId(8);
    std::unique_ptr<CObjectNode> plain = empty.Clone();
    EXPECT_EQ(dynamic_cast<CGroupNode*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetKind(), NODE_KIND_OBJECT);
    const std::vector<BYTE> bytes = StoredNode(*plain);
    EXPECT_EQ(Words(bytes)[0], NODE_KIND_OBJECT);
    std::unique_ptr<CObjectNode> back = Reloaded(bytes);
    ASSERT_NE(back, nullptr);
    // Only the node kind changed: the graphic inside is still of group type, and the plain node's
    // record accepts it.
    EXPECT_EQ(back->GetGraphic()->GetType(), GRAPHIC_GROUP);
}

TEST(GroupCopies, RenumberingGivesDescendantsTheFirstIds) {
    CGroupNode* inner = GroupOf(4, {RectNode(1, CRect(0, 0, 10, 10)), RectNode(2, CRect(20, 0, 30, 10))});
    std::unique_ptr<CGroupNode> outer(GroupOf(5, {inner, RectNode(3, CRect(0, 20, 30, 30))}));
    outer->SetSelected(TRUE);
    // Numbers are given out depth first, children before their group: 100 and 101 to the innermost
    // pair, 102 to the inner group, 103 to node 3 and 104 to the outer group. The return value,
    // 105, is the next free id. Selecting the outer group is enough to renumber everything below
    // it.
    EXPECT_EQ(outer->RenumberSelected(100), 105);
    EXPECT_EQ(ChildIds(inner), (std::vector<int>{100, 101}));
    EXPECT_EQ(ChildIds(outer.get()), (std::vector<int>{102, 103}));
    EXPECT_EQ(outer->GetId(), 104);
    EXPECT_EQ(*outer->GetNamePtr(), CString("Group104"));
}

TEST(GroupGraphicBinding, ReplacingABoundGroupFreesEachGraphicOnce) {
    std::unique_ptr<CGroupNode> group(Pair());
    CGraphic* bound = group->GetGraphic();
    ASSERT_EQ(static_cast<CGroupGraphic*>(bound)->GetChildCount(), 2);
    // The new graphic takes over the old bounds, so its own 5 by 5 does not survive. The object is
    // still a CGroupNode in C++, but it drops its children and reports and stores itself as a
    // plain node.
    group->ReplaceGraphic(std::make_unique<CRectGraphic>(CRect(0, 0, 5, 5)));
    EXPECT_EQ(group->GetKind(), NODE_KIND_OBJECT);
    EXPECT_EQ(group->GetFirstChild(), nullptr);
    EXPECT_EQ(group->GetRect(), CRect(0, 0, 30, 10));
    const std::vector<BYTE> bytes = StoredNode(*group);
    EXPECT_EQ(Words(bytes)[0], NODE_KIND_OBJECT);
    std::unique_ptr<CObjectNode> back = Reloaded(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGraphic()->GetType(), GRAPHIC_RECT);
}

TEST(GroupGraphicBinding, AnEarlierCopyOfTheGraphicPutsTheChildrenBack) {
    std::unique_ptr<CGroupNode> group(Pair());
    // The copy carries copies of the child graphics too, so setting it after the rotation restores
    // the children and not just the group's bounds.
    std::unique_ptr<CGraphic> before = group->GetGraphic()->Clone();
    group->Rotate(90, nullptr);
    group->SetGraphic(std::move(before));
    EXPECT_EQ(group->GetRect(), CRect(0, 0, 30, 10));
    EXPECT_EQ(group->GetFirstChild()->GetNext()->GetRect(), CRect(20, 0, 30, 10));

    // A copy made for fewer children than the group has now: the extra child keeps its own.
    std::unique_ptr<CGraphic> small = group->GetGraphic()->Clone();
    group->AddChild(RectNode(7, CRect(40, 40, 45, 45)));
    group->SetGraphic(std::move(small));
    // AddChild puts the new node first. The copied graphics are then dealt out by position and not
    // by id: node 7 receives A's rectangle, node 1 receives B's, and node 2, third in line, keeps
    // what it had.
    EXPECT_EQ(ChildIds(group.get()), (std::vector<int>{7, 1, 2}));
    EXPECT_EQ(group->GetFirstChild()->GetRect(), CRect(0, 0, 10, 10));
    EXPECT_EQ(group->GetFirstChild()->GetNext()->GetNext()->GetGraphic()->GetType(), GRAPHIC_RECT);

    // A graphic carrying no child graphics at all leaves every child as it is.
    group->SetGraphic(std::make_unique<CGroupGraphic>());
    EXPECT_EQ(ChildIds(group.get()), (std::vector<int>{7, 1, 2}));
    EXPECT_EQ(group->GetFirstChild()->GetRect(), CRect(0, 0, 10, 10));
    Surface surface(50, 50);
    // Nothing is compared here; the drawing only has to get through with a group graphic that was
    // set without child graphics.
    group->Draw(surface.Dc());
}

TEST(GroupLookups, ChildrenAnswerForTheirGroup) {
    ObjectList list;
    CGroupNode* group = Pair();
    list.Add(group);
    CGraphic* inner = group->GetFirstChild()->GetNext()->GetGraphic();
    // A search by a child's graphic gives the top-level group, not the child, and the count treats
    // the group as one object.
    EXPECT_EQ(list.head.FindByGraphic(inner), group);
    EXPECT_EQ(list.head.CountObjects(), 1);
    EXPECT_TRUE(group->AllowsActions());
    EXPECT_EQ(*group->GetNamePtr(), CString("Group3"));
}
