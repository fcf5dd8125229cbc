// Blits and fills against the memory bandwidth bound of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/winapi.h"

namespace {

// Pairs GDI calls with plain memory loops: a copy with memcpy, a masked sprite with three memcpy
// passes, and a fill with memset. Dib owns a bitmap selected into a memory DC and exposes its
// bits, so both sides work on the same kind of storage. ClobberMemory after each pass keeps the
// compiler from dropping the writes.
struct Dib {
    HDC dc;
    HBITMAP bm;
    HGDIOBJ old;
    uint8_t* bits;
    int stride;
    // Rows are padded to whole 4-byte units: 64 pixels at 1 bit take (64 + 31) / 32 * 4 = 8 bytes,
    // and 640 at 32 bits take 2560.
    Dib(int w, int h, int bpp) : stride((w * bpp + 31) / 32 * 4) {
        // BITMAPINFO declares room for one colour, but a 1-bit bitmap needs two. The colours must
        // directly follow the header because the struct is cast; index 0 is white and 1 is black.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[2];
        } bi{{sizeof(BITMAPINFOHEADER), w, h, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0},
             {{255, 255, 255, 0}, {0, 0, 0, 0}}};
        void* p = nullptr;
        bm = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bm);
        for (int i = 0; i < stride * h; ++i) bits[i] = static_cast<uint8_t>(i * 7);
        // Clears the fourth byte of every 32-bit pixel, which BI_RGB does not use for colour.
        if (bpp == 32)
            for (int i = 3; i < stride * h; i += 4) bits[i] = 0;
    }
    ~Dib() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
};

constexpr int kW = 640, kH = 480, kSprite = 64;

void BM_BitBltSrcCopy(benchmark::State& st) {
    Dib src(kW, kH, 32), dst(kW, kH, 32);
    for (auto _ : st) {
        BitBlt(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_MemcpyRows(benchmark::State& st) {
    Dib src(kW, kH, 32), dst(kW, kH, 32);
    for (auto _ : st) {
        for (int y = 0; y < kH; ++y) std::memcpy(dst.bits + y * dst.stride, src.bits + y * src.stride, kW * 4);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_MaskedSprite(benchmark::State& st) {
    Dib image(kSprite, kSprite, 32), mask(kSprite, kSprite, 1), dst(kW, kH, 32);
    for (auto _ : st) {
        // XOR, AND, XOR draws without a branch per pixel. With destination 0x0F and image 0x35 the
        // first step gives 0x3A; a white mask keeps it and the last XOR restores 0x0F, while a
        // black mask clears it and the last XOR leaves 0x35.
        BitBlt(dst.dc, 100, 100, kSprite, kSprite, image.dc, 0, 0, SRCINVERT);
        BitBlt(dst.dc, 100, 100, kSprite, kSprite, mask.dc, 0, 0, SRCAND);
        BitBlt(dst.dc, 100, 100, kSprite, kSprite, image.dc, 0, 0, SRCINVERT);
        benchmark::ClobberMemory();
    }
}

void BM_ThreeMemcpyPasses(benchmark::State& st) {
    Dib image(kSprite, kSprite, 32), dst(kW, kH, 32);
    for (auto _ : st) {
        // One pass for each of the three blits; the offset 400 is 100 pixels of 4 bytes.
        for (int pass = 0; pass < 3; ++pass)
            for (int y = 0; y < kSprite; ++y)
                std::memcpy(dst.bits + (100 + y) * dst.stride + 400, image.bits + y * image.stride, kSprite * 4);
        benchmark::ClobberMemory();
    }
}

void BM_FillRect(benchmark::State& st) {
    Dib dst(kW, kH, 32);
    HBRUSH b = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    const RECT r{0, 0, kW, kH};
    for (auto _ : st) {
        FillRect(dst.dc, &r, b);
        benchmark::ClobberMemory();
    }
    DeleteObject(b);
    st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_Memset(benchmark::State& st) {
    Dib dst(kW, kH, 32);
    for (auto _ : st) {
        std::memset(dst.bits, 0x34, static_cast<size_t>(dst.stride) * kH);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

}  // namespace

BENCHMARK(BM_BitBltSrcCopy);
BENCHMARK(BM_MemcpyRows);
BENCHMARK(BM_MaskedSprite);
BENCHMARK(BM_ThreeMemcpyPasses);
BENCHMARK(BM_FillRect);
BENCHMARK(BM_Memset);
BENCHMARK_MAIN();
