// Mixes the sounds that play at once into one 16-bit stereo stream at the output rate.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/wave.h"

class SoundMixer {
public:
    explicit SoundMixer(DWORD outputRate);

    // Starts a sound; `name` and `canonical` (its resolved path, may be empty) identify it for Stop.
    // Returns the voice's id; a sound without frames starts nothing and returns 0.
    uint64_t Start(std::shared_ptr<const WaveSound> sound, const std::string& name, const std::string& canonical,
                   bool loop);
    // Stops every voice whose name or resolved path is the one given.
    void Stop(const std::string& name, const std::string& canonical);
    void StopAll();
    bool IsPlaying(uint64_t id) const;
    // Blocks until the voice has ended or was stopped.
    void WaitUntilDone(uint64_t id);
    std::vector<std::string> PlayingNames() const;

    // Fills `frames` stereo frames (2 samples each). Called from the audio thread.
    void Mix(int16_t* out, size_t frames);

private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<const WaveSound> sound;
        std::string name;
        std::string canonical;
        bool loop;
        uint64_t position;  // in source frames, 32.32 fixed point
        uint64_t step;
    };

    DWORD m_outputRate;
    uint64_t m_nextId = 1;
    std::vector<Voice> m_voices;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
};
