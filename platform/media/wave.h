// RIFF/WAVE sound images: uncompressed PCM of 8 or 16 bits, mono or stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

struct WaveSound {
    DWORD sampleRate = 0;
    WORD channels = 0;              // 1 or 2
    std::vector<int16_t> samples;   // interleaved, signed 16-bit whatever the file held

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a WAVE image of `size` bytes. False, and `out` untouched, for any other format or when a chunk
// runs past the bytes given. A trailing part frame of the data chunk is dropped.
bool ParseWave(const BYTE* data, size_t size, WaveSound* out);
