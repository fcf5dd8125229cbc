// Text fields: their record and damaged ones, the white grey-framed box with the bound value's name,
// copies; input boxes: the value's text, commits where the first box of a value wins, refreshes, the
// windows they own and boxes without a value or a view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interactivity/action_host.h"
#include "interactivity/named_value.h"
#include "objects/text_field.h"
#include "objects/text_graphic.h"
#include "platform/framework.h"
#include "platform/framework/controls.h"
#include "tests/objects/support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x888888;

// A document as the fields see it: named values and, when given, a first view.
class FakeDoc : public CActionHost {
public:
    // DeleteChain frees the values behind the head and leaves the head itself, which is why it is
    // deleted separately. An empty document has no head to call it on.
    ~FakeDoc() override {
        if (m_pValues) m_pValues->DeleteChain();
        delete m_pValues;
    }
    // Puts the value at the front of the list, so the newest is found first. The kind is set
    // before the text because FromText reads the text according to it. The document keeps
    // ownership of the returned pointer.
    CNamedValue* Add(LONG id, const char* name, LONG kind, const char* text) {
        auto* v = new CNamedValue;
        v->m_nId = id;
        v->SetName(name);
        v->m_valCurrent.Reset(kind);
        v->m_valCurrent.FromText(text);
        v->m_pNext = m_pValues;
        m_pValues = v;
        return v;
    }
    void Remove(LONG id) {
        // Walks the links rather than the nodes, so taking out the head needs no special case: p
        // then points at m_pValues itself. An unknown id changes nothing.
        for (CNamedValue** p = &m_pValues; *p; p = &(*p)->m_pNext)
            if ((*p)->m_nId == id) {
                // The link is moved past the value before the delete, since m_pNext can't be read
                // afterwards.
                CNamedValue* gone = *p;
                *p = gone->m_pNext;
                delete gone;
                return;
            }
    }
    BOOL GetObjectName(LONG, CString&) const override { return FALSE; }
    CNamedValue* FindValue(LONG id) const override {
        for (CNamedValue* v = m_pValues; v; v = v->m_pNext)
            if (v->m_nId == id) return v;
        return nullptr;
    }
    HWND GetFirstViewWindow() const override { return m_hView; }

    CNamedValue* m_pValues = nullptr;
    HWND m_hView = nullptr;
};

// Every graphic belongs to the one fake document while installed.
class OneDocHost : public CTextGraphicHost {
public:
    // Installs itself for its own lifetime and leaves no host behind, not the previous one. Tests
    // declare it after the document, so it is uninstalled before the document is destroyed.
    explicit OneDocHost(CActionHost* doc) : m_doc(doc) { QySetTextGraphicHost(this); }
    ~OneDocHost() override { QySetTextGraphicHost(nullptr); }
    CActionHost* FindDocumentOfObject(const CGraphic*) override { return m_doc; }
    CActionHost* m_doc;
};

// Pixels inside the frame's inner edge that are not white: the name's ink.
int InkInside(Surface& s, const RECT& r) {
    // Leaves out two pixels on each side so that the grey frame isn't counted. For bounds of 10 to
    // 80 the columns looked at are 12 to 77.
    int n = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) n += s.At(x, y) != kWhite;
    return n;
}

// Reads the edit window, not the bound value, so tests can tell typed text from committed text.
// The box must still have its edit.
CString TextOf(const CInputBox* box) {
    CString text;
    box->GetEdit()->GetWindowText(text);
    return text;
}

}  // namespace

TEST(TextFieldRecord, StoresTheValueIdBehindTheBaseRecord) {
    CTextField field(CRect(10, 20, 80, 45));
    field.BindValue(77);
    const std::vector<BYTE> bytes = Stored(field);
    ASSERT_EQ(bytes.size(), 60u);
    // Fifteen words make the 60 bytes. After the type 12 and a zero, the rectangle appears twice
    // in the order top, left, bottom, right, so (10, 20, 80, 45) reads 20, 10, 45, 80. The value
    // id is the last word.
    EXPECT_EQ(Words(bytes), (std::vector<LONG>{12, 0, 20, 10, 45, 80, 20, 10, 45, 80, 0, 0, 0, 0, 77}));

    std::unique_ptr<CGraphic> back = CGraphic::CreateByType(12);
    ASSERT_NE(back, nullptr);
    // A record longer than the field's own bytes: the rest belongs to whatever follows it.
    std::vector<BYTE> longer = bytes;
    longer.resize(70, 0xEE);
    EXPECT_EQ(back->Load(longer.data(), int(longer.size())), 60);
    auto* read = dynamic_cast<CTextField*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetValueId(), 77);
    EXPECT_EQ(read->GetRect(), CRect(10, 20, 80, 45));
    EXPECT_EQ(Stored(*read), bytes);
}

TEST(TextFieldRecord, RefusesShortRecordsAndOtherKindsAndChangesNothing) {
    CTextField good(CRect(1, 2, 3, 4));
    good.BindValue(5);
    std::vector<BYTE> bytes = Stored(good);
    std::vector<BYTE> otherKind = bytes;
    // Changes the low byte of the little-endian type word from 12 to 13 and leaves the rest a
    // valid field record of full length.
    otherKind[0] = 13;
    struct Case {
        // The lengths cover one byte too few, the 56-byte base record without the value id,
        // nothing at all and a negative count. The null pointer comes with a sufficient length, so
        // it has to be refused for itself.
        const BYTE* data;
        int length;
    } cases[] = {{nullptr, 60}, {bytes.data(), 59}, {bytes.data(), 56}, {bytes.data(), 0}, {bytes.data(), -1},
                 {otherKind.data(), 60}};
    for (const Case& c : cases) {
        // The field starts with values unlike the record's. In the 56-byte case a Load that took
        // over the base part before checking the whole length would show up as a changed
        // rectangle.
        CTextField field(CRect(7, 7, 9, 9));
        field.BindValue(3);
        EXPECT_EQ(field.Load(c.data, c.length), GRAPHIC_BAD_RECORD) << c.length;
        EXPECT_EQ(field.GetRect(), CRect(7, 7, 9, 9));
        EXPECT_EQ(field.GetValueId(), 3);
    }
}

TEST(TextField, NamesItselfHasNoCellsAndAllowsNoActionsAndClonesWhole) {
    CTextField field(CRect(0, 0, 70, 25));
    field.BindValue(9);
    field.SetCropped(TRUE);
    field.SetCropRect(5, 5, 60, 20);
    EXPECT_STREQ(field.GetTypeName(), "Text Field");
    EXPECT_EQ(field.GetCellCount(), 0);
    EXPECT_FALSE(field.AllowsActions());
    std::unique_ptr<CGraphic> copy = field.Clone();
    ASSERT_NE(dynamic_cast<CTextField*>(copy.get()), nullptr);
    EXPECT_EQ(Stored(*copy), Stored(field));
}

TEST(TextFieldDrawing, AWhiteBoxInAGreyFrameThatRestoresTheDc) {
    // The green background differs from both the white box and the grey frame, so the changed area
    // covers the whole field.
    Surface s(100, 60, 0x00FF00);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(s.dc, pen);
    HGDIOBJ oldBrush = SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
    const RECT r{10, 10, 80, 35};
    CTextField field(r);  // bound to nothing
    field.Draw(s.Dc());
    EXPECT_EQ(s.Changed(0x00FF00), r);  // the half of the pen outside the bounds is clipped away
    EXPECT_EQ(s.At(10, 10), kGrey);
    // The last pixel inside the bounds, as right and bottom (80, 35) are exclusive.
    EXPECT_EQ(s.At(79, 34), kGrey);
    EXPECT_EQ(s.At(45, 10), kGrey);
    EXPECT_EQ(s.At(45, 12), kWhite);
    EXPECT_EQ(InkInside(s, r), 0);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
    // The red pen must leave the DC before it can be deleted.
    SelectObject(s.dc, oldPen);
    SelectObject(s.dc, oldBrush);
    DeleteObject(pen);
}

TEST(TextFieldDrawing, ShowsTheBoundValuesNameAsItIsNow) {
    FakeDoc doc;
    doc.Add(4, "Score", CValue::KIND_NUMBER, "3");
    OneDocHost host(&doc);
    const RECT r{10, 10, 90, 35};
    CTextField field(r);
    // BindValue hands back the value it finds through the host, so the host has to be installed
    // before this call.
    ASSERT_EQ(field.BindValue(4), doc.FindValue(4));

    Surface s(100, 50);
    field.Draw(s.Dc());
    const std::vector<uint32_t> named = s.Snapshot();
    EXPECT_GT(InkInside(s, r), 0);
    // The name starts in the frame's inner corner: nothing touches the two pixels inside the pen.
    EXPECT_EQ(s.At(11, 20), kWhite);

    // The field keeps the id, not the name, so a rename shows at the next Draw without binding
    // again.
    doc.FindValue(4)->SetName("Bonus");
    s.Fill(kWhite);
    field.Draw(s.Dc());
    EXPECT_GT(InkInside(s, r), 0);
    EXPECT_NE(s.Snapshot(), named);

    doc.Remove(4);
    s.Fill(kWhite);
    field.Draw(s.Dc());
    EXPECT_EQ(InkInside(s, r), 0);
    EXPECT_EQ(s.At(10, 10), kGrey);
    // Binding still stores an id that no value has. The null result tells the caller that nothing
    // was found, and a field without a value draws as an empty box.
    EXPECT_EQ(field.BindValue(4), nullptr);
    EXPECT_EQ(field.GetValueId(), 4);
}

TEST(TextFieldDrawing, AnAmpersandInTheNameIsDrawnAsALetter) {
    FakeDoc doc;
    doc.Add(1, "&&&&", CValue::KIND_TEXT, "x");
    doc.Add(2, "", CValue::KIND_TEXT, "x");
    OneDocHost host(&doc);
    const RECT r{0, 0, 80, 25};
    CTextField field(r);
    field.BindValue(1);
    Surface s(80, 25);
    field.Draw(s.Dc());
    EXPECT_GT(InkInside(s, r), 0);
    // A value that exists but has an empty name leaves the box as blank as no value at all.
    field.BindValue(2);
    s.Fill(kWhite);
    field.Draw(s.Dc());
    EXPECT_EQ(InkInside(s, r), 0);
}

class InputBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The view comes first because a box is created as a child of the document's first view
        // window; without one CreateInputBox returns null.
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        m_doc.m_hView = m_view.GetSafeHwnd();
    }
    void TearDown() override {
        // DestroyChain removes the boxes behind the first and leaves the first to be deleted here.
        // The view goes last, since destroying a parent window also destroys its child edits. The
        // chain is empty in a test that failed before making a box.
        if (m_first) {
            CInputBox::DestroyChain(m_first);
            delete m_first;
        }
        m_view.DestroyWindow();
    }
    // A field of the value at the rectangle, its box appended to the chain.
    CInputBox* AddBox(LONG valueId, const RECT& r, int controlId) {
        // The field is a local and is gone on return, so the box has to work on without it.
        CTextField field(r);
        field.BindValue(valueId);
        CInputBox* box = field.CreateInputBox(&m_doc, controlId);
        // Reports the failure here and returns null, which the ASSERT_TRUE in the calling test
        // turns into an early stop.
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        if (m_first) CInputBox::Append(m_first, box);
        else m_first = box;
        return box;
    }

    CWnd m_view;
    FakeDoc m_doc;
    // Declared after m_doc because its initialiser takes that member's address and members are
    // built in order of declaration. In reverse order, the host is uninstalled before the document
    // goes.
    OneDocHost m_host{&m_doc};
    CInputBox* m_first = nullptr;
};

TEST_F(InputBoxTest, SitsOverTheFieldsVisiblePartShowingTheCurrentValue) {
    m_doc.Add(3, "Name", CValue::KIND_TEXT, "hello");
    CTextField field(CRect(10, 10, 110, 60));
    field.SetCropped(TRUE);
    field.SetCropRect(20, 15, 100, 40);
    field.BindValue(3);
    // Kept in m_first so that TearDown frees the box even if a check below ends the test early.
    m_first = field.CreateInputBox(&m_doc, 41);
    ASSERT_NE(m_first, nullptr);
    CEdit* edit = m_first->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CRect(m_first->GetRect()), CRect(20, 15, 100, 40));
    CRect placed;
    edit->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates, while the crop window is in the view's client
    // coordinates.
    m_view.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(20, 15, 100, 40));
    EXPECT_EQ(::GetParent(edit->GetSafeHwnd()), m_view.GetSafeHwnd());
    EXPECT_EQ(edit->GetDlgCtrlID(), 41);
    // The mask lets the window have further style bits without failing the test.
    EXPECT_EQ(static_cast<DWORD>(edit->GetStyle()) & 0x54401044u, 0x54401044u);
    EXPECT_STREQ(TextOf(m_first), "hello");
    EXPECT_EQ(m_first->GetValueId(), 3);
}

TEST_F(InputBoxTest, ACommitWritesEachValueAndTheFirstBoxOfAValueWins) {
    CNamedValue* name = m_doc.Add(1, "Name", CValue::KIND_TEXT, "start");
    CNamedValue* count = m_doc.Add(2, "Count", CValue::KIND_NUMBER, "1");
    CInputBox* a = AddBox(1, CRect(0, 0, 50, 20), 11);
    CInputBox* b = AddBox(2, CRect(0, 30, 50, 50), 12);
    CInputBox* c = AddBox(1, CRect(0, 60, 50, 80), 13);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetNext(), c);
    // The first and the last box share value 1 and hold different texts, so the commit has to
    // settle a conflict.
    a->GetEdit()->SetWindowText("typed first");
    c->GetEdit()->SetWindowText("typed last");
    b->GetEdit()->SetWindowText("42");

    // Afterwards the value and the last box both show the first box's text, so "typed last" is
    // gone from the window as well.
    a->CommitAll();
    EXPECT_STREQ(name->m_valCurrent.GetText(), "typed first");
    EXPECT_STREQ(TextOf(c), "typed first");
    // A second number value supplies the expected text, so the test doesn't depend on how numbers
    // are formatted.
    CValue expected;
    expected.Reset(CValue::KIND_NUMBER);
    expected.FromText("42");
    EXPECT_EQ(count->m_valCurrent.m_dNumber, 42.0);
    EXPECT_STREQ(count->m_valCurrent.GetText(), expected.GetText());
}

TEST_F(InputBoxTest, RefreshShowsTheNewTextOnlyInBoxesOfThatValue) {
    CNamedValue* name = m_doc.Add(1, "Name", CValue::KIND_TEXT, "old");
    m_doc.Add(2, "Other", CValue::KIND_TEXT, "other");
    CInputBox* a = AddBox(1, CRect(0, 0, 50, 20), 11);
    CInputBox* b = AddBox(2, CRect(0, 30, 50, 50), 12);
    CInputBox* c = AddBox(1, CRect(0, 60, 50, 80), 13);
    ASSERT_TRUE(a && b && c);
    // Typed but not committed: refreshing value 1 must not overwrite an edit in progress in a box
    // of value 2.
    b->GetEdit()->SetWindowText("edited");
    name->m_valCurrent.FromText("new");
    a->Refresh(1);
    EXPECT_STREQ(TextOf(a), "new");
    EXPECT_STREQ(TextOf(b), "edited");
    EXPECT_STREQ(TextOf(c), "new");
    // From a later box on, earlier ones are left as they are.
    name->m_valCurrent.FromText("newer");
    c->Refresh(1);
    EXPECT_STREQ(TextOf(a), "new");
    EXPECT_STREQ(TextOf(c), "newer");
}

TEST_F(InputBoxTest, BoxesWithoutAValueStayEmptyAndWriteNothing) {
    CNamedValue* kept = m_doc.Add(5, "Kept", CValue::KIND_TEXT, "kept");
    // No value has the id 0 or 99, so both boxes are created without anything to show. The third
    // box proves that the chain around them isn't written to by mistake.
    CInputBox* unbound = AddBox(0, CRect(0, 0, 50, 20), 11);
    CInputBox* gone = AddBox(99, CRect(0, 30, 50, 50), 12);
    CInputBox* bound = AddBox(5, CRect(0, 60, 50, 80), 13);
    ASSERT_TRUE(unbound && gone && bound);
    EXPECT_STREQ(TextOf(unbound), "");
    EXPECT_STREQ(TextOf(gone), "");
    unbound->GetEdit()->SetWindowText("a");
    gone->GetEdit()->SetWindowText("b");
    m_first->CommitAll();
    // Zero matches the unbound box's own id, yet its typed "a" must stay, as there is no value to
    // take a text from.
    m_first->Refresh(0);
    EXPECT_STREQ(kept->m_valCurrent.GetText(), "kept");
    EXPECT_STREQ(TextOf(unbound), "a");
    EXPECT_STREQ(TextOf(gone), "b");
}

TEST_F(InputBoxTest, KnowsItsWindowsAndDestroysThemWithTheChain) {
    m_doc.Add(1, "Name", CValue::KIND_TEXT, "x");
    CInputBox* a = AddBox(1, CRect(0, 0, 50, 20), 11);
    CInputBox* b = AddBox(1, CRect(0, 30, 50, 50), 12);
    ASSERT_TRUE(a && b);
    // The handle is saved now because the second box must not be touched once DestroyChain has
    // run.
    const HWND second = b->GetEdit()->GetSafeHwnd();
    EXPECT_TRUE(a->ContainsWindow(b->GetEdit()));
    EXPECT_TRUE(a->ContainsWindow(CWnd::FromHandle(second)));
    // The search runs from the given box towards the end of the chain, so a later box does not
    // find an earlier one's window.
    EXPECT_FALSE(b->ContainsWindow(a->GetEdit()));
    EXPECT_FALSE(a->ContainsWindow(&m_view));
    EXPECT_FALSE(a->ContainsWindow(nullptr));

    CInputBox::DestroyChain(a);
    // The first box survives with its edit and is cut off from the rest, so it can go on as a
    // chain of one.
    EXPECT_EQ(a->GetNext(), nullptr);
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_NE(a->GetEdit(), nullptr);
    // The box outlives its window. ContainsWindow must then cope with a missing edit, and so must
    // the cleanup in TearDown, which still deletes this box.
    a->DestroyEdit();
    EXPECT_EQ(a->GetEdit(), nullptr);
    EXPECT_FALSE(a->ContainsWindow(&m_view));
}

TEST(InputBox, NoViewMakesNoBox) {
    FakeDoc doc;  // no first view
    doc.Add(1, "Name", CValue::KIND_TEXT, "x");
    CTextField field(CRect(0, 0, 50, 20));
    field.BindValue(1);
    // The value exists and is bound, so the missing view is the sole reason for the null result. A
    // null document is answered in the same way.
    EXPECT_EQ(field.CreateInputBox(&doc, 1), nullptr);
    EXPECT_EQ(field.CreateInputBox(nullptr, 1), nullptr);
}
