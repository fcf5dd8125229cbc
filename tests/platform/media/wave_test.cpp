/*
 * Tests the WAVE parser on byte strings built in memory, and the mixer by pulling frames from it
 * and comparing exact samples. The mixer needs no sound device here: it moves on only when Mix is
 * called, so each call's frame count decides how far the sounds have played. Output is interleaved
 * stereo, two values per frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/media/sound_mixer.h"
#include "platform/media/wave.h"
#include "tests/platform/media/wave_bytes.h"

namespace {

bool Parse(const std::string& bytes, WaveSound* out) {
    return ParseWave(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), out);
}

std::shared_ptr<WaveSound> Sound(WORD channels, DWORD rate, std::vector<int16_t> samples) {
    auto s = std::make_shared<WaveSound>();
    s->channels = channels;
    s->sampleRate = rate;
    s->samples = std::move(samples);
    return s;
}

std::vector<int16_t> Mix(SoundMixer& mixer, size_t frames) {
    // Filled with 123 so that samples the mixer leaves unwritten are noticed; silence has to be
    // written as zeros.
    std::vector<int16_t> out(frames * 2, 123);
    mixer.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Wave, ReadsEightBitMonoAndSixteenBitStereo) {
    WaveSound s;
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    ASSERT_TRUE(Parse(Wave(1, 8, 8000, std::string("\x00\x80\xFF", 3)), &s));
    EXPECT_EQ(s.sampleRate, 8000u);
    EXPECT_EQ(s.channels, 1);
    // Eight-bit samples are unsigned around 128 and scaled by 256: 0 gives -32768, 0x80 gives 0,
    // and 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(s.samples, (std::vector<int16_t>{-32768, 0, 32512}));

    // Two frames and a part frame: the part is dropped.
    ASSERT_TRUE(Parse(Wave(2, 16, 44100, Le16(1) + Le16(0xFFFF) + Le16(0x7FFF) + Le16(0x8000) + "\x01"), &s));
    EXPECT_EQ(s.channels, 2);
    // Each 16-bit value is read as signed, so 0xFFFF is -1 and 0x8000 is -32768.
    EXPECT_EQ(s.samples, (std::vector<int16_t>{1, -1, 32767, -32768}));
    EXPECT_EQ(s.Frames(), 2u);
}

TEST(Wave, SkipsOtherChunksWithTheirPaddingAndTakesChunksInAnyOrder) {
    WaveSound s;
    std::string odd = Chunk("LIST", "abc") + std::string(1, '\0');  // odd length, padded
    // If the pad byte were not skipped, the next chunk's tag would be read one byte off. The data
    // also comes before its format, so it cannot be converted as soon as it is met.
    ASSERT_TRUE(Parse(Riff(odd + Chunk("data", Le16(7)) + Chunk("fmt ", FmtBody(1, 16, 22050))), &s));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{7}));

    // A RIFF length beyond the file is taken as the file's end; trailing bytes past it are ignored.
    std::string wave = Wave(1, 16, 22050, Le16(5));
    std::string longer = wave;
    // Bytes 4 to 7 hold the RIFF length.
    longer.replace(4, 4, Le32(1000));
    ASSERT_TRUE(Parse(longer, &s));
    ASSERT_TRUE(Parse(wave + "junk after the end", &s));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{5}));
}

TEST(Wave, RefusesDamageAndOtherFormats) {
    std::string good = Wave(1, 16, 22050, Le16(5) + Le16(6));
    std::string dataTooLong = Riff(Chunk("fmt ", FmtBody(1, 16, 22050)) + "data" + Le32(100) + Le16(5));
    std::string badAlign = FmtBody(2, 16, 22050);
    // The block align sits at offset 12 of the format body, after 2 + 2 + 4 + 4 bytes. Two 16-bit
    // channels need 4, so 3 contradicts the other fields.
    badAlign.replace(12, 2, Le16(3));
    struct Case {
        const char* what;
        // The 24-bit and 3-channel cases carry exactly one whole frame, so it is the format that
        // is refused and not the data's length.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 11)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"no fmt", Riff(Chunk("data", Le16(5)))},
        {"no data", Riff(Chunk("fmt ", FmtBody(1, 16, 22050)))},
        {"data past the end", dataTooLong},
        {"cut inside the data", good.substr(0, good.size() - 1)},
        {"short fmt", Riff(Chunk("fmt ", FmtBody(1, 16, 22050).substr(0, 14)) + Chunk("data", Le16(5)))},
        {"compressed", Riff(Chunk("fmt ", FmtBody(1, 16, 22050, 2)) + Chunk("data", Le16(5)))},
        {"24 bits", Wave(1, 24, 22050, "abc")},
        {"3 channels", Wave(3, 16, 22050, "abcdef")},
        {"rate 0", Wave(1, 16, 0, Le16(5))},
        {"block align", Riff(Chunk("fmt ", badAlign) + Chunk("data", Le16(5)))},
    };
    for (const Case& c : cases) {
        WaveSound s;
        // A marker value: a failed parse must leave the caller's sound as it was.
        s.channels = 9;
        EXPECT_FALSE(Parse(c.bytes, &s)) << c.what;
        EXPECT_EQ(s.channels, 9) << c.what;
    }
}

TEST(SoundMixer, MonoGoesToBothSidesAndEnds) {
    SoundMixer mixer(8000);
    uint64_t id = mixer.Start(Sound(1, 8000, {100, -200}), "a.wav", "", false);
    ASSERT_NE(id, 0u);
    // The sound has two frames, and the third is filled with silence.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{100, 100, -200, -200, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(id));
    mixer.WaitUntilDone(id);  // returns at once for a finished sound
    EXPECT_TRUE(mixer.PlayingNames().empty());
    // Zero means nothing was started. A sound without frames is refused even when looped, since it
    // has nothing to repeat.
    EXPECT_EQ(mixer.Start(Sound(1, 8000, {}), "empty.wav", "", true), 0u);
}

TEST(SoundMixer, SoundsAddUpAndClipAndLoopsWrap) {
    SoundMixer mixer(8000);
    mixer.Start(Sound(2, 8000, {30000, -30000, 1, 2}), "a.wav", "", true);
    mixer.Start(Sound(1, 8000, {10000}), "b.wav", "", false);
    // Left is 30000 + 10000 = 40000, clipped to 32767; right is -30000 + 10000 = -20000. The
    // second sound is then over, and the loop returns to its first frame for the third output
    // frame.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{32767, -20000, 1, 2, 30000, -30000}));
    EXPECT_EQ(mixer.PlayingNames(), std::vector<std::string>{"a.wav"});
    // The loop's position carries over between calls: the wrapped first frame was the last one
    // played, so the second follows.
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{1, 2}));
}

TEST(SoundMixer, ResamplesToTheOutputRate) {
    SoundMixer mixer(8000);
    mixer.Start(Sound(1, 4000, {0, 1000}), "slow.wav", "", false);
    // Half steps interpolate; the last frame holds to its end.
    EXPECT_EQ(Mix(mixer, 5), (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1000, 1000, 0, 0}));
    mixer.Start(Sound(1, 16000, {1, 2, 3, 4}), "fast.wav", "", false);
    // At twice the output rate the position moves two frames at a time, so 2 and 4 are passed
    // over, not averaged in.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{1, 1, 3, 3, 0, 0}));
}

TEST(SoundMixer, StopsByNameOrResolvedPathOrAll) {
    SoundMixer mixer(8000);
    mixer.Start(Sound(1, 8000, {1}), "a.wav", "/snd/a.wav", true);
    mixer.Start(Sound(1, 8000, {2}), "./a.wav", "/snd/a.wav", true);
    mixer.Start(Sound(1, 8000, {4}), "b.wav", "/snd/b.wav", true);
    mixer.Stop("a.wav", "");
    // With no resolved path given just the name counts, so "./a.wav" stays although it is the same
    // file.
    EXPECT_EQ(mixer.PlayingNames(), (std::vector<std::string>{"./a.wav", "b.wav"}));
    mixer.Stop("other/a.wav", "/snd/a.wav");
    // Here the name matches nothing and the resolved path does the work.
    EXPECT_EQ(mixer.PlayingNames(), std::vector<std::string>{"b.wav"});
    mixer.StopAll();
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0, 0}));
}

TEST(SoundMixer, WaitEndsWhenAnotherThreadPlaysTheSoundOut) {
    SoundMixer mixer(8000);
    uint64_t id = mixer.Start(Sound(1, 8000, std::vector<int16_t>(100, 1)), "a.wav", "", false);
    // Stands in for the audio output: 100 frames taken 10 at a time end the sound after ten calls.
    // If that happens before the wait begins, the wait returns at once.
    std::thread audio([&] {
        while (mixer.IsPlaying(id)) Mix(mixer, 10);
    });
    mixer.WaitUntilDone(id);
    // The thread uses mixer and id by reference, so it must finish before they go out of scope.
    audio.join();
    EXPECT_FALSE(mixer.IsPlaying(id));
}
