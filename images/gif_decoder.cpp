/*
 * Turns a GIF file into a picture of its whole screen at a chosen image, by parsing blocks,
 * unpacking LZW data and painting images over one another. Decode drives it: Start checks the
 * header and scans ahead for a key colour, then the images up to the wanted one pass through
 * ComposeImage, which draws rows of indexes from FillIndexes and writes their colours to the
 * surface. Bytes go from the file buffer to a sub-block and then to a bit buffer. The reader must
 * stand just past one image's data before the next block is read, and state kept between calls
 * lets the following image go on from there.
 */
#include "images/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "images/dib_surface.h"

namespace {

constexpr int kShortRead = -36;
constexpr int kOutOfMemory = -108;
// Lies outside 0 to 7, the range of the three-bit disposal field, so it cannot be mistaken for a
// method read from the file.
constexpr int kNoDisposal = -1;
constexpr DWORD kGreen = 0x00FF00;

// Packs three bytes into 0x00RRGGBB, the surface's own pixel layout, so entries can be stored as
// pixels unchanged: 255, 128, 0 gives 0xFF8000.
void ReadColorTable(const BYTE* rgb, int count, int* table) {
    for (int i = 0; i < count; ++i) table[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
}

// Low byte first, as GIF stores its numbers: 0x2C 0x01 gives 300.
inline int Word(const BYTE* p) { return p[0] | p[1] << 8; }

}  // namespace

CGifDecoder::CGifDecoder(LPCSTR path)
    : m_nError(0), m_nTransparent(-1), m_crTransparent(0), m_nDelay(0), m_pSurface(nullptr), m_rcFrame{},
      m_pFile(new CFile), m_colors{}, m_bTransparent(FALSE), m_bInterlaced(FALSE), m_nShown(0), m_rcShown{},
      m_nShownDisposal(kNoDisposal) {
    if (!m_pFile->Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        delete m_pFile;
        // The null pointer is what records a failed open; Start and Fill test it before they touch
        // the file.
        m_pFile = nullptr;
    }
    Reset();
}

CGifDecoder::~CGifDecoder() {
    // Abort closes the file without throwing, which matters in a destructor.
    if (m_pFile) m_pFile->Abort();
    delete m_pFile;
    if (m_pSurface) m_pSurface->Destroy();
    delete m_pSurface;
}

size_t CGifDecoder::GetPackedSize() const { return m_pSurface ? m_pSurface->GetPackedSize() : 0; }

// Swaps red and blue: a key of 0xFF8040 comes back as 0x4080FF.
COLORREF CGifDecoder::GetTransparentColorRef() const {
    const DWORD c = static_cast<DWORD>(m_crTransparent);
    return RGB((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
}

// Returns the reader and the LZW state to the start. The surface, the key colour and m_nError keep
// their values, but m_nShown of 0 makes the next Decode compose from the first image.
void CGifDecoder::Reset() {
    std::memset(m_colors, 0, sizeof m_colors);
    std::memset(m_global, 0, sizeof m_global);
    std::memset(m_prefix, 0, sizeof m_prefix);
    std::memset(m_suffix, 0, sizeof m_suffix);
    m_inPos = m_inLen = 0;
    m_bFileEnd = false;
    m_nNextTransparent = -1;
    m_nNextDisposal = kNoDisposal;
    m_nBlockPos = m_nBlockLen = 0;
    m_bitBuffer = 0;
    m_nBits = 0;
    m_bDataEnd = false;
    m_nMinCodeSize = m_nClear = m_nEnd = m_nCodeSize = m_nCodeLimit = m_nNextCode = 0;
    m_bStarting = true;
    m_bDone = false;
    m_nFirst = m_nPrevious = 0;
    m_nStack = 0;
    m_bInterlaced = FALSE;
    m_nShown = 0;
}

// Overwrites the buffer, so it may be called only when all of it has been consumed. A read error
// counts as the end of the file, and that end sticks until SeekTo or Reset clears it.
bool CGifDecoder::Fill() {
    if (m_bFileEnd || !m_pFile) return false;
    UINT got = 0;
    try {
        got = m_pFile->Read(m_in, sizeof m_in);
    } catch (CFileException* e) {
        e->Delete();
        got = 0;
    }
    m_inPos = 0;
    m_inLen = got;
    if (got == 0) m_bFileEnd = true;
    return got > 0;
}

// Gives the count that arrived, which may be short; NextSubBlock uses the partial data, while
// ReadBytes treats it as failure.
size_t CGifDecoder::ReadSome(void* dest, size_t count) {
    BYTE* out = static_cast<BYTE*>(dest);
    size_t done = 0;
    while (done < count) {
        if (m_inPos == m_inLen && !Fill()) {
            m_nError = kShortRead;
            break;
        }
        const size_t n = std::min(count - done, m_inLen - m_inPos);
        std::memcpy(out + done, m_in + m_inPos, n);
        m_inPos += n;
        done += n;
    }
    return done;
}

bool CGifDecoder::ReadBytes(void* dest, size_t count) { return ReadSome(dest, count) == count; }

bool CGifDecoder::ReadByte(BYTE* value) {
    if (m_inPos < m_inLen) {
        *value = m_in[m_inPos++];
        return true;
    }
    return ReadBytes(value, 1);
}

// Each sub-block is a length byte and that many bytes; a length of 0 ends the chain. A failed read
// also returns, and the caller meets it again at its next read.
void CGifDecoder::SkipSubBlocks() {
    BYTE data[255];
    for (;;) {
        BYTE len;
        if (!ReadByte(&len) || len == 0 || !ReadBytes(data, len)) return;
    }
}

void CGifDecoder::ReadExtension() {
    BYTE label;
    if (!ReadByte(&label)) return;
    if (label != 0xF9) {
        SkipSubBlocks();
        return;
    }
    BYTE size;
    BYTE data[255] = {};
    if (!ReadByte(&size) || !ReadBytes(data, size)) return;
    // The block holds flags, a two-byte delay and the transparent index. For 0x09, 0x0A, 0x00,
    // 0x03 the disposal method is 2, the delay 10 and the transparent index 3. Fields beyond the
    // stated size count as absent.
    const int flags = size >= 1 ? data[0] : 0;
    int delay = size >= 3 ? Word(data + 1) : 0;
    if (delay == 255) delay = 5;
    m_nDelay = delay;
    // A control block without the transparency flag says the next image has no transparent colour.
    m_nTransparent = (flags & 1) && size >= 4 ? data[3] : -1;
    m_nNextTransparent = m_nTransparent;
    m_nNextDisposal = (flags >> 2) & 7;
    // Normally just the terminator; a block longer than it said is skipped whole.
    SkipSubBlocks();
}

// The buffered bytes belong to the old position and must be dropped with the move. The file must
// be open.
bool CGifDecoder::SeekTo(long offset) {
    m_inPos = m_inLen = 0;
    m_bFileEnd = false;
    try {
        m_pFile->Seek(offset, CFile::begin);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// The table flagged in a screen or image descriptor into table: its entry count, 0 for none, -1 cut short.
int CGifDecoder::ReadColorTableOf(int flags, int* table) {
    if (!(flags & 0x80)) return 0;
    // The low three bits give 2 to 256 entries: a value of 1 means 4 entries, or 12 bytes, and 7
    // means 256, which just fills rgb. Entries of table past the count keep their former values.
    const int count = 2 << (flags & 7);
    BYTE rgb[768];
    if (!ReadBytes(rgb, 3 * static_cast<size_t>(count))) return -1;
    ReadColorTable(rgb, count, table);
    return count;
}

// Reads the header, the screen and the global table and chooses the key colour; the reader is left
// at the first block.
int CGifDecoder::Start() {
    Reset();
    if (!m_pFile || !SeekTo(0)) return m_nError = kShortRead;
    BYTE header[13];
    // The signature is read on its own, so that a file of another kind with at least 6 bytes gives
    // -1 even if it is too short for the screen descriptor.
    if (!ReadBytes(header, 6)) return kShortRead;
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) return -1;
    if (!ReadBytes(header + 6, 7)) return kShortRead;
    const int screenWidth = Word(header + 6), screenHeight = Word(header + 8);
    if (screenWidth == 0 || screenHeight == 0) return 1;
    const int globalCount = ReadColorTableOf(header[10], m_global);
    if (globalCount < 0) return kShortRead;
    m_rcFrame = RECT{0, 0, screenWidth, screenHeight};
    // Looking ahead is no reading of the images: a short read there is the images' to report.
    const int error = m_nError;
    m_crTransparent = ChooseKeyColor(globalCount);
    m_nError = error;
    // The look ahead has moved the reader far past this point. The first block follows the 13
    // header bytes and the table: with 4 entries it starts at offset 25.
    if (!SeekTo(13 + 3 * globalCount)) return m_nError = kShortRead;
    return 0;
}

// Every image of the file shares the key, so it must be a colour that no image shows: one image's
// transparent entry may be another image's opaque colour.
int CGifDecoder::ChooseKeyColor(int globalCount) {
    // One flag for each 24-bit colour, indexed by the colour itself; table entries never exceed
    // 0xFFFFFF.
    std::vector<bool> shown(1u << 24);
    bool named = false;
    int first = 0;
    int transparent = -1;
    for (;;) {
        BYTE introducer;
        if (!ReadByte(&introducer) || introducer == 0x3B) break;
        if (introducer == 0x21) {
            BYTE label;
            if (!ReadByte(&label)) break;
            if (label == 0xF9) {
                BYTE size;
                BYTE data[255] = {};
                if (!ReadByte(&size) || !ReadBytes(data, size)) break;
                transparent = (data[0] & 1) && size >= 4 ? data[3] : -1;
            }
            SkipSubBlocks();
            continue;
        }
        if (introducer != 0x2C) continue;
        BYTE desc[9];
        if (!ReadBytes(desc, 9)) break;
        int table[256];
        std::memcpy(table, m_global, sizeof table);
        int count = globalCount;
        if (desc[8] & 0x80) count = ReadColorTableOf(desc[8], table);
        BYTE codeSize;
        if (count < 0 || !ReadByte(&codeSize)) break;
        SkipSubBlocks();
        // The pixels are not unpacked here, so each entry but the transparent one counts as shown,
        // whether or not a pixel uses it.
        for (int i = 0; i < count; ++i)
            if (i != transparent) shown[static_cast<DWORD>(table[i])] = true;
        if (transparent >= 0 && !named) {
            named = true;
            first = table[transparent];
        }
        transparent = -1;
    }
    if (named && !shown[static_cast<DWORD>(first)]) return first;
    DWORD key = kGreen;
    // Steps upward from green and wraps after 0xFFFFFF: with 0x00FF00 and 0x00FF01 taken, the key
    // is 0x00FF02. The count of tries ends the search even if every colour is taken.
    for (DWORD tries = 0; tries < shown.size() && shown[key]; ++tries) key = (key + 1) & 0xFFFFFF;
    return static_cast<int>(key);
}

int CGifDecoder::Decode(int image) {
    int index = image;
    // The import reads the images in turn: each goes on from the picture the one before left.
    if (!(m_pSurface && m_nShown > 0 && image == m_nShown + 1)) {
        const int started = Start();
        if (started != 0) return started;
        index = 1;
    }
    // Stays 0 until the wanted image is complete, so after a failure or the end of the file the
    // next call composes from the first image instead of going on from a half-made picture.
    m_nShown = 0;
    for (;;) {
        BYTE introducer;
        if (!ReadByte(&introducer)) return kShortRead;
        if (introducer == 0x3B) return 1;
        if (introducer == 0x21) {
            ReadExtension();
            continue;
        }
        if (introducer != 0x2C) continue;

        BYTE desc[9];
        if (!ReadBytes(desc, 9)) return kShortRead;
        ImageDescriptor d{Word(desc), Word(desc + 2), Word(desc + 4), Word(desc + 6), 0};
        const int flags = desc[8];
        std::memcpy(m_colors, m_global, sizeof m_colors);
        if (ReadColorTableOf(flags, m_colors) < 0) return kShortRead;
        BYTE codeSize;
        if (!ReadByte(&codeSize)) return kShortRead;
        if (codeSize < 2 || codeSize > 11) return -1;
        d.minCodeSize = codeSize;
        m_bInterlaced = (flags & 0x40) != 0;
        // Only a fresh start meets index 1; going on begins at 2 or above and must keep the
        // picture already there.
        if (index == 1 && MakeSurface() != 0) return kOutOfMemory;
        ComposeImage(d);
        // A control block speaks for the one image after it.
        m_nNextTransparent = -1;
        m_nNextDisposal = kNoDisposal;
        if (index == image) {
            // Looks at the finished picture, since a later image may have covered the key-coloured
            // pixels or a disposal brought them back.
            m_bTransparent = HasKeyPixels();
            m_nShown = image;
            return 0;
        }
        ++index;
    }
}

// The screen's surface, wholly key-coloured: before the first image nothing shows.
int CGifDecoder::MakeSurface() {
    const int width = m_rcFrame.right, height = m_rcFrame.bottom;
    SIZE size{};
    if (m_pSurface) m_pSurface->GetSize(&size);
    if (!m_pSurface || size.cx != width || size.cy != height) {
        if (!m_pSurface) m_pSurface = new CDibSurface;
        // Unpadded rows are exactly width pixels apart, which the pixel arithmetic in FillKey,
        // WriteRows and HasKeyPixels relies on.
        if (m_pSurface->Create(width, height, 32, FALSE) != 0) {
            delete m_pSurface;
            m_pSurface = nullptr;
            return kOutOfMemory;
        }
    }
    FillKey(m_rcFrame);
    m_nShownDisposal = kNoDisposal;
    m_before.clear();
    return 0;
}

// r: left, top, right, bottom, inside the screen.
void CGifDecoder::FillKey(const RECT& r) {
    const int width = m_rcFrame.right, height = m_rcFrame.bottom;
    DWORD* bits = static_cast<DWORD*>(m_pSurface->GetBits());
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows are stored bottom first: on a screen 10 high, row 0 from the top is stored row 9.
        DWORD* row = bits + static_cast<size_t>(height - 1 - y) * width;
        std::fill(row + r.left, row + r.right, static_cast<DWORD>(m_crTransparent));
    }
}

// What the shown image asked for once the next one comes: 0 and 1 leave it, 2 clears its rectangle,
// 3 brings back the picture from before it.
void CGifDecoder::Dispose() {
    if (m_nShownDisposal == 2) FillKey(m_rcShown);
    const size_t pixels = static_cast<size_t>(m_rcFrame.right) * m_rcFrame.bottom;
    if (m_nShownDisposal == 3 && m_before.size() == pixels)
        std::memcpy(m_pSurface->GetBits(), m_before.data(), pixels * sizeof(DWORD));
    m_nShownDisposal = kNoDisposal;
}

void CGifDecoder::ComposeImage(const ImageDescriptor& d) {
    // The earlier image's disposal must come before the copy for method 3 is taken, or that copy
    // would hold pixels due to be removed.
    Dispose();
    const int width = m_rcFrame.right, height = m_rcFrame.bottom;
    // An image reaching past the screen is not drawn: at left 60 and width 50 on a screen 100 wide
    // it would end at 110. It still counts as an image, and its empty rectangle leaves method 2
    // nothing to clear.
    const bool fits = d.width > 0 && d.height > 0 && d.left + d.width <= width && d.top + d.height <= height;
    m_rcShown = fits ? RECT{d.left, d.top, d.left + d.width, d.top + d.height} : RECT{};
    m_nShownDisposal = m_nNextDisposal;
    if (m_nShownDisposal == 3) {
        const DWORD* bits = static_cast<const DWORD*>(m_pSurface->GetBits());
        m_before.assign(bits, bits + static_cast<size_t>(width) * height);
    }
    if (!fits) {
        SkipSubBlocks();
        return;
    }
    StartCodes(d.minCodeSize);
    WriteRows(d);
    EndCodes();
}

void CGifDecoder::WriteRows(const ImageDescriptor& d) {
    const int screenWidth = m_rcFrame.right, screenHeight = m_rcFrame.bottom;
    DWORD* bits = static_cast<DWORD*>(m_pSurface->GetBits());
    // Transparent pixels leave what is beneath them.
    const int transparent = m_nNextTransparent >= 0 && m_nNextTransparent < 256 ? m_nNextTransparent : -1;
    std::vector<BYTE> indexes(static_cast<size_t>(d.width));
    auto writeRow = [&](int row) {
        FillIndexes(indexes.data(), d.width);
        DWORD* out = bits + static_cast<size_t>(screenHeight - 1 - (d.top + row)) * screenWidth + d.left;
        for (int x = 0; x < d.width; ++x)
            if (indexes[x] != transparent) out[x] = static_cast<DWORD>(m_colors[indexes[x]]);
    };
    if (m_bInterlaced) {
        // Rows arrive in four passes: for a height of 10 they are 0, 8, then 4, then 2, 6, then 1,
        // 3, 5, 7, 9.
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = kStart[pass]; row < d.height; row += kStep[pass]) writeRow(row);
    } else {
        for (int row = 0; row < d.height; ++row) writeRow(row);
    }
}

BOOL CGifDecoder::HasKeyPixels() const {
    const DWORD* bits = static_cast<const DWORD*>(m_pSurface->GetBits());
    const DWORD* end = bits + static_cast<size_t>(m_rcFrame.right) * m_rcFrame.bottom;
    return std::find(bits, end, static_cast<DWORD>(m_crTransparent)) != end;
}

void CGifDecoder::StartCodes(int minCodeSize) {
    m_nMinCodeSize = minCodeSize;
    m_nClear = 1 << minCodeSize;
    m_nEnd = m_nClear + 1;
    m_nBlockPos = m_nBlockLen = 0;
    m_bitBuffer = 0;
    m_nBits = 0;
    m_bDataEnd = false;
    m_bDone = false;
    m_bStarting = true;
    m_nStack = 0;
    // Comes after the clear code and minimum size are set, because the table's limits derive from
    // them.
    ResetTable();
}

// For a minimum size of 8, codes start at 9 bits, the limit is 512 and the first free entry is
// 258. Old entries need no wiping, as codes from m_nNextCode up are not looked up.
void CGifDecoder::ResetTable() {
    m_nCodeSize = m_nMinCodeSize + 1;
    m_nCodeLimit = 2 * m_nClear;
    m_nNextCode = m_nClear + 2;
    m_nStack = 0;
}

bool CGifDecoder::NextSubBlock() {
    if (m_bDataEnd) return false;
    BYTE len;
    if (!ReadByte(&len) || len == 0) {
        m_bDataEnd = true;
        return false;
    }
    const size_t got = ReadSome(m_block, len);
    // A file cut inside the block: what did arrive is still decoded, then the data ends.
    if (got < len) m_bDataEnd = true;
    m_nBlockPos = 0;
    m_nBlockLen = static_cast<int>(got);
    return got > 0;
}

// Codes are packed from the low bit up and may straddle bytes and sub-blocks. When the data runs
// out the end code is returned, which also stops the loop over repeated clear codes in
// FillIndexes.
int CGifDecoder::NextCode() {
    while (m_nBits < m_nCodeSize) {
        if (m_nBlockPos == m_nBlockLen && !NextSubBlock()) return m_nEnd;
        m_bitBuffer |= static_cast<unsigned long long>(m_block[m_nBlockPos++]) << m_nBits;
        m_nBits += 8;
    }
    const int code = static_cast<int>(m_bitBuffer & ((1u << m_nCodeSize) - 1));
    m_bitBuffer >>= m_nCodeSize;
    m_nBits -= m_nCodeSize;
    return code;
}

void CGifDecoder::EndCodes() {
    // Once the terminator has been read, skipping again would take the next block's bytes for
    // lengths. The flag also makes the second call, from ComposeImage after FillIndexes, harmless.
    if (!m_bDataEnd) SkipSubBlocks();
    m_bDataEnd = true;
}

// A string may run past the end of a row; its remainder waits on the stack for the next call.
void CGifDecoder::FillIndexes(BYTE* out, int count) {
    int i = 0;
    while (i < count) {
        while (m_nStack > 0 && i < count) out[i++] = m_stack[--m_nStack];
        if (i == count) break;
        if (m_bDone) {
            // Data that ends early still gives full rows, so the image is completed and Decode can
            // return 0.
            std::memset(out + i, 1, static_cast<size_t>(count - i));
            return;
        }
        int code = NextCode();
        if (m_bStarting || code == m_nClear) {
            m_bStarting = false;
            ResetTable();
            while (code == m_nClear) code = NextCode();
            if (code == m_nEnd) {
                EndCodes();
                m_bDone = true;
                continue;
            }
            // A string must begin with a root; anything else is damage and gives index 1.
            if (code > m_nClear) code = 1;
            m_nFirst = m_nPrevious = code;
            out[i++] = static_cast<BYTE>(code);
            continue;
        }
        if (code == m_nEnd) {
            EndCodes();
            m_bDone = true;
            continue;
        }
        const int incoming = code;
        // With 258 the next free entry and 65 the previous code, an incoming 258 gives 65, 65, and
        // the entry made below is that same string.
        if (code >= m_nNextCode) {
            // Not yet in the table: the previous string followed by its own first index.
            m_stack[m_nStack++] = static_cast<BYTE>(m_nFirst);
            code = m_nPrevious;
        }
        // Every entry's prefix is below the entry, so the walk ends within the table's size.
        while (code > m_nEnd) {
            m_stack[m_nStack++] = m_suffix[code];
            code = m_prefix[code];
        }
        // The walk collects the string from its last index back to its root; the root is pushed
        // last and so comes out first.
        m_nFirst = code;
        m_stack[m_nStack++] = static_cast<BYTE>(code);
        // A full table takes no more entries, and 12-bit codes go on using it until a clear code.
        if (m_nNextCode < 4096) {
            m_prefix[m_nNextCode] = static_cast<WORD>(m_nPrevious);
            m_suffix[m_nNextCode] = static_cast<BYTE>(m_nFirst);
            ++m_nNextCode;
            // Codes widen as soon as the next free entry needs another bit: at 512 they go from 9
            // to 10 bits.
            if (m_nNextCode >= m_nCodeLimit && m_nCodeSize < 12) {
                ++m_nCodeSize;
                m_nCodeLimit *= 2;
            }
        }
        // A code beyond even the entry just made is damage; falling back to root 0 keeps each
        // later prefix below its own entry.
        m_nPrevious = incoming > m_nNextCode - 1 ? 0 : incoming;
    }
}
