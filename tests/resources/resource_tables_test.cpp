/*
 * Checks the program's built-in resource tables as plain data, without loading a handle: texts,
 * menus, accelerators, toolbars and dialogs. The tests read one shared table set through R(), and
 * several walk a whole table to prove its ids unique, because the Find lookups take nothing but an
 * id or a name. Menu and accelerator checks share CollectCommands, which flattens a menu tree into
 * a list. Nothing here changes the tables, so the tests can run in any order.
 */
#include "resources/resource_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

const QyResourceTables& R() {
    return QuilloryResources();
}

// Command items of a menu tree, in order, pop-ups and separators left out.
void CollectCommands(const std::vector<QyMenuItem>& items, std::vector<const QyMenuItem*>& out) {
    for (const QyMenuItem& item : items) {
        // A pop-up is replaced by its own items, depth first, and does not appear in out itself.
        // The pointers refer to items inside the tables, so out is valid only while those vectors
        // stay unchanged.
        if (item.flags & MF_POPUP)
            CollectCommands(item.items, out);
        else if (!(item.flags & MF_SEPARATOR))
            out.push_back(&item);
    }
}

TEST(ResourceStrings, QuotedTextsByteForByte) {
    const std::pair<UINT, const char*> cases[] = {
        {128, "Quillory"},
        {129, "\nqly\nqly\nQuillory Files (*.qly)\n.qly\nQuillory.Document\nQuillory Document"},
        {135, "       Applet Running . . . "},
        {175, "Cannot open or create \"LaunchWith.txt\"."},
        {177, "\\qy_prefs"},
        {186, "One or more support files cannot be found.\n2-4%1-02\n%2"},
        {187, "Initialization Error:\n1-511%10"},
        {197, "Please place %1 in the same directory as the application."},
        {198, "About.mov"},
        {200, "Cannot continue without at least one Quillory Library ( *.qyl )"},
        {204, "Could not create library file.\n147-231"},
        {23041, "The specified directory (%1) does not exist.  Do you want to create it ?"},
        {0xE001, "Ready"},
    };
    for (const auto& [id, text] : cases) {
        const char* found = R().FindString(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_STREQ(found, text) << id;
    }
    // Only presence and some text are checked here, so this message may be reworded without
    // breaking the test.
    ASSERT_NE(R().FindString(IDS_MOVIE_ENGINE_MISSING), nullptr);
    EXPECT_GT(std::strlen(R().FindString(IDS_MOVIE_ENGINE_MISSING)), 0u);
    // An id that is not in the table gives a null pointer, not an empty string.
    EXPECT_EQ(R().FindString(1), nullptr);
}

TEST(ResourceStrings, EachIdOnce) {
    std::set<UINT> seen;
    for (const QyStringEntry& entry : R().strings)
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
}

TEST(ResourceMenus, ItemsAreWellFormedAndCommandsUniquePerMenu) {
    for (UINT id : {128u, 129u, 152u, 169u, 237u})
        ASSERT_NE(R().FindMenu(id), nullptr) << id;
    for (const QyMenuResource& menu : R().menus) {
        std::vector<const QyMenuItem*> commands;
        CollectCommands(menu.items, commands);
        // Made anew for each menu: a command may stand in several menus, but only once in the same
        // one, nested pop-ups included.
        std::set<UINT> seen;
        for (const QyMenuItem* item : commands) {
            EXPECT_NE(item->id, 0u) << menu.id;
            ASSERT_NE(item->text, nullptr) << menu.id;
            EXPECT_TRUE(seen.insert(item->id).second) << "menu " << menu.id << " repeats " << item->id;
        }
        for (const QyMenuItem& top : menu.items)
            EXPECT_TRUE(top.flags & MF_POPUP) << menu.id;
    }
}

// The Launch With pop-up goes in at position 14 of the first pop-up and must follow "Export Others...".
TEST(ResourceMenus, LaunchWithSlotFollowsExportOthers) {
    const QyMenuItem& file = R().FindMenu(IDR_QLYTYPE)->items.at(0);
    // Position 14 counts from zero, so the item before it is items[13]. The size must exceed 14
    // for the slot to be an existing item rather than the end of the pop-up.
    ASSERT_GT(file.items.size(), 14u);
    EXPECT_EQ(file.items[13].id, static_cast<UINT>(ID_FILE_EXPORT_OTHERS));
    EXPECT_STREQ(file.items[13].text, "&Export Others...");

    const QyMenuItem& popup = R().FindMenu(IDR_DOC_POPUP)->items.at(0);
    ASSERT_EQ(popup.items.size(), 10u);
    // Compares the whole flags value, so a separator carrying any further flag fails as well.
    EXPECT_EQ(popup.items[4].flags, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(popup.items[9].id, static_cast<UINT>(ID_EDIT_SELECT_ALL));
}

// A key shown after a menu item's tab must work, and no key may mean two commands.
TEST(ResourceAccelerators, MatchTheKeysTheMenusShow) {
    // Runs the same checks on a table found by number and on one found by name, each paired with
    // the menu that shows its keys.
    for (auto [table, menuId] :
         {std::pair{R().FindAccelerators(IDR_QLYTYPE), IDR_QLYTYPE},
          std::pair{R().FindAccelerators(QY_LIBRARY_MAKER_ACCEL), IDR_LIBRARY_MAKER}}) {
        ASSERT_NE(table, nullptr) << menuId;
        std::set<UINT> accelerated;
        std::set<std::pair<BYTE, WORD>> keys;
        for (const QyAccelEntry& entry : table->entries) {
            accelerated.insert(entry.command);
            // The same number is a different key with and without FVIRTKEY: 0x70 is F1 as a
            // virtual key but 'p' as a character. Shift, Ctrl and Alt also set keys apart, so
            // these four bits join the number, while other flag bits are masked off so that they
            // cannot hide a duplicate.
            BYTE modifiers = entry.flags & (FVIRTKEY | FSHIFT | FCONTROL | FALT);
            EXPECT_TRUE(keys.insert({modifiers, entry.key}).second) << "key " << entry.key << " twice";
        }
        std::vector<const QyMenuItem*> commands;
        CollectCommands(R().FindMenu(menuId)->items, commands);
        std::set<UINT> inMenu;
        for (const QyMenuItem* item : commands) {
            inMenu.insert(item->id);
            if (std::strchr(item->text, '\t')) {
                EXPECT_TRUE(accelerated.count(item->id)) << item->text;
            }
        }
        for (UINT command : accelerated) {
            // Help may have a key without an item in the menu; any other command reached by a key
            // must be in it.
            if (command != ID_HELP) {
                EXPECT_TRUE(inMenu.count(command)) << command;
            }
        }
    }
    EXPECT_EQ(R().FindAccelerators(0u), nullptr);
    EXPECT_EQ(R().FindAccelerators("NONE"), nullptr);
}

TEST(ResourceToolBars, ButtonsUniqueToolsOnMainBarWithTips) {
    for (UINT id : {128u, 132u, 134u, 179u})
        ASSERT_NE(R().FindToolBar(id), nullptr) << id;
    for (const QyToolBarResource& bar : R().toolbars) {
        std::set<UINT> seen;
        for (UINT command : bar.commands) {
            // Separators share one id and may repeat, so they are passed over before the
            // uniqueness check.
            if (command == ID_SEPARATOR) continue;
            EXPECT_TRUE(seen.insert(command).second) << "bar " << bar.id << " repeats " << command;
            // The library bar's buttons are checked for repeats but need no tip.
            if (bar.id == IDR_LIBRARY_TOOLBAR) continue;
            // A command's string holds the status bar prompt, a line break and then the tip, as
            // MFC expects, so a string without the break has no tip.
            const char* tip = R().FindString(command);
            EXPECT_TRUE(tip && std::strchr(tip, '\n')) << "no tip for " << command;
        }
    }
    // Every button the frame presses for a tool or Run.
    const std::vector<UINT>& main = R().FindToolBar(IDR_MAIN_TOOLBAR)->commands;
    for (UINT tool : {32774u, 32775u, 32776u, 32777u, 32778u, 32785u, 32823u, 32838u, 33021u, 33036u, 33037u})
        EXPECT_NE(std::find(main.begin(), main.end(), tool), main.end()) << tool;
}

TEST(ResourceDialogs, ControlIdsUniqueAndInsideTheirDialog) {
    std::set<UINT> dialogIds;
    for (const QyDialogTemplate& dialog : R().dialogs) {
        EXPECT_TRUE(dialogIds.insert(dialog.id).second) << dialog.id;
        std::set<int> seen;
        for (const QyDialogControl& c : dialog.controls) {
            // IDC_STATIC is the shared id of controls that need none of their own, so it may occur
            // many times in one dialog.
            if (c.id != IDC_STATIC) {
                EXPECT_TRUE(seen.insert(c.id).second) << dialog.id << " repeats " << c.id;
            }
            // A combo box's height includes its dropped list, which may reach past the dialog.
            const short shown = std::strcmp(c.className, QY_CLASS_COMBOBOX) == 0 ? 12 : c.cy;
            // Touching the edge is allowed: in dialog 103, which is 95 wide, a control at x 60 may
            // be up to 35 wide.
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= dialog.cx && c.y + shown <= dialog.cy)
                << "dialog " << dialog.id << " control " << c.id << " at " << c.x << "," << c.y;
        }
    }
}

TEST(ResourceDialogs, SizesAndControlsTheProgramRelies) {
    const struct {
        UINT dialog;
        short cx, cy;
    } sizes[] = {{100, 289, 157}, {103, 95, 34},  {153, 166, 78},  {157, 171, 52},
                 {161, 267, 89},  {164, 186, 95}, {234, 283, 162}, {251, 130, 43}};
    for (const auto& s : sizes) {
        const QyDialogTemplate* d = R().FindDialog(s.dialog);
        ASSERT_NE(d, nullptr) << s.dialog;
        EXPECT_EQ(d->cx, s.cx) << s.dialog;
        EXPECT_EQ(d->cy, s.cy) << s.dialog;
    }
    const struct {
        UINT dialog;
        int control;
        const char* className;
    } controls[] = {
        {234, 192, "Static"},
        {234, 193, "Static"},
        {234, 194, "Static"},
        {234, 1078, "Static"},
        {224, 189, "msctls_progress32"},
        {224, 190, "Static"},
        {103, 1069, "msctls_updown32"},
        {170, 1073, "msctls_trackbar32"},
        {170, 1074, "msctls_trackbar32"},
        {157, 1024, "ListBox"},
        {251, 1024, "ListBox"},
        {164, 1047, "ListBox"},
        {166, 1036, "Button"},
        {166, 1020, "Static"},
        {23046, 23047, "Edit"},
    };
    for (const auto& c : controls) {
        const QyDialogTemplate* d = R().FindDialog(c.dialog);
        ASSERT_NE(d, nullptr) << c.dialog;
        auto it = std::find_if(d->controls.begin(), d->controls.end(),
                               [&](const QyDialogControl& x) { return x.id == c.control; });
        // Must stop the test here, because the end iterator has no className to compare.
        ASSERT_NE(it, d->controls.end()) << c.dialog << "/" << c.control;
        EXPECT_STREQ(it->className, c.className) << c.dialog << "/" << c.control;
    }
    // The splash window's hidden static and the Action Control's hidden controls start hidden.
    for (auto [dialog, control] : {std::pair{234u, 194}, std::pair{157u, 1024}, std::pair{251u, 1021}}) {
        // Uses the result of FindDialog directly: 234, 157 and 251 also stand in the sizes table,
        // where a missing dialog has already ended the test.
        const auto& list = R().FindDialog(dialog)->controls;
        auto it =
            std::find_if(list.begin(), list.end(), [&](const QyDialogControl& x) { return x.id == control; });
        ASSERT_NE(it, list.end());
        EXPECT_FALSE(it->style & WS_VISIBLE) << dialog << "/" << control;
    }
}

} // namespace
