// CMaskedSprite: an object's picture as a 32-bit image and a 1-bit mask of the same size, drawn over
// anything with the background left out.
#pragma once

#include "platform/framework.h"

class CDibSurface;
class CObjectNode;

class CMaskedSprite {
public:
    CMaskedSprite();
    // Frees the surfaces if the owner did not Destroy them.
    ~CMaskedSprite();
    CMaskedSprite(const CMaskedSprite&) = delete;
    CMaskedSprite& operator=(const CMaskedSprite&) = delete;

    // Both surfaces of the rectangle's size, padded; the mask all white (transparent). drawArg goes to
    // the node's drawing at Render. 0 on success, 1 when either surface cannot be made (none kept).
    int Create(int drawArg, LPCRECT rect);
    // Fills the image with background, draws the node's cell drawArg into it at the origin and sets the
    // mask bit of every pixel that differs from the background; bits are only ever added. Returns the
    // image's row stride in bytes.
    int Render(CObjectNode* node, COLORREF background);
    // Pixels under set (black) mask bits show the image; under clear bits the destination stays.
    void DrawTransparent(CDC* dest, LPCRECT destRect);
    // The image alone, from (0, 0) and the source rectangle's size, stretched to the destination.
    void DrawScaled(CDC* dest, LPCRECT destRect, LPCRECT sourceRect);
    // Frees both surfaces; the sprite itself stays.
    void Destroy();

    CDibSurface* GetImage() const { return m_pImage; }
    CDibSurface* GetMask() const { return m_pMask; }

    int m_nReserved;
    int m_nDrawArg;
    CDibSurface* m_pMask;
    CDibSurface* m_pImage;
    // The next cell of an animation's ring; the ring's owner links and frees the cells.
    CMaskedSprite* m_pNext;

private:
    // The image's DC, held from the first DrawTransparent on.
    CDC* m_pImageDC = nullptr;
};

// Sets the mask bit of every pixel of the image's stored width whose low 24 bits differ from reference
// (0x00RRGGBB); bits already set stay. Both surfaces have the same stored size.
void AddMaskOfPixelsUnlike(const CDibSurface& image, DWORD reference, CDibSurface* mask);
