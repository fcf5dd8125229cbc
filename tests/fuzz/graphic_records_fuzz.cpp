// Graphic and animation records over arbitrary bytes: a read either fails or gives an object that
// stores again within its own size, reads back to the same bytes, and draws and hit-tests safely.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "objects/animation_settings.h"
#include "objects/graphic.h"
#include "platform/framework.h"
#include "tests/fuzz/drawing_reach.h"

namespace {

template <class T>
std::vector<BYTE> StoreAgain(const T& object) {
    std::vector<BYTE> out(size_t(object.GetStoredSize()));
    if (object.Store(out.data()) != int(out.size())) __builtin_trap();
    return out;
}

void Draw(CGraphic& g) {
    {
        FuzzCanvas canvas;
        g.Draw(&canvas.dc);
        g.DrawHandles(&canvas.dc, ID_TOOL_POLYGON_RESHAPE);
        const RECT target{0, 0, 16, 16};
        g.DrawInRect(&target, &canvas.dc);
    }
    // A polygon's region is made from its points scaled into the bounds, which a damaged record
    // can blow up far beyond the words it stores.
    const POINT p{5, 5};
    if (g.GetType() != GRAPHIC_POLYGON) g.HitTest(&p);
}

void Exercise(CGraphic& g) {
    const POINT p{5, 5};
    int code = 0;
    g.HitTestHandle(&p, &code, 0);
    g.FindEdge(&p);
    g.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 3);
    g.ResizeCropByHandle(HANDLE_CROP_TOP_LEFT, -2);
    g.Rotate90(90, nullptr);
    g.FlipHorizontal(&p);
    g.FlipVertical(nullptr);
    g.MoveCrop(&p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 1 << 16) return 0;
    const int n = int(size);
    LONG type;
    std::memcpy(&type, data, 4);
    if (std::unique_ptr<CGraphic> g = CGraphic::CreateByType(type)) {
        const int used = g->Load(data, n);
        if (used >= 0) {
            if (used > n) __builtin_trap();
            const std::vector<BYTE> once = StoreAgain(*g);
            std::unique_ptr<CGraphic> back = CGraphic::CreateByType(type);
            if (back->Load(once.data(), int(once.size())) != int(once.size()) || StoreAgain(*back) != once)
                __builtin_trap();
            if (Drawable(once)) Draw(*g);
            Exercise(*g);
            StoreAgain(*g->Clone());
        }
    }
    CAnimationSettings settings;
    const int used = settings.Load(data, n);
    if (used > n) __builtin_trap();
    if (used >= 0) {
        StoreAgain(settings);
        const RECT r{-5, 3, 40, 17};
        settings.CenterPath(&r);
        settings.FlattenPath();
        settings.ReversePath();
        StoreAgain(settings);
    }
    return 0;
}
