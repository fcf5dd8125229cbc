// Text fields in a document: saved and opened again with their value, and drawn in the frame with
// the name of the value as the document holds it.
#include "doc_fixture.h"
#include "images/dib_surface.h"
#include "interactivity/named_value.h"
#include "objects/text_field.h"

namespace {

// A host that knows the documents of the test, as the application knows its open ones.
class FieldHost : public FakeHost {
public:
    CActionHost* FindDocumentOfObject(const CGraphic* graphic) override {
        for (CQlyDoc* doc : *m_docs)
            if (doc->GetHead()->FindByGraphic(graphic)) return doc;
        return nullptr;
    }
    std::vector<CQlyDoc*>* m_docs = nullptr;
};

class TextFieldDocTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        m_fieldHost.m_dir = m_host.m_dir;
        m_fieldHost.m_defaults = m_host.m_defaults;
        m_fieldHost.m_docs = &m_docs;
        QySetDocHost(&m_fieldHost);
    }
    static CTextField* AddField(CQlyDoc* doc, const RECT& r, LONG valueId) {
        auto field = std::make_unique<CTextField>(r);
        field->BindValue(valueId);
        CTextField* raw = field.get();
        doc->AddObject(std::move(field));
        return raw;
    }
    // Frame buffer pixels inside the field's frame that are not white.
    static int Ink(CQlyDoc* doc, const RECT& r) {
        CDibSurface* frame = doc->GetFrameBuffer();
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) n += (frame->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    static void Redraw(CQlyDoc* doc) {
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
    CValue text;
    text.m_nKind = CValue::KIND_TEXT;
    text.FromText("hi");
    CNamedValue* value = doc->AddValue("Greeting", text);
    const RECT r{10, 10, 90, 40};
    AddField(doc, r, value->m_nId);
    const std::string path = Path("fields.qly");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->OnCloseDocument();

    CQlyDoc* again = Doc();
    ASSERT_TRUE(again->OnOpenDocument(path.c_str()));
    CObjectNode* node = again->GetHead()->GetNext();
    ASSERT_NE(node, again->GetTail());
    auto* field = dynamic_cast<CTextField*>(node->GetGraphic());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValueId(), value->m_nId);
    EXPECT_EQ(CRect(field->GetRect()), CRect(r));
    CString name;
    EXPECT_TRUE(node->GetName(&name));
    EXPECT_EQ(name, CString("Text Field") + CString(std::to_string(node->GetId()).c_str()));

    Redraw(again);
    EXPECT_EQ(again->GetFrameBuffer()->GetPixel(10, 10) & 0xFFFFFF, 0x888888u);
    EXPECT_GT(Ink(again, r), 0);
    // Bound to a value the document does not have: the box alone.
    field->BindValue(999);
    Redraw(again);
    EXPECT_EQ(Ink(again, r), 0);
}
