/*
 * Plays WAVE files through one process-wide audio device whose callback pulls mixed samples on
 * SDL's audio thread. A play request turns the name into a path, loads and parses the whole file,
 * opens the device if that has not been tried yet, and hands the sound to the mixer as a voice.
 * The mixer is the state shared by callers and the audio thread. A synchronous request then blocks
 * until its voice is gone from the mixer. Loading comes before opening, so an unreadable file
 * never touches the device.
 */
#include "platform/media/sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/base/cstring.h"
#include "platform/base/errors.h"
#include "platform/base/last_error.h"
#include "platform/base/paths.h"
#include "platform/media/sound_mixer.h"

namespace {

constexpr DWORD kOutputRate = 44100;
// Larger files are not sounds an applet plays; refusing them keeps a stray path from filling memory.
constexpr off_t kMaxSoundFileBytes = 256 << 20;

// The audio device and the mixer that feeds it. The device opens on the first sound that plays, on the
// system's output when there is one, else on SDL's dummy driver.
class SoundOutput {
public:
    static SoundOutput& Instance() {
        static SoundOutput output;
        return output;
    }

    SoundMixer& Mixer() { return m_mixer; }

    // Only the first call tries to open anything; later calls return its outcome, so a failed
    // start is not retried while the process runs. The lock makes concurrent first callers wait
    // for that one result.
    bool Open() {
        std::lock_guard lock(m_mutex);
        if (m_tried) return m_device != 0;
        m_tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (OpenDevice()) {
                m_subsystem = true;
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        // The dummy driver is started with SDL_AudioInit, so it is ended with SDL_AudioQuit and
        // not with the subsystem call.
        if (!m_device && SDL_AudioInit("dummy") == 0 && !OpenDevice()) SDL_AudioQuit();
        if (m_device) SDL_PauseAudioDevice(m_device, 0);
        return m_device != 0;
    }

    // The device is closed in the destructor body, before the members go, because its callback
    // holds a pointer to m_mixer.
    ~SoundOutput() {
        if (!m_device) return;
        SDL_CloseAudioDevice(m_device);
        if (m_subsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            SDL_AudioQuit();
        }
    }

private:
    SoundOutput() : m_mixer(kOutputRate) {}

    bool OpenDevice() {
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void* mixer, Uint8* stream, int length) {
            // A stereo frame of 16-bit samples is 4 bytes, so a 4096-byte request asks for 1024
            // frames.
            static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
        };
        want.userdata = &m_mixer;
        // No changes allowed: SDL converts to whatever the device takes.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        return m_device != 0;
    }

    std::mutex m_mutex;
    bool m_tried = false;
    bool m_subsystem = false;
    SDL_AudioDeviceID m_device = 0;
    SoundMixer m_mixer;
};

// A path that cannot be resolved gives an empty string, which SoundMixer::Stop never matches.
std::string ResolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Reads a sound file without ever blocking on a FIFO or a device: only plain files are read.
std::shared_ptr<WaveSound> LoadWaveFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return nullptr;
    }
    struct stat st {};
    DWORD error = ERROR_SUCCESS;
    std::vector<BYTE> bytes;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = ERROR_ACCESS_DENIED;
    } else if (st.st_size > kMaxSoundFileBytes) {
        error = ERROR_BAD_FORMAT;
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file ended before the size fstat gave; the short count becomes
            // ERROR_READ_FAULT below.
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done < bytes.size()) error = ERROR_READ_FAULT;
    }
    close(fd);
    auto sound = std::make_shared<WaveSound>();
    if (error == ERROR_SUCCESS && !ParseWave(bytes.data(), bytes.size(), sound.get())) error = ERROR_BAD_FORMAT;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    return sound;
}

}  // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
    SoundOutput& output = SoundOutput::Instance();
    if (!sound) {
        output.Mixer().StopAll();
        return TRUE;
    }
    std::string path = FileSystemPath(CString(sound));
    std::string resolved = ResolvedPath(path);
    // Purging needs no file to be loaded, so a sound whose file has since vanished can still be
    // stopped by name.
    if (flags & SND_PURGE) {
        output.Mixer().Stop(sound, resolved);
        return TRUE;
    }
    if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<WaveSound> wave = LoadWaveFile(path);
    if (!wave) return FALSE;
    if (!output.Open()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    uint64_t id = output.Mixer().Start(std::move(wave), sound, resolved, (flags & SND_LOOP) != 0);
    // A WAVE without frames gives id 0: there is nothing to wait for, and the call still succeeds.
    if (id && !(flags & SND_ASYNC)) output.Mixer().WaitUntilDone(id);
    return TRUE;
}

std::vector<std::string> PlayingSoundNames() { return SoundOutput::Instance().Mixer().PlayingNames(); }
