// The inner loops of the fast drawing paths: whole rectangles of 32-bit pixels combined with a 32-bit
// or 1-bit source, masked copies, solid fills and the copy out to the screen. Each is built for wide
// vector units as well where the compiler can and picked at load time. Steps go from one row to the
// next below it (negative when bottom-up).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qy::gdi {

enum class RowOp { Copy, Xor, And, Or, NotCopy };

// rows rows of n 32-bit pixels combined with as many source pixels; the top byte ends clear. Source
// and destination never overlap: a blit within one surface copies its source first.
void Rect32Op(RowOp op, uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n, int rows);

// rows rows of 8 * bytes 32-bit pixels combined with whole bytes of a 1-bit source, leftmost pixel in
// bit 7: bit 1 stands for c0 ^ flip, bit 0 for c0 (both 24-bit).
void Rect1Op(RowOp op, uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int bytes, int rows,
             uint32_t c0, uint32_t flip);

// rows rows of n 32-bit pixels set to v.
void Fill32(uint8_t* d, ptrdiff_t dStep, int n, int rows, uint32_t v);

// rows rows of 8 * bytes 32-bit pixels: where the 1-bit mask (whole bytes, leftmost pixel in bit 7)
// has a set bit the source pixel (top byte cleared), elsewhere the destination as it is.
void MaskedCopy32(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, const uint8_t* m, ptrdiff_t mStep,
                  int bytes, int rows);

// rows rows of n 32-bit pixels copied with the top byte set, as Qt's opaque images want them.
void OpaqueCopy32(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n, int rows);

}  // namespace qy::gdi
