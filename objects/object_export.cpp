// The selected objects as GIF files of their own, each at its visible size.
#include <map>
#include <set>

#include "images/gif_writer.h"
#include "images/masked_sprite.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "platform/base/paths.h"

namespace {

// The file names given so far in one export, by the object name they were given for.
class ExportFileNames {
public:
    // The same name always gets the same file; another name that makes a file name already given
    // gets it numbered.
    CString For(const CString& objectName) {
        const auto known = m_byName.find(objectName.str());
        if (known != m_byName.end()) return CString(known->second.data(), static_cast<int>(known->second.size()));
        const CString plain = FileNameFromText(objectName);
        CString name = plain;
        for (int n = 2; m_given.count(name.str()); ++n) name.Format("%s (%d)", plain.GetString(), n);
        m_given.insert(name.str());
        m_byName.emplace(objectName.str(), name.str());
        return name;
    }

private:
    std::map<std::string, std::string> m_byName;
    std::set<std::string> m_given;
};

}  // namespace

int CObjectNode::ExportSelectionToGif(const CString& folder, CGifWriter* writer, CString* failedPath) {
    ExportFileNames names;
    for (CObjectNode* node = this; node; node = node->m_pNext) {
        if (!node->m_bSelected) continue;
        const CString fileName = names.For(node->m_strName);
        if (const int result = node->ExportToGif(folder, writer, fileName)) {
            if (failedPath) *failedPath = PathJoin(folder, fileName + ".gif");
            return result;
        }
    }
    return 0;
}

int CObjectNode::ExportToGif(CString folder, CGifWriter* writer, const CString& fileName) {
    CRect rect = GetVisibleRect();
    rect.OffsetRect(-rect.left, -rect.top);
    const int width = rect.Width(), height = rect.Height();
    // The name is the document's text: it may only ever name a file inside the folder, and never a link
    // that would carry the write elsewhere.
    const CString path = PathJoin(folder, fileName + ".gif");
    if (!IsPlainFileOrAbsent(path)) return kGifNotWritten;

    CMaskedSprite sprite;
    if (sprite.Create(1, &rect) != 0) return kGifNoMemory;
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
