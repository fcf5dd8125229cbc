// CGifDecoder: reads one image of a GIF87a or GIF89a file into a 32-bit surface of the file's logical
// screen size, as a browser shows it at that image: drawn over what the images before it left, after
// their disposal methods, with the pixels that show nothing in one key colour.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/framework.h"

class CDibSurface;

class CGifDecoder {
public:
    // Opens the path for reading; a path that cannot be opened makes every Decode give -36.
    explicit CGifDecoder(LPCSTR path);
    ~CGifDecoder();
    CGifDecoder(const CGifDecoder&) = delete;
    CGifDecoder& operator=(const CGifDecoder&) = delete;

    // image counts from 1. 0 decoded into the surface; 1 the file ends before that image, or the screen
    // is empty (no surface then); -1 not a GIF, or an LZW code size outside 2..11; -36 a read came up
    // short; -108 the screen's surface cannot be made. Asking for the image after the one just
    // decoded goes on from there; any other image is composed again from the first.
    int Decode(int image);
    // Owned by the decoder.
    CDibSurface* GetSurface() const { return m_pSurface; }
    size_t GetPackedSize() const;
    // m_crTransparent in the byte order key colours travel in (red in the low byte).
    COLORREF GetTransparentColorRef() const;

    int m_nError;
    // Index of the last Graphic Control Extension read, -1 when it marks none.
    int m_nTransparent;
    // 0x00RRGGBB of the pixels that show nothing, the same for every image of the file: the first
    // transparent entry the file names, unless some image can show that colour, then one none can.
    int m_crTransparent;
    // Hundredths of a second.
    int m_nDelay;
    CDibSurface* m_pSurface;
    // left, top, width, height.
    RECT m_rcFrame;
    CFile* m_pFile;
    // The table in force for the image being read: the global one, or the image's own local one.
    int m_colors[256];
    // The surface holds pixels that show nothing.
    BOOL m_bTransparent;
    BOOL m_bInterlaced;

private:
    struct ImageDescriptor {
        int left, top, width, height;
        int minCodeSize;
    };

    void Reset();
    int Start();
    int ReadColorTableOf(int flags, int* table);
    int ChooseKeyColor(int globalCount);
    bool SeekTo(long offset);
    int MakeSurface();
    void FillKey(const RECT& r);
    void Dispose();
    size_t ReadSome(void* dest, size_t count);
    bool ReadBytes(void* dest, size_t count);
    bool ReadByte(BYTE* value);
    bool Fill();
    void SkipSubBlocks();
    void ReadExtension();
    void ComposeImage(const ImageDescriptor& d);
    void WriteRows(const ImageDescriptor& d);
    BOOL HasKeyPixels() const;

    // LZW over the image's data sub-blocks.
    void StartCodes(int minCodeSize);
    int NextCode();
    bool NextSubBlock();
    void FillIndexes(BYTE* out, int count);
    void ResetTable();
    void EndCodes();

    // Read buffer over the file.
    BYTE m_in[16384];
    size_t m_inPos;
    size_t m_inLen;
    bool m_bFileEnd;

    // Global colour table, kept apart so that a local table changes only its own image.
    int m_global[256];
    // What the Graphic Control Extension just read says about the next image only.
    int m_nNextTransparent;
    int m_nNextDisposal;

    // The composing so far: the image the surface shows (0 none; the reader then stands where the next
    // one starts) and what it asked to leave behind: its screen rectangle, its disposal method, and
    // for method 3 the picture from before it.
    int m_nShown;
    RECT m_rcShown;
    int m_nShownDisposal;
    std::vector<DWORD> m_before;

    // Code reader.
    BYTE m_block[255];
    int m_nBlockPos;
    int m_nBlockLen;
    unsigned long long m_bitBuffer;
    int m_nBits;
    bool m_bDataEnd;

    // LZW state.
    int m_nMinCodeSize;
    int m_nClear;
    int m_nEnd;
    int m_nCodeSize;
    int m_nCodeLimit;
    int m_nNextCode;
    bool m_bStarting;
    bool m_bDone;
    int m_nFirst;
    int m_nPrevious;
    WORD m_prefix[4096];
    BYTE m_suffix[4096];
    BYTE m_stack[4097];
    int m_nStack;
};
