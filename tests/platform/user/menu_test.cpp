/*
 * Checks menus and accelerator tables without a user at the screen. A responder set through
 * QySetMenuResponder stands in for the person choosing from a pop-up, and its answer goes back
 * through TrackPopupMenu either as a posted WM_COMMAND or as the return value. Accelerators take
 * the other path: TranslateAccelerator compares a message and the current key state with the
 * table, then sends WM_COMMAND at once unless the window's menu has the item grayed. The log shows
 * which messages the owner received.
 */
#include "fixture.h"

namespace {

class MenuTest : public UserTest {
protected:
    // The responder captures a test's local variables by reference, so it must not outlast the
    // test. It is removed before the base class destroys the windows.
    void TearDown() override {
        QySetMenuResponder(nullptr);
        UserTest::TearDown();
    }
};

// The type menu of the values dialog: checked item, appended in order.
HMENU TypeMenu() {
    // Positions matter to the tests: 0 is Text, 1 Number, 2 the separator, 3 the grayed item and 4
    // the Dates pop-up.
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 14593, "Text");
    AppendMenu(m, MF_STRING | MF_CHECKED, 14594, "Number");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING | MF_GRAYED, 14595, "Number with 2 Decimals");
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 14597, "Date (MM/DD/YY)");
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Dates");
    return m;
}

TEST_F(MenuTest, ItemsAreFoundByCommandAndByPosition) {
    HMENU m = TypeMenu();
    EXPECT_EQ(GetMenuItemCount(m), 5);
    EXPECT_EQ(GetMenuItemID(m, 2), 0u);
    // A pop-up has no command of its own and gives -1, while the separator above gives the 0 it
    // was appended with.
    EXPECT_EQ(GetMenuItemID(m, 4), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(m, 14594, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // By command reaches into pop-ups.
    EXPECT_EQ(EnableMenuItem(m, 14597, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    // Position 4 is Dates, and its item 0 is the 14597 that was just grayed through the parent
    // menu.
    EXPECT_EQ(GetMenuState(GetSubMenu(m, 4), 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Last item first, by position, as the action menus do.
    for (int i = GetMenuItemCount(m) - 1; i >= 0; --i) EnableMenuItem(m, i, MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // A missing item gives -1, which can't be mistaken for a previous state, since MF_ENABLED is
    // 0.
    EXPECT_EQ(EnableMenuItem(m, 99, MF_BYPOSITION), static_cast<UINT>(-1));
    // The result is the previous check state alone: 0 for unchecked, although the loop above has
    // grayed this item.
    EXPECT_EQ(CheckMenuItem(m, 14593, MF_BYCOMMAND | MF_CHECKED), 0u);

    char buf[8];
    // Eight bytes take seven characters and the terminator, so the text is cut after the space.
    // With no buffer the full length of 22 is returned.
    EXPECT_EQ(GetMenuString(m, 14595, buf, sizeof buf, MF_BYCOMMAND), 7);
    EXPECT_STREQ(buf, "Number ");
    EXPECT_EQ(GetMenuString(m, 14595, nullptr, 0, MF_BYCOMMAND), 22);
    EXPECT_EQ(GetMenuString(m, 12345, buf, sizeof buf, MF_BYCOMMAND), 0);
    InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 1, "First");
    EXPECT_EQ(GetMenuItemID(m, 0), 1u);
    // Inserting at position 0 moved Dates from 4 to 5. Its handle is fetched before DestroyMenu to
    // show that destroying a menu destroys its pop-ups too.
    HMENU sub = GetSubMenu(m, 5);
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(sub));
}

TEST_F(MenuTest, TrackPopupMenuPostsTheChoiceOrReturnsIt) {
    HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HMENU m = TypeMenu();
    // Each TrackPopupMenu call below uses up one answer, in this order: posted, returned, grayed,
    // missing, none. A further call needs a further answer, or the index runs past the end.
    std::vector<UINT> answers{14593, 14593, 14595, 777, 0};
    size_t next = 0;
    POINT seenAt{};
    QySetMenuResponder([&](HMENU, POINT at, HWND) {
        seenAt = at;
        return answers[next++];
    });
    Log().clear();
    EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN | TPM_LEFTBUTTON, 30, 40, 0, owner, nullptr));
    EXPECT_EQ(seenAt.x, 30);
    // Prepared by the owner first; the command is posted, so it is not there yet.
    ASSERT_EQ(Only(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_EQ(Only(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WPARAM>(m));
    EXPECT_TRUE(Only(WM_COMMAND).empty());
    Pump();
    ASSERT_EQ(Only(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Only(WM_COMMAND)[0].wParam, 14593u);

    Log().clear();
    // With TPM_RETURNCMD the result is the command itself. Without the flag it only tells whether
    // something was chosen.
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 14593);
    // A grayed item, a missing one, or none at all chooses nothing.
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EXPECT_FALSE(TrackPopupMenu(m, 0, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenu(m, 0, 0, 0, 0, owner, nullptr));
    Pump();
    EXPECT_TRUE(Only(WM_COMMAND).empty());
    DestroyMenu(m);
}

TEST_F(MenuTest, AcceleratorsMatchTheKeyAndExactlyItsModifiers) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    // Entries with FVIRTKEY compare a key code from a key-down message; the last one has no flag
    // and compares the character of a WM_CHAR. That is why 'a' matches as WM_CHAR while a plain
    // key-down of 'A' matches nothing.
    const ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'Z', 57643},
        {FVIRTKEY | FCONTROL | FALT, 'A', 32844},
        {FVIRTKEY, VK_DELETE, 57632},
        {0, 'a', 32795},
    };
    HACCEL acc = CreateAcceleratorTable(table, 4);
    struct Case {
        UINT message;
        WPARAM key;
        bool ctrl, alt;
        int cmd;  // 0: no match
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'Z', true, false, 57643},
        {WM_KEYDOWN, 'Z', false, false, 0},
        {WM_SYSKEYDOWN, 'A', true, true, 32844},
        {WM_KEYDOWN, 'A', true, false, 0},
        {WM_KEYDOWN, VK_DELETE, false, false, 57632},
        {WM_KEYDOWN, VK_DELETE, true, false, 0},
        {WM_CHAR, 'a', false, false, 32795},
        {WM_KEYDOWN, 'A', false, false, 0},
    };
    for (const Case& c : cases) {
        // Modifiers are read from the key state, not from the message, so both are set for each
        // case, or the previous case's keys would still count as held.
        QySetKeyState(VK_CONTROL, c.ctrl);
        QySetKeyState(VK_MENU, c.alt);
        Log().clear();
        MSG m{h, c.message, c.key, 0, 0, POINT{0, 0}, 0};
        EXPECT_EQ(TranslateAccelerator(h, acc, &m), c.cmd ? 1 : 0) << c.key;
        if (c.cmd) {
            ASSERT_EQ(Only(WM_COMMAND).size(), 1u);
            // The high word 1 marks the command as coming from an accelerator. There is no Pump
            // before this check because the command is sent, not posted.
            EXPECT_EQ(Only(WM_COMMAND)[0].wParam, MAKEWPARAM(c.cmd, 1));
        }
    }
    // A grayed item of the window's menu keeps its command from being sent.
    HMENU bar = CreateMenu();
    HMENU edit = CreatePopupMenu();
    // The item shares the command 57643 with the Ctrl+Z entry, which is how its grayed state
    // reaches the accelerator.
    AppendMenu(edit, MF_STRING | MF_GRAYED, 57643, "&Undo\tCtrl+Z");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    SetMenu(h, bar);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.bottom, 100 - 8 - 19 - 19);  // the menu bar takes its row
    QySetKeyState(VK_CONTROL, true);
    QySetKeyState(VK_MENU, false);
    Log().clear();
    MSG m{h, WM_KEYDOWN, 'Z', 0, 0, POINT{0, 0}, 0};
    // The key still counts as translated, so 1 is returned although no command goes out.
    EXPECT_EQ(TranslateAccelerator(h, acc, &m), 1);
    EXPECT_TRUE(Only(WM_COMMAND).empty());

    // The item's pop-up is prepared first, as opening the menu would: what the window enables
    // then counts, not the state the menu was last shown in.
    Handler() = [edit](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == edit)
            EnableMenuItem(edit, 57643, MF_BYCOMMAND | MF_ENABLED);
        return false;
    };
    Log().clear();
    EXPECT_EQ(TranslateAccelerator(h, acc, &m), 1);
    ASSERT_EQ(Only(WM_INITMENU).size(), 1u);
    ASSERT_EQ(Only(WM_INITMENUPOPUP).size(), 1u);
    // The low word is the position of the pop-up in the bar, 0 for Edit.
    EXPECT_EQ(Only(WM_INITMENUPOPUP)[0].lParam, MAKELPARAM(0, 0));
    ASSERT_EQ(Only(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Only(WM_COMMAND)[0].wParam, MAKEWPARAM(57643, 1));
    Handler() = nullptr;
    // The bar is taken off the window before it is destroyed, so the window is not left with a
    // dead menu.
    SetMenu(h, nullptr);
    DestroyMenu(bar);
    DestroyAcceleratorTable(acc);
}

}  // namespace
