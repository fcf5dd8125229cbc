/*
 * Loads the movie plugin with dlopen and plays movies through its table of C functions.
 * MovieEngine checks the plugin's version, starts it and opens movies; each Movie then drives its
 * own engine handle. After Start the caller has to keep calling Idle, as no thread or timer here
 * moves the picture on. The engine and its movies share ownership of the loaded library, so it is
 * closed after the last of them is gone.
 */
#include "platform/media/movie.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/gdi/gdi.h"
#include "platform/media/movie_engine_abi.h"

struct MovieEngine::Library {
    void* handle = nullptr;
    const QyMovieEngineApi* api = nullptr;
    ~Library() {
        if (handle) dlclose(handle);
    }
};

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<MovieEngine> MovieEngine::Load(const CString& folder, std::string* error) {
    // Always the full path in the program directory: the library search path is never asked.
    std::string path = FileSystemPath(PathJoin(folder, QY_MOVIE_ENGINE_FILE));
    auto library = std::make_shared<Library>();
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not in the
    // middle of a movie.
    library->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library->handle) {
        const char* reason = dlerror();
        SetError(error, reason ? reason : "the movie engine cannot be loaded");
        return nullptr;
    }
    auto entry = reinterpret_cast<QyMovieEngineEntry>(dlsym(library->handle, QY_MOVIE_ENGINE_ENTRY));
    library->api = entry ? entry(QY_MOVIE_ENGINE_VERSION) : nullptr;
    // Returning early drops the only owner, whose destructor closes the plugin again.
    if (!library->api || library->api->version != QY_MOVIE_ENGINE_VERSION) {
        SetError(error, path + " is not a movie engine of this version");
        return nullptr;
    }
    if (library->api->startup() != 0) {
        SetError(error, "the movie engine did not start");
        return nullptr;
    }
    return std::unique_ptr<MovieEngine>(new MovieEngine(std::move(library)));
}

MovieEngine::~MovieEngine() = default;

std::unique_ptr<Movie> MovieEngine::Open(const CString& path, Failure* failure, std::string* error) {
    std::string file = FileSystemPath(path);
    Failure why = Failure::kNone;
    char reason[256] = "";
    // O_NONBLOCK lets the open of a FIFO return at once, so that fstat can turn it down. The
    // descriptor serves only this check; the engine is given the path.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = Failure::kFileNotOpened;
        std::snprintf(reason, sizeof reason, "%s", fd < 0 ? std::strerror(errno) : "not a plain file");
    }
    if (fd >= 0) close(fd);
    QyMovie* movie = why == Failure::kNone ? m_library->api->open(file.c_str(), reason, sizeof reason) : nullptr;
    if (!movie && why == Failure::kNone) why = Failure::kNotAMovie;
    if (failure) *failure = why;
    if (!movie) {
        SetError(error, reason);
        return nullptr;
    }
    int32_t width = 0, height = 0;
    m_library->api->size(movie, &width, &height);
    return std::unique_ptr<Movie>(new Movie(m_library, movie, SIZE{width, height}));
}

// The body runs before m_library is released, so the plugin's code is still mapped when close is
// called.
Movie::~Movie() { m_library->api->close(m_movie); }

void Movie::Start() {
    if (m_playing || m_ended) return;
    m_startTick = GetTickCount();
    m_playing = TRUE;
}

BOOL Movie::Idle() {
    if (!m_playing) return FALSE;
    // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 0x20, or 32
    // ms.
    int state = m_library->api->advance(m_movie, GetTickCount() - m_startTick);
    if (state == QY_MOVIE_ENDED) {
        m_playing = FALSE;
        m_ended = TRUE;
    }
    return state == QY_MOVIE_NEW_FRAME;
}

// Points into the engine's own buffer: the next Idle may overwrite it, and it dies with the Movie.
const DWORD* Movie::Pixels() const { return m_library->api->frame(m_movie); }

void Movie::Draw(HDC dc, const RECT& box) const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_size.cx;
    info.bmiHeader.biHeight = -m_size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(m_size.cx) * static_cast<DWORD>(m_size.cy) * 4;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, m_size.cx, m_size.cy,
                  Pixels(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}
