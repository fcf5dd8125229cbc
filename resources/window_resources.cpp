/*
 * Copies the plain resource tables into the window layer's registry for one module. Strings,
 * menus, accelerators, dialogs and toolbars are converted field by field into the registry's own
 * types. Pictures hold only a kind and a key, so their pixels are fetched from the art functions
 * on the way. A record of finished pairs of tables and module makes repeat calls return early.
 */
#include "resources/window_resources.h"

#include <set>

#include "platform/user/resources.h"
#include "resources/art.h"

namespace {

// Calls itself for each pop-up's items, so the result nests as deeply as the input; an item with
// no children ends the descent.
std::vector<QyMenuItemSpec> MenuSpecs(const std::vector<QyMenuItem>& items) {
    std::vector<QyMenuItemSpec> out;
    for (const QyMenuItem& item : items) {
        // The arguments pick the constructor: a pop-up passes its children and its flags without
        // MF_POPUP, so MF_POPUP with MF_GRAYED arrives as MF_GRAYED alone. Its id is not passed
        // on.
        if (item.flags & MF_POPUP)
            out.emplace_back(item.text ? item.text : "", MenuSpecs(item.items), item.flags & ~MF_POPUP);
        else
            out.emplace_back(item.flags, item.id, item.text ? item.text : "");
    }
    return out;
}

}  // namespace

void QyInstallResources(const QyResourceTables& tables, HINSTANCE module) {
    static std::set<std::pair<const QyResourceTables*, HINSTANCE>> done;
    // Resolve the default before the lookup below, so that nullptr and the program's own handle
    // count as the same module.
    if (!module) module = QyProgramModule();
    // The key is the tables' address, not their contents: entries altered after the first call are
    // not installed by a second.
    if (!done.insert({&tables, module}).second) return;
    for (const QyStringEntry& s : tables.strings) QyAddString(module, s.id, s.text);
    for (const QyMenuResource& m : tables.menus) QyAddMenu(module, m.id, MenuSpecs(m.items));
    for (const QyAccelTable& a : tables.accelerators) {
        std::vector<ACCEL> entries;
        for (const QyAccelEntry& e : a.entries) entries.push_back(ACCEL{e.flags, e.key, e.command});
        QyAddAccelerators(module, a.name ? QyResName(a.name) : QyResName(a.id), std::move(entries));
    }
    for (const QyDialogTemplate& d : tables.dialogs) {
        QyDialogResource r;
        r.style = d.style;
        r.exStyle = d.exStyle;
        // The tables store a position and a size, RECT stores edges: x 10 with cx 50 gives left 10
        // and right 60. The units stay dialog units.
        r.rect = RECT{d.x, d.y, d.x + d.cx, d.y + d.cy};
        r.caption = d.caption ? d.caption : "";
        r.fontFace = d.fontName ? d.fontName : "";
        r.pointSize = d.pointSize;
        for (const QyDialogControl& c : d.controls) {
            QyDialogItem item;
            item.className = c.className ? c.className : "";
            item.text = c.text ? c.text : "";
            // The table's id is signed; -1 becomes the largest UINT.
            item.id = static_cast<UINT>(c.id);
            item.style = c.style;
            item.exStyle = c.exStyle;
            item.rect = RECT{c.x, c.y, c.x + c.cx, c.y + c.cy};
            item.imageId = c.imageId;
            r.items.push_back(std::move(item));
        }
        QyAddDialog(module, d.id, std::move(r));
    }
    for (const QyToolBarResource& t : tables.toolbars) {
        QyToolbarSpec layout;
        layout.buttonWidth = t.imageWidth;
        layout.buttonHeight = t.imageHeight;
        layout.commands = t.commands;
        QyAddToolbar(module, t.id, std::move(layout));
    }
    for (const QyPictureEntry& p : tables.pictures) {
        const QyResName name = p.name ? QyResName(p.name) : QyResName(p.id);
        switch (p.kind) {
        case QyPictureKind::Bitmap: {
            std::vector<BYTE> dib = p.name ? QyBitmapArt(p.name) : QyBitmapArt(p.id);
            // Empty art registers nothing, so the picture is passed over and the loop goes on.
            if (!dib.empty()) QyAddBitmap(module, name, std::move(dib));
            break;
        }
        case QyPictureKind::Icon: {
            // Icon and cursor art is looked up by number only, so entries of these kinds need an
            // id, as those in QyBuildPictures have.
            const QImage big = QyIconArt(p.id, 32);
            if (!big.isNull()) QyAddIcon(module, name, big, QyIconArt(p.id, 16));
            break;
        }
        case QyPictureKind::Cursor: {
            const QyCursorArt art = QyCursorArtFor(p.id);
            if (!art.image.isNull()) QyAddCursor(module, name, art.image, art.hotSpot);
            break;
        }
        }
    }
}
