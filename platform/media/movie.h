// The movie engine: a plugin of ours loaded from the program directory at run time, so a missing engine
// is a message and never a failure to start the program. Movie time follows the tick count.
#pragma once

#include <memory>
#include <string>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

struct QyMovieEngineApi;
struct QyMovie;
class Movie;

class MovieEngine {
public:
    // The engine in `folder`; null when its file is missing, is not the engine, or the engine does not
    // start. `error`, when given, gets the reason.
    static std::unique_ptr<MovieEngine> Load(const CString& folder, std::string* error = nullptr);
    ~MovieEngine();

    // Why Open gave no movie: the file could not be opened (a missing movie is told to the user), or
    // it holds no movie the engine can show.
    enum class Failure { kNone, kFileNotOpened, kNotAMovie };
    // Only plain files are opened, so a FIFO or a device never holds the caller up.
    std::unique_ptr<Movie> Open(const CString& path, Failure* failure = nullptr, std::string* error = nullptr);

    struct Library;

private:
    explicit MovieEngine(std::shared_ptr<Library> library) : m_library(std::move(library)) {}
    // Shared with the movies, so the plugin stays mapped while any of them is alive.
    std::shared_ptr<Library> m_library;
};

class Movie {
public:
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    SIZE Size() const { return m_size; }
    // Plays from time 0 at the normal rate; time 0 is the tick count now. A movie plays once: it never
    // goes back, so Start after the end or after Stop does nothing.
    void Start();
    void Stop() { m_playing = FALSE, m_ended = TRUE; }
    BOOL IsPlaying() const { return m_playing; }
    // Idle time: shows the frame due at the tick count and ends the movie after its last frame.
    // TRUE when a new frame is showing.
    BOOL Idle();
    // The frame showing: Size().cx x Size().cy pixels, 0x00RRGGBB, top row first.
    const DWORD* Pixels() const;
    // Draws the frame showing, scaled to the box.
    void Draw(HDC dc, const RECT& box) const;

private:
    friend class MovieEngine;
    Movie(std::shared_ptr<MovieEngine::Library> library, QyMovie* movie, SIZE size)
        : m_library(std::move(library)), m_movie(movie), m_size(size) {}

    std::shared_ptr<MovieEngine::Library> m_library;
    QyMovie* m_movie;
    SIZE m_size;
    DWORD m_startTick = 0;
    BOOL m_playing = FALSE;
    BOOL m_ended = FALSE;
};
