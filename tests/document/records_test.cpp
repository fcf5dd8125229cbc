// The document's records: exact layouts, the save that mirrors the reading, sounds, values, action sets.
#include <cstring>

#include "doc_fixture.h"
#include "interactivity/action_list.h"
#include "interactivity/named_value.h"
#include "interactivity/parameter_list.h"
#include "tests/interactivity/make_value.h"

namespace {

// Copies the bytes into a string so that the file's buffer can be freed before returning. A
// missing record comes back as an empty string, so a comparison of two results also matches when
// both files lack the record; Ids tells a missing record from an empty one.
std::string Record(CResFile& file, LONG type, LONG id) {
    const LONG size = file.GetRecordSize(type, id);
    void* data = file.ReadRecord(type, id);
    if (!data) return std::string();
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    file.FreeRecord(data);
    return bytes;
}

// Takes the value's bytes as they lie in memory, which is least significant first on a
// little-endian machine: Le(120) is 78 00 00 00.
std::string Le(LONG v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Record indexes run from 1 to the count, so the loop includes the count itself. The ids keep the
// order in which the file gives them, and the comparisons depend on that order.
std::vector<LONG> Ids(CResFile& file, LONG type) {
    std::vector<LONG> ids;
    for (LONG i = 1; i <= file.CountRecords(type); ++i) ids.push_back(file.GetIdByIndex(type, i));
    return ids;
}

// A record of a saved file, which its document no longer holds.
std::string SavedRecord(const std::string& path, LONG type, LONG id) {
    // The saving document must have been closed before this opens the file for itself. A failed
    // open is an EXPECT because ASSERT needs a function returning void; the test goes on, already
    // marked as failed.
    CResFile file;
    EXPECT_TRUE(file.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) << path;
    return Record(file, type, id);
}

std::vector<LONG> SavedIds(const std::string& path, LONG type) {
    CResFile file;
    EXPECT_TRUE(file.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) << path;
    return Ids(file, type);
}

// Holds the applet that the tests on saved files share. Their offsets, ids and expected id lists
// depend on exactly this content, so a change in the fixture method shifts the numbers below.
class RecordsTest : public DocTest {
protected:
    // Objects A (front), B, C (back), two values, an Applet Start list, an empty Enter list, a URL
    // and a sound.
    CQlyDoc* FixtureApplet() {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        doc->SetAppletSize(120, 80);
        // A new object goes in front of the earlier ones, so they are added back to front: C takes
        // id 1, B id 2 and A id 3, while the list reads A, B, C. The two values then take ids 4
        // and 5 from the same counter.
        AddRect(doc, {40, 40, 60, 60}, RGB(0, 0, 255))->SetName("C");
        AddRect(doc, {20, 20, 50, 50}, RGB(0, 255, 0))->SetName("B");
        AddRect(doc, {0, 0, 30, 30}, RGB(255, 0, 0))->SetName("A");
        doc->AddValue("Score", MakeValue(CValue::KIND_NUMBER, "5"));
        doc->AddValue("Greeting", MakeValue(CValue::KIND_TEXT, "hello"));
        std::unique_ptr<CAction> action = CreateAction(36);
        doc->GetStartList()->Append(action);
        const CString url = "http://example.org/applet";
        // The first argument doubles as the kind of access: here it is the URL's length, 25, while
        // ACCESS_ONLINE in its place means that no URL is stored.
        doc->SetAccess(url.GetLength(), &url);
        doc->SetBackground(RGB(1, 2, 3));
        EXPECT_EQ(doc->AddSound("/sounds/ding.wav"), 1);
        return doc;
    }
};

// Compares whole records, so a byte that is not set below must be zero in the file. An
// uninitialised gap or a shifted field fails the test even when reading the file back would hide
// it.
TEST_F(RecordsTest, AppletDetailsAndSoundRecordsAreByteExact) {
    CQlyDoc* doc = FixtureApplet();
    const std::string saved = Path("fixture.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    doc->OnCloseDocument();

    // The URL field starts at 168 and takes the last 1024 bytes: 168 + 1024 = 1192.
    std::string details(1192, '\0');
    std::memcpy(&details[4], Le(120).data(), 4);
    std::memcpy(&details[8], Le(80).data(), 4);
    std::memcpy(&details[12], Le(1).data(), 4);  // system palette
    // RGB(1, 2, 3) keeps red in the lowest byte, so the value is 0x030201 and the file holds 01 02
    // 03 00.
    std::memcpy(&details[28], Le(0x030201).data(), 4);
    std::memcpy(&details[160], Le(6).data(), 4);  // three objects and two values took ids 1-5
    // The URL's length without a terminator; the text follows at 168 and the rest of its field
    // stays zero.
    std::memcpy(&details[164], Le(25).data(), 4);
    std::memcpy(&details[168], "http://example.org/applet", 25);
    EXPECT_EQ(SavedRecord(saved, RT_APPLET, 128), details);

    // The same pattern as the URL: a length at 76, then a path field of 1024 bytes from 80, so 80
    // + 1024 = 1104. The path has 16 characters, and its terminator is not counted.
    std::string sound(1104, '\0');
    std::memcpy(&sound[0], Le(0x00010000).data(), 4);
    std::memcpy(&sound[4], Le(1).data(), 4);
    std::memcpy(&sound[76], Le(16).data(), 4);
    std::memcpy(&sound[80], "/sounds/ding.wav", 16);
    EXPECT_EQ(SavedRecord(saved, RT_SOUND, 128), sound);
}

// A field that loading drops, or a list that it reverses, shows up as a difference between the
// first and the second file, even where no getter below looks at it.
TEST_F(RecordsTest, SaveReopenSaveGivesTheSameRecordsAndOrders) {
    CQlyDoc* doc = FixtureApplet();
    const std::string first = Path("first.qly");
    ASSERT_TRUE(doc->OnSaveDocument(first.c_str()));
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
    std::vector<std::string> before;
    // Runs over the whole range of ids, including 130 and 131, which have no record and give empty
    // strings. The comparison after the second save therefore also notices a record that appears
    // there with content.
    for (LONG id = 128; id <= 133; ++id)
        before.push_back(SavedRecord(first, RT_APPLET, id));
    EXPECT_EQ(SavedIds(first, RT_APPLET), (std::vector<LONG>{128, 129, 132, 133})); // no Enter, no Leave

    CQlyDoc* again = DocWithView();
    ASSERT_TRUE(again->OnOpenDocument(first.c_str()));
    FitViewToFrame();
    SIZE size;
    again->GetAppletSize(&size);
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 80);
    // Front to back, and the values newest first as they were.
    CString name;
    std::vector<CString> names;
    // The list is closed by an end node on both sides, so the walk starts after the head and stops
    // at the tail. An object without a name adds an empty string and still counts.
    for (CObjectNode* n = again->GetHead()->GetNext(); n != again->GetTail(); n = n->GetNext())
        names.push_back(n->GetName(&name) ? name : CString());
    EXPECT_EQ(names, (std::vector<CString>{"A", "B", "C"}));
    ASSERT_NE(again->GetFirstValue(), nullptr);
    EXPECT_EQ(again->GetFirstValue()->GetName(), "Greeting");
    // The position counts from 1 and kind 0 matches any kind, so this is the second value of the
    // whole list: the older of the two.
    EXPECT_EQ(again->GetNthValue(2, 0)->GetName(), "Score");
    EXPECT_EQ(again->GetStartList()->GetCount(), 1);
    EXPECT_EQ(again->GetEnterList()->GetCount(), 0);
    EXPECT_EQ(again->GetURL(), "http://example.org/applet");
    EXPECT_EQ(again->GetBackground(), RGB(1, 2, 3));
    // The counter must survive the reopening. If it started again from 1, a new object would share
    // its id with an existing one, and actions refer to their targets by id.
    EXPECT_EQ(again->GetNextId(), 6);

    const std::string second = Path("second.qly");
    ASSERT_TRUE(again->OnSaveDocument(second.c_str()));
    Close(again);
    // Equal bytes for the details, the lists, the objects and the values show that loading and
    // saving are exact inverses for this applet.
    for (LONG id = 128; id <= 133; ++id)
        EXPECT_EQ(SavedRecord(second, RT_APPLET, id), before[id - 128]) << id;
    EXPECT_EQ(SavedIds(second, RT_APPLET), (std::vector<LONG>{128, 129, 132, 133}));
    EXPECT_EQ(SavedIds(second, RT_SOUND), (std::vector<LONG>{128}));
}

// The fixture has already set a URL, and this test replaces it with an online one. Neither address
// may reach the file.
TEST_F(RecordsTest, OnlineAccessKeepsItsUrlOutOfTheFile) {
    CQlyDoc* doc = FixtureApplet();
    const CString url = "http://kept.example";
    doc->SetAccess(ACCESS_ONLINE, &url);
    const std::string saved = Path("online.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    doc->OnCloseDocument();
    const std::string details = SavedRecord(saved, RT_APPLET, 128);
    // The field that otherwise holds the URL's length holds -1 for online access.
    EXPECT_EQ(details.substr(164, 4), Le(-1));
    // The whole field of 1024 bytes is zero, so nothing of the earlier URL is left behind either.
    EXPECT_EQ(details.substr(168), std::string(1024, '\0'));

    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(saved.c_str()));
    // The kind of access comes back from the file although its URL does not, so a reopened
    // document is online with an empty URL.
    EXPECT_EQ(again->GetAccess(), ACCESS_ONLINE);
    EXPECT_EQ(again->GetURL(), "");
}

TEST_F(RecordsTest, DetailsShorterThanTheirLayoutKeepTheCurrentOnesAndTheRestOpens) {
    const std::string saved = Path("short.qly");
    {
        CQlyDoc* doc = FixtureApplet();
        ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
        doc->OnCloseDocument();
        // Edits the saved file directly, as the document would never write a short record itself.
        // The exclusive open comes after the document has closed.
        CResFile file;
        ASSERT_TRUE(file.OpenResFile(saved.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
        // The first 100 bytes still hold the size and the background at 28, but lose the id
        // counter at 160, the access at 164 and the URL. The counter expected after loading must
        // therefore come from the ids in use.
        std::string details = Record(file, RT_APPLET, 128).substr(0, 100);
        std::memcpy(&details[4], Le(999).data(), 4); // a width no reader may take from part of a record
        ASSERT_EQ(file.WriteRecord(RT_APPLET, 128, details.data(), static_cast<LONG>(details.size())),
                  RESFILE_OK);
        // Closed before the document opens the same file, because this handle shares it with
        // nobody.
        file.CloseResFile();
    }
    // A document that has opened nothing supplies the default values, so the test does not repeat
    // them as literals.
    CQlyDoc* fresh = Doc();
    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(saved.c_str()));
    // The saved colour RGB(1, 2, 3) lies whole within the 100 bytes. Getting the default instead
    // shows that a short record is passed over as a unit, not read as far as it goes.
    EXPECT_EQ(again->GetBackground(), fresh->GetBackground());
    EXPECT_EQ(again->GetAccess(), fresh->GetAccess());
    // The objects, values and lists have records of their own and load in spite of the short
    // details.
    EXPECT_EQ(again->GetHead()->CountObjects(), 3);
    EXPECT_EQ(again->GetFirstValue()->GetName(), "Greeting");
    EXPECT_EQ(again->GetStartList()->GetCount(), 1);
    // Objects and values took ids 1 to 5: the next one is new.
    EXPECT_EQ(again->GetNextId(), 6);
    // The next save writes the whole record again.
    ASSERT_TRUE(again->OnSaveDocument(saved.c_str()));
    again->OnCloseDocument();
    EXPECT_EQ(SavedRecord(saved, RT_APPLET, 128).size(), 1192u);
}

TEST_F(RecordsTest, AnEmptiedListLosesItsRecordAtTheNextSave) {
    CQlyDoc* doc = FixtureApplet();
    const std::string saved = Path("lists.qly");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    doc->OnCloseDocument();
    EXPECT_EQ(SavedIds(saved, RT_APPLET), (std::vector<LONG>{128, 129, 132, 133}));
    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(saved.c_str()));
    // Record 129 already exists in the file being saved over. Skipping an empty list while writing
    // would leave the old one there, and it would return at the next open, so the save has to
    // delete it.
    again->GetStartList()->Clear();
    ASSERT_TRUE(again->OnSaveDocument(saved.c_str()));
    again->OnCloseDocument();
    EXPECT_EQ(SavedIds(saved, RT_APPLET), (std::vector<LONG>{128, 132, 133}));
}

// The result of AddSound is 1 for success and 0 for a refusal, not an index: the second sound also
// gives 1.
TEST_F(RecordsTest, SoundsByIndexWithTitlesAndPaths) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->AddSound(nullptr), 0);
    EXPECT_EQ(doc->AddSound("/a/b/click.wav"), 1);
    EXPECT_EQ(doc->AddSound("C:\\old\\boom.wav"), 1);
    // A path that leaves no room for its terminator is refused rather than cut.
    EXPECT_EQ(doc->AddSound(std::string(1024, 'x').c_str()), 0);
    // The two refused calls, one with null and one with 1024 characters, have left no entry
    // behind.
    EXPECT_EQ(doc->GetSoundCount(), 2);
    CString text = "unchanged";
    doc->GetSoundTitle(1, text);
    EXPECT_EQ(text, "click.wav");
    // The title is what follows the last separator, and a backslash counts as one too:
    // "C:\old\boom.wav" gives "boom.wav".
    doc->GetSoundTitle(2, text);
    EXPECT_EQ(text, "boom.wav");
    doc->GetSoundPath(2, text);
    EXPECT_EQ(text, "C:\\old\\boom.wav");
    // With two sounds the valid indexes are 1 and 2. Outside them the text is emptied, and
    // presetting it to "x" proves that the call wrote to it.
    for (int index : {0, 3, -1}) {
        text = "x";
        doc->GetSoundPath(index, text);
        EXPECT_EQ(text, "") << index;
    }
}

TEST_F(RecordsTest, ImportSoundAsksForAWaveFile) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    const CString tune = Path("tune.wav").c_str();
    // Four bytes are enough: the import takes the path without needing a complete wave file.
    WriteBytes(tune.GetString(), "RIFF");
    // Answers the dialog in place of a user, with TRUE for OK. The path is captured by value, so
    // the responder does not depend on this test's local variable.
    QySetFileDialogResponder([tune](CFileDialog& d) {
        d.QySetChosen({tune});
        return TRUE;
    });
    // Clears what earlier dialogs logged, so the single entry expected below belongs to this
    // import.
    QyShownLog().clear();
    EXPECT_EQ(doc->ImportSound(), 1);
    ASSERT_EQ(QyShownLog().size(), 1u);
    EXPECT_EQ(QyShownLog()[0].caption, "Sound File (*.wav)|*.wav||");
    CString path;
    doc->GetSoundPath(1, path);
    EXPECT_EQ(path, tune);
    // FALSE stands for Cancel: the import reports 0 and the list keeps its one sound.
    QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
    EXPECT_EQ(doc->ImportSound(), 0);
    EXPECT_EQ(doc->GetSoundCount(), 1);
}

// Objects and values draw from one counter, so an id names one thing in the document: the
// rectangle takes 1 and the values take 2, 3 and 4.
TEST_F(RecordsTest, NamedValuesShareTheObjectIdCounter) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    AddRect(doc, {0, 0, 5, 5}, 0);  // id 1
    CValue number;
    number.m_nKind = CValue::KIND_NUMBER;
    CValue text;
    text.m_nKind = CValue::KIND_TEXT;
    CNamedValue* a = doc->AddValue("a", number);
    CNamedValue* b = doc->AddValue("b", text);
    CNamedValue* c = doc->AddValue("c", number);
    EXPECT_EQ(a->m_nId, 2);
    EXPECT_EQ(c->m_nId, 4);
    EXPECT_EQ(doc->GetFirstValue(), c);
    EXPECT_EQ(doc->CountValues(0), 3);
    EXPECT_EQ(doc->CountValues(CValue::KIND_NUMBER), 2);
    // The list reads c, b, a. Leaving out the text value b makes c the first number and a the
    // second; there is no third, so the next call gives null.
    EXPECT_EQ(doc->GetNthValue(2, CValue::KIND_NUMBER), a);
    EXPECT_EQ(doc->GetNthValue(3, CValue::KIND_NUMBER), nullptr);
    EXPECT_EQ(doc->FindValue(3), b);
    EXPECT_EQ(doc->FindValueByName("b"), b);
    // Names are compared with regard to case.
    EXPECT_EQ(doc->FindValueByName("B"), nullptr);
    // The presets of -1 show that an unknown id sets both results to 0 and does not leave them
    // alone.
    LONG type = -1, subtype = -1;
    doc->GetValueType(99, &type, &subtype);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(subtype, 0);
    // The two lookups differ on failure: an unknown id leaves the caller's text as it was, while a
    // position past the end empties it.
    CString name = "kept";
    doc->GetValueName(99, name);
    EXPECT_EQ(name, "kept");
    doc->GetNthValueName(9, 0, name);
    EXPECT_EQ(name, "");
}

TEST_F(RecordsTest, ActionsFindObjectsAndValuesThroughTheDocument) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    // Sets 40 characters where 31 come back, which is a buffer of 32 with its terminator.
    AddRect(doc, {0, 0, 5, 5}, 0)->SetName(CString(std::string(40, 'x').c_str()));
    CValue value;
    CNamedValue* v = doc->AddValue("v", value);
    // Calls through the base class, the interface that Execute receives, so these are the lookups
    // an action gets.
    CActionHost* host = doc;
    CString name;
    EXPECT_TRUE(host->GetObjectName(1, name));
    EXPECT_EQ(name, CString(std::string(31, 'x').c_str()));
    EXPECT_FALSE(host->GetObjectName(0, name));  // the end nodes are no objects
    // Id 2 belongs to the value. It is not found as an object, though the lookup for values finds
    // it on the next line.
    EXPECT_FALSE(host->GetObjectName(2, name));
    EXPECT_EQ(host->FindValue(2), v);
    // This document has no view attached, so callers must expect null here.
    EXPECT_EQ(host->GetFirstViewWindow(), nullptr);
}

// A set is a name and a list in separate records. An empty list has no record, so pairing the two
// by position among the existing records would give the second name to the first list.
TEST_F(RecordsTest, ActionSetsStayPairedByName) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    CActionList empty;
    CActionList one;
    std::unique_ptr<CAction> action = CreateAction(36);
    one.Append(action);
    const CString longName(std::string(255, 'n').c_str());
    EXPECT_EQ(doc->SaveActionSet("empty", &empty), RESFILE_OK);
    EXPECT_EQ(doc->SaveActionSet(longName, &one), RESFILE_OK);
    EXPECT_EQ(doc->GetActionSetCount(), 2);
    // Ids start at 128, so the second name is in 129. Its 255 characters and the terminator make
    // 256 bytes.
    EXPECT_EQ(doc->GetContainerFile()->GetRecordSize(RT_ACTIONSETNAME, 129), 256);

    CString name = "untouched";
    // Only two sets exist, and a position past them leaves the caller's text alone.
    doc->GetActionSetName(3, name);
    EXPECT_EQ(name, "untouched");
    doc->GetActionSetName(2, name);
    EXPECT_EQ(name, longName);
    // The empty set has no list record, yet the second set is still the second.
    std::unique_ptr<CActionList> loaded(doc->LoadActionSet(2));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 1);
    // An empty set loads as a list without actions, not as null; null is kept for a set that does
    // not exist, as with 3 below. The caller owns the list in both successful cases.
    loaded.reset(doc->LoadActionSet(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 0);
    EXPECT_EQ(doc->LoadActionSet(3), nullptr);

    // Deleting a set that does not exist returns an error code and removes nothing.
    EXPECT_EQ(doc->DeleteActionSet(5), 2);
    EXPECT_EQ(doc->DeleteActionSet(1), RESFILE_OK);
    EXPECT_EQ(doc->GetActionSetCount(), 1);
    // The remaining set moves up from 2 to 1, so a position held from before a deletion may name
    // another set.
    doc->GetActionSetName(1, name);
    EXPECT_EQ(name, longName);
}

TEST_F(RecordsTest, ParameterRecordsRoundTrip) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    CParameterList list;
    list.m_anKind[0] = CParameterList::KIND_CONSTANT;
    list.m_astrText[0] = "42";
    // With -1 for the id the record gets a new one, and the first in an empty document is 128. The
    // returned id is what loading needs.
    const LONG id = doc->SaveParameters(&list, -1);
    EXPECT_EQ(id, 128);
    CParameterList back;
    EXPECT_EQ(doc->LoadParameters(id, &back), 1);
    EXPECT_EQ(back.m_astrText[0], "42");
    // A missing record is reported as 0, against 1 for a successful load.
    EXPECT_EQ(doc->LoadParameters(999, &back), 0);
}

}  // namespace

namespace {

// A damaged details record may ask for any positive size: the document opens without a frame buffer
// and the window stays within memory.
TEST_F(RecordsTest, AnAppletSizeBeyondMemoryOpensWithoutAFrameBuffer) {
    const std::string saved = Path("huge.qly");
    {
        CQlyDoc* doc = FixtureApplet();
        ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
        doc->OnCloseDocument();
    }
    // Kept apart from the working copy so that the sizes of one case do not carry over into the
    // next.
    const std::string original = ReadBytes(saved);
    // The URL's text locates the details record inside the file: it stands at offset 168 of the
    // record, so url - 168 is the record's first byte, with the width 4 and the height 8 bytes
    // further on.
    const size_t url = original.find("http://example.org/applet");
    ASSERT_NE(url, std::string::npos);
    struct Case {
        LONG width, height;
    };
    // The products matter as much as the sides. 65535 x 65535 is 4294836225 and 2^30 x 2 is 2^31,
    // both beyond a signed 32-bit number, so a size computed in 32 bits would wrap to a small or
    // negative one.
    for (const Case c : {Case{65535, 65535}, Case{1 << 30, 2}, Case{0x7fffffff, 0x7fffffff}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::string bytes = original;
        bytes.replace(url - 168 + 4, 4, Le(c.width));
        bytes.replace(url - 168 + 8, 4, Le(c.height));
        WriteBytes(saved, bytes);
        // As in the program, the document's frame is a child of the main window.
        CFrameWnd* main = new CFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Applet", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                     200, main->m_hWnd, nullptr));
        m_view = new TestView;
        ASSERT_TRUE(m_view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                     m_frame.m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST)));
        CQlyDoc* doc = Doc();
        doc->AddView(m_view);
        ASSERT_TRUE(doc->OnOpenDocument(saved.c_str()));
        FitViewToFrame();
        // The open succeeds although the buffer could not be made, so code that draws has to allow
        // for null.
        EXPECT_EQ(doc->GetFrameBuffer(), nullptr);
        SIZE size;
        doc->GetAppletSize(&size);
        // Past the reach of window edges the frame keeps the largest size it can have.
        EXPECT_GE(size.cx, std::min<LONG>(c.width, 1 << 30));
        EXPECT_GE(size.cy, std::min<LONG>(c.height, 1 << 30));
        // With the lower bounds above, a height of 2 must come back as exactly 2, while 0x7fffffff
        // may come back as anything from 2^30 up.
        EXPECT_LE(size.cx, c.width);
        EXPECT_LE(size.cy, c.height);
        // Forces a paint within this call, which has to get by without a frame buffer.
        m_view->InvalidateRect(nullptr, FALSE);
        m_view->UpdateWindow();
        const HWND mainWnd = main->m_hWnd;  // the close may take the main window with it
        Close(doc);
        // Destroying the window also deletes its CFrameWnd, as MFC does for frames made with new,
        // so there is no delete here. The check avoids destroying it a second time.
        if (::IsWindow(mainWnd)) ::DestroyWindow(mainWnd);
    }
}

}  // namespace
