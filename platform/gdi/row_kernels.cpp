/*
 * Combines, masks, fills and copies rectangles of 32-bit pixels row by row. The public functions
 * choose the operation once and pass it as a lambda to a template, so each operation gets its own
 * inner loop without a branch per pixel. One-bit sources and masks are widened to a word per pixel
 * through a shared table, which lets those loops run on vectors. The masked copy picks between two
 * implementations at run time. Nothing here checks bounds, so callers pass rectangles already cut
 * to both surfaces.
 */
#include "platform/gdi/row_kernels.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif

namespace qy::gdi {

namespace {

// Keeps the 24 colour bits and clears the top byte of a pixel.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// For each byte of a 1-bit row, its eight pixels as all-ones or all-zero words, leftmost first.
const std::array<std::array<uint32_t, 8>, 256>& BitMasks() {
    static const auto table = [] {
        // Byte 0xA0 has bits 7 and 5 set, so its entry has all-ones words at pixels 0 and 2 and
        // zeros elsewhere.
        std::array<std::array<uint32_t, 8>, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) t[b][k] = (b >> (7 - k)) & 1 ? ~0u : 0u;
        return t;
    }();
    return table;
}

// Steps are in bytes and may be negative, so the pointers advance as bytes and are cast anew for
// each row. __restrict promises the compiler that the rows don't overlap; overlapping buffers
// would break that promise.
template <class Op>
inline void Rect32(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n, int rows, Op op) {
    for (; rows > 0; --rows, d += dStep, s += sStep) {
        uint32_t* __restrict dr = reinterpret_cast<uint32_t*>(d);
        const uint32_t* __restrict sr = reinterpret_cast<const uint32_t*>(s);
        for (int i = 0; i < n; ++i) dr[i] = op(dr[i], sr[i]);
    }
}

// Handles whole source bytes only, so every row covers a multiple of eight pixels.
template <class Op>
inline void Rect1(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int bytes, int rows, uint32_t c0,
                  uint32_t flip, Op op) {
    const auto& masks = BitMasks();
    for (; rows > 0; --rows, d += dStep, s += sStep) {
        uint32_t* __restrict dr = reinterpret_cast<uint32_t*>(d);
        for (int b = 0; b < bytes; ++b, dr += 8) {
            // A local copy of the masks: the compiler then knows they are not the pixels being written.
            uint32_t m[8];
            std::memcpy(m, masks[s[b]].data(), sizeof m);
            // The colour is chosen without a branch: a zero mask leaves c0, an all-ones mask gives
            // c0 ^ flip. With c0 = 0x0000FF and flip = 0xFF00FF, a clear bit gives 0x0000FF and a
            // set bit 0xFF0000.
            for (int k = 0; k < 8; ++k) dr[k] = op(dr[k], c0 ^ (flip & m[k]));
        }
    }
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The compiler builds one copy of the function per listed target, and the loader binds the best
// one the processor supports.
#define QY_ROW_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QY_ROW_KERNEL
#endif

// The switch stands outside the loops, so the operation is decided once per rectangle.
QY_ROW_KERNEL void Rect32Op(RowOp op, uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n,
                            int rows) {
    switch (op) {
    case RowOp::Copy: Rect32(d, dStep, s, sStep, n, rows, [](uint32_t, uint32_t v) { return v & kRgbMask; }); break;
    case RowOp::Xor: Rect32(d, dStep, s, sStep, n, rows, [](uint32_t x, uint32_t v) { return (x ^ v) & kRgbMask; }); break;
    // No mask is needed: a top byte that is clear in the destination stays clear under AND,
    // whatever the source holds there.
    case RowOp::And: Rect32(d, dStep, s, sStep, n, rows, [](uint32_t x, uint32_t v) { return x & v; }); break;
    case RowOp::Or: Rect32(d, dStep, s, sStep, n, rows, [](uint32_t x, uint32_t v) { return (x | v) & kRgbMask; }); break;
    case RowOp::NotCopy: Rect32(d, dStep, s, sStep, n, rows, [](uint32_t, uint32_t v) { return ~v & kRgbMask; }); break;
    }
}

QY_ROW_KERNEL void Rect1Op(RowOp op, uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int bytes,
                           int rows, uint32_t c0, uint32_t flip) {
    switch (op) {
    case RowOp::Copy: Rect1(d, dStep, s, sStep, bytes, rows, c0, flip, [](uint32_t, uint32_t v) { return v; }); break;
    case RowOp::Xor: Rect1(d, dStep, s, sStep, bytes, rows, c0, flip, [](uint32_t x, uint32_t v) { return x ^ v; }); break;
    case RowOp::And: Rect1(d, dStep, s, sStep, bytes, rows, c0, flip, [](uint32_t x, uint32_t v) { return x & v; }); break;
    case RowOp::Or: Rect1(d, dStep, s, sStep, bytes, rows, c0, flip, [](uint32_t x, uint32_t v) { return x | v; }); break;
    // Inverting a 24-bit colour sets its top byte, hence the mask. The other cases combine values
    // whose top byte is already clear.
    case RowOp::NotCopy:
        Rect1(d, dStep, s, sStep, bytes, rows, c0, flip, [](uint32_t, uint32_t v) { return ~v & kRgbMask; });
        break;
    }
}

namespace {

// Works on every target by reading each destination pixel and writing it back, even where the mask
// is clear.
QY_ROW_KERNEL void MaskedCopy32Portable(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep,
                                        const uint8_t* m, ptrdiff_t mStep, int bytes, int rows) {
    const auto& masks = BitMasks();
    // The mask bits of a piece of the row become words first, so that the select runs in vectors.
    constexpr int kPieceBytes = 32;
    // Room for 32 mask bytes at eight pixels each, 256 words, so the buffer stays small however
    // wide the row is.
    uint32_t select[8 * kPieceBytes];
    for (; rows > 0; --rows, d += dStep, s += sStep, m += mStep) {
        for (int b0 = 0; b0 < bytes; b0 += kPieceBytes) {
            // The last piece may be shorter: 70 mask bytes are handled as 32, 32 and 6.
            const int piece = std::min(kPieceBytes, bytes - b0);
            for (int b = 0; b < piece; ++b) std::memcpy(select + 8 * b, masks[m[b0 + b]].data(), 32);
            // One mask byte covers eight pixels, so the pixel offset is eight times the byte
            // offset.
            uint32_t* __restrict dr = reinterpret_cast<uint32_t*>(d) + 8 * b0;
            const uint32_t* __restrict sr = reinterpret_cast<const uint32_t*>(s) + 8 * b0;
            // select is all ones or all zeros for each pixel, so exactly one side of the OR
            // contributes.
            for (int i = 0; i < 8 * piece; ++i) dr[i] = (sr[i] & kRgbMask & select[i]) | (dr[i] & ~select[i]);
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Sixteen pixels at a time, the mask bits straight as the lanes a store writes: the destination is
// not even read.
__attribute__((target("avx512f"))) void MaskedCopy32Avx512(uint8_t* d, ptrdiff_t dStep, const uint8_t* s,
                                                           ptrdiff_t sStep, const uint8_t* m, ptrdiff_t mStep,
                                                           int bytes, int rows) {
    // Each byte with its bits in pixel order: the leftmost pixel in bit 0, as lane 0.
    static const auto reversed = [] {
        // A mask byte has its leftmost pixel in bit 7, while lane 0 is bit 0 of a lane mask; 0xC0,
        // the two leftmost pixels, becomes 0x03.
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b >> (7 - k) & 1) t[b] |= static_cast<uint8_t>(1 << k);
        return t;
    }();
    const __m512i rgb = _mm512_set1_epi32(static_cast<int>(kRgbMask));
    for (; rows > 0; --rows, d += dStep, s += sStep, m += mStep) {
        auto* dr = reinterpret_cast<uint32_t*>(d);
        const auto* sr = reinterpret_cast<const uint32_t*>(s);
        int b = 0;
        for (; b + 2 <= bytes; b += 2, dr += 16, sr += 16) {
            // The first byte fills lanes 0 to 7 and the second lanes 8 to 15, matching the pixel
            // order in memory.
            const __mmask16 lanes = static_cast<__mmask16>(reversed[m[b]] | reversed[m[b + 1]] << 8);
            // An empty mask skips both the load and the store. The full load stays inside the row,
            // because two mask bytes stand for sixteen pixels.
            if (lanes) _mm512_mask_storeu_epi32(dr, lanes, _mm512_and_si512(_mm512_loadu_si512(sr), rgb));
        }
        if (b < bytes) {
            // The last eight pixels of the row: nothing past them is read or written.
            const __mmask16 lanes = reversed[m[b]];
            // Lanes 8 to 15 are off because the mask comes from a single byte, and the masked
            // load, unlike the full one above, doesn't touch memory for lanes that are off.
            _mm512_mask_storeu_epi32(dr, lanes, _mm512_and_si512(_mm512_maskz_loadu_epi32(lanes, sr), rgb));
        }
    }
}
#endif

}  // namespace

void MaskedCopy32(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, const uint8_t* m, ptrdiff_t mStep,
                  int bytes, int rows) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    // The AVX-512 version is a separate function and not a clone, so it has to be chosen by hand;
    // the static asks the processor only once.
    static const bool wide = __builtin_cpu_supports("avx512f");
    if (wide) return MaskedCopy32Avx512(d, dStep, s, sStep, m, mStep, bytes, rows);
#endif
    MaskedCopy32Portable(d, dStep, s, sStep, m, mStep, bytes, rows);
}

// v is stored as it is, top byte included, so a caller filling a surface passes a 24-bit colour.
QY_ROW_KERNEL void Fill32(uint8_t* d, ptrdiff_t dStep, int n, int rows, uint32_t v) {
    for (; rows > 0; --rows, d += dStep) {
        uint32_t* __restrict dr = reinterpret_cast<uint32_t*>(d);
        for (int i = 0; i < n; ++i) dr[i] = v;
    }
}

// Sets the top byte without touching the colour, so the result suits an opaque image and not a
// surface, whose pixels keep that byte clear.
QY_ROW_KERNEL void OpaqueCopy32(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n, int rows) {
    for (; rows > 0; --rows, d += dStep, s += sStep) {
        uint32_t* __restrict dr = reinterpret_cast<uint32_t*>(d);
        const uint32_t* __restrict sr = reinterpret_cast<const uint32_t*>(s);
        for (int i = 0; i < n; ++i) dr[i] = sr[i] | 0xFF000000u;
    }
}

}  // namespace qy::gdi
