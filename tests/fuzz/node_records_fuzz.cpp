// Node records over arbitrary bytes (groups nest inside their graphic's record): a read either fails
// or gives a node that stores again within its own size, reads back to the same bytes, and survives
// the list operations that copy, turn, draw and dissolve groups.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "objects/graphic.h"
#include "objects/group_node.h"
#include "objects/object_node.h"
#include "objects/sentinel_graphic.h"
#include "platform/framework.h"
#include "tests/fuzz/drawing_reach.h"

namespace {

std::vector<BYTE> StoreAgain(CObjectNode& node) {
    std::vector<BYTE> out(size_t(node.GetStoredSize()));
    if (node.Store(out.data()) != int(out.size())) __builtin_trap();
    return out;
}

std::unique_ptr<CObjectNode> Read(const BYTE* data, int n, int* used) {
    LONG kind;
    std::memcpy(&kind, data, 4);
    std::unique_ptr<CObjectNode> node = CObjectNode::CreateByKind(kind);
    *used = node ? node->Load(data, n) : NODE_BAD_RECORD;
    if (*used > n) __builtin_trap();
    if (*used < 0) node.reset();
    return node;
}

void Draw(CObjectNode& node) {
    FuzzCanvas canvas;
    node.Draw(&canvas.dc);
    node.DrawCell(&canvas.dc, 1, TRUE);
    const RECT target{0, 0, 16, 16};
    node.DrawInRect(&target, &canvas.dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 1 << 16) return 0;
    const int n = int(size);
    int used = 0;
    std::unique_ptr<CObjectNode> node = Read(data, n, &used);
    if (!node) return 0;
    const std::vector<BYTE> once = StoreAgain(*node);
    int again = 0;
    std::unique_ptr<CObjectNode> back = Read(once.data(), int(once.size()), &again);
    if (!back || again != int(once.size()) || StoreAgain(*back) != once) __builtin_trap();
    // A copy stores what it copied, but for childless groups (here or nested), whose copies are
    // plain nodes; a copy of the copy changes nothing more.
    std::unique_ptr<CObjectNode> copy = node->Clone();
    const std::vector<BYTE> copied = StoreAgain(*copy);
    if (copied.size() != once.size() || StoreAgain(*copy->Clone()) != copied) __builtin_trap();

    // In a list of its own between two end nodes, as a document holds it.
    CObjectNode head, tail;
    head.SetGraphic(std::make_unique<CSentinelGraphic>());
    tail.SetGraphic(std::make_unique<CSentinelGraphic>());
    head.SetNext(&tail);
    tail.SetPrev(&head);
    CObjectNode* object = node.release();
    object->InsertAfter(&head);
    const bool drawable = Drawable(once);
    if (drawable) {
        const POINT p{5, 5};
        head.HitTest(&p);
        Draw(*object);
    }
    std::unique_ptr<CGraphic> saved = object->GetGraphic()->Clone();
    head.SetSelectedAll(TRUE);
    head.RotateSelected(90, nullptr);
    head.FlipSelected(ID_FLIP_HORIZONTALLY);
    const POINT axis{3, 4};
    head.FlipAll(32822, &axis);
    object->SetGraphic(std::move(saved));
    head.ZoomSelected(0.15);
    CObjectNode* copies = head.CloneSelected();
    if (copies) {
        copies->RenumberSelected(1);
        copies->DeleteFollowing();
        delete copies;
    }
    head.UngroupSelected();
    std::vector<BYTE> chain(size_t(head.GetChainStoredSize()));
    if (head.StoreChain(chain.data()) != int(chain.size())) __builtin_trap();
    tail.Unlink();
    head.DeleteFollowing();
    return 0;
}
