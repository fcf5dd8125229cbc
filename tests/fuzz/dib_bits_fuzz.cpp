// Any header, colour table and bits read without fault: within the bytes given, or refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/dib_reader.h"
#include "platform/winapi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: where the header block ends and the bits begin; second: usage and row range.
    const size_t split = std::min<size_t>(size - 2, 40 + 4 * size_t{data[0]});
    std::vector<uint8_t> info(data + 2, data + 2 + split), bits(data + 2 + split, data + size);
    if (info.size() < sizeof(BITMAPINFOHEADER)) return 0;
    // Keeps the converted part small; the reader itself caps what it accepts.
    BITMAPINFOHEADER h;
    std::memcpy(&h, info.data(), sizeof h);
    if (int64_t{h.biWidth} * (h.biHeight < 0 ? -int64_t{h.biHeight} : int64_t{h.biHeight}) > (1 << 20)) return 0;
    qy::gdi::DibReader dib;
    const UINT usage = data[1] & 1;
    const int lines = (data[1] & 2) ? -1 : data[1] >> 2;
    if (!dib.Open(reinterpret_cast<const BITMAPINFO*>(info.data()), bits.data(), usage, nullptr, 0, lines,
                  info.size(), bits.size()))
        return 0;
    const RECT all{0, 0, dib.Width(), dib.Height()};
    auto s = dib.ToSurface(all);
    if (s && (s->Width() != dib.Width() || s->Height() != dib.Height())) __builtin_trap();
    return 0;
}
