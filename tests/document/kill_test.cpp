// A child process imports, edits and saves a document in a tight loop and is killed at a random
// moment, over and over: after every kill the document opens, byte for byte as it was last saved, and
// what the killed runs left behind is gone once the document opens again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "doc_fixture.h"
#include "images/utilities.h"
#include "interactivity/action.h"
#include "tests/images/bmp_fixtures.h"
#include "tests/images/gif_fixtures.h"
#include "tests/platform/base/env_guard.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

// What the child tells of its saves, rewritten whole by one write so that a kill never cuts it.
struct SaveStatus {
    unsigned saved = 0;   // the generation the file holds
    unsigned pending = 0; // the generation being saved, 0 when none
    size_t hash = 0;      // of the file's bytes after the save of `saved`
};

SaveStatus ReadStatus(const std::string& path) {
    SaveStatus s;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(f, "%x %x %zx", &s.saved, &s.pending, &s.hash) != 3) s = SaveStatus{};
        std::fclose(f);
    }
    return s;
}

void WriteStatus(int fd, const SaveStatus& s) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%08x %08x %016zx\n", s.saved, s.pending, s.hash);
    if (pwrite(fd, line, static_cast<size_t>(n), 0) != n) _exit(5);
}

size_t FileHash(const std::string& path) {
    return std::hash<std::string>()(ReadBytes(path));
}

// The generation a save holds travels in the applet's background colour.
COLORREF GenerationColor(unsigned generation) {
    return static_cast<COLORREF>(generation & 0xFFFFFF);
}

int CountObjects(CQlyDoc* doc) {
    int n = 0;
    for (CObjectNode* node = doc->GetHead()->GetNext(); node && node->IsObject(); node = node->GetNext())
        ++n;
    return n;
}

class KillTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        fs::create_directories(m_dir + "/tmp");
        m_tmpdir = std::make_unique<EnvGuard>("TMPDIR", (m_dir + "/tmp").c_str());
        QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
        WriteBytes(Path("tile.bmp"), fixtures::PictureBmp(fixtures::ColourPicture(3, 2, 4), 8).Text());
        fixtures::GifBuilder gif(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000});
        for (uint8_t i = 0; i < 3; ++i)
            gif.Control(0, 5, 0).Image(0, 0, 2, 2, {i, i, i, i}, {}, false, 2);
        const fixtures::Bytes b = gif.Trailer();
        WriteBytes(Path("walk.gif"), std::string(b.begin(), b.end()));
    }
    void TearDown() override {
        DocTest::TearDown();
        m_tmpdir.reset();
    }

    // The child's whole life: from the saved file, changes and saves until it is killed. It tells
    // through ready when the document is open.
    [[noreturn]] void Work(const std::string& path, const std::string& statusPath, unsigned seed, int ready) {
        auto* doc = new CQlyDoc;
        doc->m_bAutoDelete = FALSE;
        if (!doc->OnOpenDocument(path.c_str())) _exit(3);
        if (write(ready, "r", 1) != 1) _exit(7);
        const int status = open(statusPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (status < 0) _exit(4);
        SaveStatus s = ReadStatus(statusPath);
        std::mt19937 rng(seed);
        CActionList list;
        std::unique_ptr<CAction> action = CreateAction(36);
        list.Append(action);
        for (;;) {
            // Text objects are left out: they write no records, and laying out their text would
            // make every open of the file slow.
            switch (rng() % 7) {
            case 0:
                doc->ImportImageFile(CString(Path("tile.bmp").c_str()), static_cast<int>(PathKind(".bmp")));
                break;
            case 1:
                doc->ImportImageFile(CString(Path("walk.gif").c_str()), static_cast<int>(PathKind(".gif")));
                break;
            case 2:
                doc->ImportSoundFile(CString(Path("ding.wav").c_str()));
                break;
            case 3:
                if (doc->GetActionSetCount() > 2) doc->DeleteActionSet(1);
                doc->SaveActionSet("set", &list);
                break;
            case 4: {
                // Edits in memory: the front object moves, and the list is kept short.
                CObjectNode* front = doc->GetHead()->GetNext();
                if (!front->IsObject()) break;
                const POINT by{1, 1};
                front->GetGraphic()->Offset(&by);
                if (CountObjects(doc) > 8) {
                    doc->SelectNode(front);
                    doc->DeleteSelection();
                }
                break;
            }
            default:
                s.pending = s.saved + 1;
                WriteStatus(status, s);
                doc->SetBackground(GenerationColor(s.pending));
                if (!doc->OnSaveDocument(path.c_str())) _exit(6);
                s = SaveStatus{s.pending, 0, FileHash(path)};
                WriteStatus(status, s);
                break;
            }
        }
    }

    std::unique_ptr<EnvGuard> m_tmpdir;
};

TEST_F(KillTest, EveryKilledRunLeavesTheDocumentAsItWasLastSaved) {
    const std::string path = Path("applet.qly");
    const std::string statusPath = Path("status");
    {
        CQlyDoc* doc = Doc();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetBackground(GenerationColor(1));
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        doc->OnCloseDocument();
    }
    WriteBytes(statusPath, "");
    {
        const int fd = open(statusPath.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        WriteStatus(fd, SaveStatus{1, 0, FileHash(path)});
        close(fd);
    }

    // Most kills come while the child works, at a random moment after its document opened; some
    // come while it opens the document.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> workingMs(0, 30), openingMs(0, 30);
    int cutSaves = 0;
    const unsigned firstGeneration = ReadStatus(statusPath).saved;
    for (int kill = 0; kill < kKills; ++kill) {
        const bool whileOpening = kill % 10 == 0;
        const int delay = whileOpening ? openingMs(rng) : workingMs(rng);
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Work(path, statusPath, static_cast<unsigned>(kill), ready[1]);
        }
        close(ready[1]);
        if (!whileOpening) {
            pollfd wait{ready[0], POLLIN, 0};
            ASSERT_EQ(poll(&wait, 1, 10000), 1) << "the child never opened its document at kill " << kill;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(child, SIGKILL);
        close(ready[0]);
        int how = 0;
        ASSERT_EQ(waitpid(child, &how, 0), child);
        ASSERT_TRUE(WIFSIGNALED(how))
            << "the child ended by itself with " << WEXITSTATUS(how) << " at kill " << kill;

        // The file is the last save byte for byte, or, when the kill came between the save and its
        // note, the save that was under way. Every child opens what it finds; the test opens it too
        // when it is not the file last noted, and now and then and at the end.
        SaveStatus s = ReadStatus(statusPath);
        ASSERT_NE(s.saved, 0u) << kill;
        const size_t hash = FileHash(path);
        unsigned expected = s.saved;
        if (hash != s.hash) {
            ASSERT_EQ(s.pending, s.saved + 1) << "the file changed without a save at kill " << kill;
            expected = s.pending;
        } else if (s.pending) {
            ++cutSaves;
        }
        if (expected != s.saved || kill % 10 == 9 || kill == kKills - 1) {
            auto* doc = new CQlyDoc;
            doc->m_bAutoDelete = FALSE;
            QyShownLog().clear();
            ASSERT_TRUE(doc->OnOpenDocument(path.c_str())) << kill;
            EXPECT_TRUE(QyShownLog().empty()) << kill;
            EXPECT_EQ(doc->GetBackground(), GenerationColor(expected)) << kill;
            doc->OnCloseDocument();
            delete doc;
        }
        if (s.pending) {
            const int fd = open(statusPath.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            WriteStatus(fd, SaveStatus{expected, 0, hash});
            close(fd);
        }
    }
    const unsigned saves = ReadStatus(statusPath).saved - firstGeneration;
    std::printf("%d kills, %u saves, %d kills during a save\n", kKills, saves, cutSaves);
    // The kills met saves, cut off and finished.
    EXPECT_GT(saves, 0u);
    EXPECT_GE(saves + static_cast<unsigned>(cutSaves), static_cast<unsigned>(kKills / 4));

    // The last open swept away every partial save and every working copy of a killed run; a copy's
    // name taken but never filled costs nothing and may stay.
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_NE(entry.path().filename().string().rfind(".applet.qly.save", 0), 0u) << entry.path();
    for (const auto& entry : fs::directory_iterator(m_dir + "/tmp"))
        EXPECT_EQ(fs::file_size(entry.path()), 0u) << entry.path();
}

}  // namespace
