// The dialogs of one object answered by scripts: Object Details lists, shows and renames objects.
#include "app/object_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"

namespace {

std::string Item(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.GetString();
}

std::vector<std::string> ListRows(CDialog& d, int id) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(d.SendDlgItemMessage(id, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        char line[64] = {};
        d.SendDlgItemMessage(id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
        rows.emplace_back(line);
    }
    return rows;
}

void SelectLine(CDialog& d, int line) {
    d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_SETCURSEL, line);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJECT_LIST, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_OBJECT_LIST)));
}

class ObjectDialogsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }
    void SetUp() override {
        QyResetResponders();
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.emplace_back(box.text.GetString());
            return IDOK;
        });
        m_doc.SetAppletSize(200, 100);
    }
    void TearDown() override { QyResetResponders(); }
    void Script(std::vector<std::function<UINT(CDialog&)>> turns) {
        m_turns = std::move(turns);
        m_turn = 0;
        QySetDialogResponder([this](CDialog& d) -> UINT { return m_turn < m_turns.size() ? m_turns[m_turn++](d) : 0; });
    }
    // Added at the front: the last one added is the first line.
    CObjectNode* Add(const char* name, const RECT& rect, COLORREF fill) {
        auto* node = new CObjectNode;
        auto g = std::make_unique<CRectGraphic>(rect);
        g->SetFillColor(fill);
        node->SetGraphic(std::move(g));
        node->SetId(m_doc.TakeNextId());
        node->SetName(CString(name));
        node->InsertAfter(m_doc.GetHead());
        return node;
    }
    INT_PTR Run() {
        CObjectDetailsDlg dialog(nullptr);
        dialog.SetObjectList(m_doc.GetHead());
        dialog.SetDocument(&m_doc);
        return dialog.DoModal();
    }

    CQlyDoc m_doc;
    std::vector<std::string> m_boxes;
    std::vector<std::function<UINT(CDialog&)>> m_turns;
    size_t m_turn = 0;
};

}  // namespace

TEST_F(ObjectDialogsTest, TheListShowsTheObjectsFrontToBackAndOpensOnTheSelectedOne) {
    Add("Back", {0, 0, 10, 10}, RGB(0, 0, 255));
    Add("Middle", {0, 0, 10, 10}, RGB(0, 255, 0))->SetSelected(TRUE);
    Add("Front", {0, 0, 10, 10}, RGB(255, 0, 0));
    Script({[](CDialog& d) {
        EXPECT_EQ(ListRows(d, IDC_OBJECT_LIST), (std::vector<std::string>{"Front", "Middle", "Back"}));
        EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 1);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Middle");
        SelectLine(d, 2);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Back");
        return static_cast<UINT>(IDCANCEL);
    }});
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_FALSE(m_doc.IsModified());

    // Without a selection the front object is the current one.
    m_doc.GetHead()->SetSelectedAll(FALSE);
    Script({[](CDialog& d) {
        EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 0);
        EXPECT_EQ(Item(d, IDC_OBJECT_NAME), "Front");
        return static_cast<UINT>(IDCANCEL);
    }});
    Run();
}

TEST_F(ObjectDialogsTest, ApplyRenamesTheLinesObjectAndMarksTheDocumentModified) {
    CObjectNode* back = Add("Back", {0, 0, 10, 10}, RGB(0, 0, 255));
    CObjectNode* middle = Add("Middle", {0, 0, 10, 10}, RGB(0, 255, 0));
    CObjectNode* front = Add("Front", {0, 0, 10, 10}, RGB(255, 0, 0));
    Script({[](CDialog& d) {
                SelectLine(d, 1);
                // An empty name keeps its line, and the lines after it keep their objects.
                d.SetDlgItemText(IDC_OBJECT_NAME, "");
                d.QyPress(IDC_OBJECT_APPLY);
                SelectLine(d, 2);
                d.SetDlgItemText(IDC_OBJECT_NAME, "Ground");
                return static_cast<UINT>(IDC_OBJECT_APPLY);
            },
            [](CDialog& d) {
                EXPECT_EQ(ListRows(d, IDC_OBJECT_LIST), (std::vector<std::string>{"Front", "", "Ground"}));
                EXPECT_EQ(d.SendDlgItemMessage(IDC_OBJECT_LIST, LB_GETCURSEL), 2);
                SelectLine(d, 0);
                d.SetDlgItemText(IDC_OBJECT_NAME, "Top");
                return static_cast<UINT>(IDOK);
            }});
    EXPECT_EQ(Run(), IDOK);
    CString name;
    front->GetName(&name);
    EXPECT_STREQ(name, "Top");
    middle->GetName(&name);
    EXPECT_STREQ(name, "");
    back->GetName(&name);
    EXPECT_STREQ(name, "Ground");
    // A rename is saved with the document, so closing asks about it.
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ObjectDialogsTest, ANameOverThirtyOneCharactersIsRefused) {
    CObjectNode* node = Add("Only", {0, 0, 10, 10}, RGB(255, 0, 0));
    BOOL stillOpen = FALSE;
    Script({[](CDialog& d) {
                d.SetDlgItemText(IDC_OBJECT_NAME, std::string(32, 'n').c_str());
                return static_cast<UINT>(IDOK);
            },
            [&](CDialog&) {
                stillOpen = TRUE;
                return static_cast<UINT>(IDCANCEL);
            }});
    Run();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Please enter no more than 31 characters.");
    CString name;
    node->GetName(&name);
    EXPECT_STREQ(name, "Only");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ObjectDialogsTest, ThePreviewShowsTheLinesObjectInsideAFrame) {
    Add("Green", {0, 0, 40, 40}, RGB(0, 255, 0));
    Add("Red", {0, 0, 40, 40}, RGB(255, 0, 0));
    COLORREF corner = 0, inside = 0;
    Script({[&](CDialog& d) {
        auto& dialog = static_cast<CObjectDetailsDlg&>(d);
        SelectLine(d, 1);
        d.SendMessage(WM_PAINT);
        CDibSurface* preview = dialog.m_pPreviewImage;
        EXPECT_NE(preview, nullptr);
        if (preview) {
            corner = preview->GetPixel(0, 0);
            inside = preview->GetPixel(30, 30);
        }
        return static_cast<UINT>(IDCANCEL);
    }});
    Run();
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(inside, RGB(0, 255, 0));
}
