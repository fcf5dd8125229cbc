// A 640 x 480 picture of 256 colours (bands with scattered noise), decoded and encoded by our GIF
// code and by giflib (DGifSlurp, EGifPutLine) in the same run. Both decoders end with 32-bit pixels,
// as the program needs them; our encoder also collects the colours of the 32-bit surface, giflib is
// handed the indexes. The counters give the file sizes.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/gif_writer.h"

namespace {

// Builds one picture in two forms, palette indexes for giflib and a 32-bit surface for the
// program's own writer, and times encoding and decoding with both. ThePicture creates it on first
// use, and the benchmarks share it and its scratch folder, so none of them may change it. Each
// decoder runs on a file from each encoder, which InputFile writes when it is first asked for.
constexpr int kWidth = 640, kHeight = 480;

struct Picture {
    std::vector<GifColorType> colors = std::vector<GifColorType>(256);
    std::vector<GifPixelType> indexes = std::vector<GifPixelType>(kWidth * kHeight);
    CDibSurface surface;
    std::string folder;

    Picture() {
        // The seed is fixed and the standard defines this generator's sequence, so every run
        // encodes the same picture and the file sizes stay comparable.
        std::mt19937 rng(11);
        // Red differs in every entry, so all 256 colours are distinct. Blue wraps within a byte:
        // entry 40 is 40, 215, 24.
        for (int i = 0; i < 256; ++i) colors[i] = GifColorType{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Bands are steps 5 pixels wide and 3 high: x = 12, y = 7 gives 2 + 2 = 4. The sum
                // can reach 127 + 159 = 286, which wraps to 30.
                const int band = (x / 5 + y / 3) % 256;
                indexes[y * kWidth + x] = static_cast<GifPixelType>(rng() % 10 == 0 ? rng() % 256 : band);
            }
        surface.Create(kWidth, kHeight, 32, TRUE);
        auto* bits = static_cast<DWORD*>(surface.GetBits());
        // The width serves as the stride in DWORDs because rows of 32-bit pixels need no padding.
        const int stride = surface.GetInfo()->biWidth;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const GifColorType& c = colors[indexes[y * kWidth + x]];
                // The bitmap is stored bottom-up, so picture row 0 goes to row 479 in memory. Red
                // sits in bits 16 to 23 and blue in the low byte.
                bits[(kHeight - 1 - y) * stride + x] = DWORD(c.Red) << 16 | DWORD(c.Green) << 8 | c.Blue;
            }
        char pattern[] = "/tmp/qy_gif_bench_XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~Picture() { std::filesystem::remove_all(folder); }
    std::string Path(const char* name) const { return folder + "/" + name; }
};

Picture& ThePicture() {
    static Picture p;
    return p;
}

// Callers take 0 as success, whereas GiflibEncode reports success as true.
int OurEncode(const std::string& path) {
    CGifWriter writer(FALSE);
    Picture& p = ThePicture();
    return writer.Save(path.c_str(), kWidth, kHeight, nullptr, p.surface.GetInfo(), p.surface.GetBits(), nullptr,
                       nullptr);
}

bool GiflibEncode(const std::string& path) {
    Picture& p = ThePicture();
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(256, p.colors.data());
    bool ok = EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < kHeight; ++y) ok = EGifPutLine(gif, p.indexes.data() + y * kWidth, kWidth) == GIF_OK;
    // The close call stands first so that the file is closed even after a failed line; a failing
    // close also turns the result false.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    // giflib keeps its own copy of the map in the file object, so this one is still ours to free.
    GifFreeMapObject(map);
    return ok;
}

void BM_EncodeOurs(benchmark::State& state) {
    const std::string path = ThePicture().Path("ours.gif");
    for (auto _ : state)
        if (OurEncode(path) != 0) state.SkipWithError("write failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_EncodeGiflib(benchmark::State& state) {
    const std::string path = ThePicture().Path("giflib.gif");
    for (auto _ : state)
        if (!GiflibEncode(path)) state.SkipWithError("write failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// Both decoders read the same file; the argument picks whose encoder wrote it (0 ours, 1 giflib).
std::string InputFile(int64_t writer) {
    const std::string path = ThePicture().Path(writer == 0 ? "in-ours.gif" : "in-giflib.gif");
    // An existing file is reused, so each input is encoded once and outside the timed loops. The
    // casts to void give both branches the same type.
    if (!std::filesystem::exists(path)) writer == 0 ? (void)OurEncode(path) : (void)GiflibEncode(path);
    return path;
}

void BM_DecodeOurs(benchmark::State& state) {
    const std::string path = InputFile(state.range(0));
    for (auto _ : state) {
        CGifDecoder decoder(path.c_str());
        if (decoder.Decode(1) != 0) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoder.GetSurface()->GetBits());
    }
}

void BM_DecodeGiflib(benchmark::State& state) {
    const std::string path = InputFile(state.range(0));
    std::vector<DWORD> pixels(kWidth * kHeight);
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("decode failed");
            break;
        }
        // The lookup relies on a global colour table, which GiflibEncode writes with the screen
        // descriptor.
        const ColorMapObject* map = gif->SColorMap;
        const GifByteType* raster = gif->SavedImages[0].RasterBits;
        // giflib stops at indexes, so the conversion to 32-bit pixels is timed too. The raster has
        // one byte per pixel and no row padding, so a single index covers the picture.
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const GifColorType& c = map->Colors[raster[i]];
            pixels[i] = DWORD(c.Red) << 16 | DWORD(c.Green) << 8 | c.Blue;
        }
        benchmark::DoNotOptimize(pixels.data());
        // Closing frees the raster and the colour map, so the pixels must be converted before it.
        DGifCloseFile(gif, &error);
    }
}

}  // namespace

BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGiflib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
