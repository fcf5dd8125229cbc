// A movie engine that is present but does not start, as when its own libraries are unusable.
#include "platform/media/movie_engine_abi.h"

namespace {

int Startup() { return -1; }

const QyMovieEngineApi kApi = {QY_MOVIE_ENGINE_VERSION, Startup, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QyMovieEngineApi* qy_movie_engine(uint32_t version) {
    return version == QY_MOVIE_ENGINE_VERSION ? &kApi : nullptr;
}
