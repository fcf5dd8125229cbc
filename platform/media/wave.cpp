/*
 * Walks the chunks of an in-memory RIFF image, notes where the first format and data chunks lie,
 * and checks the format only after the walk, so their order does not matter. The samples are then
 * converted to signed 16-bit values, and the result is written out only once nothing can be
 * refused any more.
 */
#include "platform/media/wave.h"

#include <cstring>

namespace {

DWORD ReadU32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD ReadU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
bool IsTag(const BYTE* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr WORD kFormatPcm = 1;
// Rates outside this span are damage, not sound.
constexpr DWORD kMinRate = 1000;
constexpr DWORD kMaxRate = 384000;

}  // namespace

bool ParseWave(const BYTE* data, size_t size, WaveSound* out) {
    if (!data || size < 12 || !IsTag(data, "RIFF") || !IsTag(data + 8, "WAVE")) return false;
    // The RIFF length may be smaller than the file (trailing bytes); it never widens what we have.
    size_t end = size;
    DWORD riffLength = ReadU32(data + 4);
    // The length counts from byte 8: a 1000-byte file that states 900 ends at 908. A length larger
    // than the file is ignored.
    if (riffLength >= 4 && riffLength <= size - 8) end = 8 + static_cast<size_t>(riffLength);

    const BYTE* fmt = nullptr;
    const BYTE* pcm = nullptr;
    size_t pcmLength = 0;
    size_t pos = 12;
    while (end - pos >= 8) {
        const BYTE* chunk = data + pos;
        size_t length = ReadU32(chunk + 4);
        // pos never passes end, so the subtraction cannot wrap, and a huge length is refused
        // before it is added to anything.
        if (length > end - pos - 8) return false;
        if (IsTag(chunk, "fmt ") && !fmt) {
            if (length < 16) return false;
            fmt = chunk + 8;
        } else if (IsTag(chunk, "data") && !pcm) {
            pcm = chunk + 8;
            pcmLength = length;
        }
        pos += 8 + length;
        if (length % 2 && pos < end) ++pos;  // chunks are padded to even lengths
    }
    if (!fmt || !pcm) return false;

    WORD tag = ReadU16(fmt);
    WORD channels = ReadU16(fmt + 2);
    DWORD rate = ReadU32(fmt + 4);
    WORD blockAlign = ReadU16(fmt + 12);
    WORD bits = ReadU16(fmt + 14);
    if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
    // Matching blockAlign to the format also makes it non-zero for the division below.
    if (rate < kMinRate || rate > kMaxRate || blockAlign != channels * (bits / 8)) return false;

    // 4099 bytes of 16-bit stereo make 1024 whole frames, or 2048 samples; the last 3 bytes are
    // left over.
    size_t count = pcmLength / blockAlign * channels;
    std::vector<int16_t> samples(count);
    if (bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((pcm[i] - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(ReadU16(pcm + 2 * i));
    }
    out->sampleRate = rate;
    out->channels = channels;
    out->samples = std::move(samples);
    return true;
}
