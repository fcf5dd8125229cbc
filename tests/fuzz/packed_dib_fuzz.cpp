// A clipboard block or bitmap resource of any bytes: decoded within its size, or refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/user/dib_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the given size, so a read past it is caught.
    std::vector<BYTE> block(data, data + size);
    if (size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, block.data(), sizeof h);
        // Keeps the decoded picture small; the size check itself is what is tried.
        if (int64_t{h.biWidth} * (h.biHeight < 0 ? -int64_t{h.biHeight} : int64_t{h.biHeight}) > (1 << 20)) {
            const int64_t need = qy::user::PackedDibBytes(block.data(), block.size());
            if (need < 0) __builtin_trap();
            return 0;
        }
    }
    const int64_t need = qy::user::PackedDibBytes(block.data(), block.size());
    auto s = qy::user::DecodePackedDib(block.data(), block.size());
    // Decoded only when the bytes hold what the header asks for.
    if (s && (need <= 0 || static_cast<uint64_t>(need) > size)) __builtin_trap();
    return 0;
}
