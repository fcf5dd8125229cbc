#include "images/masked_sprite.h"

#include "images/dib_surface.h"
#include "objects/object_node.h"

CMaskedSprite::CMaskedSprite() : m_nReserved(0), m_nDrawArg(0), m_pMask(nullptr), m_pImage(nullptr), m_pNext(nullptr) {}

CMaskedSprite::~CMaskedSprite() { Destroy(); }

int CMaskedSprite::Create(int drawArg, LPCRECT rect) {
    Destroy();
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    auto* image = new CDibSurface;
    auto* mask = new CDibSurface;
    if (image->Create(width, height, 32, TRUE) != 0 || mask->Create(width, height, 1, TRUE) != 0) {
        delete image;
        delete mask;
        return 1;
    }
    mask->Fill(RGB(255, 255, 255));
    m_pImage = image;
    m_pMask = mask;
    m_nDrawArg = drawArg;
    return 0;
}

// The node's class lives in a later library that this one does not link: the call goes through the
// declared interface alone, without the sanitizer's type check, which would need the class's type data.
__attribute__((no_sanitize("vptr"))) int CMaskedSprite::Render(CObjectNode* node, COLORREF background) {
    if (!m_pImage || !m_pMask) return 0;
    CDC* dc = m_pImage->GetDC(nullptr);
    if (!dc) return 0;
    m_pImage->Fill(background);
    const DWORD reference = *static_cast<const DWORD*>(m_pImage->GetBits()) & 0xFFFFFFu;
    if (node) node->DrawCell(dc, m_nDrawArg, TRUE);
    m_pImage->ReleaseDC();
    GdiFlush();
    AddMaskOfPixelsUnlike(*m_pImage, reference, m_pMask);
    return static_cast<int>(4 * m_pImage->GetInfo()->biWidth);
}

void AddMaskOfPixelsUnlike(const CDibSurface& image, DWORD reference, CDibSurface* mask) {
    const BITMAPINFOHEADER* info = image.GetInfo();
    const int width = info->biWidth, rows = info->biHeight;
    const BITMAPINFOHEADER* maskInfo = mask->GetInfo();
    if (maskInfo->biWidth != width || maskInfo->biHeight != rows || width % 32 != 0) return;
    const DWORD* pixels = static_cast<const DWORD*>(image.GetBits());
    auto* maskBits = static_cast<BYTE*>(mask->GetBits());
    for (int y = 0; y < rows; ++y) {
        const DWORD* row = pixels + static_cast<size_t>(y) * width;
        BYTE* out = maskBits + static_cast<size_t>(y) * (width / 8);
        for (int x = 0; x < width; x += 16, out += 2) {
            // Sixteen pixels at a time; the leftmost pixel is bit 7 of the first byte.
            unsigned bits = 0;
            for (int i = 0; i < 16; ++i) bits = bits << 1 | ((row[x + i] & 0xFFFFFFu) != reference);
            out[0] |= static_cast<BYTE>(bits >> 8);
            out[1] |= static_cast<BYTE>(bits);
        }
    }
}

void CMaskedSprite::DrawTransparent(CDC* dest, LPCRECT destRect) {
    if (!m_pImage || !m_pMask || !dest) return;
    // A sprite is drawn every frame: its image's DC is made at the first draw and kept until Destroy.
    if (!m_pImageDC) m_pImageDC = m_pImage->GetDC(dest);
    if (!m_pImageDC) return;
    // One pass with the mask picking image or destination: what inverting the image in, masking and
    // inverting it out again gives with a mask of black and white.
    constexpr DWORD kKeepDestination = 0x00AA0029;
    ::MaskBlt(dest->GetSafeHdc(), destRect->left, destRect->top, destRect->right - destRect->left,
              destRect->bottom - destRect->top, m_pImageDC->GetSafeHdc(), 0, 0, m_pMask->GetBitmap(), 0, 0,
              MAKEROP4(SRCCOPY, kKeepDestination));
}

void CMaskedSprite::DrawScaled(CDC* dest, LPCRECT destRect, LPCRECT sourceRect) {
    if (!m_pImage || !dest) return;
    CDC* image = m_pImage->GetDC(dest);
    if (!image) return;
    dest->StretchBlt(destRect->left, destRect->top, destRect->right - destRect->left,
                     destRect->bottom - destRect->top, image, 0, 0, sourceRect->right - sourceRect->left,
                     sourceRect->bottom - sourceRect->top, SRCCOPY);
    m_pImage->ReleaseDC();
}

void CMaskedSprite::Destroy() {
    // The image lets go of its DC as it goes.
    m_pImageDC = nullptr;
    if (m_pMask) m_pMask->Destroy();
    delete m_pMask;
    m_pMask = nullptr;
    if (m_pImage) m_pImage->Destroy();
    delete m_pImage;
    m_pImage = nullptr;
}
