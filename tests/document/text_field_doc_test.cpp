// Text fields in a document: saved and opened again with their value, and drawn in the frame with
// the name of the value as the document holds it.
#include "doc_fixture.h"
#include "images/dib_surface.h"
#include "interactivity/named_value.h"
#include "interactivity/action_list.h"
#include "interactivity/value_action.h"
#include "objects/text_field.h"
#include "tests/interactivity/make_value.h"

namespace {

// A host that knows the documents of the test, as the application knows its open ones.
class FieldHost : public FakeHost {
public:
    // Searches the object list of each document in turn and returns the first that holds the
    // graphic, or null when none does. m_docs is read without a check, so it has to be set before
    // the first lookup.
    CActionHost* FindDocumentOfObject(const CGraphic* graphic) override {
        for (CQlyDoc* doc : *m_docs)
            if (doc->GetHead()->FindByGraphic(graphic)) return doc;
        return nullptr;
    }
    // Points at the fixture's own list and not at a copy, so documents that Doc() adds to it after
    // SetUp are found as well.
    std::vector<CQlyDoc*>* m_docs = nullptr;
};

class TextFieldDocTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // The list is handed over before the host is installed, so no lookup can meet the null
        // m_docs.
        m_fieldHost.m_docs = &m_docs;
        UseHost(&m_fieldHost);
    }
    static CTextField* AddField(CQlyDoc* doc, const RECT& r, LONG valueId) {
        auto field = std::make_unique<CTextField>(r);
        field->BindValue(valueId);
        // The plain pointer is taken before the move, since field is empty afterwards. The
        // document owns the field from then on, so the result is good only as long as the document
        // keeps the object.
        CTextField* raw = field.get();
        doc->AddObject(std::move(field));
        return raw;
    }
    // Frame buffer pixels inside the field's frame that are not white.
    static int Ink(CQlyDoc* doc, const RECT& r) {
        CDibSurface* frame = doc->GetFrameBuffer();
        int n = 0;
        // The margin of 2 keeps the frame line itself out of the count. For {10, 10, 90, 40} x
        // runs from 12 to 87 and y from 12 to 37, which is 76 * 26 = 1976 pixels. The mask drops
        // the top byte, so only the colour is compared with white.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) n += (frame->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    static void Redraw(CQlyDoc* doc) {
        // The rectangle passed below covers one pixel, while the tests read pixels all over the
        // buffer. They count on the dirty flag to have the whole frame painted again.
        doc->SetFrameDirty(TRUE);
        CDC* dc = doc->GetFrameBuffer()->GetDC(nullptr);
        const RECT all{0, 0, 1, 1};
        doc->DrawFrame(dc, &all, FALSE);
        doc->GetFrameBuffer()->ReleaseDC();
    }

    FieldHost m_fieldHost;
};

}  // namespace

TEST_F(TextFieldDocTest, AFieldComesBackBoundAndShowsItsValuesName) {
    CQlyDoc* doc = Doc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetAppletSize(120, 60);
    CNamedValue* value = doc->AddValue("Greeting", MakeValue(CValue::KIND_TEXT, "hi"));
    const RECT r{10, 10, 90, 40};
    AddField(doc, r, value->m_nId);
    const std::string path = Path("fields.qly");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->OnCloseDocument();

    // A second document reads the file, so the checks below see what was loaded and not objects
    // left in memory.
    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(path.c_str()));
    CObjectNode* node = again->GetHead()->GetNext();
    // Head and tail are end marks without an object of their own, so a list without objects would
    // give the tail here.
    ASSERT_NE(node, again->GetTail());
    auto* field = dynamic_cast<CTextField*>(node->GetGraphic());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValueId(), value->m_nId);
    EXPECT_EQ(CRect(field->GetRect()), CRect(r));
    CString name;
    EXPECT_TRUE(node->GetName(&name));
    // The name is the fixed text followed directly by the node's id, so id 3 gives "Text Field3".
    EXPECT_EQ(name, CString("Text Field") + CString(std::to_string(node->GetId()).c_str()));

    Redraw(again);
    // The top left corner lies on the frame line, which is grey. Its three colour bytes are equal,
    // so their order in the pixel does not matter.
    EXPECT_EQ(again->GetFrameBuffer()->GetPixel(10, 10) & 0xFFFFFF, 0x888888u);
    EXPECT_GT(Ink(again, r), 0);
    // Bound to a value the document does not have: the box alone.
    field->BindValue(999);
    // Without a new paint the buffer would still hold the name drawn before, and Ink would count
    // it.
    Redraw(again);
    EXPECT_EQ(Ink(again, r), 0);
}

namespace {

// Reads the edit window and not the bound value, so it also sees typed text that no action has
// taken over yet.
CString BoxText(const CInputBox* box) {
    CString text;
    box->GetEdit()->GetWindowText(text);
    return text;
}

CValue TextValue(const char* text) { return MakeValue(CValue::KIND_TEXT, text); }

}  // namespace

// Front to back: field A (Greeting), a rectangle, field B (Name), field C (Greeting).
class TextFieldRunTest : public TextFieldDocTest {
protected:
    CQlyDoc* Applet() {
        CQlyDoc* doc = DocWithView();
        EXPECT_TRUE(doc->OnNewDocument());
        doc->SetAppletSize(200, 120);
        FitViewToFrame();
        m_greeting = doc->AddValue("Greeting", TextValue("hello"));
        m_name = doc->AddValue("Name", TextValue("nobody"));
        // Each new object goes in front of those already there, so the fields are added from the
        // back: C first, A last. The rectangle between A and B shows that objects other than
        // fields get no box.
        m_c = AddField(doc, {10, 80, 90, 105}, m_greeting->m_nId);
        m_b = AddField(doc, {10, 45, 90, 70}, m_name->m_nId);
        AddRect(doc, {100, 10, 150, 50}, RGB(255, 0, 0));
        m_a = AddField(doc, {10, 10, 90, 35}, m_greeting->m_nId);
        return doc;
    }
    static LONG IdOf(CQlyDoc* doc, CTextField* field) { return doc->GetHead()->FindByGraphic(field)->GetId(); }

    CNamedValue* m_greeting = nullptr;
    CNamedValue* m_name = nullptr;
    CTextField *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
};

TEST_F(TextFieldRunTest, RunModeHasOneBoxPerFieldFromTheBackAndStopTakesThemAway) {
    CQlyDoc* doc = Applet();
    m_greeting->m_valCurrent.FromText("changed while editing");  // Run starts from the initial value
    doc->StartRun();
    ASSERT_EQ(doc->GetMode(), MODE_RUN);
    std::vector<LONG> ids;
    std::vector<CString> texts;
    // The handles are copied because the boxes are gone after the run, and the handles are all
    // that is left to ask about.
    std::vector<HWND> windows;
    for (CInputBox* box = doc->GetInputBoxes(); box; box = box->GetNext()) {
        ids.push_back(box->GetControlId());
        texts.push_back(BoxText(box));
        windows.push_back(box->GetEdit()->GetSafeHwnd());
        EXPECT_EQ(::GetParent(windows.back()), m_view->GetSafeHwnd());
    }
    // The chain runs from back to front, the reverse of the object list: C, B, A, with no entry
    // for the rectangle.
    EXPECT_EQ(ids, (std::vector<LONG>{IdOf(doc, m_c), IdOf(doc, m_b), IdOf(doc, m_a)}));
    EXPECT_EQ(texts, (std::vector<CString>{"hello", "nobody", "hello"}));
    EXPECT_EQ(CRect(doc->GetInputBoxes()->GetRect()), CRect(10, 80, 90, 105));
    EXPECT_TRUE(doc->IsInputBoxWindow(CWnd::FromHandle(windows[1])));
    EXPECT_FALSE(doc->IsInputBoxWindow(m_view));

    // The key press ends the run here, and with it the chain and the edit windows have to go.
    doc->RunKeyPress('x', 0);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_EQ(doc->GetInputBoxes(), nullptr);
    for (HWND w : windows) EXPECT_FALSE(::IsWindow(w));
    EXPECT_FALSE(doc->IsInputBoxWindow(CWnd::FromHandle(windows[1])));
}

TEST_F(TextFieldRunTest, ActionsShowNewValuesAndUpdateValuesTakesWhatWasTyped) {
    CQlyDoc* doc = Applet();
    std::unique_ptr<CAction> set = CreateAction(ACT_SET);
    auto* setAction = static_cast<CValueAction*>(set.get());
    // m_nSecondId names the value to set and m_valFirst holds what it gets. The action is filled
    // in before the list receives it.
    setAction->m_nSecondId = m_name->m_nId;
    setAction->m_valFirst = TextValue("Ada");
    doc->GetStartList()->Append(set);
    doc->StartRun();
    ASSERT_EQ(doc->GetMode(), MODE_RUN);
    CInputBox* c = doc->GetInputBoxes();
    CInputBox* b = c->GetNext();
    CInputBox* a = b->GetNext();
    // The start list has already run, so the box shows "Ada" and not the initial "nobody".
    EXPECT_EQ(BoxText(b), CString("Ada"));

    // The back field of Greeting comes first in the chain, so its text wins over the front one's.
    a->GetEdit()->SetWindowText("typed in front");
    c->GetEdit()->SetWindowText("typed at the back");
    CActionList update;
    std::unique_ptr<CAction> action = CreateAction(ACT_UPDATE_VALUES);
    update.Append(action);
    doc->RunActionList(&update);
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
    // A and C are both bound to Greeting but hold different texts. C's text is kept, and A's box
    // is then refreshed from the value, so it loses "typed in front". Nothing was typed in B, so
    // Name stays "Ada".
    EXPECT_EQ(m_greeting->m_valCurrent.GetText(), CString("typed at the back"));
    EXPECT_EQ(BoxText(a), CString("typed at the back"));
    EXPECT_EQ(m_name->m_valCurrent.GetText(), CString("Ada"));
    doc->StopRun();

    // The next run starts again from the initial values.
    doc->GetStartList()->Clear();
    // The start list was emptied first, because its set action would otherwise put "Ada" into Name
    // again and hide whether the initial value came back.
    doc->StartRun();
    EXPECT_EQ(BoxText(doc->GetInputBoxes()), CString("hello"));
    EXPECT_EQ(BoxText(doc->GetInputBoxes()->GetNext()), CString("nobody"));
    doc->StopRun();
}

TEST_F(TextFieldRunTest, ClosingARunningDocumentTakesItsBoxesWithIt) {
    CQlyDoc* doc = Applet();
    doc->StartRun();
    ASSERT_NE(doc->GetInputBoxes(), nullptr);
    // Fetched before Close, since neither the document nor its boxes may be touched afterwards.
    const HWND first = doc->GetInputBoxes()->GetEdit()->GetSafeHwnd();
    Close(doc);
    EXPECT_FALSE(::IsWindow(first));
}
