// A document works on a private copy of its file: the file changes only by a save, stays held while
// the document is open, and what crashed runs and cut-off saves left behind is cleared away; a file
// with damaged records opens without them and saves.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "doc_fixture.h"
#include "images/utilities.h"
#include "interactivity/action.h"
#include "interactivity/parameter_list.h"
#include "objects/image_graphic.h"
#include "tests/images/bmp_fixtures.h"
#include "tests/platform/base/env_guard.h"

namespace {

namespace fs = std::filesystem;

// The tests take document objects through open, change, save and close, and compare what lies on
// disk at each stage: the document's own file, the temporary folder and the hidden files beside
// it. The fixture points TMPDIR at a folder of its own, so a listing of that folder shows what a
// document put there and what it left. Messages come from a shared log that keeps growing, so a
// test clears it before the step whose message it checks.
constexpr int kBmpCode = static_cast<int>(PathKind(".bmp"));

std::string DocumentFile(CQlyDoc* doc) {
    CString path;
    doc->GetContainerPath(path);
    return path.GetString();
}

std::vector<std::string> MessageTexts() {
    std::vector<std::string> out;
    for (const QyShownUI& s : QyShownLog())
        if (s.kind == QyShownUI::MessageBox) out.push_back(s.text.str());
    return out;
}

// Whether another process could take the file for itself now.
bool HeldElsewhere(const std::string& path) {
    // flock ties a lock to the open file description, so this second open in the same process
    // conflicts with a document's lock just as another process would.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A path that cannot be opened counts as not held, so a false result does not prove that the
    // file exists.
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

class WorkingCopyTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        fs::create_directories(Temp());
        // The folder has to exist before TMPDIR names it, and the guard is a member so that the
        // setting outlasts SetUp.
        m_tmpdir = std::make_unique<EnvGuard>("TMPDIR", Temp().c_str());
        QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
    }
    void TearDown() override {
        // The base fixture is torn down while TMPDIR still names the test folder; the guard is
        // dropped only after that.
        DocTest::TearDown();
        m_tmpdir.reset();
    }
    std::string Temp() const { return m_dir + "/tmp"; }
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Temp()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A saved applet of one rectangle, closed again.
    std::string SavedApplet(const char* name) {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        AddRect(doc, {0, 0, 10, 10}, RGB(1, 2, 3));
        const std::string path = Path(name);
        EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
        // Closing ends the hold on the file, so a test can open the returned path in another
        // document.
        doc->OnCloseDocument();
        return path;
    }
    void ImportPicture(CQlyDoc* doc) {
        const std::string bmp = Path("tile.bmp");
        WriteBytes(bmp, fixtures::PictureBmp(fixtures::ColourPicture(3, 2, 4), 8).Text());
        doc->ImportImageFile(CString(bmp.c_str()), kBmpCode);
    }

    std::unique_ptr<EnvGuard> m_tmpdir;
};

TEST_F(WorkingCopyTest, ChangesStayInAPrivateCopyUntilASave) {
    const std::string path = SavedApplet("applet.qly");
    const std::string saved = ReadBytes(path);

    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(DocumentFile(doc), path);
    // The copy lives in the temporary folder, readable by its owner alone.
    const std::string copy = doc->GetContainerFile()->GetFilePath().GetString();
    EXPECT_EQ(fs::path(copy).parent_path(), fs::path(Temp()));
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ImportPicture(doc);
    // Picture, sound and action set take different ways into the container; the byte comparison
    // below covers all three at once.
    EXPECT_EQ(doc->AddSound("/sounds/ding.wav"), 1);
    CActionList list;
    std::unique_ptr<CAction> action = CreateAction(36);
    list.Append(action);
    EXPECT_EQ(doc->SaveActionSet("set", &list), RESFILE_OK);
    EXPECT_EQ(ReadBytes(path), saved);

    // Closed unsaved: the file as it was, the copy gone.
    doc->OnCloseDocument();
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(TempFiles().empty());

    // Saved: the file holds it all, and the copy stays the working store.
    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(path.c_str()));
    // A count of zero shows that the sound added before the unsaved close went away with the copy.
    EXPECT_EQ(again->GetSoundCount(), 0);
    ImportPicture(again);
    EXPECT_EQ(again->AddSound("/sounds/ding.wav"), 1);
    // The pointer is kept from before the save to show that saving does not replace the container
    // object the document works on.
    CResFile* working = again->GetContainerFile();
    ASSERT_TRUE(again->OnSaveDocument(path.c_str()));
    EXPECT_EQ(again->GetContainerFile(), working);
    // This sound is added after the save and never saved, so the reopened file has to count 1
    // sound and not 2.
    EXPECT_EQ(again->AddSound("/sounds/later.wav"), 1);
    again->OnCloseDocument();
    CQlyDoc* reopened = Doc();
    ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
    EXPECT_EQ(reopened->GetSoundCount(), 1);
    EXPECT_EQ(reopened->GetContainerFile()->CountRecords(RT_IMAGEBITS), 1);
}

TEST_F(WorkingCopyTest, ANewDocumentsScratchFileStaysEmptyAndTheCopyGoesWithIt) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::string scratch = DocumentFile(doc);
    // The baseline is whatever the scratch file holds right after creation, so the test does not
    // demand a length of zero.
    const std::string empty = ReadBytes(scratch);
    ImportPicture(doc);
    EXPECT_EQ(ReadBytes(scratch), empty);
    ASSERT_EQ(TempFiles().size(), 1u);
    doc->OnCloseDocument();
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(WorkingCopyTest, TheFileIsHeldWhileItsDocumentIsOpen) {
    const std::string path = SavedApplet("held.qly");
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_TRUE(HeldElsewhere(path));
    QyShownLog().clear();
    // The refusal comes from the hold of the first document, although both live in the same
    // process.
    EXPECT_FALSE(Doc()->OnOpenDocument(path.c_str()));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{path + "\nFailed to open document."});
    // The saved file that took the name is held in its turn, and the file saved as another name too.
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The probe opens the file by name, so it tests the file that has the name after the save. A
    // lock left only on the replaced file would not satisfy it.
    EXPECT_TRUE(HeldElsewhere(path));
    const std::string other = Path("other.qly");
    ASSERT_TRUE(doc->OnSaveDocument(other.c_str()));
    EXPECT_TRUE(HeldElsewhere(other));
    // Saving under another name moves the hold: the old name is free again while the document
    // stays open.
    EXPECT_FALSE(HeldElsewhere(path));
    doc->OnCloseDocument();
    EXPECT_FALSE(HeldElsewhere(other));
}

TEST_F(WorkingCopyTest, NoRoomForTheCopySaysSoAndLeavesNothingBehind) {
    const std::string path = SavedApplet("roomy.qly");
    const std::string saved = ReadBytes(path);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit drops, to half the file's size, so a 4000-byte file could be copied up
    // to byte 2000. The hard limit stays, which lets the process raise the soft one again.
    const rlimit full{saved.size() / 2, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    QyShownLog().clear();
    // The result is stored and checked later, because a failing ASSERT here would return with the
    // limit still in force for the tests that follow.
    const BOOL opened = Doc()->OnOpenDocument(path.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(opened);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{path + "\nThere is not enough disk space available to complete this task."});
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_FALSE(HeldElsewhere(path));
}

TEST_F(WorkingCopyTest, LeftoversOfCrashedRunsAndCutOffSavesGoAtTheNextOpenOrSave) {
    const std::string path = SavedApplet("doc.qly");
    WriteBytes(Path("outside"), "keep");
    // "held" makes the test lock the file for the whole run, "kept" is whether it must survive. Of
    // the temporary copies only a filled, unheld one with a hex number goes: Qlw0A1F does, QlwZZZZ
    // does not. A save leftover goes even when empty, but only with this document's name and a
    // number at the end.
    const struct {
        std::string path;
        const char* bytes;
        bool held, kept;
    } files[] = {
        {Temp() + "/Qlw0A1F.TMP", "copy", false, false},
        {Temp() + "/Qlw0002.TMP", "", false, true}, // a name just taken, not filled yet
        {Temp() + "/Qlw0003.TMP", "copy", true, true},
        {Temp() + "/QlwZZZZ.TMP", "copy", false, true},
        {Temp() + "/Qui0004.TMP", "temp", false, true},
        {Path(".doc.qly.save1"), "part", false, false},
        {Path(".doc.qly.save2"), "", false, false},
        {Path(".doc.qly.save3"), "part", true, true},
        {Path(".doc.qly.saved"), "part", false, true},
        {Path(".other.qly.save1"), "part", false, true},
    };
    // Links under the names lead nowhere near their targets.
    auto plant = [&] {
        // Only missing files are written, so a second call restores what was cleared and leaves
        // the held files untouched.
        for (const auto& f : files)
            if (!fs::exists(f.path)) WriteBytes(f.path, f.bytes);
        // The target has content and nobody holds it, so being a link is all that can spare this
        // entry.
        fs::create_symlink(Path("outside"), Temp() + "/Qlw0005.TMP");
        fs::create_symlink(Path("outside"), Path(".doc.qly.save5"));
    };
    plant();
    // A file some running document holds.
    std::vector<std::unique_ptr<CFile>> holders;
    // The holders live until the end of the test, so these locks cover both the open and the save.
    for (const auto& f : files) {
        if (!f.held) continue;
        holders.push_back(std::make_unique<CFile>());
        ASSERT_TRUE(holders.back()->Open(f.path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    }
    // A save clears only what saves leave; copies of crashed runs go when a document opens or is new.
    auto check = [&](const char* when, bool copiesToo) {
        for (const auto& f : files) {
            // rfind with position 0 matches only at the start, which makes this a prefix test for
            // the temporary folder.
            const bool copy = f.path.rfind(Temp(), 0) == 0;
            if (copiesToo || !copy) {
                EXPECT_EQ(fs::exists(f.path), f.kept) << when << " " << f.path;
            }
        }
        EXPECT_TRUE(fs::is_symlink(Temp() + "/Qlw0005.TMP")) << when;
        EXPECT_TRUE(fs::is_symlink(Path(".doc.qly.save5"))) << when;
        EXPECT_EQ(ReadBytes(Path("outside")), "keep") << when;
        // create_symlink fails on an existing name, so the links must go before plant runs again.
        fs::remove(Temp() + "/Qlw0005.TMP");
        fs::remove(Path(".doc.qly.save5"));
    };

    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    check("open", true);
    plant();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    check("save", false);
}

// A record whose byte count was damaged by one byte.
struct Damage {
    const char* what;
    LONG type;
    // Index into the four bytes of the count, lowest first. Byte 3 carries the sign, so 0x80 there
    // makes the count negative; 0x10 in byte 2 turns a count of 20 into 1048596.
    int countByte;
    BYTE value;
    const char* told;
};

// Where the record's byte count lies in the file, read from the file's own map.
size_t RecordOffset(const std::string& file, LONG type, LONG id) {
    auto word = [&](size_t at) {
        LONG v;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    // The word at 12 is where the map starts. Its first word is the number of types, and the type
    // blocks begin 16 bytes in. With the map at 1000, the first block is at 1016.
    size_t at = static_cast<size_t>(word(12)) + 16;
    for (LONG t = word(static_cast<size_t>(word(12))); t > 0; --t) {
        const LONG recordType = word(at), count = word(at + 4), base = word(at + 8);
        at += 16;
        // A type block is 16 bytes, then 8 for each record: id and offset from the type's base.
        // With 3 records, a block at 1016 has its entries from 1032 and the next block at 1056.
        for (LONG r = 0; r < count; ++r, at += 8)
            if (recordType == type && word(at) == id) return static_cast<size_t>(base + word(at + 4));
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned.
    ADD_FAILURE() << "no record " << type << "/" << id;
    return 0;
}

TEST_F(WorkingCopyTest, ADamagedRecordIsLeftOutWithOneMessageAndTheRestSaves) {
    // An applet with one record of each kind that only a save copies.
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 10, 10}, RGB(1, 2, 3));
    ImportPicture(doc);
    ASSERT_EQ(doc->AddSound("/sounds/ding.wav"), 1);
    // The second sound shows that damage to the first neither removes nor renumbers its neighbour.
    ASSERT_EQ(doc->AddSound("/sounds/dong.wav"), 1);
    CActionList list;
    std::unique_ptr<CAction> action = CreateAction(36);
    list.Append(action);
    ASSERT_EQ(doc->SaveActionSet("set", &list), RESFILE_OK);
    CParameterList parameters;
    parameters.m_anKind[0] = CParameterList::KIND_CONSTANT;
    // The id matters: the loop below damages record 128 of whichever type the case names.
    ASSERT_EQ(doc->SaveParameters(&parameters, -1), 128);
    const std::string good = Path("good.qly");
    ASSERT_TRUE(doc->OnSaveDocument(good.c_str()));
    doc->OnCloseDocument();
    const std::string goodBytes = ReadBytes(good);

    const Damage cases[] = {
        {"sound count too big", RT_SOUND, 2, 0x10, "1 sound"},
        {"image count negative", RT_IMAGEBITS, 3, 0x80, "1 image"},
        {"action set count too big", RT_ACTIONSET, 1, 0x40, "1 action set"},
        {"set name count too big", RT_ACTIONSETNAME, 1, 0x02, "1 action set name"},
        {"parameters count negative", RT_PARAMETERS, 3, 0xFF, "1 parameter list"},
    };
    for (const Damage& c : cases) {
        // Each case starts from the undamaged bytes, so exactly one record is bad and the message
        // names one part.
        std::string bytes = goodBytes;
        bytes[RecordOffset(bytes, c.type, 128) + static_cast<size_t>(c.countByte)] =
            static_cast<char>(c.value);
        const std::string bad = Path("bad.qly");
        WriteBytes(bad, bytes);

        QyShownLog().clear();
        CQlyDoc* damaged = Doc();
        ASSERT_TRUE(damaged->OnOpenDocument(bad.c_str())) << c.what;
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"bad.qly is damaged. These parts of it could not be "
                                           "read and are left out: " +
                                           std::string(c.told) + "."})
            << c.what;
        // Three steps from head to tail leave two objects between them, the rectangle and the
        // picture, even when the picture's image record is the damaged one.
        EXPECT_EQ(damaged->GetHead()->GetNext()->GetNext()->GetNext(), damaged->GetTail()) << c.what;
        const std::string fixed = Path("fixed.qly");
        // The log is not cleared again before the check after reopening, so that check covers the
        // save as well as the second open.
        QyShownLog().clear();
        ASSERT_TRUE(damaged->OnSaveDocument(fixed.c_str())) << c.what;
        damaged->OnCloseDocument();
        EXPECT_EQ(ReadBytes(bad), bytes) << c.what;

        // The record keeps its id and place, empty; the others come as they were.
        CQlyDoc* back = Doc();
        ASSERT_TRUE(back->OnOpenDocument(fixed.c_str())) << c.what;
        EXPECT_TRUE(MessageTexts().empty()) << c.what;
        CResFile* file = back->GetContainerFile();
        EXPECT_EQ(file->GetRecordSize(c.type, 128), 0) << c.what;
        // The emptied record still counts, so there are 2 sounds in the sound case too, and number
        // 2 is still the second one.
        EXPECT_EQ(back->GetSoundCount(), 2) << c.what;
        CString title;
        back->GetSoundTitle(2, title);
        EXPECT_EQ(title, "dong.wav") << c.what;
        EXPECT_EQ(file->CountRecords(RT_IMAGEBITS), 1) << c.what;
        EXPECT_EQ(back->GetActionSetCount(), 1) << c.what;
        // A document with an emptied record must also save over the very file it was opened from.
        ASSERT_TRUE(back->OnSaveDocument(fixed.c_str())) << c.what;
        back->OnCloseDocument();
    }
}

}  // namespace
