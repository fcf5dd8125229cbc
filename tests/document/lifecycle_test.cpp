// New, open, close and the save question: scratch containers, their names and their removal.
#include <sys/stat.h>
#include <unistd.h>

#include "doc_fixture.h"
#include "interactivity/action_list.h"
#include "interactivity/value.h"

namespace {

namespace fs = std::filesystem;

// Takes documents through new, open, save and close, and judges each step by what is left on disk
// as well as by what the document reports. Documents come from Doc() or DocWithView(); m_host
// supplies the program directory and the defaults, so a test sets those before it calls
// OnNewDocument. Dialogs never wait for a user: responders answer them and QyShownLog() records
// them, which is why the log is cleared just before a step whose message boxes are counted.
class LifecycleTest : public DocTest {};

// Gives the path of the container the document works in. Tests fetch it while the document is open
// and look at the disk after the close.
std::string DocumentFile(CQlyDoc* doc) {
    CString path;
    doc->GetContainerPath(path);
    return path.GetString();
}

// Keeps message boxes only, so that other logged UI does not upset the counts. It covers what was
// shown since the log was last cleared.
std::vector<QyShownUI> MessageBoxes() {
    std::vector<QyShownUI> out;
    for (const QyShownUI& s : QyShownLog())
        if (s.kind == QyShownUI::MessageBox) out.push_back(s);
    return out;
}

TEST_F(LifecycleTest, NewDocumentTakesTheNextFreeAppletNameAndLosesItUnsaved) {
    // With 1 and 2 taken, 3 is the first free number. The two files differ in content, so writing
    // over either would show.
    WriteBytes(Prog("Applet1.qly"), "one");
    WriteBytes(Prog("Applet2.qly"), "two");
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::string scratch = Prog("Applet3.qly");
    EXPECT_EQ(doc->GetTitle(), CString(scratch.c_str()));
    EXPECT_TRUE(doc->IsScratch());
    // The leading bytes show that a container was really written under the name, not just an empty
    // file.
    EXPECT_EQ(ReadBytes(scratch).substr(0, 4), "kzt&");
    EXPECT_EQ(m_host.m_added, 1);
    doc->OnCloseDocument();
    EXPECT_FALSE(fs::exists(scratch));
    // The files that were there are untouched.
    EXPECT_EQ(ReadBytes(Prog("Applet1.qly")), "one");
    EXPECT_EQ(ReadBytes(Prog("Applet2.qly")), "two");
}

TEST_F(LifecycleTest, AnAppletNameHeldBySomethingElseIsPassedOverNotOpened) {
    // A link planted under the first name must not lead the new container onto its target.
    WriteBytes(Path("victim"), "precious");
    // The target exists, so a create that followed the link would write over "precious". The name
    // counts as taken and the number moves on to 2.
    ASSERT_EQ(symlink(Path("victim").c_str(), Prog("Applet1.qly").c_str()), 0);
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetTitle(), CString(Prog("Applet2.qly").c_str()));
    EXPECT_EQ(ReadBytes(Path("victim")), "precious");
}

TEST_F(LifecycleTest, AProgramDirectoryThatTakesNoFilesGivesATemporaryContainer) {
    // A folder that does not exist refuses new files even to root, whom permission bits would not
    // stop.
    m_host.m_dir = CString((m_dir + "/no-such-folder").c_str());
    const std::string temp = m_dir + "/tmp";
    fs::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    CQlyDoc* doc = Doc();
    // The result is kept and asserted only after TMPDIR is unset, because a failing ASSERT leaves
    // the test at once and would pass the setting on to later tests.
    const BOOL ok = doc->OnNewDocument();
    unsetenv("TMPDIR");
    ASSERT_TRUE(ok);
    // The fixed part of the title is 19 characters long; what follows it is not checked.
    EXPECT_EQ(doc->GetTitle().Left(19), "Quillory Temp File ");
    const std::string path = DocumentFile(doc);
    EXPECT_EQ(path.substr(0, temp.size()), temp);
    doc->OnCloseDocument();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LifecycleTest, NewDocumentTakesTheProgramDirectorysSoundsAndDefaults) {
    // Written out of order on purpose: the document must list a.wav before b.wav. C.WAV and
    // notes.txt are not taken, so the count is 2.
    for (const char* name : {"b.wav", "a.wav", "C.WAV", "notes.txt"}) WriteBytes(Prog(name), "RIFF");
    // A folder with a sound's name must not be counted as a sound.
    fs::create_directories(Prog("dir.wav"));
    m_host.m_defaults.background = RGB(10, 20, 30);
    m_host.m_defaults.access = 11;
    std::strcpy(m_host.m_defaults.url, "http://a.b/");
    m_host.m_defaults.transparent = TRUE;
    m_host.m_defaults.javaOnlyHtml = FALSE;
    m_host.m_defaults.systemPalette = FALSE;
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_EQ(doc->GetSoundCount(), 2);
    CString title;
    doc->GetSoundTitle(1, title);
    EXPECT_EQ(title, "a.wav");
    doc->GetSoundTitle(2, title);
    EXPECT_EQ(title, "b.wav");
    // Sound indices start at 1 while record ids have their own numbering: index 2 leads to id 129.
    EXPECT_EQ(doc->GetContainerFile()->GetIdByIndex(RT_SOUND, 2), 129);
    EXPECT_EQ(doc->GetBackground(), RGB(10, 20, 30));
    EXPECT_EQ(doc->GetAccess(), 11);
    EXPECT_EQ(doc->GetURL(), "http://a.b/");
    EXPECT_TRUE(doc->IsTransparent());
    EXPECT_FALSE(doc->IsJavaOnlyHtml());
    EXPECT_FALSE(doc->UsesSystemPalette());
    // Taking in the sounds uses up no object ids.
    EXPECT_EQ(doc->GetNextId(), 1);
    FitViewToFrame();
    SIZE size;
    doc->GetAppletSize(&size);
    EXPECT_EQ(size.cx, 430);
    EXPECT_EQ(size.cy, 230);
}

TEST_F(LifecycleTest, DefaultsWithoutASizeLeaveTheViewAlone) {
    // A width of 0 is enough to mean that no size is given; the other defaults, such as the
    // background, still apply.
    m_host.m_defaults.width = 0;
    m_host.m_defaults.background = RGB(9, 9, 9);
    CQlyDoc* doc = DocWithView();
    CRect before;
    m_frame.GetWindowRect(&before);
    ASSERT_TRUE(doc->OnNewDocument());
    CRect after;
    m_frame.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(doc->GetBackground(), RGB(9, 9, 9));
}

TEST_F(LifecycleTest, AnOpenedOrSavedFileIsNeverDeletedAtClose) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::string scratch = DocumentFile(doc);
    const std::string saved = Path("kept.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_FALSE(doc->IsScratch());
    // The scratch container goes as soon as the document is saved elsewhere, not at the close.
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(doc->GetPathName(), CString(saved.c_str()));
    doc->OnCloseDocument();
    EXPECT_TRUE(fs::exists(saved));

    CQlyDoc* opened = Doc();
    ASSERT_TRUE(opened->OnOpenDocument(saved.c_str()));
    EXPECT_FALSE(opened->IsScratch());
    opened->OnCloseDocument();
    EXPECT_TRUE(fs::exists(saved));
}

TEST_F(LifecycleTest, SavingAScratchDocumentOntoItselfKeepsTheFile) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::string scratch = DocumentFile(doc);
    // The target is the scratch container itself. Removing the old scratch file after this save,
    // or at the close, would remove the very file the user saved.
    ASSERT_TRUE(doc->OnSaveDocument(scratch.c_str()));
    doc->OnCloseDocument();
    EXPECT_EQ(ReadBytes(scratch).substr(0, 4), "kzt&");
}

TEST_F(LifecycleTest, ASaveThatCannotWriteReportsItAndKeepsEverything) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 10, 10}, 0);
    const std::string saved = Path("old.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    const std::string before = ReadBytes(saved);
    // Set again after the good save, so that the check below can tell whether the failed save
    // cleared it.
    doc->SetModifiedFlag(TRUE);
    QyShownLog().clear();

    // No file can be made beside the old one (a folder without write access, as seen by root too:
    // the target's folder is a file).
    const std::string blocked = Path("old.qly") + "/inside.qly";
    EXPECT_FALSE(doc->OnSaveDocument(blocked.c_str()));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(ReadBytes(saved), before);
    // The working container is still the saved file and still works.
    EXPECT_EQ(doc->AddSound("/x.wav"), 1);
    // Partial saves carry ".save" in their names; the failed save must leave none behind in the
    // folder.
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".save"), std::string::npos) << entry.path();

    // A working container that could not be opened again after a save refuses the next one, which
    // would lose the records it holds.
    doc->GetContainerFile()->CloseResFile();
    // Read afresh, since the container has been worked on and closed after `before` was taken.
    const std::string closed = ReadBytes(saved);
    EXPECT_FALSE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_EQ(ReadBytes(saved), closed);
}

TEST_F(LifecycleTest, SaveModifiedAsksOnlyWhenModified) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    QyShownLog().clear();
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(MessageBoxes().empty());

    doc->SetModifiedFlag(TRUE);
    const CString name = PathFileName(CString(DocumentFile(doc).c_str()));
    struct Case {
        int answer;
        BOOL result;
    };
    // Cancel gives FALSE and stops the close; No gives TRUE and lets it go on without saving.
    // Neither clears the modified flag, so the second case is asked again.
    for (const Case c : {Case{IDCANCEL, FALSE}, Case{IDNO, TRUE}}) {
        QyShownLog().clear();
        QySetMessageBoxResponder([&](const QyShownUI&) { return c.answer; });
        EXPECT_EQ(doc->SaveModified(), c.result);
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "Do you want to save " + name + " before closing?");
        // The low four bits of the flags hold the choice of buttons; the mask drops icon and
        // default button bits.
        EXPECT_EQ(MessageBoxes()[0].flags & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
    }
}

TEST_F(LifecycleTest, YesSavesUnderTheChosenNameAndAFailedSaveStopsTheClose) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetModifiedFlag(TRUE);
    // Tells the save question from other boxes by its buttons: the question gets Yes, and the
    // report of a failed save gets OK.
    QySetMessageBoxResponder([](const QyShownUI& s) { return (s.flags & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK; });
    const std::string chosen = Path("chosen.qly");
    // The document has only its scratch name so far, so Yes leads to the file dialog, which is
    // answered with the chosen path.
    QySetFileDialogResponder([chosen](CFileDialog& d) {
        d.QySetChosen({CString(chosen.c_str())});
        return TRUE;
    });
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(doc->IsModified());

    doc->SetModifiedFlag(TRUE);
    // The file has to go first, because a folder cannot be made where a file stands.
    fs::remove(chosen);
    fs::create_directories(chosen);  // the name is now a folder: nothing can replace it
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(LifecycleTest, DamagedDocumentsFailToOpenWithTheFrameworksMessage) {
    // A sound document to damage.
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 10, 10}, 0);
    // One object and one value, so that the counts in both records can be falsified against real
    // content.
    CValue value;
    value.m_nKind = CValue::KIND_TEXT;
    doc->AddValue("v", value);
    const std::string good = Path("good.qly");
    ASSERT_TRUE(doc->OnSaveDocument(good.c_str()));
    doc->OnCloseDocument();

    // Each case rewrites one record of a copy of the good file.
    struct Case {
        const char* what;
        LONG id;
        std::function<std::string(std::string)> damage;
    };
    // Makes a damage function that overwrites one byte. The record must be longer than `at`, as
    // the index is not checked.
    const auto byteAt = [](size_t at, char value) {
        return [=](std::string r) {
            r[at] = value;
            return r;
        };
    };
    // Counts are stored low byte first in four bytes: byte 0 set to 9 claims nine values, and byte
    // 3 set to 0x80 sets the sign bit. Byte 4 of the object record is the first node's kind. The
    // list case gives its length explicitly because of the embedded zeros, and three bytes cannot
    // hold a whole count.
    const std::vector<Case> cases = {
        {"value count lies", 132, byteAt(0, 9)},
        {"object count lies", 133, byteAt(0, 2)},
        {"object record cut", 133, [](std::string r) { return r.substr(0, r.size() - 5); }},
        {"unknown node kind", 133, byteAt(4, 7)},
        {"negative count", 133, byteAt(3, '\x80')},
        {"list record cut", 129, [](std::string) { return std::string("\x05\0\0", 3); }},
    };
    for (const Case& c : cases) {
        const std::string bad = Path("bad.qly");
        fs::copy_file(good, bad, fs::copy_options::overwrite_existing);
        {
            CResFile file;
            ASSERT_TRUE(file.OpenResFile(bad.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
            const LONG size = file.GetRecordSize(RT_APPLET, c.id);
            std::string bytes;
            // A record without bytes is passed to the damage function as an empty string;
            // otherwise the bytes are copied before the record's buffer is freed.
            if (size > 0) {
                void* data = file.ReadRecord(RT_APPLET, c.id);
                bytes.assign(static_cast<char*>(data), static_cast<size_t>(size));
                file.FreeRecord(data);
            }
            const std::string damaged = c.damage(bytes);
            file.WriteRecord(RT_APPLET, c.id, damaged.data(), static_cast<LONG>(damaged.size()));
            file.CloseResFile();
        }
        QyShownLog().clear();
        QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
        CQlyDoc* victim = Doc();
        EXPECT_FALSE(victim->OnOpenDocument(bad.c_str())) << c.what;
        // A failed open leaves the document with no container, not with a half-read one.
        EXPECT_EQ(victim->GetContainerFile(), nullptr) << c.what;
        ASSERT_EQ(MessageBoxes().size(), 1u) << c.what;
        // The file is left as it was and can be opened again (it is not held).
        CResFile again;
        EXPECT_TRUE(again.OpenResFile(bad.c_str(), CFile::modeReadWrite | CFile::shareExclusive)) << c.what;
        again.CloseResFile();
    }
    // Not a container at all.
    WriteBytes(Path("junk.qly"), "junk");
    QyShownLog().clear();
    EXPECT_FALSE(Doc()->OnOpenDocument(Path("junk.qly").c_str()));
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(ReadBytes(Path("junk.qly")), "junk");
}

TEST_F(LifecycleTest, MissingListsAndValuesOpenEmpty) {
    const std::string path = Path("bare.qly");
    {
        CResFile file;
        // Holds no records at all. The block ends before the document opens the file, so the two
        // do not compete for it.
        ASSERT_TRUE(file.CreateResFile(path.c_str(), FALSE));
    }
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc->GetStartList()->GetCount(), 0);
    EXPECT_EQ(doc->GetFirstValue(), nullptr);
    // An empty object list is the head linked straight to the tail.
    EXPECT_EQ(doc->GetHead()->GetNext(), doc->GetTail());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), CString(path.c_str()));
}

}  // namespace
