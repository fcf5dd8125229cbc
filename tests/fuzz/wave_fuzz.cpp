// Any bytes parse without fault, and a parsed sound holds whole frames of a channel count it allows.
#include <cstddef>
#include <cstdint>

#include "platform/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveSound sound;
    if (!ParseWave(data, size, &sound)) return 0;
    if (sound.channels != 1 && sound.channels != 2) __builtin_trap();
    if (sound.samples.size() % sound.channels != 0 || sound.samples.size() > size) __builtin_trap();
    return 0;
}
