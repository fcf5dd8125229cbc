// A device-independent bitmap loaded from a .bmp file or from a bitmap resource of a module, drawn
// stretched into a rectangle or transparently through a 1-bit mask.
#pragma once

#include <memory>

#include "platform/framework.h"

class CDIBitmap : public CObject {
    DECLARE_SERIAL(CDIBitmap)
public:
    CDIBitmap();
    ~CDIBitmap() override;

    void Serialize(CArchive& archive) override;

    // An 8-bit resource is widened to a multiple of 8 pixels; 4- and 8-bit ones get a mask, the
    // resource maskBitmapId or, for 0, the pixels of the first pixel's value.
    virtual BOOL LoadDIB(HINSTANCE module, UINT bitmapId, UINT maskBitmapId = 0);
    // After a file load the header's table holds palette indexes and the file's colours are the
    // etalon table.
    virtual BOOL LoadDIB(const CString& path);
    virtual BOOL DrawBitmap(CDC* dc, CRect& destination, DWORD rop);
    virtual BOOL DrawTransparentBitmap(CDC* dc, CRect& destination);

    BITMAPINFO* GetBMHdrPtr() const { return reinterpret_cast<BITMAPINFO*>(m_pBMHdr.get()); }
    BYTE* GetBMBitsPtr() const { return m_pBMBits.get(); }
    RGBQUAD* GetEtalonColors() const { return m_pEtalonColors.get(); }
    void* GetBMColorTabPtr() const { return m_pBMHdr ? m_pBMHdr.get() + sizeof(BITMAPINFOHEADER) : nullptr; }
    DWORD GetNumClrEntries() const;
    LONG GetBMWidth() const { return m_pBMHdr ? Header().biWidth : 0; }
    LONG GetBMHeight() const { return m_pBMHdr ? Header().biHeight : 0; }
    CBitmap* GetMask() const { return m_pMask.get(); }
    UINT GetColorUse() const { return m_nColorUse; }

protected:
    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(m_pBMHdr.get()); }
    BOOL BuildMask();

    std::unique_ptr<BYTE[]> m_pBMHdr;
    std::unique_ptr<BYTE[]> m_pBMBits;
    std::unique_ptr<RGBQUAD[]> m_pEtalonColors;
    std::unique_ptr<CBitmap> m_pMask;
    UINT m_nColorUse = DIB_RGB_COLORS;
};
