/*
 * Installs the resource tables and loads them back through the Windows-style calls, to show that
 * the handles carry the same content. The fixture installs the tables before each test, ahead of
 * the first load call. One test compares counts, ids and texts for a sample of the tables, the
 * other goes through the picture entries by kind.
 */
#include "resources/window_resources.h"

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

class WindowResources : public testing::Test {
protected:
    void SetUp() override { QyInstallResources(QuilloryResources()); }
};

TEST_F(WindowResources, TheTablesReachTheLoadCalls) {
    char buf[64];
    ASSERT_GT(LoadString(nullptr, 128, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "Quillory");

    const QyMenuResource* docPopup = QuilloryResources().FindMenu(169);
    ASSERT_TRUE(docPopup);
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(169));
    ASSERT_TRUE(menu);
    HMENU first = GetSubMenu(menu, 0);
    ASSERT_TRUE(first);
    // Fatal, because the loop below pairs the items of both lists by position.
    ASSERT_EQ(static_cast<size_t>(GetMenuItemCount(first)), docPopup->items[0].items.size());
    for (size_t i = 0; i < docPopup->items[0].items.size(); ++i) {
        const QyMenuItem& want = docPopup->items[0].items[i];
        if (want.flags & MF_SEPARATOR) {
            // A separator reports id 0 and has no text to compare.
            EXPECT_EQ(GetMenuItemID(first, static_cast<int>(i)), 0u);
            continue;
        }
        EXPECT_EQ(GetMenuItemID(first, static_cast<int>(i)), want.id);
        // buf holds 63 characters and the terminator; a longer item text would be cut and fail the
        // comparison.
        GetMenuString(first, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
        EXPECT_STREQ(buf, want.text);
    }
    // Destroys the submenu in first as well, so first needs no call of its own.
    DestroyMenu(menu);

    HACCEL maker = LoadAccelerators(nullptr, QY_LIBRARY_MAKER_ACCEL);
    ASSERT_TRUE(maker);
    // With a null destination the call copies nothing and returns the number of entries.
    EXPECT_EQ(static_cast<size_t>(CopyAcceleratorTable(maker, nullptr, 0)),
              QuilloryResources().FindAccelerators(QY_LIBRARY_MAKER_ACCEL)->entries.size());
    DestroyAcceleratorTable(maker);

    const QyDialogTemplate* src = QuilloryResources().FindDialog(164);
    ASSERT_TRUE(src);
    const QyDialogResource* d = QyFindDialog(nullptr, 164);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->items.size(), src->controls.size());
    EXPECT_EQ(d->rect.right - d->rect.left, src->cx);
    EXPECT_EQ(static_cast<int>(d->items[0].id), src->controls[0].id);

    const QyToolBarResource* bar = QuilloryResources().toolbars.empty() ? nullptr : &QuilloryResources().toolbars[0];
    if (bar) {
        const QyToolbarSpec* t = QyFindToolbar(nullptr, bar->id);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->commands, bar->commands);
    }
}

TEST_F(WindowResources, ThePicturesLoadAsBitmapsIconsAndCursors) {
    for (const QyPictureEntry& p : QuilloryResources().pictures) {
        // A picture with a name is loaded by that name, otherwise by its number.
        LPCSTR name = p.name ? p.name : MAKEINTRESOURCE(p.id);
        switch (p.kind) {
        case QyPictureKind::Bitmap: {
            HBITMAP b = LoadBitmap(AfxGetInstanceHandle(), name);
            EXPECT_TRUE(b) << p.id << (p.name ? p.name : "");
            DeleteObject(b);
            break;
        }
        case QyPictureKind::Icon: {
            // LoadIcon and LoadCursor return shared handles, so unlike the bitmap above they are
            // not deleted. The check is fatal because the size is read from the handle next.
            HICON i = LoadIcon(AfxGetInstanceHandle(), name);
            ASSERT_TRUE(i) << p.id;
            EXPECT_EQ(QyIconSize(i).cx, 32);
            break;
        }
        case QyPictureKind::Cursor: EXPECT_TRUE(LoadCursor(AfxGetInstanceHandle(), name)) << p.id; break;
        }
    }
}

}  // namespace
