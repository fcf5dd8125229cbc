#include "images/gif_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kTooManyColors = -2;
// Index of a pixel whose colour is in no entry.
constexpr int kStrayIndex = 254;

inline COLORREF SwapRedBlue(DWORD v) { return (v & 0x00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16; }

// Distinct colours in the order they were met, with a small open-addressed index over them.
class ColorTable {
public:
    ColorTable() { std::memset(m_slots, 0, sizeof m_slots); }
    int Count() const { return m_nCount; }
    COLORREF At(int i) const { return m_colors[i]; }
    int Find(COLORREF c) const {
        for (unsigned s = Hash(c);; s = (s + 1) & (kSlots - 1)) {
            if (m_slots[s].key == 0) return -1;
            if (m_slots[s].key == c + 1) return m_slots[s].index;
        }
    }
    // The new entry's index; the caller keeps the count at or below 256.
    int Add(COLORREF c) {
        unsigned s = Hash(c);
        while (m_slots[s].key != 0) s = (s + 1) & (kSlots - 1);
        m_slots[s] = Slot{c + 1, m_nCount};
        m_colors[m_nCount] = c;
        return m_nCount++;
    }

private:
    static constexpr unsigned kSlots = 1024;
    struct Slot {
        DWORD key;  // colour + 1, 0 for an empty slot
        int index;
    };
    static unsigned Hash(COLORREF c) { return (c * 2654435761u) >> 22; }

    Slot m_slots[kSlots];
    COLORREF m_colors[257] = {};
    int m_nCount = 0;
};

// What each pixel value gave, remembered in a direct-mapped table: a picture of a few hundred colours
// then looks each colour up about once, in whatever order its pixels come.
class PixelMemo {
public:
    PixelMemo() { std::memset(m_slots, 0, sizeof m_slots); }
    bool Find(DWORD pixel, BYTE* value) const {
        const uint64_t entry = m_slots[Slot(pixel)];
        *value = static_cast<BYTE>(entry);
        return entry >> 8 == Tag(pixel);
    }
    void Put(DWORD pixel, BYTE value) { m_slots[Slot(pixel)] = Tag(pixel) << 8 | value; }

private:
    static constexpr unsigned kSlots = 4096;
    static unsigned Slot(DWORD pixel) { return (pixel * 2654435761u) >> 20; }
    // The pixel with a bit that marks the slot used.
    static uint64_t Tag(DWORD pixel) { return uint64_t{pixel} | uint64_t{1} << 32; }

    uint64_t m_slots[kSlots];
};

// The file's bytes, written in large pieces as they come.
class GifOut {
public:
    explicit GifOut(CFile& file) : m_file(file) { m_bytes.reserve(kPiece + 256); }
    void Put(BYTE b) { m_bytes.push_back(b); }
    void Put16(int v) {
        Put(static_cast<BYTE>(v));
        Put(static_cast<BYTE>(v >> 8));
    }
    void Append(const BYTE* bytes, size_t count) {
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        if (m_bytes.size() >= kPiece) Flush();
    }
    void Flush() {
        if (!m_bytes.empty()) m_file.Write(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
        m_bytes.clear();
    }

private:
    static constexpr size_t kPiece = 64 * 1024;
    CFile& m_file;
    std::vector<BYTE> m_bytes;
};

// LZW over 8-bit indexes, as GIF image data: 9- to 12-bit codes packed from the low bit up, in
// sub-blocks of up to 255 bytes. The table is cleared when its last code is taken.
class LzwEncoder {
public:
    explicit LzwEncoder(GifOut& out) : m_out(out) {
        ClearTable();
        Reserve(1);
        State s = m_state;
        PutCode(s, kClear);
        m_state = s;
    }

    void Add(const BYTE* indexes, size_t count) {
        Reserve(count);
        // The state lives in locals here: the byte stores of the output could otherwise alias it.
        State s = m_state;
        size_t i = 0;
        if (s.first && count > 0) {
            s.prefix = indexes[i++];
            s.first = false;
        }
        // Whether the string goes on or a code is put varies from index to index, beyond any branch
        // predictor: both are worked out in masks, and only the rare clear and width steps branch.
        for (; i < count; ++i) {
            const uint32_t p = indexes[i];
            const uint32_t key = static_cast<uint32_t>(s.prefix) << 8 | p;
            uint32_t slot = Hash(key);
            uint32_t entry = m_table[slot];
            // One test for both ends of the probe, the key found or an empty slot: either makes the
            // smaller of the two zero.
            while (std::min(entry, entry >> 12 ^ key) != 0) {
                slot = (slot + 1) & (kSlots - 1);
                entry = m_table[slot];
            }
            const uint32_t put = entry == 0;
            const uint32_t mask = 0u - put;
            s.accum |= static_cast<uint64_t>(static_cast<uint32_t>(s.prefix) & mask) << s.bits;
            s.bits += static_cast<int>(static_cast<uint32_t>(s.width) & mask);
            StoreWholeBytes(s);
            if (put & (s.nextCode > s.maxCode)) Widen(s);
            if (put & (s.nextCode > 4095)) {
                ClearTable();
                PutCode(s, kClear);
                s.width = 9;
                s.maxCode = 511;
                s.nextCode = 258;
                s.prefix = static_cast<int>(p);
                continue;
            }
            m_table[slot] = (entry & ~mask) | ((key << 12 | static_cast<uint32_t>(s.nextCode)) & mask);
            s.nextCode += static_cast<int>(put);
            s.prefix = static_cast<int>((p & mask) | (entry & 0xFFFu & ~mask));
        }
        m_state = s;
        Packets(false);
    }

    void Finish() {
        Reserve(2);
        State s = m_state;
        PutCode(s, s.prefix);
        PutCode(s, kEnd);
        if (s.bits > 0) {
            m_bytes[s.used++] = static_cast<BYTE>(s.accum);
            s.accum = 0, s.bits = 0;
        }
        m_state = s;
        Packets(true);
    }

private:
    static constexpr int kClear = 256, kEnd = 257;
    static constexpr uint32_t kSlots = 8192;  // twice the codes: short probes
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }

    struct State {
        uint64_t accum = 0;  // bits not yet stored as whole bytes, fewer than 8
        int bits = 0;
        int width = 9;
        int maxCode = 511;
        int nextCode = 258;
        int prefix = 0;
        size_t used = 0;  // whole bytes in m_bytes
        bool first = true;
    };

    void ClearTable() { std::memset(m_table, 0, sizeof m_table); }
    // Room for the codes of count more indexes (at most two per index, with the clear codes), and for
    // the eight bytes every code stores.
    void Reserve(size_t count) {
        const size_t need = m_state.used + 3 * count + 16;
        if (m_bytes.size() < need) m_bytes.resize(need);
    }
    // Eight bytes are stored, the whole ones kept.
    void StoreWholeBytes(State& s) {
        std::memcpy(m_bytes.data() + s.used, &s.accum, sizeof s.accum);
        const int whole = s.bits >> 3;
        s.used += static_cast<size_t>(whole);
        s.accum >>= 8 * whole;
        s.bits &= 7;
    }
    // Once the next code to be made no longer fits, the codes grow by a bit, up to 12.
    static void Widen(State& s) {
        if (s.width == 12) return;
        ++s.width;
        s.maxCode = s.width == 12 ? 4096 : (1 << s.width) - 1;
    }
    void PutCode(State& s, int code) {
        s.accum |= static_cast<uint64_t>(code) << s.bits;
        s.bits += s.width;
        StoreWholeBytes(s);
        if (s.nextCode > s.maxCode) Widen(s);
    }
    // Whole sub-blocks of the bytes so far, and at the end the rest.
    void Packets(bool last) {
        const BYTE* p = m_bytes.data();
        size_t left = m_state.used;
        while (left >= 255 || (last && left > 0)) {
            const BYTE n = static_cast<BYTE>(left < 255 ? left : 255);
            m_out.Put(n);
            m_out.Append(p, n);
            p += n, left -= n;
        }
        std::memmove(m_bytes.data(), p, left);
        m_state.used = left;
    }

    GifOut& m_out;
    State m_state;
    std::vector<BYTE> m_bytes;
    // (prefix << 8 | index) << 12 | code; 0 for an empty slot (codes start at 258).
    uint32_t m_table[kSlots];
};

}  // namespace

// The picture as the writer sees it: top-down rows of the clipped size over the caller's bottom-up bits.
struct CGifWriter::Image {
    DWORD* bits;
    int stride;       // pixels per stored row
    int storedRows;
    const BYTE* mask; // NULL without a mask
    int maskStride;   // bytes per mask row
    int maskWidth;
    int maskRows;
    int width;
    int height;

    DWORD* Row(int y) const { return bits + static_cast<size_t>(storedRows - 1 - y) * stride; }
    bool Opaque(int x, int y) const {
        if (!mask || x >= maskWidth || y >= maskRows) return true;
        const BYTE* row = mask + static_cast<size_t>(maskRows - 1 - y) * maskStride;
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
};

CGifWriter::CGifWriter(BOOL useFixedPalette)
    : m_bFixedMode(FALSE), m_bFixedRequested(FALSE), m_fixedColors{}, m_nearestKeys{}, m_nearestColors{} {
    if (useFixedPalette) CreateFixedPalette();
}

CGifWriter::~CGifWriter() { m_palFixed.DeleteObject(); }

void CGifWriter::CreateFixedPalette() {
    if (!m_palFixed.GetSafeHandle()) {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        PALETTEENTRY* e = lp->palPalEntry;
        auto rgb = [](DWORD v) { return PALETTEENTRY{BYTE(v >> 16), BYTE(v >> 8), BYTE(v), 0}; };
        auto system = [](int index) { return PALETTEENTRY{BYTE(index), BYTE(index >> 8), 0, PC_EXPLICIT}; };
        static constexpr DWORD kLow[8] = {0x000000, 0x800000, 0x008000, 0x808000,
                                          0x000080, 0x800080, 0x008080, 0xC0C0C0};
        static constexpr DWORD kHigh[9] = {0x808080, 0x404040, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (int i = 0; i < 8; ++i) e[i] = rgb(kLow[i]);
        e[8] = system(8);
        e[9] = system(9);
        // The six-level cube, then a grey ramp between its greys.
        int n = 10;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) e[n++] = PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0};
        for (int i = 1; n < 246; ++i, ++n) {
            const BYTE v = static_cast<BYTE>((i * 255 + 10) / 21);
            e[n] = PALETTEENTRY{v, v, v, 0};
        }
        e[246] = system(247);
        for (int i = 0; i < 9; ++i) e[247 + i] = rgb(kHigh[i]);
        m_palFixed.CreatePalette(lp);

        PALETTEENTRY sys[256] = {};
        HDC dc = CreateCompatibleDC(nullptr);
        GetSystemPaletteEntries(dc, 0, 256, sys);
        if (dc) DeleteDC(dc);
        for (int i = 0; i < 256; ++i) {
            PALETTEENTRY p = e[i];
            if (p.peFlags & PC_EXPLICIT) p = sys[p.peRed | p.peGreen << 8];
            m_fixedColors[i] = RGB(p.peRed, p.peGreen, p.peBlue);
        }
        std::memset(m_nearestKeys, 0, sizeof m_nearestKeys);
    }
    m_bFixedMode = TRUE;
    m_bFixedRequested = TRUE;
}

COLORREF CGifWriter::FixedColor(COLORREF color) {
    const unsigned slot = (color * 2654435761u) >> 20;
    if (m_nearestKeys[slot] == color + 1) return m_nearestColors[slot];
    const UINT index = m_palFixed.GetNearestPaletteIndex(color);
    const COLORREF nearest = index < 256 ? m_fixedColors[index] : color;
    m_nearestKeys[slot] = color + 1;
    m_nearestColors[slot] = nearest;
    return nearest;
}

int CGifWriter::Save(LPCSTR path, int width, int height, const COLORREF* key, const BITMAPINFOHEADER* imageHeader,
                     void* imageBits, const BITMAPINFOHEADER* maskHeader, const void* maskBits) {
    if (!path || !imageHeader || !imageBits || imageHeader->biBitCount != 32 || imageHeader->biWidth <= 0 ||
        imageHeader->biHeight <= 0)
        return kGifNotWritten;
    Image image{};
    image.bits = static_cast<DWORD*>(imageBits);
    image.stride = imageHeader->biWidth;
    image.storedRows = imageHeader->biHeight;
    image.width = std::min({width, static_cast<int>(imageHeader->biWidth), 65535});
    image.height = std::min({height, static_cast<int>(imageHeader->biHeight), 65535});
    if (image.width <= 0 || image.height <= 0) return kGifNotWritten;
    if (maskHeader && maskBits && maskHeader->biBitCount == 1 && maskHeader->biWidth > 0 && maskHeader->biHeight > 0) {
        image.mask = static_cast<const BYTE*>(maskBits);
        image.maskWidth = maskHeader->biWidth;
        image.maskRows = maskHeader->biHeight;
        image.maskStride = (maskHeader->biWidth + 31) / 32 * 4;
    }
    int result = Write(path, image, key);
    if (result == kTooManyColors && !m_bFixedRequested) {
        CreateFixedPalette();
        result = Write(path, image, key);
    }
    return result;
}

int CGifWriter::Write(LPCSTR path, const Image& image, const COLORREF* key) {
    const int w = image.width, h = image.height;
    ColorTable table;
    int transparent = -1;
    auto colorOf = [&](DWORD stored) {
        const COLORREF c = SwapRedBlue(stored);
        return m_bFixedMode ? FixedColor(c) : c;
    };
    // The fixed palette has 256 entries; beside a key colour one of them may find no room, and then
    // takes the nearest entry rather than failing.
    auto collect = [&](COLORREF c) {
        if (table.Find(c) >= 0) return true;
        if (table.Count() == 256) return m_bFixedMode == TRUE;
        table.Add(c);
        return true;
    };

    // Colours: the rows collected are the rows written, the picture's top h rows, in stored order.
    // Without a key, a mask leaves its clear pixels out.
    if (key) transparent = table.Add(*key & 0xFFFFFFu);
    const bool masking = !key && image.mask;
    bool anyMasked = false;
    PixelMemo collected;
    for (int y = h - 1; y >= 0; --y) {
        const DWORD* row = image.Row(y);
        for (int x = 0; x < w; ++x) {
            if (masking && !image.Opaque(x, y)) {
                anyMasked = true;
                continue;
            }
            BYTE unused;
            if (collected.Find(row[x], &unused)) continue;
            if (!collect(colorOf(row[x]))) return kTooManyColors;
            collected.Put(row[x], 0);
        }
    }
    if (anyMasked && table.Count() < 256) {
        // A colour of no opaque pixel: 0x000033 and its steps of 0x33, then 1, 2, 3 ...
        COLORREF candidate = 0x000033, chosen = 0;
        bool found = false, counting = false;
        while (candidate <= 0xFFFFFF) {
            chosen = m_bFixedMode ? FixedColor(candidate) : candidate;
            if (table.Find(chosen) < 0) {
                found = true;
                break;
            }
            if (!counting && candidate >= 0xFFFFCD) {
                counting = true;
                candidate = 1;
            } else {
                candidate += counting ? 1 : 0x33;
            }
        }
        if (found) {
            // The masked pixels met above take it, in the caller's image too.
            transparent = table.Add(chosen);
            const DWORD stored = SwapRedBlue(chosen);
            for (int y = 0; y < h; ++y) {
                DWORD* row = image.Row(y);
                for (int x = 0; x < w; ++x)
                    if (!image.Opaque(x, y)) row[x] = stored;
            }
        }
    }

    int bits = 3;
    while ((1 << bits) < table.Count()) ++bits;
    const int tableSize = 1 << bits;

    // A pixel's index: its own colour's entry, in the fixed palette the entry of its fixed colour,
    // or when that was squeezed out of a full table the nearest opaque entry.
    auto indexOf = [&](DWORD stored) {
        const COLORREF own = SwapRedBlue(stored);
        int index = table.Find(own);
        if (index < 0 && m_bFixedMode) {
            const COLORREF fixed = FixedColor(own);
            index = table.Find(fixed);
            if (index < 0) {
                int best = INT32_MAX;
                for (int i = 0; i < table.Count(); ++i) {
                    if (i == transparent) continue;
                    const COLORREF t = table.At(i);
                    const int dr = GetRValue(t) - GetRValue(fixed), dg = GetGValue(t) - GetGValue(fixed),
                              db = GetBValue(t) - GetBValue(fixed);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < best) best = d, index = i;
                }
            }
        }
        return static_cast<BYTE>(index < 0 ? kStrayIndex : index);
    };

    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return kGifNotWritten;
    bool written = true;
    try {
        GifOut out(file);
        const BYTE signature[] = {'G', 'I', 'F', '8', '9', 'a'};
        out.Append(signature, sizeof signature);
        out.Put16(w);
        out.Put16(h);
        out.Put(static_cast<BYTE>(0x80 | (bits - 1) << 4 | (bits - 1)));
        out.Put(0);
        out.Put(0);
        for (int i = 0; i < tableSize; ++i) {
            const COLORREF c = i < table.Count() ? table.At(i) : 0;
            out.Put(GetRValue(c));
            out.Put(GetGValue(c));
            out.Put(GetBValue(c));
        }
        if (transparent >= 0) {
            const BYTE gce[] = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, static_cast<BYTE>(transparent), 0x00};
            out.Append(gce, sizeof gce);
        }
        out.Put(0x2C);
        out.Put16(0);
        out.Put16(0);
        out.Put16(w);
        out.Put16(h);
        out.Put(0x00);
        out.Put(8);
        // Indexes, top row first.
        LzwEncoder lzw(out);
        std::vector<BYTE> indexes(static_cast<size_t>(w));
        PixelMemo memo;
        for (int y = 0; y < h; ++y) {
            const DWORD* row = image.Row(y);
            for (int x = 0; x < w; ++x) {
                BYTE index;
                if (!memo.Find(row[x], &index)) {
                    index = indexOf(row[x]);
                    memo.Put(row[x], index);
                }
                indexes[static_cast<size_t>(x)] = index;
            }
            lzw.Add(indexes.data(), indexes.size());
        }
        lzw.Finish();
        out.Put(0x00);
        out.Put(0x3B);
        out.Flush();
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        written = false;
    }
    if (!written) {
        // A cut-off GIF is worse than none.
        file.Abort();
        ::DeleteFile(path);
        return kGifNotWritten;
    }
    return 0;
}

