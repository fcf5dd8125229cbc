// The C interface between the program and its movie engine plugin, which is loaded by name at run time.
// Plain C types only: the plugin is built apart and shares no C++ objects with the program.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define QY_MOVIE_ENGINE_VERSION 1u
#define QY_MOVIE_ENGINE_ENTRY "qy_movie_engine"
#define QY_MOVIE_ENGINE_FILE "libqymovie.so"

// Largest movie frame the engine hands out; bigger ones are refused when the movie opens.
#define QY_MOVIE_MAX_SIDE 4096

// What advance() reports.
#define QY_MOVIE_SAME_FRAME 0
#define QY_MOVIE_NEW_FRAME 1
#define QY_MOVIE_ENDED 2

extern "C" {

struct QyMovie;

struct QyMovieEngineApi {
    uint32_t version;
    // 0 when the engine is ready to open movies.
    int (*startup)(void);
    // A movie whose first frame decoded, or null with a reason in `error` (always terminated).
    QyMovie* (*open)(const char* path, char* error, size_t errorSize);
    void (*close)(QyMovie* movie);
    void (*size)(const QyMovie* movie, int32_t* width, int32_t* height);
    // Shows the last frame due at `ms` milliseconds of movie time; never goes back. ENDED once `ms`
    // is past the last frame's end (or the rest of the file cannot be decoded).
    int (*advance)(QyMovie* movie, uint32_t ms);
    // The frame shown: width x height pixels, 0x00RRGGBB, top row first.
    const uint32_t* (*frame)(const QyMovie* movie);
};

typedef const QyMovieEngineApi* (*QyMovieEngineEntry)(uint32_t version);
}
