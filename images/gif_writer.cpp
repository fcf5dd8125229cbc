#include "images/gif_writer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHashSize = 5003;
constexpr int kTooManyColors = -2;
constexpr int kNotWritten = -36;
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
    : m_packet{}, m_nAccum(0), m_nAccumBits(0), m_nWidth(9), m_nInitWidth(9), m_nMaxCode(511), m_nClear(256),
      m_nEnd(257), m_nNextCode(258), m_bFirst(TRUE), m_nPrefix(0), m_codes{}, m_keys{}, m_pFile(nullptr),
      m_bFixedMode(FALSE), m_bFixedRequested(FALSE), m_fixedColors{}, m_nearestKeys{},
      m_nearestColors{} {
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
        return kNotWritten;
    Image image{};
    image.bits = static_cast<DWORD*>(imageBits);
    image.stride = imageHeader->biWidth;
    image.storedRows = imageHeader->biHeight;
    image.width = std::min({width, static_cast<int>(imageHeader->biWidth), 65535});
    image.height = std::min({height, static_cast<int>(imageHeader->biHeight), 65535});
    if (image.width <= 0 || image.height <= 0) return kNotWritten;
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
    for (int y = h - 1; y >= 0; --y) {
        const DWORD* row = image.Row(y);
        for (int x = 0; x < w; ++x) {
            if (masking && !image.Opaque(x, y)) {
                anyMasked = true;
                continue;
            }
            if (!collect(colorOf(row[x]))) return kTooManyColors;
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

    // Indexes, top row first.
    std::vector<BYTE> indexes(static_cast<size_t>(w) * h);
    BYTE* out = indexes.data();
    for (int y = 0; y < h; ++y) {
        const DWORD* row = image.Row(y);
        for (int x = 0; x < w; ++x) {
            const COLORREF own = SwapRedBlue(row[x]);
            int index = table.Find(own);
            if (index < 0 && m_bFixedMode) {
                const COLORREF fixed = FixedColor(own);
                index = table.Find(fixed);
                if (index < 0) {
                    // Squeezed out of a full table: the nearest opaque entry.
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
            *out++ = static_cast<BYTE>(index < 0 ? kStrayIndex : index);
        }
    }

    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return kNotWritten;
    m_pFile = &file;
    m_out.clear();
    auto put16 = [&](int v) {
        m_out.push_back(static_cast<BYTE>(v));
        m_out.push_back(static_cast<BYTE>(v >> 8));
    };
    const BYTE signature[] = {'G', 'I', 'F', '8', '9', 'a'};
    m_out.insert(m_out.end(), signature, signature + 6);
    put16(w);
    put16(h);
    m_out.push_back(static_cast<BYTE>(0x80 | (bits - 1) << 4 | (bits - 1)));
    m_out.push_back(0);
    m_out.push_back(0);
    for (int i = 0; i < tableSize; ++i) {
        const COLORREF c = i < table.Count() ? table.At(i) : 0;
        m_out.push_back(GetRValue(c));
        m_out.push_back(GetGValue(c));
        m_out.push_back(GetBValue(c));
    }
    if (transparent >= 0) {
        const BYTE gce[] = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, static_cast<BYTE>(transparent), 0x00};
        m_out.insert(m_out.end(), gce, gce + sizeof gce);
    }
    m_out.push_back(0x2C);
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    m_out.push_back(0x00);
    m_out.push_back(8);
    Compress(indexes);
    m_out.push_back(0x00);
    m_out.push_back(0x3B);

    bool written = true;
    try {
        file.Write(m_out.data(), static_cast<UINT>(m_out.size()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        written = false;
    }
    m_pFile = nullptr;
    m_out.clear();
    m_out.shrink_to_fit();
    if (!written) {
        // A cut-off GIF is worse than none.
        file.Abort();
        ::DeleteFile(path);
        return kNotWritten;
    }
    return 0;
}

void CGifWriter::ClearHash() { std::memset(m_codes, 0, sizeof m_codes); }

void CGifWriter::PutByte(BYTE b) {
    m_packet[1 + m_packet[0]] = b;
    if (++m_packet[0] == 255) {
        m_out.insert(m_out.end(), m_packet, m_packet + 256);
        m_packet[0] = 0;
    }
}

void CGifWriter::PutCode(int code) {
    m_nAccum |= static_cast<uint32_t>(code) << m_nAccumBits;
    m_nAccumBits += m_nWidth;
    while (m_nAccumBits >= 8) {
        PutByte(static_cast<BYTE>(m_nAccum));
        m_nAccum >>= 8;
        m_nAccumBits -= 8;
    }
    if (m_nNextCode > m_nMaxCode && m_nWidth < 12) {
        ++m_nWidth;
        m_nMaxCode = m_nWidth == 12 ? 4096 : (1 << m_nWidth) - 1;
    }
}

void CGifWriter::Compress(const std::vector<BYTE>& indexes) {
    m_packet[0] = 0;
    m_nAccum = 0;
    m_nAccumBits = 0;
    m_nInitWidth = 9;
    m_nWidth = m_nInitWidth;
    m_nMaxCode = 511;
    m_nClear = 256;
    m_nEnd = 257;
    m_nNextCode = 258;
    m_bFirst = TRUE;
    ClearHash();
    PutCode(m_nClear);
    for (BYTE p : indexes) {
        if (m_bFirst) {
            m_nPrefix = p;
            m_bFirst = FALSE;
            continue;
        }
        const DWORD key = p | static_cast<DWORD>(m_nPrefix) << 8;
        int slot = p * 16 + m_nPrefix;
        if (slot >= kHashSize) slot %= kHashSize;
        if (m_codes[slot] != 0 && m_keys[slot] == key) {
            m_nPrefix = m_codes[slot];
            continue;
        }
        if (m_codes[slot] != 0) {
            const int step = slot == 0 ? 1 : kHashSize - slot;
            bool hit = false;
            for (;;) {
                slot -= step;
                if (slot < 0) slot += kHashSize;
                if (m_codes[slot] == 0) break;
                if (m_keys[slot] == key) {
                    hit = true;
                    break;
                }
            }
            if (hit) {
                m_nPrefix = m_codes[slot];
                continue;
            }
        }
        PutCode(m_nPrefix);
        if (m_nNextCode > 4095) {
            ClearHash();
            PutCode(m_nClear);
            m_nWidth = m_nInitWidth;
            m_nMaxCode = (1 << m_nWidth) - 1;
            m_nNextCode = 258;
        } else {
            m_codes[slot] = static_cast<WORD>(m_nNextCode++);
            m_keys[slot] = key;
        }
        m_nPrefix = p;
    }
    PutCode(m_nPrefix);
    PutCode(m_nEnd);
    if (m_nAccumBits > 0) PutByte(static_cast<BYTE>(m_nAccum));
    if (m_packet[0] > 0) m_out.insert(m_out.end(), m_packet, m_packet + 1 + m_packet[0]);
}
