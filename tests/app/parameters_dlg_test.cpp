// The parameter text of CGI and extension calls: reading it into expected, writing it back, and the
// dialog's insertions and record.
#include "app/parameters_dlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/action_control.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "interactivity/named_value.h"
#include "interactivity/parameter_list.h"
#include "interactivity/value.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/scratch_dir_host.h"

namespace {

// "kind:text" per slot up to the first unused one.
std::vector<std::string> Slots(const CParameterList& list) {
    std::vector<std::string> expected;
    // A kind of 0 marks an unused slot and ends the list. Kind 1 is a value, with its id as the
    // text, and kind 2 is a constant, so "2:abc" is the constant abc.
    for (int i = 0; i < CParameterList::SLOTS && list.m_anKind[i]; ++i)
        expected.push_back(std::to_string(list.m_anKind[i]) + ":" + list.m_astrText[i].GetString());
    return expected;
}

class ParametersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }
    void SetUp() override {
        char pattern[] = "/tmp/qy_params_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_host.m_dir = CString(m_dir.c_str());
        QySetDocHost(&m_host);
        m_app = std::make_unique<CWinApp>("Quillory");
        QyResetResponders();
        m_doc = new CQlyDoc;
        // As in MFC, a document with this flag set deletes itself when closed. The fixture deletes
        // it in TearDown, so the flag is cleared.
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc->OnNewDocument());
        CValue v;
        v.Reset(CValue::KIND_NUMBER);
        v.FromText("3");
        m_total = m_doc->AddValue("Total", v);
    }
    void TearDown() override {
        // The document goes first, while the host and the application it was created under are
        // still in place.
        delete m_doc;
        QyResetResponders();
        QySetDocHost(nullptr);
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }
    std::vector<std::string> Parse(const char* text) {
        // A new list for each text, so no slot is left over from the case before.
        CParameterList list;
        ParseParams(m_doc, text, &list);
        return Slots(list);
    }

    std::string m_dir;
    ScratchDirHost m_host;
    std::unique_ptr<CWinApp> m_app;
    CQlyDoc* m_doc = nullptr;
    CNamedValue* m_total = nullptr;
};

TEST_F(ParametersTest, TheTextReadsIntoConstantAndValueSlots) {
    // A value slot holds the id and not the name, and the document hands out that id, so the
    // expected text is built at run time.
    const std::string total = "1:" + std::to_string(m_total->m_nId);
    // A last constant needs no semicolon, but "C:" with nothing after it gives no slot, while
    // "C:;" gives an empty one. Letters before the type letter matter: "xC:1;" is read, "CC:1;" is
    // not. A backslash makes the next semicolon or backslash part of the text. A name the document
    // does not know takes no slot, so the constant after it moves up. The eighth constant is
    // dropped, since the list holds seven.
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"C:abc", {"2:abc"}},
        {"C:;", {"2:"}},
        {"C:", {}},
        {"xC:1;", {"2:1"}},
        {"CC:1;", {}},
        {"c:a\\;b;v:Total;", {"2:a;b", total}},
        {"V:Missing;C:2;", {"2:2"}},
        {"C:1;C:2;C:3;C:4;C:5;C:6;C:7;C:8;", {"2:1", "2:2", "2:3", "2:4", "2:5", "2:6", "2:7"}},
        {"C:\\\\temp\\\\;C:x;", {"2:\\temp\\", "2:x"}},
    };
    // The case after the table cuts a constant of 300 characters to 255 and still finds the next
    // parameter behind it.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
    EXPECT_EQ(Parse(("C:" + std::string(300, 'a') + ";C:b").c_str()),
              (std::vector<std::string>{"2:" + std::string(255, 'a'), "2:b"}));
    // Counting uses no document, so v:x counts although no such value exists. The C behind the
    // backslash does not count.
    EXPECT_EQ(CountParams("C:1;v:x;\\C:2;"), 2);
}

TEST_F(ParametersTest, WrittenTextReadsBackAndFollowsARenamedValue) {
    CParameterList list;
    ParseParams(m_doc, "C:a\\;b;V:Total;C:ends\\\\;", &list);
    // Renamed between reading and writing: the slot kept the id, so the text written next must say
    // "Sum".
    m_total->SetName("Sum");
    CString text;
    BuildParamString(m_doc, text, &list);
    EXPECT_EQ(text, "C:a\\;b;V:Sum;C:ends\\\\;");
    CParameterList again;
    ParseParams(m_doc, text, &again);
    EXPECT_EQ(Slots(again), Slots(list));
}

TEST_F(ParametersTest, TheDialogInsertsOtherValuesEscapedAndOkWritesANewRecord) {
    CParameterList stored;
    ParseParams(m_doc, "V:Total;", &stored);
    const LONG record = m_doc->SaveParameters(&stored, -1);
    ASSERT_GT(record, 0);
    std::string shown, afterOther;
    std::vector<std::string> values;
    int turn = 0;
    QySetDialogResponder([&](CDialog& d) -> UINT {
        // One responder answers both dialogs. The double-click below opens the prompt while turn 0
        // is still running, so the counter has to go up before that: the nested call then sees 1.
        if (turn++ == 1) {  // the Other Value prompt
            d.SetDlgItemText(IDC_PROMPT_TEXT_EDIT, "x;y");
            return IDOK;
        }
        CString text;
        d.GetDlgItemText(IDC_PARAMS_TEXT, text);
        shown = text.GetString();
        d.SendDlgItemMessage(IDC_PARAMS_CONSTANTS, LB_SETCURSEL, 7);
        // The prompt is opened and answered within this call, so the text read next already holds
        // the insertion. The typed x;y arrives as C:x\;y; because a bare semicolon would end the
        // constant.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PARAMS_CONSTANTS, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_PARAMS_CONSTANTS)));
        d.GetDlgItemText(IDC_PARAMS_TEXT, text);
        afterOther = text.GetString();
        d.SetDlgItemText(IDC_PARAMS_NAME, "script.cgi");
        return IDOK;
    });
    CActionControl control(IDD_ACTION_CONTROL, nullptr);
    control.SetDocument(m_doc);
    CString name = "old.cgi";
    const int id = control.EditParameters(name, record, "Call CGI Parameters");
    EXPECT_EQ(shown, "V:Total;");
    EXPECT_EQ(afterOther, "V:Total;C:x\\;y;");
    EXPECT_EQ(name, "script.cgi");
    // OK stores the parameters under a new, higher id and does not reuse the record it was opened
    // with.
    ASSERT_GT(id, record);
    CParameterList written;
    ASSERT_TRUE(m_doc->LoadParameters(id, &written));
    EXPECT_EQ(Slots(written), (std::vector<std::string>{"1:" + std::to_string(m_total->m_nId), "2:x;y"}));

    QySetDialogResponder([](CDialog&) -> UINT { return IDCANCEL; });
    // Cancel returns 0, which cannot be mistaken for a record, as the ids seen above are greater
    // than 0.
    EXPECT_EQ(control.EditParameters(name, id, "Call CGI Parameters"), 0);
}

}  // namespace
