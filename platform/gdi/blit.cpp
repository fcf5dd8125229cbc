// Blits with ternary raster operations: BitBlt, StretchBlt, PatBlt, StretchDIBits, SetDIBitsToDevice.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/last_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_reader.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/row_kernels.h"

using namespace qy::gdi;

namespace {

// 32-bit pixels carry their colour in the low 24 bits. Results are masked with this so the top
// byte stays 0 and colours can be compared as whole numbers.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Bits 16 to 23 of a rop are a truth table indexed by pattern, source and destination as 4, 2 and
// 1. The source matters if entries two apart differ: 0xCC against 0xCC >> 2 = 0x33 differs under
// the mask 0x33, while 0xF0 against 0x3C does not.
bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x00330000u) != 0; }
// The same test for entries four apart: 0xF0 differs from 0x0F in the low half, 0xCC and 0x0C
// agree there.
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x000F0000u) != 0; }

// How source pixels become destination values, by GDI's colour rules.
struct Conversion {
    int srcBpp = 32;
    int dstBpp = 32;
    uint32_t rgb1[2] = {0, 0xFFFFFFu};  // 1-bit source -> RGB
    bool nearestToMono = false;          // colour -> 1 bit by nearest table entry (DIB sources)
    uint32_t srcBk = 0;                  // colour -> 1 bit: the source background colour turns white
    const Surface* dst = nullptr;
    uint32_t white = 1, black = 0;

    uint32_t Rgb(uint32_t raw) const { return srcBpp == 1 ? rgb1[raw & 1] : raw & kRgbMask; }
    uint32_t FromRgb(uint32_t rgb) const {
        if (dstBpp == 32) return rgb;
        // Only colour from another DC goes by the background rule, where the match must be exact:
        // with a white background, 0xFEFEFE turns black.
        if (srcBpp == 1 || nearestToMono) return dst->NearestIndex(rgb);
        return rgb == srcBk ? white : black;
    }
};

Conversion MakeConversion(const Surface& src, DeviceContext* srcDc, Surface& dst, DeviceContext& dstDc,
                          bool dibSource) {
    Conversion c;
    c.srcBpp = src.BitsPerPixel();
    c.dstBpp = dst.BitsPerPixel();
    c.dst = &dst;
    c.nearestToMono = dibSource;
    if (c.dstBpp == 1) {
        // These are table indices, not colours. If the destination's entry 0 is white and entry 1
        // black, white becomes 0 and black 1.
        c.white = dst.NearestIndex(0xFFFFFFu);
        c.black = dst.NearestIndex(0);
    }
    if (c.srcBpp == 1) {
        for (int i = 0; i < 2; ++i) {
            if (src.Mono() == MonoKind::ColorTable)
                c.rgb1[i] = src.TableColor(i);
            else if (c.dstBpp == 32)
                // A monochrome bitmap takes the destination's colours: 0 the text colour, 1 the background.
                c.rgb1[i] = dstDc.ResolveColor(i ? dstDc.State().bkColor : dstDc.State().textColor);
            else
                c.rgb1[i] = i ? 0xFFFFFFu : 0u;
        }
    }
    // DIB sources have no DC; srcBk then stays 0 and is not consulted, since nearestToMono decides
    // first.
    if (srcDc) c.srcBk = srcDc->ResolveColor(srcDc->State().bkColor);
    return c;
}

// A copy of part of a surface, for blits whose source and destination overlap.
std::unique_ptr<Surface> CopyPart(const Surface& s, const RECT& r) {
    auto out = Surface::Create(r.right - r.left, r.bottom - r.top, s.BitsPerPixel(), false);
    if (!out) return nullptr;
    // The mono kind and colour table go along, so MakeConversion treats the copy just like the
    // surface it came from.
    out->SetMono(s.Mono());
    out->SetTableColor(0, s.TableColor(0));
    out->SetTableColor(1, s.TableColor(1));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out->Set(x - r.left, y - r.top, s.Get(x, y));
    return out;
}

// One blit as handed to Run. The pointers are borrowed, so the caller keeps surfaces and DCs alive
// until Run returns; Run itself may redirect src and shift sx and sy.
struct Blit {
    DeviceContext* dst = nullptr;
    RECT d{};                       // destination, surface coordinates, normalised
    const Surface* src = nullptr;   // null for pattern-only operations
    DeviceContext* srcDc = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle, normalised
    bool mirrorX = false, mirrorY = false;
    DWORD rop = SRCCOPY;
    int mode = COLORONCOLOR;
    bool dibSource = false;
    // MaskBlt: where the mask's bit is 0 the background code applies instead of rop's. The mask pixel
    // of destination (x, y) is (mx + x - d.left, my + y - d.top).
    const Surface* mask = nullptr;
    int mx = 0, my = 0;
    // 0xAA is the code whose result is the destination itself, so pixels under clear mask bits
    // stay as they are.
    uint8_t backCode = 0xAA;
};

// Source columns (or rows) [first, last) for destination columns from..to-1 (counted from the
// destination's edge, stored from index 0); -1 where the source runs out.
void MapAxis(int from, int to, int dstLen, int srcStart, int srcLen, int srcLimit, bool mirror, bool box,
             std::vector<int>& first, std::vector<int>& last) {
    first.assign(static_cast<size_t>(to - from), -1);
    last.assign(static_cast<size_t>(to - from), -1);
    for (int i = from; i < to; ++i) {
        // Mirroring counts from the far edge: with dstLen 4, column 0 takes the place of column 3.
        const int k = mirror ? dstLen - 1 - i : i;
        int a, b;
        if (box) {
            // Boxes meet without gaps or overlap: 10 source columns onto 3 give [0,3), [3,6) and
            // [6,10). The products need 64 bits.
            a = static_cast<int>(int64_t{k} * srcLen / dstLen);
            // At least one column wide, for an axis that grows while the other one shrinks.
            b = std::max(a + 1, static_cast<int>(int64_t{k + 1} * srcLen / dstLen));
        } else {
            // Samples at the middle of the destination pixel: 2 source columns onto 4 give 0, 0,
            // 1, 1.
            a = static_cast<int>((int64_t{2} * k + 1) * srcLen / (int64_t{2} * dstLen));
            b = a + 1;
        }
        a += srcStart, b += srcStart;
        // A box half outside the source keeps the part inside; one wholly outside leaves the -1
        // entries.
        a = std::max(a, 0), b = std::min(b, srcLimit);
        if (a < b) first[static_cast<size_t>(i - from)] = a, last[static_cast<size_t>(i - from)] = b;
    }
}

// Turns a block of source pixels into one RGB value. The ranges must not be empty, or the average
// would divide by zero; MapAxis marks such entries -1 and GeneralPiece skips them.
uint32_t Combine(const Surface& s, const Conversion& c, int mode, int x0, int x1, int y0, int y1) {
    if (x1 - x0 == 1 && y1 - y0 == 1) return c.Rgb(s.Get(x0, y0));
    if (mode == HALFTONE) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t v = c.Rgb(s.Get(x, y));
                r += (v >> 16) & 0xFF, g += (v >> 8) & 0xFF, b += v & 0xFF, ++n;
            }
        // Adding n / 2 rounds to nearest: the mean of 0 and 255 becomes (255 + 1) / 2 = 128.
        return static_cast<uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
    }
    // AND keeps dark pixels when shrinking, OR keeps light ones, so each starts from the value
    // that leaves the first pixel unchanged. COLORONCOLOR does not get this far, as its blocks are
    // single pixels.
    uint32_t acc = mode == BLACKONWHITE ? kRgbMask : 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t v = c.Rgb(s.Get(x, y));
            acc = mode == BLACKONWHITE ? (acc & v) : (acc | v);
        }
    return acc;
}

// The source-only operations that have row kernels.
bool SourceRowOp(uint8_t code, RowOp* op) {
    // The cases are truth-table bytes, as in SRCCOPY's 0xCC. On false, op is left unset.
    switch (code) {
    case 0xCC: *op = RowOp::Copy; return true;
    case 0x66: *op = RowOp::Xor; return true;
    case 0x88: *op = RowOp::And; return true;
    case 0xEE: *op = RowOp::Or; return true;
    case 0x33: *op = RowOp::NotCopy; return true;
    default: return false;
    }
}

// The fast paths of unstretched blits on 32-bit destinations; false when the general path must run.
bool FastPiece(Blit& b, Surface& dst, const Conversion& conv, const std::optional<Ink>& pat, const RECT& r) {
    if (dst.BitsPerPixel() != 32) return false;
    // Adding these to a destination position gives the source position, which holds only while
    // sizes match and nothing is mirrored; that is checked before they are used.
    const int dx = b.sx - b.d.left, dy = b.sy - b.d.top;
    const uint8_t code = static_cast<uint8_t>(b.rop >> 16);
    if (!b.src) {
        const bool solid = pat && pat->solid;
        uint32_t fill;
        switch (code) {
        case 0x00: fill = 0; break;
        case 0xFF: fill = kRgbMask; break;
        // A patterned brush differs from pixel to pixel and is left to GeneralPiece.
        case 0xF0: if (!solid) return false; fill = pat->value; break;
        // Inverting also sets the unused top byte, hence the mask.
        case 0x55:
            for (int y = r.top; y < r.bottom; ++y)
                for (uint32_t *p = dst.Row32(y) + r.left, *e = dst.Row32(y) + r.right; p != e; ++p) *p = ~*p & kRgbMask;
            return true;
        case 0x5A:
            if (!solid) return false;
            for (int y = r.top; y < r.bottom; ++y)
                for (uint32_t *p = dst.Row32(y) + r.left, *e = dst.Row32(y) + r.right; p != e; ++p) *p ^= pat->value;
            return true;
        default: return false;
        }
        // The kernels start at the top row and move down by DownStep bytes, so they don't depend
        // on the order of rows in memory.
        Fill32(reinterpret_cast<uint8_t*>(dst.Row32(r.top) + r.left), dst.DownStep(),
               r.right - r.left, r.bottom - r.top, fill);
        return true;
    }
    if (b.sw != b.d.right - b.d.left || b.sh != b.d.bottom - b.d.top || b.mirrorX || b.mirrorY) return false;
    RowOp op;
    if (!SourceRowOp(code, &op)) return false;
    const Surface& src = *b.src;
    const int n = r.right - r.left;
    if (src.BitsPerPixel() == 32) {
        const ptrdiff_t dStep = dst.DownStep();
        const ptrdiff_t sStep = src.DownStep();
        Rect32Op(op, reinterpret_cast<uint8_t*>(dst.Row32(r.top) + r.left), dStep,
                 reinterpret_cast<const uint8_t*>(src.Row32(r.top + dy) + r.left + dx), sStep, n, r.bottom - r.top);
        return true;
    }
    // 1-bit source: pixels up to a byte boundary one by one, then whole bytes, then the rest. The source
    // column is the same in every row, so the split is too.
    const uint32_t c0 = conv.rgb1[0], flip = conv.rgb1[0] ^ conv.rgb1[1];
    const int sx0 = r.left + dx;
    // Pixels up to the next source byte boundary, no more than the piece holds. Starting at source
    // column 5 with n = 20: lead 3, then 2 whole bytes, tail 1.
    const int lead = std::min(n, (8 - (sx0 & 7)) & 7);
    const int bytes = (n - lead) / 8;
    const int tail = n - lead - bytes * 8;
    auto pixels = [&](int y, int x, int count) {
        const uint8_t* s = src.Row(y + dy);
        uint32_t* d = dst.Row32(y);
        for (int sx = x + dx; count > 0; --count, ++x, ++sx) {
            // The leftmost pixel is the highest bit of a byte. Subtracting the bit from 0 gives a
            // mask of all ones or all zeros for flip.
            const uint32_t v = c0 ^ (flip & (0u - ((s[sx >> 3] >> (7 - (sx & 7))) & 1u)));
            // Single pixels go through the same kernel family, so the ends obey the same operation
            // as the whole bytes.
            Rect32Op(op, reinterpret_cast<uint8_t*>(d + x), 0, reinterpret_cast<const uint8_t*>(&v), 0, 1, 1);
        }
    };
    if (lead || tail)
        for (int y = r.top; y < r.bottom; ++y) {
            pixels(y, r.left, lead);
            pixels(y, r.left + lead + bytes * 8, tail);
        }
    if (bytes > 0) {
        const ptrdiff_t dStep = dst.DownStep();
        const ptrdiff_t sStep = src.DownStep();
        Rect1Op(op, reinterpret_cast<uint8_t*>(dst.Row32(r.top) + r.left + lead), dStep,
                src.Row(r.top + dy) + ((sx0 + lead) >> 3), sStep, bytes, r.bottom - r.top, c0, flip);
    }
    return true;
}

// The mask bit of destination (x, y) of a MaskBlt.
inline bool MaskBit(const Blit& b, int x, int y) {
    // Does no bounds check; Run has already cut the area to the mask's size.
    const int mx = b.mx + x - b.d.left, my = b.my + y - b.d.top;
    return (b.mask->Row(my)[mx >> 3] >> (7 - (mx & 7))) & 1;
}

// MaskBlt of a 32-bit source onto a 32-bit destination with the source under set bits and the
// destination elsewhere: whole mask bytes through the row kernel, the pixels at either end one by one.
bool MaskedFastPiece(const Blit& b, Surface& dst, const RECT& r) {
    // Only the pair 0xCC and 0xAA amounts to "copy or leave alone"; any other pair of codes goes
    // to MaskedGeneralPiece.
    if (dst.BitsPerPixel() != 32 || !b.src || b.src->BitsPerPixel() != 32 || (b.rop >> 16 & 0xFF) != 0xCC ||
        b.backCode != 0xAA)
        return false;
    const Surface& src = *b.src;
    const int dx = b.sx - b.d.left, dy = b.sy - b.d.top;
    const int n = r.right - r.left;
    const int mx0 = b.mx + r.left - b.d.left;
    // Here the split follows the mask's bytes, not the source's: mask column 6 with n = 12 gives
    // lead 2, one byte, and 2 pixels at the end.
    const int lead = std::min(n, (8 - (mx0 & 7)) & 7);
    const int bytes = (n - lead) / 8;
    auto pixels = [&](int y, int x, int count) {
        const uint32_t* s = src.Row32(y + dy);
        uint32_t* d = dst.Row32(y);
        for (; count > 0; --count, ++x)
            if (MaskBit(b, x, y)) d[x] = s[x + dx] & kRgbMask;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        pixels(y, r.left, lead);
        pixels(y, r.left + lead + bytes * 8, n - lead - bytes * 8);
    }
    if (bytes > 0) {
        const int x = r.left + lead;
        MaskedCopy32(reinterpret_cast<uint8_t*>(dst.Row32(r.top) + x), dst.DownStep(),
                     reinterpret_cast<const uint8_t*>(src.Row32(r.top + dy) + x + dx), src.DownStep(),
                     b.mask->Row(b.my + r.top - b.d.top) + ((mx0 + lead) >> 3), b.mask->DownStep(), bytes,
                     r.bottom - r.top);
    }
    return true;
}

// MaskBlt pixel by pixel: each pixel takes the code its mask bit picks.
void MaskedGeneralPiece(const Blit& b, Surface& dst, const Conversion& conv, const std::optional<Ink>& pat,
                        const RECT& r) {
    const uint8_t fore = static_cast<uint8_t>(b.rop >> 16);
    const uint32_t mask = dst.BitsPerPixel() == 32 ? kRgbMask : 1u;
    // A fixed offset is enough because MaskBlt takes one width and height for source and
    // destination.
    const int dx = b.sx - b.d.left, dy = b.sy - b.d.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t s = b.src ? conv.FromRgb(conv.Rgb(b.src->Get(x + dx, y + dy))) : 0;
            const uint32_t p = pat ? pat->At(x, y) : 0;
            // Rop3 works bit by bit on values already in the destination's format; the mask strips
            // bits outside it, so a 1-bit pixel ends as 0 or 1.
            dst.Set(x, y, Rop3(MaskBit(b, x, y) ? fore : b.backCode, p, s, dst.Get(x, y)) & mask);
        }
}

// Stretched blits of one source pixel per destination pixel onto 32-bit destinations: each row's
// source pixels are gathered, then combined by the row kernel. False when the general path must run.
// The maps cover the destination from (mapLeft, mapTop) on.
bool StretchedPiece(Blit& b, Surface& dst, const Conversion& conv, const RECT& r, int mapLeft, int mapTop,
                    const std::vector<int>& cf, const std::vector<int>& rf, std::vector<uint32_t>& row) {
    RowOp op;
    if (dst.BitsPerPixel() != 32 || !SourceRowOp(static_cast<uint8_t>(b.rop >> 16), &op)) return false;
    const size_t first = static_cast<size_t>(r.left - mapLeft), n = static_cast<size_t>(r.right - r.left);
    // Checked before anything is drawn, so that GeneralPiece can take over the whole piece and
    // skip the columns that have no source.
    for (size_t i = first; i < first + n; ++i)
        if (cf[i] < 0) return false;
    row.resize(n);
    const Surface& src = *b.src;
    // Rows drawn from the same source row (a stretch downwards) gather it once.
    int gathered = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        const int sy = rf[static_cast<size_t>(y - mapTop)];
        // Rows beyond the source keep what the destination held.
        if (sy < 0) continue;
        // gathered starts at -1, which no usable row equals, so the first row is always fetched.
        // Enlarging 2 rows to 6 gathers twice and draws six times.
        if (sy != gathered && src.BitsPerPixel() == 32) {
            const uint32_t* s = src.Row32(sy);
            for (size_t i = 0; i < n; ++i) row[i] = s[cf[first + i]];
        } else if (sy != gathered) {
            const uint8_t* s = src.Row(sy);
            for (size_t i = 0; i < n; ++i) {
                const int sx = cf[first + i];
                // The colours are looked up before the kernel runs, so a 1-bit source uses the
                // same 32-bit operation.
                row[i] = conv.rgb1[(s[sx >> 3] >> (7 - (sx & 7))) & 1];
            }
        }
        gathered = sy;
        Rect32Op(op, reinterpret_cast<uint8_t*>(dst.Row32(y) + r.left), 0, reinterpret_cast<const uint8_t*>(row.data()),
                 0, static_cast<int>(n), 1);
    }
    return true;
}

// The maps cover the destination from (mapLeft, mapTop) on.
void GeneralPiece(Blit& b, Surface& dst, const Conversion& conv, const std::optional<Ink>& pat, const RECT& r,
                  int mapLeft, int mapTop, const std::vector<int>& cf, const std::vector<int>& cl,
                  const std::vector<int>& rf, const std::vector<int>& rl) {
    const uint8_t code = static_cast<uint8_t>(b.rop >> 16);
    const uint32_t mask = dst.BitsPerPixel() == 32 ? kRgbMask : 1u;
    for (int y = r.top; y < r.bottom; ++y) {
        const size_t j = static_cast<size_t>(y - mapTop);
        // The maps are empty for pattern-only operations, so b.src must be tested before they are
        // indexed.
        if (b.src && rf[j] < 0) continue;
        for (int x = r.left; x < r.right; ++x) {
            const size_t i = static_cast<size_t>(x - mapLeft);
            uint32_t s = 0;
            if (b.src) {
                if (cf[i] < 0) continue;
                // Blocks are combined as RGB and only then converted, so a 1-bit destination gets
                // the colour of the combined result.
                s = conv.FromRgb(Combine(*b.src, conv, b.mode, cf[i], cl[i], rf[j], rl[j]));
            }
            const uint32_t p = pat ? pat->At(x, y) : 0;
            dst.Set(x, y, Rop3(code, p, s, dst.Get(x, y)) & mask);
        }
    }
}

// Draws a filled-in Blit through the destination's clip, trying the quick paths before the general
// one. Empty destinations, a missing target and clipped-away blits count as success; FALSE means
// the copy of an overlapping source could not be made.
BOOL Run(Blit& b) {
    Surface* dst = b.dst->Target();
    if (!dst) return TRUE;
    if (b.d.left >= b.d.right || b.d.top >= b.d.bottom) return TRUE;
    std::unique_ptr<Surface> copy;
    // Reading and writing one surface could pick up pixels already drawn, so the source is copied
    // first, whether or not the rectangles meet.
    if (b.src == dst) {
        const RECT part{std::max(b.sx, 0), std::max(b.sy, 0), std::min(b.sx + b.sw, dst->Width()),
                        std::min(b.sy + b.sh, dst->Height())};
        if (part.left >= part.right || part.top >= part.bottom) return TRUE;
        copy = CopyPart(*dst, part);
        if (!copy) return FALSE;
        b.src = copy.get();
        // Positions now count from the copy's corner: sx 10 becomes 0, while sx -3 stays -3
        // because the part starts at 0. sw and sh keep their full size, or the scale would change.
        b.sx -= part.left, b.sy -= part.top;
    }
    std::optional<Ink> pat;
    // Either code of a MaskBlt may need the brush, even when the foreground alone does not.
    if (UsesPattern(b.rop) || (b.mask && UsesPattern(DWORD{b.backCode} << 16))) {
        pat = b.dst->BrushInk(b.dst->State().brush.get(), true);
        if (!pat) {
            // A null brush paints like a black pattern.
            pat = Ink{};
            pat->value = 0;
        }
    }
    Conversion conv;
    if (b.src) conv = MakeConversion(*b.src, b.srcDc, *dst, *b.dst, b.dibSource);

    // Each destination pixel needs a source pixel inside the source surface.
    const int dw = b.d.right - b.d.left, dh = b.d.bottom - b.d.top;
    std::vector<int> cf, cl, rf, rl;
    RECT area = b.d;
    const bool stretched = b.src && (b.sw != dw || b.sh != dh || b.mirrorX || b.mirrorY);
    if (b.src && !stretched) {
        // Cuts the destination to where the source has pixels: with d.left 100 and sx -5, source
        // column 0 falls on 105. Stretched blits get this from the -1 entries of the maps instead.
        area.left = std::max<int>(area.left, b.d.left - b.sx);
        area.top = std::max<int>(area.top, b.d.top - b.sy);
        area.right = std::min<int>(area.right, b.d.left - b.sx + b.src->Width());
        area.bottom = std::min<int>(area.bottom, b.d.top - b.sy + b.src->Height());
    }
    if (b.mask) {
        // Outside the mask nothing is drawn.
        area.left = std::max<int>(area.left, b.d.left - b.mx);
        area.top = std::max<int>(area.top, b.d.top - b.my);
        area.right = std::min<int>(area.right, b.d.left - b.mx + b.mask->Width());
        area.bottom = std::min<int>(area.bottom, b.d.top - b.my + b.mask->Height());
    }
    bool mapped = false;
    // Shrinking in any mode but COLORONCOLOR combines several source pixels into each destination pixel.
    const bool combine = b.src && b.mode != COLORONCOLOR && (b.sw > dw || b.sh > dh);
    std::vector<uint32_t> gathered;
    const Region& clip = b.dst->EffectiveClip();
    // Only the part that can show is mapped, however large the destination.
    const RECT box = clip.Box();
    // The maps start at this rectangle's corner, which is why shown.left and shown.top go to the
    // functions that index them.
    const RECT shown{std::max(box.left, area.left), std::max(box.top, area.top), std::min(box.right, area.right),
                     std::min(box.bottom, area.bottom)};
    for (const RECT& c : clip.Rects()) {
        RECT r{std::max(c.left, area.left), std::max(c.top, area.top), std::min(c.right, area.right),
               std::min(c.bottom, area.bottom)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        b.dst->NoteDrawn(r);
        if (b.mask) {
            if (!MaskedFastPiece(b, *dst, r)) MaskedGeneralPiece(b, *dst, conv, pat, r);
            continue;
        }
        // On false FastPiece has drawn nothing, and the same holds for StretchedPiece. This must
        // stay so: an XOR begun there and repeated below would be applied twice.
        if (!stretched && FastPiece(b, *dst, conv, pat, r)) continue;
        // The maps are built at the first piece that needs them and serve the remaining clip
        // rectangles, since they cover the whole shown area.
        if (b.src && !mapped) {
            MapAxis(shown.left - b.d.left, shown.right - b.d.left, dw, b.sx, b.sw, b.src->Width(), b.mirrorX, combine,
                    cf, cl);
            MapAxis(shown.top - b.d.top, shown.bottom - b.d.top, dh, b.sy, b.sh, b.src->Height(), b.mirrorY, combine,
                    rf, rl);
            mapped = true;
        }
        if (stretched && !combine && StretchedPiece(b, *dst, conv, r, shown.left, shown.top, cf, rf, gathered)) continue;
        GeneralPiece(b, *dst, conv, pat, r, shown.left, shown.top, cf, cl, rf, rl);
    }
    return TRUE;
}

// Fills in the destination of a blit from logical coordinates; negative sizes mirror.
void SetDest(Blit& b, DeviceContext& dc, int x, int y, int w, int h) {
    const POINT p = dc.ToSurface(POINT{x, y});
    // Only the corner goes through ToSurface; the size is added afterwards, in 64 bits, so a huge
    // width is clamped instead of overflowing.
    const LONG ex = ClampCoord(int64_t{p.x} + w), ey = ClampCoord(int64_t{p.y} + h);
    // A surface x of 50 with w = -20 becomes columns 30 to 49, with mirrorX set.
    b.d = RECT{std::min(p.x, ex), std::min(p.y, ey), std::max(p.x, ex), std::max(p.y, ey)};
    b.mirrorX = w < 0;
    b.mirrorY = h < 0;
}

void SetSource(Blit& b, int sx, int sy, int sw, int sh) {
    const LONG ex = ClampCoord(int64_t{sx} + sw), ey = ClampCoord(int64_t{sy} + sh);
    b.sx = std::min<LONG>(sx, ex), b.sy = std::min<LONG>(sy, ey);
    b.sw = std::max<LONG>(sx, ex) - b.sx, b.sh = std::max<LONG>(sy, ey) - b.sy;
    // Toggles what SetDest assigned, so SetDest must run first. Two negative widths cancel out and
    // the picture is not mirrored.
    if (sw < 0) b.mirrorX = !b.mirrorX;
    if (sh < 0) b.mirrorY = !b.mirrorY;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // There is no source to read, so operations that depend on one are refused.
    if (!dc || UsesSource(rop)) return FALSE;
    Blit b;
    b.dst = dc;
    b.rop = rop;
    SetDest(b, *dc, x, y, w, h);
    return Run(b);
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
    DeviceContext* dc = DeviceContext::FromHandle(hdst);
    if (!dc) return FALSE;
    Blit b;
    b.dst = dc;
    b.rop = rop;
    b.mode = dc->State().stretchMode;
    SetDest(b, *dc, x, y, w, h);
    // hsrc is looked up only when the operation reads a source, so it may be null for a
    // pattern-only one.
    if (UsesSource(rop)) {
        DeviceContext* src = DeviceContext::FromHandle(hsrc);
        if (!src) return FALSE;
        b.src = src->Target();
        if (!b.src) return FALSE;
        b.srcDc = src;
        const POINT s = src->ToSurface(POINT{sx, sy});
        SetSource(b, s.x, s.y, sw, sh);
        if (b.sw == 0 || b.sh == 0) return FALSE;
    }
    return Run(b);
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
    // Passing the same size twice keeps the blit unstretched, and a negative size mirrors both
    // sides, which cancels.
    return StretchBlt(hdst, x, y, w, h, hsrc, sx, sy, w, h, rop);
}

BOOL MaskBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, HBITMAP hmask, int mx, int my,
             DWORD rop) {
    // The low three bytes hold the foreground operation; the top byte is the code for clear mask
    // bits.
    const DWORD fore = rop & 0x00FFFFFFu;
    if (!hmask) return BitBlt(hdst, x, y, w, h, hsrc, sx, sy, fore);
    DeviceContext* dc = DeviceContext::FromHandle(hdst);
    BitmapObject* mask = LookupBitmap(hmask);
    if (!dc || !mask || !mask->surface || mask->surface->BitsPerPixel() != 1 || w < 0 || h < 0) {
        SetLastError(87);  // ERROR_INVALID_PARAMETER
        return FALSE;
    }
    Blit b;
    b.dst = dc;
    b.rop = fore;
    b.backCode = static_cast<uint8_t>(rop >> 24);
    b.mask = mask->surface.get();
    b.mx = mx, b.my = my;
    SetDest(b, *dc, x, y, w, h);
    // The source is required as soon as either of the two codes reads it.
    if (UsesSource(fore) || UsesSource(DWORD{b.backCode} << 16)) {
        DeviceContext* src = DeviceContext::FromHandle(hsrc);
        if (!src || !src->Target()) return FALSE;
        b.src = src->Target();
        b.srcDc = src;
        const POINT s = src->ToSurface(POINT{sx, sy});
        SetSource(b, s.x, s.y, w, h);
    }
    return Run(b);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return 0;
    Blit b;
    b.dst = dc;
    b.rop = rop;
    b.mode = dc->State().stretchMode;
    b.dibSource = true;
    SetDest(b, *dc, x, y, w, h);
    // Declared outside the block because b.src points at it until Run has finished.
    std::unique_ptr<Surface> src;
    if (UsesSource(rop)) {
        DibReader dib;
        if (!dib.Open(info, bits, usage, dc, 0, -1)) {
            SetLastError(87);  // ERROR_INVALID_PARAMETER
            return 0;
        }
        // The source rectangle counts rows from the bottom of a bottom-up bitmap.
        const int ssx = ClampCoord(std::min<int64_t>(sx, int64_t{sx} + sw));
        const int ssw = ClampCoord(std::llabs(int64_t{sw})), ssh = ClampCoord(std::llabs(int64_t{sh}));
        const int low = ClampCoord(std::min<int64_t>(sy, int64_t{sy} + sh));
        // Turns a row counted from the bottom into one counted from the top: height 100, sy 10 and
        // sh 20 give 100 - 10 - 20 = 70, so rows 70 to 89.
        const int top = dib.BottomUp() ? ClampCoord(int64_t{dib.Height()} - low - ssh) : low;
        if (ssw == 0 || ssh == 0) return 0;
        // Only the part of the source rectangle inside the bitmap is converted.
        const RECT part{std::max(ssx, 0), std::max(top, 0), std::min(ssx + ssw, dib.Width()),
                        std::min(top + ssh, dib.Height())};
        // A source rectangle wholly off the bitmap draws nothing but still reports its rows.
        if (part.left >= part.right || part.top >= part.bottom) return ssh;
        src = dib.ToSurface(part);
        if (!src) return 0;
        b.src = src.get();
        // The size stays that of the whole rectangle to keep the scale. ssx = -4 gives part.left 0
        // and b.sx -4, and Run leaves out the missing columns.
        b.sx = ssx - part.left, b.sy = top - part.top, b.sw = ssw, b.sh = ssh;
        if (sw < 0) b.mirrorX = !b.mirrorX;
        if (sh < 0) b.mirrorY = !b.mirrorY;
    }
    return Run(b) ? ClampCoord(std::llabs(int64_t{sh})) : 0;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // The values are cast to int below, so anything beyond its range is turned away first.
    if (!dc || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || startScan > 0x7FFFFFFFu || lines > 0x7FFFFFFFu) return 0;
    DibReader dib;
    if (!dib.Open(info, bits, usage, dc, static_cast<int>(startScan), static_cast<int>(lines))) {
        SetLastError(87);  // ERROR_INVALID_PARAMETER
        return 0;
    }
    if (lines == 0 || w == 0 || h == 0) return static_cast<int>(lines);
    // Destination row j shows bitmap row sy + h - 1 - j counted from the bottom (from the top when top-down);
    // only the rows the caller handed over are drawn.
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    // Bitmap rows lo up to but not including hi are available, ending at the bitmap's height even
    // if more lines are announced.
    const int64_t lo = startScan, hi = std::min<int64_t>(int64_t{startScan} + lines, dib.Height());
    int64_t firstJ, lastJ;
    if (dib.BottomUp())
        firstJ = std::max<int64_t>(0, int64_t{sy} + ih - hi), lastJ = std::min<int64_t>(ih - 1, int64_t{sy} + ih - 1 - lo);
    else
        firstJ = std::max<int64_t>(0, lo - sy), lastJ = std::min<int64_t>(ih - 1, hi - 1 - sy);
    if (lastJ < firstJ) return static_cast<int>(lines);
    // Converts the first visible row to one counted from the top, as part needs: in the bottom-up
    // example with a height of 10, 9 - 6 = 3.
    const int64_t topRow = dib.BottomUp() ? dib.Height() - 1 - (int64_t{sy} + ih - 1 - firstJ) : int64_t{sy} + firstJ;
    const RECT part{std::max(sx, 0), static_cast<LONG>(topRow), static_cast<LONG>(std::min<int64_t>(int64_t{sx} + iw, dib.Width())),
                    static_cast<LONG>(topRow + (lastJ - firstJ + 1))};
    if (part.left >= part.right) return static_cast<int>(lines);
    auto src = dib.ToSurface(part);
    if (!src) return 0;
    Blit b;
    b.dst = dc;
    b.rop = SRCCOPY;
    b.dibSource = true;
    b.src = src.get();
    // Moves the corner by whatever was cut off: sx = -5 makes part.left 0, so drawing starts at x
    // + 5, and firstJ does the same for rows.
    const POINT p = dc->ToSurface(POINT{ClampCoord(int64_t{x} + part.left - sx), ClampCoord(int64_t{y} + firstJ)});
    b.d = RECT{p.x, p.y, p.x + (part.right - part.left), p.y + (part.bottom - part.top)};
    b.sw = part.right - part.left;
    b.sh = part.bottom - part.top;
    Run(b);
    // Reports the scan lines handed over, not the number drawn.
    return static_cast<int>(lines);
}
