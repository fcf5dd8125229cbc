/*
 * Checks PlaySound's return values, error codes and list of playing names with small WAVE files
 * written to a temporary folder. The playing sounds are state shared by the whole process, so each
 * test ends by purging them. Sounds that must still be playing when the list is read are looped,
 * because the files last only milliseconds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/winapi.h"
#include "tests/platform/base/temp_dir.h"
#include "tests/platform/media/wave_bytes.h"

namespace {

constexpr DWORD kPlay = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;

class PlaySoundTest : public ::testing::Test {
protected:
    // Without this a looping sound would go on into the next test and show up in its list.
    void TearDown() override { PlaySoundA(nullptr, nullptr, SND_PURGE); }

    std::string MakeSound(const std::string& name) {
        // 400 bytes are 200 samples, about 9 ms at 22050 Hz.
        return dir.Write(name, Wave(1, 16, 22050, std::string(400, '\x10')));
    }

    TempDir dir;
};

}  // namespace

TEST_F(PlaySoundTest, PlaysSeveralSoundsAndPurgesOneByName) {
    std::string a = MakeSound("a.wav");
    std::string b = MakeSound("b.wav");
    EXPECT_EQ(PlaySoundA(a.c_str(), nullptr, kPlay | SND_LOOP), TRUE);
    EXPECT_EQ(PlaySound(b.c_str(), nullptr, kPlay | SND_LOOP), TRUE);
    EXPECT_EQ(PlaySoundA(a.c_str(), nullptr, kPlay | SND_LOOP), TRUE);
    // Names are listed in the order they were started, and a sound started twice appears twice.
    EXPECT_EQ(PlayingSoundNames(), (std::vector<std::string>{a, b, a}));

    // The same file by another spelling of its path is the same sound.
    std::string other = dir.Folder() + "/./a.wav";
    EXPECT_EQ(PlaySoundA(other.c_str(), nullptr, SND_PURGE), TRUE);
    // One purge removes both instances of the first file and leaves the other playing.
    EXPECT_EQ(PlayingSoundNames(), std::vector<std::string>{b});

    // No name: everything stops, whatever the flags.
    EXPECT_EQ(PlaySoundA(nullptr, nullptr, 0), TRUE);
    EXPECT_TRUE(PlayingSoundNames().empty());
}

TEST_F(PlaySoundTest, SynchronousSoundHasEndedWhenTheCallReturns) {
    std::string a = dir.Write("short.wav", Wave(2, 8, 44100, std::string(8, '\x80')));
    EXPECT_EQ(PlaySoundA(a.c_str(), nullptr, SND_FILENAME | SND_SYNC), TRUE);
    EXPECT_TRUE(PlayingSoundNames().empty());
    // A synchronous loop would never return.
    SetLastError(0);
    EXPECT_EQ(PlaySoundA(a.c_str(), nullptr, SND_FILENAME | SND_LOOP), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PlaySoundTest, WhatCannotBeReadPlaysNothingAndReturnsFalse) {
    std::string fifo = dir.Path("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string good = Wave(1, 16, 22050, Le16(5));
    struct Case {
        const char* what;
        std::string path;
        DWORD error;
    } cases[] = {
        {"missing", dir.Path("none.wav"), ERROR_FILE_NOT_FOUND},
        {"folder", dir.Folder(), ERROR_ACCESS_DENIED},
        {"FIFO, never waited on", fifo, ERROR_ACCESS_DENIED},
        {"damaged", dir.Write("cut.wav", good.substr(0, good.size() - 1)), ERROR_BAD_FORMAT},
        {"not a sound", dir.Write("text.wav", "hello"), ERROR_BAD_FORMAT},
        {"empty name", "", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clears the code of the previous case, so each failure must set its own.
        SetLastError(0);
        // Looping keeps a wrongly started sound alive long enough for the empty-list check after
        // the loop to catch it.
        EXPECT_EQ(PlaySoundA(c.path.c_str(), nullptr, kPlay | SND_LOOP), FALSE) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_TRUE(PlayingSoundNames().empty());
    // Stopping a sound that does not play is no error.
    EXPECT_EQ(PlaySoundA(dir.Path("none.wav").c_str(), nullptr, SND_PURGE), TRUE);
}
