/*
 * Keeps a list of playing voices and adds them into one clamped stereo stream, resampling each
 * from its own rate to the output rate. Callers add and remove voices while the audio thread runs
 * Mix, so each access to the list holds m_mutex. Whatever removes a voice also signals m_ended,
 * which is what wakes WaitUntilDone.
 */
#include "platform/media/sound_mixer.h"

#include <algorithm>

SoundMixer::SoundMixer(DWORD outputRate) : m_outputRate(outputRate ? outputRate : 1) {}

uint64_t SoundMixer::Start(std::shared_ptr<const WaveSound> sound, const std::string& name,
                           const std::string& canonical, bool loop) {
    if (!sound || sound->Frames() == 0) return 0;
    // The step is source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 gives
    // 0x80000000, half a frame.
    uint64_t step = (static_cast<uint64_t>(sound->sampleRate) << 32) / m_outputRate;
    std::lock_guard lock(m_mutex);
    uint64_t id = m_nextId++;
    m_voices.push_back(Voice{id, std::move(sound), name, canonical, loop, 0, step});
    return id;
}

void SoundMixer::Stop(const std::string& name, const std::string& canonical) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) {
        return v.name == name || (!canonical.empty() && v.canonical == canonical);
    });
    m_ended.notify_all();
}

void SoundMixer::StopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
    m_ended.notify_all();
}

bool SoundMixer::IsPlaying(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
}

// An id that is no longer in the list satisfies the test at once, so a sound that finishes before
// the wait starts is not missed.
void SoundMixer::WaitUntilDone(uint64_t id) {
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [&] {
        return std::none_of(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
    });
}

std::vector<std::string> SoundMixer::PlayingNames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const Voice& v : m_voices) names.push_back(v.name);
    return names;
}

void SoundMixer::Mix(int16_t* out, size_t frames) {
    std::vector<int32_t> sum(frames * 2, 0);
    std::lock_guard lock(m_mutex);
    bool anyEnded = false;
    for (Voice& v : m_voices) {
        const WaveSound& s = *v.sound;
        const uint64_t count = s.Frames();
        for (size_t f = 0; f < frames; ++f) {
            uint64_t index = v.position >> 32;
            if (index >= count) {
                if (!v.loop) break;
                // The modulo keeps the overshoot, so a loop of 100 frames at position 100.5 goes
                // on from 0.5 without a jump.
                v.position %= count << 32;
                index = v.position >> 32;
            }
            // Linear interpolation towards the next frame (the first again when looping).
            uint64_t next = index + 1 < count ? index + 1 : (v.loop ? 0 : index);
            int64_t fraction = static_cast<int64_t>((v.position >> 16) & 0xFFFF);
            for (int c = 0; c < 2; ++c) {
                int ch = s.channels == 2 ? c : 0;
                int64_t a = s.samples[index * s.channels + ch];
                int64_t b = s.samples[next * s.channels + ch];
                // Halfway between 100 and 200 the fraction is 32768, and 100 + (100 * 32768 >> 16)
                // gives 150.
                sum[f * 2 + c] += static_cast<int32_t>(a + ((b - a) * fraction >> 16));
            }
            v.position += v.step;
        }
        if (!v.loop && (v.position >> 32) >= count) {
            // The voice is only marked here; erasing it inside the loop would invalidate the
            // iteration.
            v.sound = nullptr;
            anyEnded = true;
        }
    }
    if (anyEnded) {
        std::erase_if(m_voices, [](const Voice& v) { return !v.sound; });
        m_ended.notify_all();
    }
    // Sums stay in 32 bits until now: voices at 30000 and 10000 make 40000, which is cut to 32767.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}
