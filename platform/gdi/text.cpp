// Fonts from LOGFONT through Qt's font system, and text drawn through a coverage mask.
#include <QFont>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

using namespace qy::gdi;

namespace qy::gdi {

FontObject::FontObject(const LOGFONT& f) : GdiObject(OBJ_FONT), font(f) {
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
}
FontObject::~FontObject() = default;

}  // namespace qy::gdi

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    return Register(std::make_unique<FontObject>(*lf));
}
