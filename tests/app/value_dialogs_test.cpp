// The value dialogs answered by scripts: the Values list and its Modify Value dialog, the type menu,
// the Other Value pop-up and the two prompts.
#include "app/value_dialogs.h"

#include "app/app_doc_host.h"
#include "app/qly_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/qly_doc.h"
#include "interactivity/named_value.h"
#include "interactivity/value.h"
#include "platform/framework.h"
#include "scripted_dialog_test.h"
#include "resources/resource_ids.h"
#include "resources/window_resources.h"

namespace {

// "text" per item, "-" for a separator, "(text)" for a grayed one.
std::vector<std::string> MenuItems(HMENU menu) {
    // Items are read by position, so the strings come out in menu order and a separator takes up
    // an index like any other item.
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
        // Separators are tested first because they carry no text to read. Text longer than 199
        // characters would be cut by the buffer below.
        if (state & MF_SEPARATOR) {
            items.emplace_back("-");
            continue;
        }
        char text[200] = {};
        ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(state & MF_GRAYED ? "(" + std::string(text) + ")" : std::string(text));
    }
    return items;
}

// Each lambda given to Script answers one turn of a modal dialog, in order. Its return value is
// the command to press, such as IDOK or a button's id; the tests that return 0 expect DoModal to
// end with IDCANCEL. googletest builds a new fixture for every test, so m_doc starts afresh each
// time.
class ValueDialogsTest : public ScriptedDialogTest {
protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
    }
    CNamedValue* AddValue(const char* name, LONG kind, const char* text) {
        CValue v;
        // The kind has to be set before the text, because FromText reads the text according to it:
        // "5" as a number, "10:00:00" as a time.
        v.Reset(kind);
        v.FromText(text);
        return m_doc.AddValue(name, v);
    }

    CQlyDoc m_doc;
};

TEST_F(ValueDialogsTest, TheAddRowOfAnEmptyDocumentMakesANamedValue) {
    std::vector<std::string> before, after;
    std::string name, type;
    Script({
        [&](CDialog& d) {
            before = ListRows(d, IDC_VALUES_LIST);
            // The hand-made double-click below is just a notification and moves no selection, so
            // the row must be selected first. Row 0 of an empty document is the add row.
            d.SendDlgItemMessage(IDC_VALUES_LIST, LB_SETCURSEL, 0);
            // A control's notification travels as WM_COMMAND with the id in the low word, the code
            // in the high word and the control's window in lParam. SendMessage returns after the
            // handler has finished, so the second lambda runs inside this call, while this one
            // waits.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VALUES_LIST, LBN_DBLCLK),
                          reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_VALUES_LIST)));
            // By now the inner dialog has closed with IDOK, so this reads the list with the new
            // value in it.
            after = ListRows(d, IDC_VALUES_LIST);
            return IDOK;
        },
        [&](CDialog& d) {
            name = Item(d, IDC_VALUE_NAME);
            type = Item(d, IDC_VALUE_TYPE);
            // Controls exist only while their dialog is open, so they are checked or copied to
            // locals inside the turn.
            EXPECT_EQ(Item(d, IDC_VALUE_TEXT), "");
            d.SetDlgItemText(IDC_VALUE_NAME, "Score");
            d.SetDlgItemText(IDC_VALUE_TEXT, "Hello");
            return IDOK;
        },
    });
    CValuesDlg dialog(&m_doc);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(before, std::vector<std::string>{CValuesDlg::kAddRow});
    EXPECT_EQ(name, "Value1");
    EXPECT_EQ(type, "Text");
    // A row is the name, text and type joined by "  -  ". The add row stays last, below the new
    // value.
    EXPECT_EQ(after, (std::vector<std::string>{"Score  -  Hello  -  Text", CValuesDlg::kAddRow}));
    // ASSERT stops the test here if the value is absent, since the next line dereferences the same
    // lookup.
    ASSERT_NE(m_doc.FindValueByName("Score"), nullptr);
    EXPECT_EQ(m_doc.FindValueByName("Score")->GetInitialValue()->GetText(), "Hello");
}

TEST_F(ValueDialogsTest, TheValuesCommandOpensTheDialogAndMarksTheDocumentModifiedWhateverItsEnd) {
    CQlyApp app;
    CQlyAppDocHost host(app);
    // The host is a local whose address is installed globally, so it is taken out again below,
    // before it goes out of scope.
    QySetDocHost(&host);
    AddValue("Score", CValue::KIND_NUMBER, "5");
    // Cleared after AddValue, so that the flag found set at the end must come from the command.
    m_doc.SetModifiedFlag(FALSE);
    std::vector<std::string> rows;
    Script({[&](CDialog& d) {
        rows = ListRows(d, IDC_VALUES_LIST);
        return static_cast<UINT>(IDCANCEL);
    }});
    // The command runs the modal dialog to its end before OnCmdMsg returns, so rows is already
    // filled on the next line.
    EXPECT_TRUE(m_doc.OnCmdMsg(ID_EDIT_VALUES, CN_COMMAND, nullptr, nullptr));
    QySetDocHost(nullptr);
    EXPECT_EQ(rows, (std::vector<std::string>{"Score  -  5  -  Number", CValuesDlg::kAddRow}));
    // The script pressed Cancel and changed nothing, yet the document counts as modified.
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ValueDialogsTest, ModifyRenamesTheSelectedValueAndRefusesTextNotOfItsType) {
    AddValue("Count", CValue::KIND_NUMBER, "3");
    AddValue("Title", CValue::KIND_TEXT, "x");  // newest first: row 0
    bool stillOpen = false;
    std::vector<std::string> rows;
    // Four turns over two dialogs: the list opens Modify Value, that dialog refuses the first OK
    // and so gets a second turn, and the list is then read again.
    Script({
        [&](CDialog& d) {
            // Title was added last and holds row 0, so row 1 is Count.
            d.SendDlgItemMessage(IDC_VALUES_LIST, LB_SETCURSEL, 1);
            return static_cast<UINT>(ID_VALUES_MODIFY);
        },
        [&](CDialog& d) {
            EXPECT_EQ(Item(d, IDC_VALUE_NAME), "Count");
            EXPECT_EQ(Item(d, IDC_VALUE_TYPE), "Number");
            // "abc" is no number, so OK must bring up the message and leave the dialog open. If it
            // closed, the next lambda would meet the list instead.
            d.SetDlgItemText(IDC_VALUE_TEXT, "abc");
            return IDOK;
        },
        [&](CDialog& d) {
            stillOpen = d.IsWindowVisible();
            d.SetDlgItemText(IDC_VALUE_NAME, "Total");
            d.SetDlgItemText(IDC_VALUE_TEXT, "7");
            return IDOK;
        },
        [&](CDialog& d) {
            rows = ListRows(d, IDC_VALUES_LIST);
            return IDOK;
        },
    });
    CValuesDlg dialog(&m_doc);
    dialog.DoModal();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Enter appropriate data in value field"});
    // The renamed value keeps its place: Count was in row 1 and Total is there now.
    EXPECT_EQ(rows, (std::vector<std::string>{"Title  -  x  -  Text", "Total  -  7  -  Number", CValuesDlg::kAddRow}));
}

TEST_F(ValueDialogsTest, NamesLongerThanSixtyFourCharactersAreRefused) {
    CValue value;
    value.Reset(CValue::KIND_TEXT);
    int turnsSeen = 0;
    Script({
        [&](CDialog& d) {
            // 65 characters is one more than the longest name allowed, the smallest length that
            // must be refused.
            d.SetDlgItemText(IDC_VALUE_NAME, std::string(65, 'n').c_str());
            return IDOK;
        },
        [&](CDialog&) {
            // This turn comes only if the refused OK left the dialog open, so the count of 1
            // proves that it did.
            ++turnsSeen;
            return 0u;
        },
    });
    CModifyValueDlg dialog(&value, "Value1", TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(turnsSeen, 1);
    ASSERT_EQ(m_boxes.size(), 1u);
}

TEST_F(ValueDialogsTest, TheTypeMenuChangesTheValueInPlaceEvenWhenCancelled) {
    CValue value;
    value.Reset(CValue::KIND_DATE);
    value.FromText("12/25/99");
    std::vector<std::string> items;
    QySetMenuResponder([&](HMENU menu, POINT, HWND) {
        // The menu is gone once the choice is made, so its items are copied while the responder
        // runs.
        items = MenuItems(menu);
        return CValue::ID_TYPE_FIRST + 5;  // "Date (DD/MM/YY)"
    });
    std::string shown, type;
    // The first turn presses the type button, which raises the menu. The second reads the controls
    // after the choice has been applied.
    Script({
        [](CDialog&) { return static_cast<UINT>(IDC_VALUE_TYPE); },
        [&](CDialog& d) {
            shown = Item(d, IDC_VALUE_TEXT);
            type = Item(d, IDC_VALUE_TYPE);
            return 0u;
        },
    });
    CModifyValueDlg dialog(&value, "", FALSE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Checked with ASSERT because items[5] is read next.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[5], "Date (DD/MM/YY)");
    // The date is the same and only its layout differs: 12/25/99 with the month first becomes
    // 25/12/99 with the day first.
    EXPECT_EQ(shown, "25/12/99");
    EXPECT_EQ(type, "Date (DD/MM/YY)");
    // The dialog works on the caller's value through its pointer, so the new subtype stays
    // although DoModal returned IDCANCEL.
    EXPECT_EQ(value.m_nSubtype, 1);
}

TEST_F(ValueDialogsTest, OtherValuePopupOffersTheLiteralAndValuesOfItsKind) {
    CValue time;
    time.Reset(CValue::KIND_TIME);
    std::vector<std::string> items;
    QySetMenuResponder([&](HMENU menu, POINT, HWND) {
        items = MenuItems(menu);
        return 0u;
    });
    Script({[](CDialog&) { return static_cast<UINT>(IDC_OTHER_VALUE_POPUP); }});
    {
        // The inner scope ends this dialog before the second one is made on the same value. Here
        // the document is still empty.
        COtherValueDlg dialog(&time, &m_doc);
        dialog.DoModal();
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Time (HH:MM:SS)", "-", "(No Values Defined)"}));

    // Number values stand on both sides of the time value, so a menu that failed to filter by kind
    // would show A or B as well.
    AddValue("A", CValue::KIND_NUMBER, "1");
    AddValue("Clock", CValue::KIND_TIME, "10:00:00");
    AddValue("B", CValue::KIND_NUMBER, "2");
    QySetMenuResponder([&](HMENU menu, POINT, HWND) {
        items = MenuItems(menu);
        // The command carries the menu's mark above the low byte and a number in it. The 2 matches
        // Clock's position in the list checked below: literal 0, separator 1, Clock 2.
        return (QY_VALUE_MENU_CHAR << 8) + 2;  // the first time value
    });
    std::string caption;
    Script({
        [](CDialog&) { return static_cast<UINT>(IDC_OTHER_VALUE_POPUP); },
        [&](CDialog& d) {
            caption = Item(d, IDC_OTHER_VALUE_POPUP);
            // Text is typed after a named value was picked, to see that OK keeps both: the id in
            // m_nValueId and the literal in the caller's value.
            d.SetDlgItemText(IDC_OTHER_VALUE_TEXT, "11:30:00");
            return IDOK;
        },
    });
    COtherValueDlg dialog(&time, &m_doc);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"Time (HH:MM:SS)", "-", "Clock"}));
    EXPECT_EQ(caption, "Clock");
    EXPECT_EQ(dialog.m_nValueId, m_doc.FindValueByName("Clock")->m_nId);
    EXPECT_EQ(time.GetText(), "11:30:00");
}

TEST_F(ValueDialogsTest, PromptsShowTheirTextsAndCheckTheRange) {
    CTextPromptDlg text;
    text.m_strPrompt = "Enter Destination URL";
    text.m_strTitle = "Link to URL...";
    text.m_strInitial = "index.html";
    std::string prompt, initial, title;
    // The prompt's fields are set before DoModal, because the controls are already filled when
    // this turn reads them. The title belongs to the window itself, so it is read with
    // GetWindowText.
    Script({[&](CDialog& d) {
        prompt = Item(d, IDC_PROMPT_LABEL);
        initial = Item(d, IDC_PROMPT_TEXT_EDIT);
        CString t;
        d.GetWindowText(t);
        title = t.GetString();
        d.SetDlgItemText(IDC_PROMPT_TEXT_EDIT, "a.html");
        return IDOK;
    }});
    EXPECT_EQ(text.DoModal(), IDOK);
    EXPECT_EQ(prompt, "Enter Destination URL");
    EXPECT_EQ(initial, "index.html");
    EXPECT_EQ(title, "Link to URL...");
    EXPECT_EQ(text.m_strText, "a.html");

    CNumberPromptDlg number;
    number.m_nMin = 1;
    number.m_nMax = 1000;
    number.m_fInitial = 2.5f;
    std::string shown;
    Script({
        [&](CDialog& d) {
            shown = Item(d, IDC_PROMPT_NUMBER_EDIT);
            // With a range of 1 to 1000, 1001 is the first whole number too high. It brings up one
            // message, and the dialog stays for the second turn, where 12.5 shows that fractions
            // are accepted.
            d.SetDlgItemText(IDC_PROMPT_NUMBER_EDIT, "1001");
            return IDOK;
        },
        [&](CDialog& d) {
            d.SetDlgItemText(IDC_PROMPT_NUMBER_EDIT, "12.5");
            return IDOK;
        },
    });
    EXPECT_EQ(number.DoModal(), IDOK);
    // 2.5f is shown without padding zeros.
    EXPECT_EQ(shown, "2.5");
    EXPECT_EQ(m_boxes.size(), 1u);  // the range message, then the dialog stayed
    EXPECT_FLOAT_EQ(number.m_fNumber, 12.5f);
}

}  // namespace
