/*
 * Runs dialogs without a user, from template to controls and back. One template is registered once
 * per process, and SettingsDialog ties its controls to fields through DoDataExchange. For a modal
 * dialog a responder plays the user: it fills in controls and returns the button to press, and it
 * is asked again if the dialog stays open. Modeless dialogs are created, driven and destroyed by
 * the test itself. The responders and the log of shown messages are shared state, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include "dib_bytes.h"
#include "platform/framework.h"
#include "platform/user/widget_class.h"

#include <QLabel>

namespace {

constexpr UINT kTemplate = 4500;

void RegisterTemplate() {
    QyDialogResource t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = RECT{0, 0, 200, 120};
    t.caption = "Settings";
    // Adds one control to the template. Rectangles are in dialog units and not pixels, and the
    // order of the calls matters: it is the tab order, and it decides which radio buttons form a
    // group.
    auto add = [&](const char* cls, const char* text, UINT id, DWORD style, RECT r) {
        QyDialogItem item;
        item.className = cls;
        item.text = text;
        item.id = id;
        item.style = style | WS_VISIBLE;
        item.rect = r;
        t.items.push_back(item);
    };
    add("EDIT", "", 1001, WS_TABSTOP | ES_AUTOHSCROLL, {10, 10, 60, 22});
    add("EDIT", "", 1002, WS_TABSTOP, {10, 26, 60, 38});
    add("EDIT", "", 1003, WS_TABSTOP, {10, 42, 60, 54});
    add("EDIT", "", 1004, WS_TABSTOP, {10, 58, 60, 70});
    add("EDIT", "", 1005, WS_TABSTOP, {10, 74, 60, 86});
    add("BUTTON", "&Loop", 1006, BS_AUTOCHECKBOX | WS_TABSTOP, {70, 10, 120, 20});
    // WS_GROUP starts the radio group here, and the next WS_GROUP, on the list box, ends it. The
    // group is therefore 1007 to 1009, and choice counts from 0 within it.
    add("BUTTON", "One", 1007, BS_AUTORADIOBUTTON | WS_GROUP, {70, 24, 120, 34});
    add("BUTTON", "Two", 1008, BS_AUTORADIOBUTTON, {70, 36, 120, 46});
    add("BUTTON", "Three", 1009, BS_AUTORADIOBUTTON, {70, 48, 120, 58});
    add("LISTBOX", "", 1010, LBS_NOTIFY | WS_VSCROLL | WS_GROUP, {130, 10, 190, 60});
    add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {90, 100, 140, 114});
    add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {145, 100, 195, 114});
    QyAddDialog(QyProgramModule(), kTemplate, t);
}

class SettingsDialog : public CDialog {
public:
    SettingsDialog() : CDialog(kTemplate) {}
    CString name = "abc";
    int count = 5;
    UINT size = 7;
    float speed = 1.5f;
    double ratio = 0.1;
    int loop = 1;
    int choice = 2;
    int pick = 1;
    CListBox list;

protected:
    BOOL OnInitDialog() override {
        // The rows have to be there before the base class runs, because it copies the fields to
        // the controls and selecting row 1 needs a filled list.
        for (const char* s : {"red", "green", "blue"}) SendDlgItemMessage(1010, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return CDialog::OnInitDialog();
    }
    // Runs in both directions: fields to controls at the start, controls to fields on OK. Each
    // check has to follow the exchange of its own field, since a failed check puts the focus on
    // the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1001, name);
        DDV_MaxChars(pDX, name, 5);
        DDX_Text(pDX, 1002, count);
        DDV_MinMaxInt(pDX, count, 1, 30);
        DDX_Text(pDX, 1003, size);
        DDX_Text(pDX, 1004, speed);
        DDV_MinMaxFloat(pDX, speed, 0.5f, 2.5f);
        DDX_Text(pDX, 1005, ratio);
        DDX_Check(pDX, 1006, loop);
        DDX_Radio(pDX, 1007, choice);
        // Ties the list object to the control's window; the tie ends when the dialog's window is
        // destroyed.
        DDX_Control(pDX, 1010, list);
        DDX_LBIndex(pDX, 1010, pick);
    }
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        static bool once = (RegisterTemplate(), true);
        (void)once;
        QyResetResponders();
    }
    void TearDown() override { QyResetResponders(); }
};

CString Text(CDialog& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return s;
}

}  // namespace

TEST_F(DialogTest, ControlsSitAtTheirDialogUnitRectangles) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    RECT client;
    dialog.GetClientRect(&client);
    RECT expected{0, 0, 200, 120};
    QyMapDialogRect(&expected);
    // The template's size is that of the client area; caption and border come on top of it.
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    const QyDialogResource* t = QyFindDialog(QyProgramModule(), kTemplate);
    for (const QyDialogItem& item : t->items) {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(item.id));
        ASSERT_NE(control, nullptr) << item.id;
        RECT r;
        control->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while the template's rectangles count from the
        // dialog's client corner.
        dialog.ScreenToClient(&r);
        RECT want = item.rect;
        QyMapDialogRect(&want);
        EXPECT_EQ(CRect(r), CRect(want)) << item.id;
    }
    EXPECT_FALSE(dialog.IsWindowVisible());  // modeless without WS_VISIBLE stays hidden
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ModalRoundTripThroughTheResponder) {
    SettingsDialog dialog;
    int turns = 0;
    QySetDialogResponder([&](CDialog& d) -> UINT {
        ++turns;
        // The keyboard starts in the first control that takes it, its text selected so typing replaces it.
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(1001)->m_hWnd);
        // The start of the selection is in the low word and the end in the high word: all three
        // letters of "abc" give 0 and 3.
        EXPECT_EQ(d.SendDlgItemMessage(1001, EM_GETSEL), MAKELONG(0, 3));
        EXPECT_EQ(Text(d, 1001), "abc");
        EXPECT_EQ(Text(d, 1002), "5");
        EXPECT_EQ(Text(d, 1003), "7");
        EXPECT_EQ(Text(d, 1004), "1.5");
        EXPECT_EQ(Text(d, 1005), "0.1");
        EXPECT_EQ(d.IsDlgButtonChecked(1006), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(1009), 1u);
        EXPECT_EQ(d.SendDlgItemMessage(1010, LB_GETCURSEL), 1);
        d.SetDlgItemText(1001, "hello");
        // Spaces around a number are accepted, and 30 is the upper limit itself, which is still
        // allowed.
        d.SetDlgItemText(1002, " 30 ");
        d.SetDlgItemText(1003, "4000000000");
        // Larger than a signed 32-bit number can hold (2147483647), so it must be read as unsigned
        // to arrive whole.
        d.SetDlgItemText(1004, "2.5");
        d.SetDlgItemText(1005, "-1e-3");
        d.CheckDlgButton(1006, 0);
        d.SendDlgItemMessage(1007, BM_CLICK);  // an auto radio button clears the rest of its group
        d.SendDlgItemMessage(1010, LB_SETCURSEL, 2);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(dialog.name, "hello");
    EXPECT_EQ(dialog.count, 30);
    EXPECT_EQ(dialog.size, 4000000000u);
    EXPECT_FLOAT_EQ(dialog.speed, 2.5f);
    EXPECT_DOUBLE_EQ(dialog.ratio, -0.001);
    EXPECT_EQ(dialog.loop, 0);
    EXPECT_EQ(dialog.choice, 0);
    EXPECT_EQ(dialog.pick, 2);
    // DoModal has destroyed the window, so both the dialog and the list tied to one of its
    // controls have lost their handles.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.list.m_hWnd, nullptr);
    ASSERT_FALSE(QyShownLog().empty());
    EXPECT_EQ(QyShownLog().back().kind, QyShownUI::Dialog);
    EXPECT_EQ(QyShownLog().back().text, "Settings");
    EXPECT_EQ(QyShownLog().back().id, kTemplate);
}

TEST_F(DialogTest, FailedCheckShowsTheMessageKeepsTheDialogAndAppliesNothing) {
    // Each case breaks one field. "99999999999" does not fit an int and counts as no integer, so
    // it gets that message and not the one about the range; 31 and 0 are integers just outside 1
    // to 30.
    struct Case {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {1001, "toolong", "Please enter no more than 5 characters."},
        {1002, "abc", "Please enter an integer."},
        {1002, "3x", "Please enter an integer."},
        {1002, "99999999999", "Please enter an integer."},
        {1002, "31", "Please enter an integer between 1 and 30."},
        {1002, "0", "Please enter an integer between 1 and 30."},
        {1003, "-3", "Please enter a positive integer."},
        {1004, "fast", "Please enter a number."},
        {1004, "inf", "Please enter a number."},
        {1004, "3", "Please enter a number between 0.5 and 2.5."},
        {1005, "", "Please enter a number."},
    };
    for (const Case& c : cases) {
        // Also empties the log, so the single message expected below belongs to this case alone.
        QyResetResponders();
        SettingsDialog dialog;
        int turn = 0;
        bool stillOpen = false;
        QySetDialogResponder([&](CDialog& d) -> UINT {
            // The first turn enters the values and presses OK. The failed check keeps the dialog
            // open and the responder is asked again; that second turn looks at the state and
            // cancels.
            if (turn++ == 0) {
                d.SetDlgItemText(1001, c.id == 1001 ? c.text : "zz");  // a good change before the bad one
                d.CheckDlgButton(1006, 0);
                if (c.id != 1001) d.SetDlgItemText(c.id, c.text);
                return IDOK;
            }
            stillOpen = d.IsWindowVisible();
            EXPECT_EQ(::GetFocus(), d.GetDlgItem(c.id)->m_hWnd) << c.text;
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.text;
        EXPECT_TRUE(stillOpen) << c.text;
        std::vector<CString> messages;
        for (const QyShownUI& s : QyShownLog())
            if (s.kind == QyShownUI::MessageBox) messages.push_back(s.text);
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0], c.message);
        // For the later fields, "zz" was read and passed its check before the bad value was
        // reached. It still must not show here: fields change only when the whole exchange
        // succeeds.
        EXPECT_EQ(dialog.name, "abc") << c.text;
        EXPECT_EQ(dialog.loop, 1) << c.text;
        EXPECT_EQ(dialog.count, 5) << c.text;
    }
}

TEST_F(DialogTest, WithoutAResponderOffscreenTheDialogIsCancelled) {
    SettingsDialog dialog;
    // With nobody to answer, the modal loop would never end, so DoModal gives IDCANCEL at once.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.name, "abc");
}

TEST_F(DialogTest, ModelessDialogEndsHiddenAndKeepsItsWindow) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    dialog.SetDlgItemText(1002, "12");
    // OK reads the controls into the fields and hides the window. A modeless dialog is not
    // destroyed by it, so the test has to do that.
    dialog.QyPress(IDOK);
    EXPECT_EQ(dialog.count, 12);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ADialogGivenNoParentBelongsToTheMainWindow) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "#32770", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &main;
    SettingsDialog palette;
    ASSERT_TRUE(palette.Create(kTemplate));
    EXPECT_EQ(::GetWindow(palette.m_hWnd, GW_OWNER), main.m_hWnd);

    // A modal one keeps the main window and the windows it owns disabled while it runs.
    palette.ShowWindow(SW_SHOWNA);
    // Each starts with the opposite of the expected value, so the checks fail if the responder
    // never runs.
    BOOL mainEnabledMeanwhile = TRUE, paletteEnabledMeanwhile = TRUE, dialogEnabled = FALSE;
    QySetDialogResponder([&](CDialog& d) -> UINT {
        mainEnabledMeanwhile = main.IsWindowEnabled();
        paletteEnabledMeanwhile = palette.IsWindowEnabled();
        dialogEnabled = d.IsWindowEnabled();
        return IDCANCEL;
    });
    SettingsDialog settings;
    EXPECT_EQ(settings.DoModal(), IDCANCEL);
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_FALSE(paletteEnabledMeanwhile);
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(palette.IsWindowEnabled());

    // One the program had disabled itself stays disabled afterwards.
    palette.EnableWindow(FALSE);
    EXPECT_EQ(settings.DoModal(), IDCANCEL);
    EXPECT_FALSE(palette.IsWindowEnabled());
    palette.DestroyWindow();
    // Cleared before the window goes, so the program object does not point to a destroyed main
    // window.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(DialogItemNumbers, ParseLikeTheDialogManager) {
    long v = 0;
    EXPECT_TRUE(QyParseInt(" -12 ", &v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(QyParseInt("12a", &v));
    EXPECT_FALSE(QyParseInt("", &v));
    unsigned long u = 0;
    EXPECT_FALSE(QyParseUInt("-1", &u));
    double d = 0;
    // The C library's strtod would take both "0x10" and "nan"; a number typed in a dialog may be
    // neither.
    EXPECT_FALSE(QyParseDouble("0x10", &d));
    EXPECT_FALSE(QyParseDouble("nan", &d));
    EXPECT_TRUE(QyParseDouble("1.25e2", &d));
    EXPECT_EQ(d, 125.0);
    EXPECT_EQ(QyFormatFloat(1.0f / 3.0f, 6), "0.333333");
}

TEST_F(DialogTest, BitmapButtonsAndPicturesTakeTheirBitmapsSize) {
    HINSTANCE m = QyProgramModule();
    // A bitmap button finds its pictures by its text plus a letter: PLAY gives PLAYU for the
    // normal state and PLAYD for the pressed one. Only these two are registered, so m_hbmFocus
    // stays null.
    QyAddBitmap(m, "PLAYU", PackedDib32(41, 12, [](int, int) { return 0x00FF0000u; }));
    QyAddBitmap(m, "PLAYD", PackedDib32(41, 12, [](int, int) { return 0x000000FFu; }));
    QyAddBitmap(m, 4601, PackedDib32(20, 10, [](int, int) { return 0x0000FF00u; }));
    QyDialogResource t;
    t.style = WS_POPUP | WS_CAPTION;
    t.rect = RECT{0, 0, 150, 60};
    QyDialogItem play;
    play.className = "BUTTON";
    play.text = "PLAY";
    play.id = 1050;
    play.style = WS_VISIBLE | BS_OWNERDRAW;
    play.rect = RECT{10, 10, 60, 30};
    QyDialogItem stop = play;
    stop.text = "STOPP";
    stop.id = 1051;
    QyDialogItem picture;
    picture.className = "STATIC";
    picture.id = 1052;
    picture.style = WS_VISIBLE | SS_BITMAP;
    picture.imageId = 4601;
    picture.rect = RECT{70, 10, 140, 50};
    t.items = {play, stop, picture};
    QyAddDialog(m, 4602, t);

    CDialog dialog;
    ASSERT_TRUE(dialog.Create(4602));
    CBitmapButton button, missing;
    ASSERT_TRUE(button.AutoLoad(1050, &dialog));
    EXPECT_FALSE(missing.AutoLoad(1051, &dialog));  // no STOPPU bitmap
    RECT r;
    button.GetWindowRect(&r);
    // The size comes from the bitmap, 41 by 12 pixels, and replaces the 50 by 20 dialog units of
    // the template.
    EXPECT_EQ(r.right - r.left, 41);
    EXPECT_EQ(r.bottom - r.top, 12);
    EXPECT_NE(button.m_hbmDown, nullptr);
    EXPECT_EQ(button.m_hbmFocus, nullptr);
    dialog.GetDlgItem(1052)->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 10);
    EXPECT_NE(dialog.SendDlgItemMessage(1052, STM_GETIMAGE, IMAGE_BITMAP), 0);
    dialog.DestroyWindow();
}

// The window layer's own placeholders of "Static" and "#32770" must not stand in for the real classes.
TEST_F(DialogTest, ControlsAndDialogsUseTheFrameworksClasses) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    char name[32];
    GetClassName(dialog.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "#32770", &wc));
    // The real dialog class has a background brush; a class without one would not be the
    // framework's.
    EXPECT_NE(wc.hbrBackground, nullptr);
    HWND label = CreateWindowEx(0, "STATIC", "&Name:", WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, dialog.m_hWnd,
                                reinterpret_cast<HMENU>(0xFFFF), nullptr, nullptr);
    auto* qtLabel = dynamic_cast<QLabel*>(QyWidgetOf(label));
    ASSERT_NE(qtLabel, nullptr);  // Qt draws its text
    // Text that looks like markup is shown as it stands, also when set later.
    SetWindowText(label, "<b>Logo</b> <img src='x'>");
    // Qt guesses the format of a label's text by default, and the tags would then be taken as
    // markup.
    EXPECT_EQ(qtLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(qtLabel->text(), QString("<b>Logo</b> <img src='x'>"));
    dialog.DestroyWindow();
}
