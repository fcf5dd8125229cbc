#include "images/dib_file.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "images/dib_format.h"
#include "images/regular_file.h"

namespace {

constexpr WORD kBmpType = 0x4D42;  // "BM"
constexpr DWORD kMaxHeaderSize = 256;
constexpr size_t kWritePiece = 32768;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

bool ReadExact(FILE* f, void* dst, size_t n) { return std::fread(dst, 1, n, f) == n; }

WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }

// Bytes left in the file after the current position; 0 when unknown.
uint64_t Remaining(FILE* f) {
    struct stat st;
    long pos = std::ftell(f);
    if (pos < 0 || fstat(fileno(f), &st) != 0 || st.st_size < pos) return 0;
    return static_cast<uint64_t>(st.st_size - pos);
}

bool UsableBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool IsRle(const BITMAPINFOHEADER& h) {
    return (h.biCompression == BI_RLE8 && h.biBitCount == 8) || (h.biCompression == BI_RLE4 && h.biBitCount == 4);
}

void* AllocLocked(size_t bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

// Grows a locked block, keeping its bytes and zero-filling the new ones; NULL (block freed) on failure.
void* GrowLocked(void* p, size_t bytes) {
    HGLOBAL h = GlobalHandle(p);
    GlobalUnlock(h);
    HGLOBAL g = GlobalReAlloc(h, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!g) {
        GlobalFree(h);
        return nullptr;
    }
    void* q = GlobalLock(g);
    if (!q) GlobalFree(g);
    return q;
}

const BITMAPINFOHEADER* Header(const void* dib) { return static_cast<const BITMAPINFOHEADER*>(dib); }

// Bytes of the pixel rows a block holds: biSizeImage, or the rows' size when that is 0 (never for a
// run-length stream, whose length only biSizeImage knows).
uint64_t BitsBytes(const BITMAPINFOHEADER& h) {
    if (h.biSizeImage != 0 || IsRle(h)) return h.biSizeImage;
    return dib::ImageBytes(h);
}

constexpr DWORD kStandardColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

void FreeDibBlock(void* dib) {
    if (!dib) return;
    HGLOBAL h = GlobalHandle(dib);
    GlobalUnlock(h);
    GlobalFree(h);
}

void* ReadDibHeader(FILE* file) {
    if (!file) return nullptr;
    long start = std::ftell(file);
    if (start < 0) return nullptr;

    BYTE fh[14];
    if (!ReadExact(file, fh, sizeof fh)) return nullptr;
    DWORD bitsOffset = 0;
    long headerPos = start + 14;
    if (Le16(fh) == kBmpType) {
        bitsOffset = Le32(fh + 10);
    } else {
        headerPos = start;
        if (std::fseek(file, start, SEEK_SET) != 0) return nullptr;
    }

    BYTE raw[52] = {};
    if (!ReadExact(file, raw, 4)) return nullptr;
    DWORD size = Le32(raw);
    BITMAPINFOHEADER h{};
    bool core = false;
    DWORD masks[3] = {0, 0, 0};
    if (size == 12) {
        if (!ReadExact(file, raw + 4, 8)) return nullptr;
        core = true;
        h.biWidth = Le16(raw + 4);
        h.biHeight = Le16(raw + 6);
        h.biPlanes = Le16(raw + 8);
        h.biBitCount = Le16(raw + 10);
    } else if (size >= 40 && size <= kMaxHeaderSize) {
        // Larger headers (52, 56, 64, 108, 124 bytes) begin with the 40-byte one; bit-field masks
        // follow it inside the header or, for a 40-byte one, right after it.
        size_t want = size >= 52 ? 52 : 40;
        if (!ReadExact(file, raw + 4, want - 4)) return nullptr;
        std::memcpy(&h, raw, 40);
        if (size > want && std::fseek(file, headerPos + static_cast<long>(size), SEEK_SET) != 0) return nullptr;
        if (h.biCompression == BI_BITFIELDS) {
            if (size < 52 && !ReadExact(file, raw + 40, 12)) return nullptr;
            masks[0] = Le32(raw + 40), masks[1] = Le32(raw + 44), masks[2] = Le32(raw + 48);
        }
    } else {
        return nullptr;
    }
    h.biSize = 40;
    if (!UsableBitCount(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0) return nullptr;
    if (h.biCompression == BI_BITFIELDS && h.biBitCount != 16 && h.biBitCount != 32) return nullptr;
    uint64_t rows = dib::ImageBytes(h);
    if (rows == 0) return nullptr;
    if (!IsRle(h)) h.biSizeImage = static_cast<DWORD>(rows);
    else if (h.biSizeImage > dib::kMaxImageBytes) return nullptr;
    h.biClrUsed = dib::ColorCount(h);
    if (h.biClrImportant > h.biClrUsed) h.biClrImportant = 0;

    const uint32_t maskBytes = dib::MaskBytes(h);
    const uint32_t count = h.biClrUsed;
    BYTE* block = static_cast<BYTE*>(AllocLocked(40 + maskBytes + 4 * count));
    if (!block) return nullptr;
    std::memcpy(block, &h, 40);
    std::memcpy(block + 40, masks, maskBytes);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(block + 40 + maskBytes);
    const size_t entry = core ? 3 : 4;
    BYTE colors[256 * 4];
    if (!ReadExact(file, colors, entry * count)) {
        FreeDibBlock(block);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const BYTE* c = colors + i * entry;
        table[i] = RGBQUAD{c[0], c[1], c[2], 0};
    }
    if (bitsOffset != 0 && std::fseek(file, start + static_cast<long>(bitsOffset), SEEK_SET) != 0) {
        FreeDibBlock(block);
        return nullptr;
    }
    return block;
}

void* ReadDibFile(LPCSTR path) {
    if (!path) return nullptr;
    FilePtr file(dib::OpenRegularFile(path));
    if (!file) return nullptr;
    return ReadDibStream(file.get());
}

void* ReadDibStream(FILE* file) {
    void* block = ReadDibHeader(file);
    if (!block) return nullptr;
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(block);
    const uint64_t left = Remaining(file);
    uint64_t need = h->biSizeImage;
    if (IsRle(*h)) {
        // The run-length stream ends where the file does; decoding stops at its end.
        if (need == 0 || need > left) need = left;
        if (need > dib::kMaxImageBytes) need = dib::kMaxImageBytes;
        h->biSizeImage = static_cast<DWORD>(need);
    } else if (left + 3 < need) {
        // Writers sometimes leave out the last row's padding (at most 3 bytes); more missing is a damaged
        // file, and a header must not make us allocate for rows the file does not hold.
        FreeDibBlock(block);
        return nullptr;
    }
    const size_t offset = dib::BitsOffset(*h);
    void* grown = GrowLocked(block, offset + need);
    if (!grown) return nullptr;
    size_t got = std::fread(static_cast<BYTE*>(grown) + offset, 1, need, file);
    (void)got;  // a missing padding tail stays zero
    return grown;
}

BOOL WriteDibFile(LPCSTR path, const void* dib) {
    if (!path || !dib) return FALSE;
    const BITMAPINFOHEADER& h = *Header(dib);
    if (h.biSize != 40) return FALSE;
    const uint64_t bits = BitsBytes(h);
    if (bits == 0 || bits > dib::kMaxImageBytes) return FALSE;
    const uint64_t offset = dib::BitsOffset(h);
    const uint64_t total = offset + bits;

    FilePtr file(std::fopen(path, "w+b"));
    if (!file) return FALSE;
    BYTE fh[14] = {'B', 'M'};
    const DWORD fileSize = static_cast<DWORD>(14 + total), bitsAt = static_cast<DWORD>(14 + offset);
    std::memcpy(fh + 2, &fileSize, 4);
    std::memcpy(fh + 10, &bitsAt, 4);
    if (std::fwrite(fh, 1, sizeof fh, file.get()) != sizeof fh) return FALSE;
    // The header written says where the bits are and how many there are, whatever the block said.
    BITMAPINFOHEADER out = h;
    out.biSizeImage = static_cast<DWORD>(bits);
    if (std::fwrite(&out, 1, 40, file.get()) != 40) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(dib) + 40;
    for (uint64_t left = total - 40; left > 0;) {
        size_t piece = left < kWritePiece ? static_cast<size_t>(left) : kWritePiece;
        if (std::fwrite(p, 1, piece, file.get()) != piece) return FALSE;
        p += piece;
        left -= piece;
    }
    return std::fclose(file.release()) == 0;
}

void* CreateDibBlock(int bitCount, int width, int height) {
    if (!UsableBitCount(bitCount) || width <= 0 || height == 0) return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    const uint64_t bytes = dib::ImageBytes(h);
    if (bytes == 0) return nullptr;
    h.biSizeImage = static_cast<DWORD>(bytes);
    h.biClrUsed = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    BYTE* block = static_cast<BYTE*>(AllocLocked(40 + 1024 + bytes));
    if (!block) return nullptr;
    std::memcpy(block, &h, 40);
    DWORD* table = reinterpret_cast<DWORD*>(block + 40);
    if (bitCount == 1) {
        table[0] = 0x000000;
        table[1] = 0xFFFFFF;
    } else {
        for (DWORD i = 0; i < h.biClrUsed; ++i) table[i] = kStandardColors[i % 16];
    }
    return block;
}

BOOL CopyPaletteToDib(void* dib, HPALETTE palette, BOOL asIndices) {
    if (!dib) return FALSE;
    BITMAPINFOHEADER& h = *static_cast<BITMAPINFOHEADER*>(dib);
    if (h.biSize != 40) return FALSE;
    uint32_t count = dib::ColorCount(h);
    if (h.biCompression == BI_BITFIELDS && count == 3) count = 0;
    if (count == 0) return TRUE;
    BYTE* table = static_cast<BYTE*>(dib) + 40 + dib::MaskBytes(h);
    if (asIndices) {
        for (uint32_t i = 0; i < count; ++i) {
            WORD index = static_cast<WORD>(i);
            std::memcpy(table + 2 * i, &index, 2);
        }
        return TRUE;
    }
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY entries[256] = {};
    UINT got = GetPaletteEntries(palette, 0, count, entries);
    for (uint32_t i = 0; i < count && i < got; ++i) {
        RGBQUAD q{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
        std::memcpy(table + 4 * i, &q, 4);
    }
    return TRUE;
}

HPALETTE CreateDibPalette(const void* dib, BYTE flags) {
    if (!dib) return nullptr;
    const BITMAPINFOHEADER& h = *Header(dib);
    if (h.biSize != 40) return nullptr;
    const uint32_t n = h.biClrUsed > 256 ? 256 : h.biClrUsed;
    if (n == 0) return nullptr;
    const BYTE* table = static_cast<const BYTE*>(dib) + 40 + dib::MaskBytes(h);
    dib::LogPalette palette;
    LOGPALETTE* lp = palette.Init(static_cast<WORD>(n));
    PALETTEENTRY* entries = palette.Entries();
    for (uint32_t i = 0; i < n; ++i) {
        const BYTE* q = table + 4 * i;
        entries[i] = PALETTEENTRY{q[2], q[1], q[0], flags};
    }
    return CreatePalette(lp);
}
