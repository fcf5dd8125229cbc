// The selected objects as GIF files of their own, each at its visible size.
#include "images/gif_writer.h"
#include "images/masked_sprite.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "platform/base/paths.h"

namespace {

constexpr int kNotWritten = -36;
constexpr int kNoMemory = -108;

}  // namespace

int CObjectNode::ExportSelectionToGif(const CString& folder, CGifWriter* writer) {
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->m_bSelected) continue;
        if (const int result = node->ExportToGif(folder, writer)) return result;
    }
    return 0;
}

int CObjectNode::ExportToGif(CString folder, CGifWriter* writer) {
    CRect rect = GetVisibleRect();
    rect.OffsetRect(-rect.left, -rect.top);
    const int width = rect.Width(), height = rect.Height();
    // The name is the document's text: it may only ever name a file inside the folder, and never a link
    // that would carry the write elsewhere.
    const CString path = PathJoin(folder, FileNameFromText(m_strName) + ".gif");
    if (!IsPlainFileOrAbsent(path)) return kNotWritten;

    CMaskedSprite sprite;
    if (sprite.Create(1, &rect) != 0) return kNoMemory;
    CDibSurface* image = sprite.GetImage();
    CDibSurface* mask = sprite.GetMask();
    int result;
    if (HasKeyColor()) {
        COLORREF key = GetKeyColor();
        sprite.Render(this, key);
        result = writer->Save(path, width, height, &key, image->GetInfo(), image->GetBits(), mask->GetInfo(),
                              mask->GetBits());
    } else {
        // Over black and then over white: the mask gathers every pixel drawn, whatever its colour.
        sprite.Render(this, RGB(0, 0, 0));
        sprite.Render(this, RGB(255, 255, 255));
        result = writer->Save(path, width, height, nullptr, image->GetInfo(), image->GetBits(), mask->GetInfo(),
                              mask->GetBits());
    }
    sprite.Destroy();
    return result;
}
