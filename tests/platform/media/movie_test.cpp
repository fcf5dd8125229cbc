/*
 * Runs the movie engine on the real startup movie and on broken input. The fixture loads an engine
 * for each test; Open then yields a movie whose frames advance when Idle is called, according to a
 * tick count that TestClock sets by hand, so no test waits in real time. Start must come before
 * Idle has any effect, and the pixels are read between steps.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/winapi.h"
#include "tests/platform/base/temp_dir.h"
#include "tests/platform/media/wave_bytes.h"

namespace {

const CString kProgramDir = QY_PROGRAM_DIR;
const std::string kMoviePath = std::string(QY_PROGRAM_DIR) + "/About.mov";
constexpr LONG kWidth = 256;
constexpr LONG kHeight = 144;

// Allows a little below full white, since decoded colours need not be exact. All three channels
// get the same test, so it works for frame pixels and for GetPixel's reversed byte order alike.
bool NearWhite(DWORD pixel) {
    return (pixel & 0xFF) > 0xF0 && ((pixel >> 8) & 0xFF) > 0xF0 && ((pixel >> 16) & 0xFF) > 0xF0;
}

// Dark pixels in the band where the name is written.
int DarkPixelsOfTheName(const std::vector<DWORD>& frame) {
    int dark = 0;
    // Rows 16 to 71 of a frame stored row after row with no gaps, 56 * 256 = 14336 pixels.
    for (size_t i = 16 * kWidth; i < 72 * kWidth; ++i)
        if ((frame[i] & 0xFF) < 0x80 && ((frame[i] >> 8) & 0xFF) < 0x80 && ((frame[i] >> 16) & 0xFF) < 0x80) ++dark;
    return dark;
}

// Returns a copy, so a frame can still be compared after Idle has replaced the movie's own pixels.
std::vector<DWORD> Frame(const Movie& movie) {
    const DWORD* p = movie.Pixels();
    return std::vector<DWORD>(p, p + movie.Size().cx * movie.Size().cy);
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        engine = MovieEngine::Load(kProgramDir, &error);
        // A fatal failure in SetUp skips the test body, so the tests can use engine without
        // checking it.
        ASSERT_TRUE(engine) << error;
    }

    std::unique_ptr<MovieEngine> engine;
};

}  // namespace

TEST_F(MovieTest, PlaysTheStartupMovieByTheTickCountUntilItEnds) {
    // Near the 32-bit wrap of the tick count, which the movie's clock must ride over.
    TestClock clock(0xFFFFFF00u);
    std::string error;
    // Starts at a wrong value, so the kNone expected below must have been written by Open.
    MovieEngine::Failure failure = MovieEngine::Failure::kNotAMovie;
    std::unique_ptr<Movie> movie = engine->Open(kMoviePath.c_str(), &failure, &error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(failure, MovieEngine::Failure::kNone);
    EXPECT_EQ(movie->Size().cx, kWidth);
    EXPECT_EQ(movie->Size().cy, kHeight);
    // The first frame shows before the movie starts: white, with the name fading in from nothing.
    std::vector<DWORD> first = Frame(*movie);
    EXPECT_TRUE(NearWhite(first[0]));
    EXPECT_EQ(DarkPixelsOfTheName(first), 0);
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_FALSE(movie->Idle());

    movie->Start();
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_FALSE(movie->Idle());  // frame 0 is already showing
    // 45 frames at 15 a second: each 10 ms step shows at most one new frame, 44 in all.
    int newFrames = 0;
    DWORD endedAt = 0;
    // The tick count wraps to zero during the 26th step, 256 ms in. The limit of 4000 ends the
    // loop even if the movie does not.
    for (DWORD t = 10; t <= 4000 && !endedAt; t += 10) {
        clock.Advance(10);
        // Idle returns true when it has put up a new frame. Frame 1 is due after 1000 / 15 = 66.7
        // ms, so most steps show nothing new.
        if (movie->Idle()) ++newFrames;
        if (!movie->IsPlaying()) endedAt = t;
    }
    EXPECT_EQ(newFrames, 44);
    // 45 frames / 15 a second = 3000 ms: the last frame keeps its full share of time before
    // playing ends.
    EXPECT_EQ(endedAt, 3000u);
    // The name has come in and the shapes have moved.
    std::vector<DWORD> last = Frame(*movie);
    EXPECT_GT(DarkPixelsOfTheName(last), 500);
    EXPECT_NE(first, last);
    // Once over, it stays over.
    movie->Start();
    EXPECT_FALSE(movie->IsPlaying());
}

TEST_F(MovieTest, IdleCatchesUpWithALateTickCountInOneStep) {
    TestClock clock(500);
    std::unique_ptr<Movie> movie = engine->Open(kMoviePath.c_str());
    ASSERT_TRUE(movie);
    movie->Start();
    clock.Advance(1500);
    // After 1500 ms some 22 frames are due. One call jumps straight to the current one, and a
    // second call at the same tick has nothing to add.
    EXPECT_TRUE(movie->Idle());
    EXPECT_FALSE(movie->Idle());
    movie->Stop();
    clock.Advance(5000);
    EXPECT_FALSE(movie->Idle());
    movie->Start();
    // Stop is final: a later Start does not resume the movie.
    EXPECT_FALSE(movie->IsPlaying());
}

TEST_F(MovieTest, DrawsTheFrameIntoItsBoxOnly) {
    std::unique_ptr<Movie> movie = engine->Open(kMoviePath.c_str());
    ASSERT_TRUE(movie);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 300;
    info.bmiHeader.biHeight = 200;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A black ground makes any pixel drawn outside the box stand out against the movie's white
    // corners.
    PatBlt(dc, 0, 0, 300, 200, BLACKNESS);
    movie->Draw(dc, RECT{10, 20, 10 + kWidth, 20 + kHeight});
    EXPECT_TRUE(NearWhite(GetPixel(dc, 10, 20)));
    // The right and bottom edges of a RECT are exclusive, so the last pixel inside is (265, 163).
    EXPECT_TRUE(NearWhite(GetPixel(dc, 10 + kWidth - 1, 20 + kHeight - 1)));
    EXPECT_EQ(GetPixel(dc, 9, 20), 0u);
    EXPECT_EQ(GetPixel(dc, 10 + kWidth, 20 + kHeight), 0u);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(MovieTest, AMovieOutlivesItsEngine) {
    TestClock clock;
    std::unique_ptr<Movie> movie = engine->Open(kMoviePath.c_str());
    ASSERT_TRUE(movie);
    // The movie has to keep alive whatever it needs from the engine, or the calls below would run
    // on released state.
    engine.reset();
    movie->Start();
    clock.Advance(200);
    EXPECT_TRUE(movie->Idle());
}

TEST_F(MovieTest, MissingAndDamagedFilesFailCleanly) {
    TempDir dir;
    std::string movieBytes = TempDir::Contents(kMoviePath);
    // Makes sure the halves cut below are sizeable pieces of a real movie.
    ASSERT_GT(movieBytes.size(), 10000u);
    std::string fifo = dir.Path("pipe.mov");
    // Opening a FIFO for reading blocks until a writer comes, and none will, so a plain open would
    // hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    using Failure = MovieEngine::Failure;
    struct Case {
        const char* what;
        std::string path;
        // What cannot be opened as an ordinary file gives kFileNotOpened; what opens but holds no
        // complete movie gives kNotAMovie. The first half lacks the index at the end, the last
        // half the data at the start.
        Failure failure;
    } cases[] = {
        {"missing", dir.Path("About.mov"), Failure::kFileNotOpened},
        {"folder", dir.Folder(), Failure::kFileNotOpened},
        {"FIFO, never waited on", fifo, Failure::kFileNotOpened},
        {"a name that is an address", "http://localhost:1/About.mov", Failure::kFileNotOpened},
        {"empty", dir.Write("empty.mov", ""), Failure::kNotAMovie},
        {"text", dir.Write("text.mov", "not a movie at all"), Failure::kNotAMovie},
        {"first half", dir.Write("half.mov", movieBytes.substr(0, movieBytes.size() / 2)), Failure::kNotAMovie},
        {"last half", dir.Write("tail.mov", movieBytes.substr(movieBytes.size() / 2)), Failure::kNotAMovie},
        {"a sound", dir.Write("sound.mov", Wave(1, 16, 22050, std::string(2000, '\x20'))), Failure::kNotAMovie},
    };
    for (const Case& c : cases) {
        std::string error;
        // Reset for each case, so a failure code left by the previous one cannot pass.
        Failure failure = Failure::kNone;
        EXPECT_FALSE(engine->Open(c.path.c_str(), &failure, &error)) << c.what;
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(MovieTest, GarbledPicturesStillPlayToAnEnd) {
    TempDir dir;
    std::string bytes = TempDir::Contents(kMoviePath);
    // The pictures sit before the index at the end; scribble over most of them.
    uint32_t seed = 12345;
    for (size_t i = 3000; i < bytes.size() * 3 / 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (seed % 7 == 0) bytes[i] = char(seed >> 24);
    }
    TestClock clock;
    std::unique_ptr<Movie> movie = engine->Open(dir.Write("garbled.mov", bytes).c_str());
    if (!movie) return;  // refusing it is as good
    movie->Start();
    // 1000 steps of 10 ms are 10 seconds, over three times the movie's length, so a movie that
    // hangs fails the test instead of blocking it.
    for (int step = 0; step < 1000 && movie->IsPlaying(); ++step) {
        clock.Advance(10);
        movie->Idle();
    }
    EXPECT_FALSE(movie->IsPlaying());
}

TEST(MovieEngineLoad, AMissingOrForeignEngineFailsToStart) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(MovieEngine::Load(dir.Folder().c_str(), &error));
    EXPECT_FALSE(error.empty());
    dir.Write("libqymovie.so", "this is no shared library");
    error.clear();
    EXPECT_FALSE(MovieEngine::Load(dir.Folder().c_str(), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // The fake engine loads and hands over a table of the right version, but its Startup returns
    // -1. Load therefore gets as far as starting it, which the exact message confirms.
    EXPECT_FALSE(MovieEngine::Load(QY_FAKE_ENGINE_DIR, &error));
    EXPECT_EQ(error, "the movie engine did not start");
}
