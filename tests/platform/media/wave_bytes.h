// Builds WAVE file images for the sound tests.
#pragma once

#include <cstdint>
#include <string>

// Lowest byte first, as RIFF stores numbers: 1000 is 0x3E8 and becomes E8 03 00 00.
inline std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
inline std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// Adds no padding after an odd-sized body; a caller that needs the pad byte appends it.
inline std::string Chunk(const std::string& tag, const std::string& body) { return tag + Le32(body.size()) + body; }

inline std::string FmtBody(uint16_t channels, uint16_t bits, uint32_t rate, uint16_t tag = 1) {
    // Bytes per frame: 2 channels of 16 bits give 4.
    uint16_t align = channels * (bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// The length covers "WAVE" and the chunks but not the 8 bytes before it.
inline std::string Riff(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

// A plain PCM file; `pcm` is the data chunk's bytes.
inline std::string Wave(uint16_t channels, uint16_t bits, uint32_t rate, const std::string& pcm) {
    return Riff(Chunk("fmt ", FmtBody(channels, bits, rate)) + Chunk("data", pcm));
}
