/*
 * Keeps menus and accelerator tables as plain objects behind opaque handles and shows them through
 * Qt. A handle is looked up in a shared registry before use, so one that is no longer registered
 * makes a call fail instead of being followed. Items live in vectors of flags, ids, texts and
 * pop-up handles; Qt menus are built from them and refilled as pop-ups open, after the owner had
 * its chance to update the items. Choices come back as WM_COMMAND: posted from the bar and tracked
 * pop-ups, sent directly for accelerators. Messages run handlers that may destroy menus or
 * windows, so handles are looked up again afterwards.
 */
#include "platform/user/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/text_codec.h"
#include "platform/user/cwnd.h"
#include "platform/user/input.h"
#include "platform/user/resources.h"
#include "platform/user/window_impl.h"
#include "platform/user/window_widget.h"

// The handle types are empty bases: a handle points at the base part of a MenuObject or
// AccelTable, and a static_cast gets the full object back once the registry has confirmed the
// handle.
struct HMENU__ {};
struct HACCEL__ {};

namespace qy::user {
namespace {

// One entry of a menu. A pop-up entry has popup set and id left at 0, so code must test popup
// before it trusts id.
struct MenuItem {
    UINT flags = 0;  // type and state bits, MF_POPUP for a pop-up
    UINT_PTR id = 0;
    CString text;
    // Another menu's handle, not a smart pointer: erasing the item leaves that menu alive, and
    // DestroyTree has to be called to free it.
    HMENU popup = nullptr;
};

struct MenuObject : HMENU__ {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

struct AccelTable : HACCEL__ {
    std::vector<ACCEL> entries;
};

struct Menus {
    std::unordered_set<const HMENU__*> live;
    std::unordered_set<const HACCEL__*> accels;
    // CMenu wrappers handed out by CMenu::FromHandle, one per menu, owned here until DestroyTree
    // drops them with the menu.
    std::map<HMENU, std::unique_ptr<CMenu>> temps;
    QyMenuResponder responder;
};

// Allocated once and never deleted, so a static CMenu destroyed at program end can still reach the
// registry from its destructor.
Menus& M() {
    static Menus* m = new Menus;
    return *m;
}

// The gate from handle to object: membership in the live set is tested before the cast, so a null
// or unregistered handle gives nullptr without being dereferenced.
MenuObject* Lookup(HMENU h) { return h && M().live.count(h) ? static_cast<MenuObject*>(h) : nullptr; }

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT | MFT_RADIOCHECK;

// The menu holding an item and the item's index: by position, or by command searched depth-first.
bool Find(MenuObject* m, UINT item, UINT flags, MenuObject** owner, size_t* index) {
    // Callers pass the result of Lookup straight in, so a dead menu ends here as "not found". The
    // two outputs are written only when the answer is true.
    if (!m) return false;
    // A position counts in this menu alone and never descends into pop-ups.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *owner = m, *index = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.popup) {
            // The contents of a pop-up are searched before the items after it: with a pop-up
            // holding command 5 at position 0 and another command 5 at position 1, the one inside
            // the pop-up wins.
            if (Find(Lookup(it.popup), item, flags, owner, index)) return true;
            // A pop-up is found by its handle too.
            if (reinterpret_cast<UINT_PTR>(it.popup) == item) {
                *owner = m, *index = i;
                return true;
            }
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            *owner = m, *index = i;
            return true;
        }
    }
    return false;
}

// The pop-ups a person opens, from the menu's own down to the one holding the command, each with
// its position in the menu above it.
bool PopupsDownTo(MenuObject* m, UINT command, std::vector<std::pair<HMENU, UINT>>* path) {
    // If command 40 sits in a pop-up at position 2 of the pop-up at position 1 of the bar, the
    // path ends as (outer, 1), (inner, 2). A command directly in m gives true with nothing added
    // to the path.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!it.popup) {
            if (!(it.flags & MF_SEPARATOR) && it.id == command) return true;
            continue;
        }
        MenuObject* sub = Lookup(it.popup);
        if (!sub) continue;
        path->emplace_back(it.popup, static_cast<UINT>(i));
        if (PopupsDownTo(sub, command, path)) return true;
        // This branch does not hold the command, so its step is taken back and the path keeps only
        // the pop-ups that lead to it.
        path->pop_back();
    }
    return false;
}

// Builds an item without touching any menu, so callers can fail before they change anything; out
// is written only on success.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem* out) {
    MenuItem it;
    // Only bits that describe the item are kept. MF_BYPOSITION says how to find an item and must
    // not be stored in one.
    it.flags = flags & (kStateBits | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
    if (flags & MF_POPUP) {
        MenuObject* sub = Lookup(reinterpret_cast<HMENU>(idOrPopup));
        // A pop-up must be a live menu when it is added; otherwise the whole call fails.
        if (!sub) return false;
        sub->isPopup = true;
        it.popup = sub;
    } else {
        it.id = idOrPopup;
    }
    if (!(flags & MF_SEPARATOR) && text) it.text = text;
    *out = it;
    return true;
}

// Frees a menu with everything below it, children first. It does not touch the item that refers to
// m, so the caller must erase or overwrite that item, or be destroying its menu too.
void DestroyTree(MenuObject* m) {
    for (MenuItem& it : m->items)
        if (MenuObject* sub = Lookup(it.popup)) DestroyTree(sub);
    M().live.erase(m);
    auto t = M().temps.find(m);
    if (t != M().temps.end()) {
        // The wrapper has to let go of the handle before it is erased, or its destructor would
        // call DestroyMenu on the menu being freed here.
        t->second->Detach();
        M().temps.erase(t);
    }
    delete m;
}

// Decides whether a click could have produced this command. 0 stands for "dismissed" and is
// refused, and so is a pop-up, which Find can also return by its handle.
bool Choosable(MenuObject* m, UINT id) {
    MenuObject* owner;
    size_t index;
    if (!id || !Find(m, id, MF_BYCOMMAND, &owner, &index)) return false;
    const MenuItem& it = owner->items[index];
    return !it.popup && !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// Fills a Qt menu from ours; pop-ups fill themselves when they open, after WM_INITMENUPOPUP.
void Fill(QMenu* qmenu, HMENU hmenu, HWND owner);

// Sends no messages itself, so the item vector cannot change under the loop; the message to the
// owner goes out later, from the aboutToShow handler.
void AddItems(QWidget* target, HMENU hmenu, HWND owner) {
    MenuObject* m = Lookup(hmenu);
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.flags & MF_SEPARATOR) {
            auto* sep = new QAction(target);
            sep->setSeparator(true);
            target->addAction(sep);
            continue;
        }
        const QString text = ToQString(it.text);
        if (it.popup) {
            auto* sub = new QMenu(text, target);
            HMENU subHandle = it.popup;
            const int index = static_cast<int>(i);
            // The handler captures handles and the position by value because it runs long after
            // this loop. The owner may be gone by then, and its WM_INITMENUPOPUP handler may
            // change or destroy the menu, so Fill looks the handle up afresh and leaves the Qt
            // menu empty if it is dead.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subHandle, owner, index] {
                if (IsWindow(owner))
                    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subHandle), MAKELPARAM(index, 0));
                Fill(sub, subHandle, owner);
            });
            sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            // Qt shows a pop-up only when it holds something; the real items come on aboutToShow.
            AddItems(sub, subHandle, owner);
            target->addAction(sub->menuAction());
            continue;
        }
        auto* action = new QAction(text, target);
        // The command id travels in the action's data; the menu bar and ShowQtMenu read it back
        // from there.
        action->setData(static_cast<qulonglong>(it.id));
        action->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        // A Qt action shows a check mark only when it is checkable. Clicking flips Qt's mark but
        // not MF_CHECKED in our item, so the next fill shows the program's state again.
        if (it.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        target->addAction(action);
    }
}

void Fill(QMenu* qmenu, HMENU hmenu, HWND owner) {
    for (QAction* a : qmenu->actions()) {
        qmenu->removeAction(a);
        // A sub-menu's action belongs to its own QMenu, so only actions parented to this menu are
        // deleted. Deletion is deferred because this runs while Qt is still handling the opening
        // of the menu.
        if (a->parent() == qmenu) a->deleteLater();
    }
    AddItems(qmenu, hmenu, owner);
}

// Blocks in Qt's own event loop until the menu closes. The id is read before qmenu goes out of
// scope and takes its actions with it; no choice gives 0.
UINT ShowQtMenu(HMENU hmenu, POINT screen, HWND owner) {
    QMenu qmenu;
    AddItems(&qmenu, hmenu, owner);
    QAction* chosen = qmenu.exec(QPoint(screen.x, screen.y));
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
}

}  // namespace

void RebuildMenuBar(Window* w) {
    if (!w->ownWidget) return;
    if (!w->menu) {
        w->ownWidget->SetMenuBar(nullptr);
        return;
    }
    auto* bar = new QMenuBar;
    HWND h = w->Handle();
    // Top-level entries are copied now and stay as they are until the next rebuild, while pop-ups
    // refresh themselves each time they open.
    AddItems(bar, w->menu, h);
    // The bar reports clicks from its pop-ups too, so one connection serves the whole tree. It
    // keeps the handle rather than w, since the window may be destroyed first, and posts the
    // command so that it runs from the message queue and not inside Qt's click handling.
    QObject::connect(bar, &QMenuBar::triggered, bar, [h](QAction* a) {
        if (!a->menu() && !a->isSeparator() && IsWindow(h))
            PostMessage(h, WM_COMMAND, static_cast<WPARAM>(a->data().toULongLong()), 0);
    });
    w->ownWidget->SetMenuBar(bar);
}

}  // namespace qy::user

using namespace qy::user;

HMENU CreateMenu() {
    auto* m = new MenuObject;
    M().live.insert(m);
    return m;
}

HMENU CreatePopupMenu() {
    auto* m = new MenuObject;
    m->isPopup = true;
    M().live.insert(m);
    return m;
}

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = Lookup(menu);
    if (!m) return FALSE;
    // Windows showing this menu drop it, and their bars, before the tree is freed; otherwise
    // w->menu would be left pointing at a deleted object.
    for (Window* w : AllWindows())
        if (w->menu == menu) {
            w->menu = nullptr;
            RebuildMenuBar(w);
        }
    DestroyTree(m);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Lookup(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuObject* m = Lookup(menu);
    MenuItem it;
    if (!m || !MakeItem(flags, idOrPopup, text, &it)) return FALSE;
    m->items.push_back(it);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuObject* m = Lookup(menu);
    MenuItem it;
    if (!m || !MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text, &it)) return FALSE;
    if (flags & MF_BYPOSITION) {
        // Past the end (or -1) appends.
        const size_t at = std::min<size_t>(position, m->items.size());
        m->items.insert(m->items.begin() + static_cast<ptrdiff_t>(at), it);
        return TRUE;
    }
    MenuObject* owner;
    size_t index;
    if (!Find(m, position, MF_BYCOMMAND, &owner, &index)) return FALSE;
    // By command, the new item goes just before the one found, in the menu that holds it, which
    // may be a nested pop-up rather than the menu passed in.
    owner->items.insert(owner->items.begin() + static_cast<ptrdiff_t>(index), it);
    return TRUE;
}

// Replaces the whole item, state included: modifying a checked item without passing MF_CHECKED
// leaves it unchecked. The new item is built first, so a bad pop-up handle leaves the old one in
// place.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    MenuItem it;
    if (!MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text, &it)) return FALSE;
    MenuItem& old = owner->items[index];
    // The old pop-up is destroyed unless the same handle is passed again, which keeps it with its
    // contents.
    if (old.popup && old.popup != it.popup)
        if (MenuObject* sub = Lookup(old.popup)) DestroyTree(sub);
    old = it;
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    // A removed pop-up stays registered but no longer hangs below this menu, so destroying this
    // menu will not free it; that falls to whoever holds its handle.
    owner->items.erase(owner->items.begin() + static_cast<ptrdiff_t>(index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    // The pop-up goes first, while the item still holds its handle. For a plain item popup is null
    // and Lookup skips this step.
    if (MenuObject* sub = Lookup(owner->items[index].popup)) DestroyTree(sub);
    owner->items.erase(owner->items.begin() + static_cast<ptrdiff_t>(index));
    return TRUE;
}

namespace {
// Sets the state bits of mask from flags; the previous bits, or -1 for no such item.
UINT SetItemState(HMENU menu, UINT item, UINT flags, UINT mask) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), item, flags & MF_BYPOSITION, &owner, &index)) return static_cast<UINT>(-1);
    MenuItem& it = owner->items[index];
    const UINT prev = it.flags & mask;
    // Bits outside the mask survive. Checking by position passes 0x408 with mask 0x8: a grayed
    // item with flags 0x1 becomes 0x9 and 0 is returned as its previous state.
    it.flags = (it.flags & ~mask) | (flags & mask);
    return prev;
}
}  // namespace

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) { return SetItemState(menu, item, flags, MF_GRAYED | MF_DISABLED); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) { return SetItemState(menu, item, flags, MF_CHECKED); }

// Clears the check marks over the whole range and sets one. If check lies outside the range, the
// marks are still cleared and the result is FALSE.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuObject* m = Lookup(menu);
    if (!m) return FALSE;
    bool found = false;
    if (flags & MF_BYPOSITION) {
        for (UINT i = first; i <= last && i < m->items.size(); ++i) {
            MenuItem& it = m->items[i];
            it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
            if (i == check) it.flags |= MF_CHECKED | MFT_RADIOCHECK, found = true;
        }
        return found;
    }
    for (UINT id = first; id <= last; ++id) {
        MenuObject* owner;
        size_t index;
        // Each id is searched from the top, so the group may be spread over several pop-ups, and
        // ids that have no item are passed over.
        if (!Find(m, id, MF_BYCOMMAND, &owner, &index)) continue;
        MenuItem& it = owner->items[index];
        it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
        if (id == check) it.flags |= MF_CHECKED | MFT_RADIOCHECK, found = true;
    }
    return found;
}

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = Lookup(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuObject* m = Lookup(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    if (it.popup) return static_cast<UINT>(-1);
    if (it.flags & MF_SEPARATOR) return 0;
    return static_cast<UINT>(it.id);
}

// A grayed pop-up with three items gives 0x311: 0x10 for the pop-up and 0x01 for grayed in the low
// byte, 3 in the next. Bits above the low byte, such as MF_DEFAULT, give way to the count.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), item, flags & MF_BYPOSITION, &owner, &index)) return static_cast<UINT>(-1);
    const MenuItem& it = owner->items[index];
    UINT state = it.flags & (kStateBits | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK);
    // A pop-up reports its item count in the high byte.
    if (MenuObject* sub = Lookup(it.popup)) state = (state & 0xFF) | (static_cast<UINT>(sub->items.size()) << 8);
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuObject* owner;
    size_t index;
    if (!Find(Lookup(menu), item, flags & MF_BYPOSITION, &owner, &index)) return 0;
    const CString& text = owner->items[index].text;
    if (!buffer || maxCount <= 0) return text.GetLength();
    // One byte is kept for the terminator: "Paste" with maxCount 4 copies "Pas", puts the zero at
    // index 3 and returns 3.
    const int n = std::min(text.GetLength(), maxCount - 1);
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuObject* m = Lookup(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].popup;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    // A window with a parent reports no menu, and SetMenu refuses one for the same reason: only
    // top-level windows carry a bar.
    return w && !w->parent ? w->menu : nullptr;
}

// The menu replaced here is not destroyed; it stays live for the caller to reuse or free.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = FromHandle(hwnd);
    if (!w || w->parent || (menu && !Lookup(menu))) return FALSE;
    const bool hadMenu = w->menu != nullptr;
    w->menu = menu;
    RebuildMenuBar(w);
    // Only gaining or losing the bar changes the client height, so swapping one menu for another
    // sends no WM_SIZE.
    if (hadMenu != (menu != nullptr)) {
        // The menu bar takes its height from the client area.
        OnWindowResized(w);
        RECT c;
        GetClientRect(hwnd, &c);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    return TRUE;
}

// Needed after changing top-level items of the bar, since AppendMenu, EnableMenuItem and the like
// alter only our data.
BOOL DrawMenuBar(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    RebuildMenuBar(w);
    return TRUE;
}

HMENU GetSystemMenu(HWND, BOOL) { return nullptr; }

// The responder stays in force until replaced; setting an empty function brings back the real Qt
// menu.
void QySetMenuResponder(QyMenuResponder responder) { M().responder = std::move(responder); }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    MenuObject* m = Lookup(menu);
    if (!m || !IsWindow(owner)) return FALSE;
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
    UINT chosen = 0;
    // The three messages above ran the owner's code, which may have destroyed the menu, so the
    // handle is checked again before anything is shown.
    if (Lookup(menu)) {
        const POINT at{x, y};
        chosen = M().responder ? M().responder(menu, at, owner) : ShowQtMenu(menu, at, owner);
        // The handler may have destroyed the menu; only what a click could choose counts.
        if (!Lookup(menu) || !Choosable(static_cast<MenuObject*>(menu), chosen)) chosen = 0;
    }
    if (IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    // With TPM_RETURNCMD the command id itself is the result and nothing is posted. Otherwise a
    // choice gives TRUE, even when TPM_NONOTIFY holds the message back.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (!chosen) return FALSE;
    // Posted after WM_EXITMENULOOP, so the owner handles the command from its message loop, once
    // menu mode is over.
    if (!(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

HACCEL CreateAcceleratorTable(const ACCEL* accels, int count) {
    if (!accels || count <= 0) return nullptr;
    auto* t = new AccelTable;
    // The entries are copied, so the caller's array need not outlive this call.
    t->entries.assign(accels, accels + count);
    M().accels.insert(t);
    return t;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    // The erase doubles as the check: only a table that was registered is deleted.
    if (!table || !M().accels.erase(table)) return FALSE;
    delete static_cast<AccelTable*>(table);
    return TRUE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL out, int count) {
    if (!table || !M().accels.count(table)) return 0;
    auto* t = static_cast<AccelTable*>(table);
    // A null out asks for the size, so a caller can allocate room and call again.
    if (!out) return static_cast<int>(t->entries.size());
    const int n = std::min<int>(count, static_cast<int>(t->entries.size()));
    std::copy_n(t->entries.begin(), std::max(0, n), out);
    return n;
}

// Returns 1 when the key was used up, whether or not a command was sent, and 0 when the caller
// should go on to translate and dispatch it. The first matching entry decides.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg || !table || !M().accels.count(table) || !IsWindow(hwnd)) return 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of lParam is set on a key message when Alt was held, so Alt counts even if the key
    // state does not show it.
    const bool alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & (1 << 29));
    for (const ACCEL& a : static_cast<AccelTable*>(table)->entries) {
        if (a.fVirt & FVIRTKEY) {
            if (!keyDown || a.key != msg->wParam) continue;
            // Modifiers must agree in both directions: an entry for Ctrl+S ignores Ctrl+Shift+S,
            // which leaves that free for an entry of its own.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (!character || a.key != msg->wParam) continue;
            // Shift and Ctrl are already reflected in the character; only Alt is compared, and it
            // shows as WM_SYSCHAR instead of WM_CHAR.
            if (((a.fVirt & FALT) != 0) != (msg->message == WM_SYSCHAR)) continue;
        }
        // The item's pop-ups are prepared as if the person opened them, so that its state is the
        // current one; a disabled item's command is not sent, but the key is still used up.
        HMENU bar = GetMenu(hwnd);
        std::vector<std::pair<HMENU, UINT>> popups;
        // A disabled window or a captured mouse skips only this preparation; the state check and
        // the command below still happen.
        if (Lookup(bar) && IsWindowEnabled(hwnd) && !GetCapture() &&
            PopupsDownTo(Lookup(bar), a.cmd, &popups)) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            // Outer pop-ups come before inner ones, as when opened by hand. Each handler may
            // destroy the window or a later pop-up, so both are checked every time.
            for (const auto& [popup, position] : popups)
                if (IsWindow(hwnd) && Lookup(popup))
                    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                                MAKELPARAM(position, 0));
            if (!IsWindow(hwnd)) return 1;
            // Read again because a handler may have given the window another menu.
            bar = GetMenu(hwnd);
        }
        MenuObject* owner;
        size_t index;
        // A command that no menu item carries is not held back: Find fails and the command is
        // sent.
        if (bar && Find(Lookup(bar), a.cmd, MF_BYCOMMAND, &owner, &index) &&
            (owner->items[index].flags & (MF_GRAYED | MF_DISABLED)))
            return 1;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

// Gives the same wrapper for a menu on each call while the menu lives. The registry owns it:
// callers must not delete it or keep the pointer after the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) {
    if (!Lookup(menu)) return nullptr;
    auto& slot = M().temps[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

// Refuses null and keeps what it holds, so a creation or load that yields no menu shows up as
// FALSE. A handle held before is overwritten, not destroyed.
BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenu(QyResourceModule(), name)); }
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detached first because this object may be a wrapper from FromHandle, which the call below
    // deletes along with the menu. Nothing may touch a member after that call.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // The first call measures and the second copies: a text of 5 bytes asks for a buffer of 5 and
    // passes 6 to leave room for the terminator. For a missing item both calls return 0.
    const int n = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    const int got = ::GetMenuString(m_hMenu, item, text.GetBuffer(n), n + 1, flags);
    text.ReleaseBuffer(got);
    return got;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
