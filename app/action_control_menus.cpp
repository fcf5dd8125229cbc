// The Action Control's pop-up menus: each is built from the bound document's objects, values, sounds
// and sets when its button is pressed, and the item chosen comes back as a command whose high byte is
// a kind character and whose low byte is the choice, turned here into an action or an edit.
#include <cstring>
#include <memory>

#include "app/action_control.h"
#include "app/applet_dialogs.h"
#include "app/object_dialogs.h"
#include "app/parameters_dlg.h"
#include "app/value_dialogs.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "interactivity/action.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value.h"
#include "interactivity/value_action.h"
#include "objects/object_node.h"
#include "objects/text_field.h"
#include "resources/resource_ids.h"

namespace {

// The kind of the menu last shown, kept in m_nPendingMenu. It is needed beside the command id
// because menus share characters: '3' means Play Animation in the play menu, Wait 'til Animation
// Ends in the stop menu and While Animation Plays in the duration menu. MENU_NONE must stay 0, as
// OnCommand tests the field for non-zero.
enum MenuKind {
    MENU_NONE = 0,
    MENU_EVENT = 1,
    MENU_OBJECTS = 2,
    MENU_PLAY = 3,
    MENU_LINK = 4,
    MENU_STOP = 5,
    MENU_IF = 6,
    MENU_SETS = 7,
    MENU_COUNT = 8,
    MENU_DURATION = 9,
    MENU_PATH = 10,
};

// Which objects an object submenu lists.
enum ObjectFilter { ALL_OBJECTS, SHOWABLE, MULTI_CELL, ANIMATED };

// A character's items stop at its last choice; past it the ids would belong to the next character.
constexpr int kLastChoice = 255;

// The character goes into the high byte and the choice into the low one: Id('*', 1) is 42 * 256 +
// 1 = 10753. A choice above 255 would carry into the character.
constexpr UINT Id(char c, int choice) { return (static_cast<UINT>(static_cast<unsigned char>(c)) << 8) + choice; }

// Decides both which objects a submenu lists and which object a choice means, so building and
// decoding have to use the same filter.
BOOL Passes(CObjectNode* node, ObjectFilter filter) {
    switch (filter) {
    case SHOWABLE: return node->GetCellCount() != 0;
    case MULTI_CELL: return node->HasSeveralCells();
    case ANIMATED: return node->GetAnimatedCellCount() != 0;
    default: return TRUE;
    }
}

const char* NoneText(ObjectFilter filter) {
    return filter == MULTI_CELL || filter == ANIMATED ? "No Animations" : "No Objects";
}

// The n-th object (from 1) of the list that passes the filter.
CObjectNode* FindNthObject(CObjectNode* head, ObjectFilter filter, int n) {
    // Walks the list in the order ObjectsSubmenu does, starting after the head, and counts only
    // nodes that pass. If A fails the filter and B and C pass, n = 2 gives C. Null comes back when
    // n is past the last match.
    if (!head || n < 1) return nullptr;
    for (CObjectNode* node = head->GetNext(); node && node->IsObject(); node = node->GetNext())
        if (Passes(node, filter) && --n == 0) return node;
    return nullptr;
}

CString NodeName(CObjectNode* node) {
    CString name;
    node->GetName(&name);
    return name;
}

// A new pop-up that the caller owns.
std::unique_ptr<CMenu> NewPopup() {
    auto menu = std::make_unique<CMenu>();
    menu->CreatePopupMenu();
    return menu;
}

// The submenu becomes the menu's.
void AppendSubmenu(CMenu* menu, std::unique_ptr<CMenu> sub, LPCSTR text, UINT flags = 0) {
    // Detach hands the menu handle over before the CMenu object is deleted; otherwise its
    // destructor would destroy a submenu that the parent still shows. Destroying the parent later
    // destroys the submenu with it.
    menu->AppendMenu(MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub->Detach()), text);
}

std::unique_ptr<CGeneralAction> NewGeneral(LONG type) {
    auto action = std::make_unique<CGeneralAction>();
    action->m_nType = type;
    return action;
}

// Gives null for an action of another class and for null itself, so callers can pass
// GetSelectedAction straight in and test only the result.
CGeneralAction* AsGeneral(CAction* action) { return dynamic_cast<CGeneralAction*>(action); }

// Choice 1 of a sounds submenu imports one; the rest name the document's sounds by number. 0: none.
int SoundOfChoice(CQlyDoc* doc, int choice) {
    // An import shows only in the sound count: if it has not grown, nothing was imported and the
    // result is 0. Otherwise the new sound is taken to be the last one. With 3 sounds, choice 3
    // names sound 2, while a successful import through choice 1 gives 4.
    int sound = choice - 1;
    if (choice == 1) {
        const int before = doc->GetSoundCount();
        doc->ImportSound();
        if (doc->GetSoundCount() <= before) return 0;
        sound = doc->GetSoundCount();
    }
    return sound < 1 || sound > doc->GetSoundCount() ? 0 : sound;
}

// Puts the sound's path into the action's text. The sound's number is left to the caller, because
// play and preload keep it in m_nTarget and stop keeps it in m_nWhile.
std::unique_ptr<CGeneralAction> NewSoundAction(CQlyDoc* doc, LONG type, int sound) {
    auto action = NewGeneral(type);
    doc->GetSoundPath(sound, action->m_szText);
    return action;
}

}  // namespace

// ---- showing

POINT CActionControl::MessagePos() const {
    // The position belongs to the message being handled and is in screen coordinates. The macros
    // keep the sign, which matters on a monitor to the left of or above the main one.
    const DWORD pos = ::GetMessagePos();
    return {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
}

// Stores the kind once TrackPopupMenu has returned; OnCommand reads it when the chosen item's
// command arrives after that. Callers can therefore let their menu object go as soon as this
// returns.
void CActionControl::ShowPopup(CMenu* menu, int kind, POINT screen) {
    if (!menu) return;
    if (menu->TrackPopupMenu(0, screen.x, screen.y, this)) m_nPendingMenu = kind;
}

// Takes a command for a menu choice only while a menu is pending. Id 10753 splits into character
// 42, '*', and choice 1. A high byte outside 33 to 73 cannot come from these menus, so it cancels
// the pending kind and goes the normal way, as does a command the dispatcher turns down.
BOOL CActionControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_nPendingMenu) {
        const UINT id = LOWORD(wParam);
        const int c = static_cast<int>((id >> 8) & 0xFF);
        if (c <= 32 || c > 73) {
            m_nPendingMenu = MENU_NONE;
        } else if (DispatchPopupCommand(static_cast<char>(c), static_cast<int>(id & 0xFF))) {
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- the submenus the menus share

namespace {

struct MenuContext {
    CQlyDoc* doc;
    CObjectNode* head;
    CObjectNode* shown;  // the object whose lists are shown, or none
};

// Builds the list that FindNthObject later decodes. With withThis the first choice is "this
// object" and the others start at 2; without it they start at 1.
std::unique_ptr<CMenu> ObjectsSubmenu(const MenuContext& ctx, char c, ObjectFilter filter, BOOL withThis) {
    std::unique_ptr<CMenu> menu = NewPopup();
    int choice = 1;
    if (withThis) {
        const BOOL qualifies = ctx.shown && Passes(ctx.shown, filter);
        // The item uses up choice 1 even when it is grayed, so the numbers of the objects below do
        // not depend on what is shown.
        menu->AppendMenu(MF_STRING | (qualifies ? 0 : MF_GRAYED), Id(c, choice++), "this object");
        menu->AppendMenu(MF_SEPARATOR);
    }
    BOOL any = FALSE;
    for (CObjectNode* node = ctx.head ? ctx.head->GetNext() : nullptr; node && node->IsObject(); node = node->GetNext()) {
        if (!Passes(node, filter)) continue;
        if (choice > kLastChoice) break;
        menu->AppendMenu(MF_STRING, Id(c, choice++), NodeName(node));
        any = TRUE;
    }
    // The placeholder is grayed and has id 0, so it cannot be taken for an object.
    if (!any) menu->AppendMenu(MF_STRING | MF_GRAYED, 0, NoneText(filter));
    return menu;
}

// With the import item, sound i has choice i + 1, which SoundOfChoice undoes. Without it the
// numbers would start at 1 and not suit that function.
std::unique_ptr<CMenu> SoundsSubmenu(CQlyDoc* doc, char c, BOOL withImport, BOOL importEnabled) {
    std::unique_ptr<CMenu> menu = NewPopup();
    int choice = 1;
    if (withImport) {
        menu->AppendMenu(MF_STRING | (importEnabled ? 0 : MF_GRAYED), Id(c, choice++), "Import...");
        menu->AppendMenu(MF_SEPARATOR);
    }
    const int count = doc->GetSoundCount();
    for (int i = 1; i <= count && choice <= kLastChoice; ++i) {
        CString title;
        doc->GetSoundTitle(i, title);
        menu->AppendMenu(MF_STRING, Id(c, choice++), title);
    }
    if (count == 0) menu->AppendMenu(MF_STRING | MF_GRAYED, 0, "No Sounds");
    return menu;
}

// The object a choice of an object submenu with "this object" names: -1 for it, an id otherwise, 0
// when there is none.
LONG TargetOfChoice(const MenuContext& ctx, ObjectFilter filter, int choice) {
    // The -1 is stored in the action as it is, so callers that need the node itself have to
    // resolve it to ctx.shown. For the other items one is taken off for "this object": choice 3 is
    // the second object that passes the filter.
    if (choice == 1) return ctx.shown ? -1 : 0;
    CObjectNode* node = FindNthObject(ctx.head, filter, choice - 1);
    return node ? node->GetId() : 0;
}

}  // namespace

namespace {

// The kind and subtype of the current operand; a named value that is gone leaves the literal.
void OperandType(CQlyDoc* doc, int* operandId, const CValue* literal, LONG* kind, LONG* subtype) {
    // The id comes by pointer so that a stale one is cleared in the caller's own variable,
    // m_nOperandId. Code that reads that field after this call sees whether the named value or the
    // literal counts.
    if (*operandId && doc && doc->FindValue(*operandId)) {
        doc->GetValueType(*operandId, kind, subtype);
        return;
    }
    *operandId = 0;
    *kind = literal->m_nKind;
    *subtype = literal->m_nSubtype;
}

// "Other Value", the constants of the operand's kind and the two separators; the last id used.
UINT AppendConstantItems(UINT base, CMenu* menu, LONG kind, LONG subtype) {
    // The item texts are captions only; the value itself comes from CValue::PresetText by
    // position. An entry's place in these tables must therefore agree with the index that
    // ApplyConstantTo passes on.
    static const char* const text[] = {"'Yes'", "'No'", "'0'", "'1'", "'2'", "'3'", "'4'"};
    static const char* const number0[] = {"'Pi'", "'-1'", "'0'", "'0.25'", "'0.50'", "'1'", "Random Number"};
    static const char* const number[] = {"'3.141593'", "'-1.00'", "'0.00'", "'0.25'", "'0.50'", "'1'", "Random Number"};
    static const char* const date[] = {"'One Day'",      "'One Month'",   "'One Year'", "'Fifteen Days'",
                                       "'Six Months'", "'Ten Years'", "System Date"};
    static const char* const time[] = {"'One Second'", "'One Minute'", "'One Hour'",  "'Thirty Seconds'",
                                       "'Half Hour'",  "'Twelve Hours'", "System Time"};
    // Stays null for a kind or a date subtype without constants, and the seven items are then left
    // out.
    const char* const* items = nullptr;
    if (kind == CValue::KIND_NONE || kind == CValue::KIND_TEXT) items = text;
    else if (kind == CValue::KIND_NUMBER) items = subtype == 0 ? number0 : number;
    else if (kind == CValue::KIND_DATE && (subtype == 0 || subtype == 1)) items = date;
    else if (kind == CValue::KIND_TIME) items = time;
    menu->AppendMenu(MF_STRING, base + 1, "Other Value");
    menu->AppendMenu(MF_SEPARATOR);
    for (int i = 0; items && i < 7; ++i) menu->AppendMenu(MF_STRING, base + 2 + i, items[i]);
    menu->AppendMenu(MF_SEPARATOR);
    // Choice 1 is Other Value and 2 to 8 are the constants. The result is the same when no
    // constants were added, so named values start at 9 for every kind, as PickOperand expects.
    return base + 8;
}

// Values of the kind (0: every value) by name, after the constants block when asked.
std::unique_ptr<CMenu> ValuesSubmenu(CQlyDoc* doc, char c, LONG kind, BOOL withConstants, LONG opKind, LONG opSubtype) {
    // kind selects which named values are listed, while opKind and opSubtype only select the
    // constants. The two differ under "Use value", which lists values of every kind beside
    // constants of the current operand's kind.
    std::unique_ptr<CMenu> menu = NewPopup();
    const UINT base = Id(c, 0);
    int choice = 1;
    // The constants end at base + 8, so the first named value gets choice 9; without constants it
    // gets 1. With kLastChoice at 255 that leaves room for 247 names after the constants.
    if (withConstants) choice = static_cast<int>(AppendConstantItems(base, menu.get(), opKind, opSubtype) - base) + 1;
    const int count = doc->CountValues(kind);
    for (int n = 1; n <= count && choice <= kLastChoice; ++n) {
        CString name;
        doc->GetNthValueName(n, kind, name);
        menu->AppendMenu(MF_STRING, Id(c, choice++), name);
    }
    if (count == 0) menu->AppendMenu(MF_STRING | MF_GRAYED, 0, "No Values Defined");
    return menu;
}

}  // namespace

// ---- constants and operands

namespace {

// Turns constant number index into a value of the given kind. PresetText fills in the text, and
// its result decides how that text is read: through FromText with subtype -1, or through
// FromConstantText with the operand's subtype put back afterwards.
void ApplyConstantTo(int index, CValue* value, LONG kind, LONG subtype) {
    value->Reset(kind);
    CString text;
    if (CValue::PresetText(index, kind, text)) {
        value->FromText(text);
        value->m_nSubtype = -1;
        return;
    }
    // The date presets are written month first: read them so, then show them in the operand's order.
    value->m_nSubtype = kind == CValue::KIND_DATE ? 0 : subtype;
    value->FromConstantText(text);
    value->m_nSubtype = subtype;
}

// ---- the menus

std::unique_ptr<CMenu> EventMenu(CQlyDoc* doc, CObjectNode* shown, BOOL editable) {
    // Check marks show which of the six lists already hold actions. Choices 1 to 3 are the
    // applet's events and 4 to 6 the object's, the numbering ChooseEvent decodes. Only the object
    // items are grayed when editing is not allowed.
    std::unique_ptr<CMenu> menu = NewPopup();
    auto has = [](CActionList* list) { return list && list->GetCount() > 0 ? MF_CHECKED : 0u; };
    menu->AppendMenu(MF_STRING | has(doc->GetStartList()), Id('*', 1), "Applet Start");
    menu->AppendMenu(MF_STRING | has(doc->GetEnterList()), Id('*', 2), "Mouse Enter Applet");
    menu->AppendMenu(MF_STRING | has(doc->GetLeaveList()), Id('*', 3), "Mouse Leave Applet");
    menu->AppendMenu(MF_SEPARATOR);
    const UINT gray = editable ? 0 : MF_GRAYED;
    menu->AppendMenu(MF_STRING | gray | (shown ? has(shown->GetClickList()) : 0), Id('*', 4), "Click Object");
    menu->AppendMenu(MF_STRING | gray | (shown ? has(shown->GetEnterList()) : 0), Id('*', 5), "Mouse Enter Object");
    menu->AppendMenu(MF_STRING | gray | (shown ? has(shown->GetLeaveList()) : 0), Id('*', 6), "Mouse Leave Object");
    return menu;
}

// The checks of CheckEditable without their messages, but the one of an applet that is busy.
BOOL QuietlyEditable(CQlyDoc* doc, CObjectNode* shown) {
    // Used where the menu should still open with its items grayed, instead of being refused as
    // CheckEditable would do. No shown object counts as editable, since the applet's lists then
    // apply.
    if (!doc) return FALSE;
    if (doc->GetMode() != 0) {
        QyDocHost()->SetStatusTextId(IDS_ACTION_CONTROL_IN_RUN);
        return FALSE;
    }
    return !shown || shown->AllowsActions();
}

}  // namespace

void CActionControl::OnLButtonDown(UINT flags, CPoint point) {
    // The preview works as a button for the event menu; clicks elsewhere keep the dialog's normal
    // handling. Before OnInitDialog there is no rectangle to test against.
    if (!m_prcPreview || !::PtInRect(m_prcPreview, point)) {
        CDialog::OnLButtonDown(flags, point);
        return;
    }
    if (!m_pDoc) {
        QyDocHost()->SetStatusTextId(IDS_SELECT_DOCUMENT_FIRST);
        return;
    }
    CObjectNode* shown = GetCurrentObject();
    std::unique_ptr<CMenu> menu = EventMenu(m_pDoc, shown, QuietlyEditable(m_pDoc, shown));
    CPoint screen = point;
    // The click comes in client coordinates, but TrackPopupMenu wants screen coordinates.
    ClientToScreen(&screen);
    ShowPopup(menu.get(), MENU_EVENT, screen);
}

void CActionControl::OnRButtonDown(UINT flags, CPoint point) {
    if (!m_prcPreview || !::PtInRect(m_prcPreview, point)) {
        CDialog::OnRButtonDown(flags, point);
        return;
    }
    if (!CheckEditable()) return;
    // No "this object" item here, so the choices start at 1 and the dispatcher passes them to
    // FindNthObject unchanged. It uses the same ALL_OBJECTS filter there.
    std::unique_ptr<CMenu> menu = ObjectsSubmenu({m_pDoc, m_pObjectHead, nullptr}, '.', ALL_OBJECTS, FALSE);
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowPopup(menu.get(), MENU_OBJECTS, screen);
}

// Needs only a document to open; where editing is not allowed the action items are grayed instead.
void CActionControl::OnLink() {
    if (!m_pDoc) {
        QyDocHost()->SetStatusTextId(IDS_SELECT_DOCUMENT_FIRST);
        return;
    }
    CObjectNode* shown = GetCurrentObject();
    const UINT gray = QuietlyEditable(m_pDoc, shown) ? 0 : MF_GRAYED;
    std::unique_ptr<CMenu> menu = NewPopup();
    menu->AppendMenu(MF_STRING | gray, Id('!', 1), "Link to URL...");
    menu->AppendMenu(MF_STRING | gray, Id('!', 2), "Link Special...");
    menu->AppendMenu(MF_STRING | gray, Id('!', 3), "Link to Applet...");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING | gray, Id('!', 4), "Scroll Note...");
    menu->AppendMenu(MF_STRING | gray, Id('!', 5), "Append Note...");
    menu->AppendMenu(MF_SEPARATOR);
    // Without constants the choices start at 1, and OnLinkMenuItem hands them to GetNthValue with
    // the same kind 0. Choosing one places a text field in the applet and adds no action.
    AppendSubmenu(menu.get(), ValuesSubmenu(m_pDoc, 'D', 0, FALSE, 0, 0), "Add Field");
    menu->AppendMenu(MF_STRING | gray, Id('!', 6), "Update Values");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING | gray, Id('!', 7), "Call CGI Script...");
    menu->AppendMenu(MF_STRING | gray, Id('!', 8), "Call Quillory Ext...");
    ShowPopup(menu.get(), MENU_LINK, MessagePos());
}

// Each submenu's character and filter must match its case in OnPlayMenuItem, which counts objects
// with the filter again. With a different filter there, the same choice would name another object.
void CActionControl::OnPlay() {
    if (!CheckEditable()) return;
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    std::unique_ptr<CMenu> menu = NewPopup();
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '3', ANIMATED, TRUE), "Play Animation");
    AppendSubmenu(menu.get(), SoundsSubmenu(m_pDoc, '+', TRUE, TRUE), "Play Sound");
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '4', SHOWABLE, TRUE), "Move");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '7', SHOWABLE, TRUE), "Hide");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '8', SHOWABLE, TRUE), "Show");
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '/', MULTI_CELL, TRUE), "Animate");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '5', MULTI_CELL, TRUE), "Step");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '6', MULTI_CELL, TRUE), "Toggle");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '0', MULTI_CELL, TRUE), "PushButton");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '.', MULTI_CELL, TRUE), "Sprite Tracker");
    ShowPopup(menu.get(), MENU_PLAY, MessagePos());
}

// Collects the actions that wait, pause or stop. '3' and '4' appear here as in the play menu with
// other meanings; the pending kind MENU_STOP sends them to OnStopMenuItem.
void CActionControl::OnStop() {
    if (!CheckEditable()) return;
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    std::unique_ptr<CMenu> menu = NewPopup();
    std::unique_ptr<CMenu> wait = NewPopup();
    wait->AppendMenu(MF_STRING, Id('&', 1), "Split Second");
    wait->AppendMenu(MF_STRING, Id('&', 2), "Half Second");
    wait->AppendMenu(MF_STRING, Id('&', 3), "One Second");
    wait->AppendMenu(MF_SEPARATOR);
    wait->AppendMenu(MF_STRING, Id('&', 4), "Other Duration");
    AppendSubmenu(menu.get(), std::move(wait), "Wait Duration");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '3', ANIMATED, TRUE), "Wait 'til Animation Ends");
    menu->AppendMenu(MF_STRING, Id('#', 1), "Wait 'til Note Ends");
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '4', ANIMATED, TRUE), "Pause Animation");
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '1', ANIMATED, TRUE), "Stop Animation");
    AppendSubmenu(menu.get(), SoundsSubmenu(m_pDoc, ',', TRUE, TRUE), "Stop Sound");
    menu->AppendMenu(MF_STRING, Id('#', 2), "Stop Note");
    menu->AppendMenu(MF_STRING, Id('#', 3), "Stop Everything");
    ShowPopup(menu.get(), MENU_STOP, MessagePos());
}

void CActionControl::OnIf() {
    if (!CheckEditable()) return;
    LONG kind = 0, subtype = 0;
    // Runs before the captions are made, because it clears m_nOperandId when the named value is
    // gone and the caption then has to show the literal.
    OperandType(m_pDoc, &m_nOperandId, m_pOperand, &kind, &subtype);
    CString name;
    if (m_nOperandId) m_pDoc->GetValueName(m_nOperandId, name);
    const CString t = "'" + (m_nOperandId ? name : m_pOperand->GetText()) + "'";
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    // Offers only named values of the operand's own kind, with constants of that kind, so both
    // sides of a comparison or sum match. PickOperand counts the choices by the same kind.
    auto typed = [&](char c) { return ValuesSubmenu(m_pDoc, c, kind, TRUE, kind, subtype); };
    std::unique_ptr<CMenu> menu = NewPopup();
    // Kind 0 lists every named value, since choosing an operand is also how its kind is changed.
    AppendSubmenu(menu.get(), ValuesSubmenu(m_pDoc, 'F', 0, TRUE, kind, subtype), "Use value");
    AppendSubmenu(menu.get(), typed('9'), "Set value " + t + " to");
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), typed('>'), "If " + t + " is equal to");
    AppendSubmenu(menu.get(), typed('?'), "If " + t + " isn't equal to");
    AppendSubmenu(menu.get(), typed('@'), "If " + t + " is more than");
    AppendSubmenu(menu.get(), typed('A'), "If " + t + " is less than");
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), typed(':'), "Add " + t + " to");
    AppendSubmenu(menu.get(), typed(';'), "Subract " + t + " from");
    // Only numbers can be multiplied or divided. For other kinds the two captions stay in place,
    // grayed and without a submenu.
    if (kind == CValue::KIND_NUMBER) {
        AppendSubmenu(menu.get(), typed('<'), "Multiply " + t + " and");
        AppendSubmenu(menu.get(), typed('='), "Divide " + t + " and");
    } else {
        menu->AppendMenu(MF_STRING | MF_GRAYED, 0, "Multiply");
        menu->AppendMenu(MF_STRING | MF_GRAYED, 0, "Divide");
    }
    menu->AppendMenu(MF_SEPARATOR);
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '.', ALL_OBJECTS, TRUE), "Send Click to");
    AppendSubmenu(menu.get(), SoundsSubmenu(m_pDoc, '1', TRUE, TRUE), "Preload Sound");
    menu->AppendMenu(MF_STRING, Id('$', 1), "End If Statement");
    menu->AppendMenu(MF_STRING, Id('$', 2), "End Action List");
    ShowPopup(menu.get(), MENU_IF, MessagePos());
}

// Choices 1 to 4 are fixed commands and saved sets follow from 5, so set n has choice 4 + n and
// the dispatcher subtracts 4 again. At most 251 sets fit under kLastChoice.
void CActionControl::OnSets() {
    if (!CheckEditable()) return;
    CActionList* list = GetCurrentList();
    const BOOL hasActions = list && list->GetCount() > 0;
    const int sets = m_pDoc->GetActionSetCount();
    std::unique_ptr<CMenu> menu = NewPopup();
    menu->AppendMenu(MF_STRING | (GetSelectedAction() ? 0 : MF_GRAYED), Id(')', 1), "Clear Selected Action");
    menu->AppendMenu(MF_STRING | (hasActions ? 0 : MF_GRAYED), Id(')', 2), "Clear Action List");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING | (hasActions ? 0 : MF_GRAYED), Id(')', 3), "Save Action Set...");
    menu->AppendMenu(MF_STRING | (sets > 0 ? 0 : MF_GRAYED), Id(')', 4), "Delete Action Set...");
    menu->AppendMenu(MF_SEPARATOR);
    for (int n = 1; n <= sets && 4 + n <= kLastChoice; ++n) {
        CString name;
        m_pDoc->GetActionSetName(n, name);
        menu->AppendMenu(MF_STRING, Id(')', 4 + n), name);
    }
    if (sets == 0) menu->AppendMenu(MF_STRING | MF_GRAYED, 0, "No Actions Sets Defined");
    ShowPopup(menu.get(), MENU_SETS, MessagePos());
}

void CActionControl::OnNumber() {
    if (!CheckEditable()) return;
    // The items do not depend on the document, so this menu is built once and kept until the
    // destructor deletes it. Only the graying is renewed each time.
    if (!m_pCountMenu) {
        m_pCountMenu = NewPopup().release();
        m_pCountMenu->AppendMenu(MF_STRING, Id('(', 1), "Forever");
        m_pCountMenu->AppendMenu(MF_SEPARATOR);
        static const char* const counts[] = {"One Time", "Two Times", "Three Times", "4", "5", "6", "7", "8", "9", "10"};
        // Choice 2 is one time and choice 11 is ten, so the count is the choice less one; Forever,
        // choice 1, becomes 0.
        for (int i = 0; i < 10; ++i) m_pCountMenu->AppendMenu(MF_STRING, Id('(', 2 + i), counts[i]);
        m_pCountMenu->AppendMenu(MF_SEPARATOR);
        m_pCountMenu->AppendMenu(MF_STRING, Id('(', 12), "Other Number");
    }
    const int count = m_pCountMenu->GetMenuItemCount();
    CAction* selected = GetSelectedAction();
    // The selected action decides which items apply to it, with one flag for each menu position,
    // separators included. Without a selection the vector is empty and everything is grayed.
    const std::vector<BOOL> enabled = selected ? selected->EnableCountMenu(count, FALSE) : std::vector<BOOL>();
    for (int pos = count - 1; pos >= 0; --pos) {
        // A vector shorter than the menu is allowed: positions it does not cover are grayed.
        const BOOL on = pos < static_cast<int>(enabled.size()) && enabled[pos];
        m_pCountMenu->EnableMenuItem(pos, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    ShowPopup(m_pCountMenu, MENU_COUNT, MessagePos());
}

// Edits the duration of the selected action. Unlike the count menu it is built anew each time,
// because the submenu lists the objects as they are now.
void CActionControl::OnDuration() {
    if (!CheckEditable()) return;
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    std::unique_ptr<CMenu> menu = NewPopup();
    AppendSubmenu(menu.get(), ObjectsSubmenu(ctx, '3', ANIMATED, TRUE), "While Animation Plays");
    menu->AppendMenu(MF_STRING, Id('-', 1), "While Note Scrolls");
    menu->AppendMenu(MF_STRING, Id('-', 2), "Loop Forever");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, Id('-', 3), "Split Second");
    menu->AppendMenu(MF_STRING, Id('-', 4), "Half Second");
    menu->AppendMenu(MF_STRING, Id('-', 5), "One Second");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, Id('-', 6), "Other Duration");
    // Counted by position: the submenu, two items, a separator, three items, a separator and Other
    // Duration make 9. EnableDurationMenu has to answer in that order.
    const int count = menu->GetMenuItemCount();
    CAction* selected = GetSelectedAction();
    const std::vector<BOOL> enabled = selected ? selected->EnableDurationMenu(count, FALSE) : std::vector<BOOL>();
    for (int pos = count - 1; pos >= 0; --pos) {
        const BOOL on = pos < static_cast<int>(enabled.size()) && enabled[pos];
        menu->EnableMenuItem(pos, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    ShowPopup(menu.get(), MENU_DURATION, MessagePos());
}

void CActionControl::OnPath() {
    if (!CheckEditable()) return;
    CObjectNode* node = GetCurrentObject();
    std::unique_ptr<CMenu> menu = NewPopup();
    // The null entry becomes a separator and uses up no choice, so Center Path is choice 4 and
    // Bounce Path is 7. OnPathMenuItem depends on this numbering.
    static const char* const texts[] = {"Make New Path", "Edit Path",    "Clear Path",  nullptr,
                                        "Center Path",   "Reverse Path", "Flatten Path", "Bounce Path"};
    const BOOL busy = m_pDoc->GetMode() != 0;
    int choice = 1;
    for (const char* text : texts) {
        if (!text) {
            menu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        const int item = choice++;
        if (!node) {
            menu->AppendMenu(MF_STRING | MF_GRAYED, 0, text);
            continue;
        }
        // A new path needs only an object with a cell; the other commands work on a path that
        // already exists.
        const BOOL grayed = busy || (item == 1 ? node->GetCellCount() == 0 : node->GetPathCount() == 0);
        const UINT check = item == 7 && node->IsBouncing() ? MF_CHECKED : 0;
        menu->AppendMenu(MF_STRING | (grayed ? MF_GRAYED : 0) | check, Id('%', item), text);
    }
    ShowPopup(menu.get(), MENU_PATH, MessagePos());
}

// ---- the dispatcher

BOOL CActionControl::DispatchPopupCommand(char c, int choice) {
    // Items count from 1, so a low byte of 0 belongs to none of them.
    if (choice < 1) return FALSE;
    // The kind is taken and cleared before any handler runs. Handlers may open dialogs, and a
    // command arriving meanwhile would otherwise be read as a second choice from this menu.
    const int kind = m_nPendingMenu;
    m_nPendingMenu = MENU_NONE;
    QyDocHost()->ResetToSelectTool();
    if (!m_pDoc) return FALSE;
    switch (kind) {
    case MENU_EVENT:
        if (c != '*') return FALSE;
        ChooseEvent(choice);
        return TRUE;
    case MENU_OBJECTS:
        if (c != '.') return FALSE;
        if (CObjectNode* node = FindNthObject(m_pObjectHead, ALL_OBJECTS, choice)) {
            // SetDocument(nullptr) takes the object from the selection, so the selection has to
            // change first.
            m_pDoc->SelectNode(node);
            SetDocument(nullptr);
        }
        return TRUE;
    case MENU_PLAY: return OnPlayMenuItem(c, choice);
    case MENU_LINK: return OnLinkMenuItem(c, choice);
    case MENU_STOP: return OnStopMenuItem(c, choice);
    case MENU_IF: return OnIfMenuItem(c, choice);
    case MENU_SETS:
        if (c != ')') return FALSE;
        if (choice == 1) DeleteSelectedAction();
        else if (choice == 2) ClearActionList();
        else if (choice == 3) SaveActionSet();
        else if (choice == 4) OpenDeleteActionSets();
        else InsertActionSet(choice - 4);
        return TRUE;
    case MENU_COUNT: {
        if (c != '(') return FALSE;
        CAction* selected = GetSelectedAction();
        if (!selected) return TRUE;
        if (choice <= 11) {
            // Forever sets 0 and "10", choice 11, sets 10.
            selected->SetCount(choice - 1);
        } else if (choice == 12) {
            CGeneralAction* general = AsGeneral(selected);
            // Offers the action's present count, or 11, the first number the menu itself does not
            // have.
            float number = general && general->m_nLoops > 0 ? static_cast<float>(general->m_nLoops) : 11.0f;
            if (!PromptNumber(&number, "Enter Other Number", "Other Number", 1, 1000)) return TRUE;
            selected->SetCount(static_cast<LONG>(number));
        } else {
            return TRUE;
        }
        // The action was changed in place and not through AddAction, so the modified flag and the
        // refresh are done here. The refresh also drops the selection in an open list.
        m_pDoc->SetModifiedFlag(TRUE);
        SetDocument(nullptr);
        return TRUE;
    }
    case MENU_DURATION: return OnDurationMenuItem(c, choice);
    case MENU_PATH: return OnPathMenuItem(c, choice);
    default: return FALSE;
    }
}

// Moves the window to another event list. Choices 1 to 3 become events 4 to 6 of the applet, so
// choice 2 is EVENT_ENTER; choices 4 to 6 are the object's event numbers already.
void CActionControl::ChooseEvent(int choice) {
    CObjectNode* node = nullptr;
    int event = EVENT_CLICK;
    if (choice >= 1 && choice <= 3) {
        event = choice + 3;
    } else if (choice >= 4 && choice <= 6) {
        event = choice;
        node = m_pObjectHead->FirstSelected();
        // With nothing selected the first object is taken. With no objects at all the choice falls
        // back to the applet's start list.
        if (!node && m_pObjectHead->CountObjects() >= 1) node = m_pObjectHead->GetNext();
        if (!node) event = EVENT_CLICK;
    } else {
        return;
    }
    const int objectId = node ? node->GetId() : 0;
    // SetDocument(nullptr) below reads the object back from the selection, so the node is selected
    // first; null deselects for the applet. The event is set afterwards, because
    // OnSelectionChanged may reset it to EVENT_CLICK.
    m_pDoc->SelectNode(node);
    if (event == m_nEvent && objectId == m_nObjectId) return;
    m_nEvent = event;
    m_nObjectId = objectId;
    SetDocument(nullptr);
}

BOOL CActionControl::OnPlayMenuItem(char c, int choice) {
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    // Sounds are handled apart from the objects, since choice 1 is an import here and not "this
    // object".
    if (c == '+') {
        const int sound = SoundOfChoice(m_pDoc, choice);
        if (!sound) return TRUE;
        auto action = NewSoundAction(m_pDoc, ACT_PLAY_SOUND, sound);
        action->m_nTarget = sound;
        AddAction(std::move(action));
        return TRUE;
    }
    ObjectFilter filter;
    LONG type;
    switch (c) {
    case '3': filter = ANIMATED, type = ACT_PLAY_ANIMATION; break;
    case '4': filter = SHOWABLE, type = ACT_MOVE; break;
    case '7': filter = SHOWABLE, type = ACT_HIDE; break;
    case '8': filter = SHOWABLE, type = ACT_SHOW; break;
    case '/': filter = MULTI_CELL, type = ACT_ANIMATE; break;
    case '5': filter = MULTI_CELL, type = ACT_STEP; break;
    case '6': filter = MULTI_CELL, type = ACT_TOGGLE; break;
    case '0': filter = MULTI_CELL, type = ACT_PUSH_BUTTON; break;
    case '.': filter = MULTI_CELL, type = ACT_SPRITE_TRACK; break;
    default: return FALSE;
    }
    const LONG target = TargetOfChoice(ctx, filter, choice);
    if (!target) return TRUE;
    // The action keeps -1 for "this object", while the preparation below needs the node itself.
    CObjectNode* node = target == -1 ? ctx.shown : m_pObjectHead->FindById(target);
    if (!node) return TRUE;
    auto action = NewGeneral(type);
    action->m_nTarget = target;
    if (type != ACT_HIDE && type != ACT_SHOW && type != ACT_SPRITE_TRACK) {
        action->m_nLoops = -1;
        action->m_nTime = 0;
    }
    // Gets the object ready for the action before the action is added: an animation for move, hide
    // and show, two cells for toggle and push button, and the settings dialog for animate, step
    // and sprite tracker. Cancelling that dialog adds nothing.
    switch (type) {
    case ACT_MOVE:
    case ACT_HIDE:
    case ACT_SHOW:
        node->EnsureAnimation(type);
        break;
    case ACT_TOGGLE:
    case ACT_PUSH_BUTTON:
        node->SetCellCount(2);
        break;
    case ACT_ANIMATE:
    case ACT_STEP:
    case ACT_SPRITE_TRACK:
        if (!AnimationSettingsStep(node, type == ACT_ANIMATE ? 7 : 3, type == ACT_ANIMATE ? this : DialogParent()))
            return TRUE;
        break;
    default: break;
    }
    AddAction(std::move(action));
    return TRUE;
}

BOOL CActionControl::AnimationSettingsStep(CObjectNode* node, int request, CWnd* parent) {
    CUndoManager* undo = m_pDoc->GetUndoManager();
    // Recorded before EnsureAnimation changes the node, so that Cancel can undo that change
    // together with whatever the dialog did.
    undo->RecordAnimationChange(m_pDoc, node);
    node->EnsureAnimation(request);
    if (RunAnimationSettings(node, parent) == IDOK) return TRUE;
    undo->Undo(m_pDoc);
    undo->Clear();
    return FALSE;
}

INT_PTR CActionControl::RunAnimationSettings(CObjectNode* node, CWnd* parent) {
    return QyRunAnimationSettings(node, m_pDoc, parent);
}

BOOL CActionControl::RunLinkSpecial(CString& page, CString& target) {
    CLinkSpecialDlg dialog(this);
    // A page read from a document may be longer than the dialog's buffers: only what fits goes in.
    ::strncpy(dialog.m_szPage, page, sizeof dialog.m_szPage - 1);
    ::strncpy(dialog.m_szTarget, target, sizeof dialog.m_szTarget - 1);
    if (dialog.DoModal() != IDOK) return FALSE;
    page = dialog.m_strPage;
    // A typed target wins; the frame name is used only when it is empty. Both strings are left
    // alone on Cancel.
    target = dialog.m_strTarget.IsEmpty() ? dialog.m_strFrameName : dialog.m_strTarget;
    return TRUE;
}

BOOL CActionControl::OnLinkMenuItem(char c, int choice) {
    if (c == 'D') {
        CNamedValue* value = m_pDoc->GetNthValue(choice, 0);
        if (!value) return TRUE;
        auto field = std::make_unique<CTextField>(RECT{2, 2, 72, 27});
        m_pDoc->CenterInFrame(field.get());
        // AddObject takes ownership of the field, so a plain pointer is kept to bind the value
        // once the field is in the document.
        CTextField* bound = field.get();
        m_pDoc->AddObject(std::move(field));
        bound->BindValue(value->m_nId);
        return TRUE;
    }
    if (c != '!') return FALSE;
    // The selected action supplies the initial text if it has the same type. As AddAction replaces
    // the selected row, choosing the same item again edits that action.
    CGeneralAction* selected = AsGeneral(GetSelectedAction());
    auto selectedText = [&](LONG type, const char* fallback) {
        return selected && selected->m_nType == type ? selected->m_szText : CString(fallback);
    };
    // The common path of the items that need one text: prompt, make the action, add it. Cancel
    // returns before an action is made.
    auto prompted = [&](LONG type, const char* fallback, const char* prompt, const char* title, LONG target) {
        CString text = selectedText(type, fallback);
        if (!PromptText(text, prompt, title)) return;
        auto action = NewGeneral(type);
        action->m_szText = text;
        action->m_nTarget = target;
        AddAction(std::move(action));
    };
    switch (choice) {
    case 1: prompted(ACT_LINK_URL, "index.html", "Enter Destination URL", "Link to URL...", 0); break;
    case 2: {
        CString page = selected && selected->m_nType == ACT_LINK_PAGE ? selected->m_szText : CString();
        CString target = selected && selected->m_nType == ACT_LINK_PAGE ? selected->m_szTargetFrame : CString();
        if (!RunLinkSpecial(page, target)) break;
        auto action = NewGeneral(ACT_LINK_PAGE);
        action->m_szText = page;
        action->m_szTargetFrame = target;
        AddAction(std::move(action));
        break;
    }
    case 3: prompted(ACT_LINK_APPLET, "AppletFolderName", "Enter Applet Folder Name", "Link to Applet...", 0); break;
    case 4: prompted(ACT_SCROLL_NOTE, "Scrolling Note", "Scrolling Note Text", "Scroll Note", 0); break;
    // Shares its type with Scroll Note; only the target tells them apart, 1 to append and 0
    // otherwise. A selected action of either sort therefore offers its text to both prompts.
    case 5: prompted(ACT_SCROLL_NOTE, "Append To Scrolling Note", "Text To Append To Scroll", "Append Note", 1); break;
    case 6: AddAction(NewGeneral(ACT_UPDATE_VALUES)); break;
    case 7:
    case 8: {
        const LONG type = choice == 7 ? ACT_CALL_CGI : ACT_CALL_EXTENSION;
        const BOOL same = selected && selected->m_nType == type;
        CString name = same ? selected->m_szText : CString();
        // Starts from the selected action's parameter record if the type matches, otherwise from
        // 0. The action stores the id of the new record, and 0 means Cancel.
        const int record = EditParameters(name, same ? selected->m_nTarget : 0,
                                          choice == 7 ? "Call CGI Parameters" : "Quillory Extenstion Parameters");
        if (!record) break;
        auto action = NewGeneral(type);
        action->m_nTarget = record;
        action->m_szText = name;
        AddAction(std::move(action));
        break;
    }
    default: break;
    }
    return TRUE;
}

BOOL CActionControl::OnStopMenuItem(char c, int choice) {
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    switch (c) {
    case '&': {
        int ms = choice == 1 ? 100 : choice == 2 ? 500 : choice == 3 ? 1000 : 0;
        if (choice == 4) {
            CGeneralAction* selected = AsGeneral(GetSelectedAction());
            // Offers the time of a selected wait, or 2000 ms, which the prompt shows as 2 seconds.
            ms = selected && selected->m_nType == ACT_WAIT ? selected->m_nTime : 2000;
            if (!PromptDuration(&ms)) return TRUE;
        }
        // Stops choices outside 1 to 4, for which ms is still 0.
        if (!ms) return TRUE;
        auto action = NewGeneral(ACT_WAIT);
        // m_nWhile tells the waits apart: 0 here for a plain time, -3 until the note ends, and -2
        // until the animation of the object in m_nTarget ends.
        action->m_nWhile = 0;
        action->m_nTime = ms;
        AddAction(std::move(action));
        return TRUE;
    }
    case '#': {
        const LONG types[] = {ACT_WAIT, ACT_STOP_NOTE, ACT_STOP_EVERYTHING};
        if (choice > 3) return TRUE;
        auto action = NewGeneral(types[choice - 1]);
        if (choice == 1) action->m_nWhile = -3;
        AddAction(std::move(action));
        return TRUE;
    }
    case '3':
    case '4':
    case '1': {
        const LONG target = TargetOfChoice(ctx, ANIMATED, choice);
        if (!target) return TRUE;
        // The three submenus share filter and numbering, so one lookup serves them and the
        // character only picks the type.
        auto action = NewGeneral(c == '3' ? ACT_WAIT : c == '4' ? ACT_PAUSE_ANIMATION : ACT_STOP_ANIMATION);
        if (c == '3') action->m_nWhile = -2;
        action->m_nTarget = target;
        AddAction(std::move(action));
        return TRUE;
    }
    case ',': {
        const int sound = SoundOfChoice(m_pDoc, choice);
        if (!sound) return TRUE;
        auto action = NewSoundAction(m_pDoc, ACT_STOP_SOUND, sound);
        action->m_nWhile = sound;
        AddAction(std::move(action));
        return TRUE;
    }
    default: return FALSE;
    }
}

void CActionControl::ApplyConstant(int index, CValue* value) {
    LONG kind = 0, subtype = 0;
    OperandType(m_pDoc, &m_nOperandId, m_pOperand, &kind, &subtype);
    ApplyConstantTo(index, value, kind, subtype);
}

// Decodes a typed values submenu: choice 1 opens the dialog, 2 to 8 are constants and 9 upwards
// are named values. Choice 10 is the second value of the operand's kind; choice 2 is constant 1.
// On TRUE, a non-zero id means that the literal is to be ignored.
BOOL CActionControl::PickOperand(int choice, int* valueId, CValue* literal) {
    LONG kind = 0, subtype = 0;
    OperandType(m_pDoc, &m_nOperandId, m_pOperand, &kind, &subtype);
    if (choice >= 9) {
        CNamedValue* value = m_pDoc->GetNthValue(choice - 8, kind);
        if (!value) return FALSE;
        *valueId = value->m_nId;
        return TRUE;
    }
    if (choice >= 2) {
        *valueId = 0;
        ApplyConstantTo(choice - 1, literal, kind, subtype);
        return TRUE;
    }
    // The dialog gets an empty literal that already has the operand's kind and subtype, and
    // reports either a named value's id or 0.
    literal->Reset(kind);
    literal->m_nSubtype = subtype;
    COtherValueDlg dialog(literal, m_pDoc, DialogParent());
    if (dialog.DoModal() != IDOK) return FALSE;
    *valueId = dialog.m_nValueId;
    return TRUE;
}

BOOL CActionControl::OnIfMenuItem(char c, int choice) {
    const MenuContext ctx{m_pDoc, m_pObjectHead, GetCurrentObject()};
    switch (c) {
    // This submenu only changes the operand that the other items work with; no action is added.
    // The choice stays in force for later menus.
    case 'F':
        if (choice == 1) {
            COtherValueDlg dialog(m_pOperand, m_pDoc, DialogParent());
            if (dialog.DoModal() == IDOK) m_nOperandId = 0;
        } else if (choice <= 8) {
            // Must come before the id is cleared: ApplyConstant takes the kind from the named
            // operand. With the id at 0 it would use the kind of the old literal, and the constant
            // might not be the one the menu showed.
            ApplyConstant(choice - 1, m_pOperand);
            m_nOperandId = 0;
        } else if (CNamedValue* value = m_pDoc->GetNthValue(choice - 8, 0)) {
            m_nOperandId = value->m_nId;
        } else {
            m_nOperandId = 0;
            m_pOperand->Reset(CValue::KIND_NONE);
        }
        return TRUE;
    case '.': {
        const LONG target = TargetOfChoice(ctx, ALL_OBJECTS, choice);
        if (!target) return TRUE;
        auto action = NewGeneral(ACT_SEND_CLICK);
        action->m_nLoops = 1;
        action->m_nWhile = 0;
        action->m_nTarget = target;
        AddAction(std::move(action));
        return TRUE;
    }
    case '1': {
        const int sound = SoundOfChoice(m_pDoc, choice);
        if (!sound) return TRUE;
        auto action = NewSoundAction(m_pDoc, ACT_PRELOAD_SOUND, sound);
        action->m_nTarget = sound;
        AddAction(std::move(action));
        return TRUE;
    }
    case '$':
        if (choice > 2) return TRUE;
        AddAction(NewGeneral(choice == 1 ? ACT_END_IF : ACT_END_LIST));
        return TRUE;
    default: break;
    }
    LONG type;
    switch (c) {
    case '9': type = ACT_SET; break;
    case '>': type = ACT_IF_EQUAL; break;
    case '?': type = ACT_IF_NOT_EQUAL; break;
    case '@': type = ACT_IF_MORE; break;
    case 'A': type = ACT_IF_LESS; break;
    case ':': type = ACT_ADD; break;
    case ';': type = ACT_SUBTRACT; break;
    case '<': type = ACT_MULTIPLY; break;
    case '=': type = ACT_DIVIDE; break;
    default: return FALSE;
    }
    CValue picked;
    int x = 0;
    if (!PickOperand(choice, &x, &picked)) return TRUE;
    // Read after PickOperand, which clears m_nOperandId if the named value is gone.
    const int t = m_nOperandId;
    auto action = std::make_unique<CValueAction>();
    action->m_nType = type;
    // Relies on the If types being numbered above set and the arithmetic ones. The operand goes
    // first and the picked value second, each as an id or, when the id is 0, as a copied literal.
    if (type >= ACT_IF_EQUAL) {
        action->m_nFirstId = t;
        if (!t) action->m_valFirst.CopyFrom(*m_pOperand);
        action->m_nSecondId = x;
        if (!x) action->m_valSecond.CopyFrom(picked);
    } else if (type == ACT_SET) {
        if (t) {
            // The named operand is the destination, held in m_nSecondId and m_nExtra, and the
            // picked value is the source. Setting value 4 to the constant '0' stores 0 in
            // m_valFirst and 4 in both ids.
            action->m_nFirstId = x;
            if (!x) action->m_valFirst.CopyFrom(picked);
            action->m_nSecondId = action->m_nExtra = t;
        } else if (x) {
            action->m_valFirst.CopyFrom(*m_pOperand);
            action->m_nSecondId = action->m_nExtra = x;
        }
    } else {
        // The picked value receives the result if it is named; otherwise the named operand does.
        // Adding the literal 1 to value 4 stores 1 in m_valFirst and 4 in m_nSecondId and
        // m_nExtra.
        if (x) {
            action->m_nFirstId = t;
            if (!t) action->m_valFirst.CopyFrom(*m_pOperand);
            action->m_nSecondId = action->m_nExtra = x;
        } else if (t) {
            action->m_valFirst.CopyFrom(picked);
            action->m_nSecondId = action->m_nExtra = t;
        }
    }
    AddAction(std::move(action));
    return TRUE;
}

// Changes the selected action in place. Times are positive milliseconds, while -3 and -1 stand for
// While Note Scrolls and Loop Forever.
BOOL CActionControl::OnDurationMenuItem(char c, int choice) {
    CAction* selected = GetSelectedAction();
    if (!selected) return TRUE;
    LONG value;
    if (c == '-') {
        switch (choice) {
        case 1: value = -3; break;
        case 2: value = -1; break;
        case 3: value = 100; break;
        case 4: value = 500; break;
        case 5: value = 1000; break;
        case 6: {
            CGeneralAction* general = AsGeneral(selected);
            int ms = general && general->m_nType == ACT_WAIT ? general->m_nTime : 2000;
            if (!PromptDuration(&ms)) return TRUE;
            value = ms;
            break;
        }
        default: return TRUE;
        }
    } else if (c == '3') {
        if (choice == 1) {
            // Here -1 means "this object", the same number as Loop Forever under '-'. SetDuration
            // gets the character as well, which tells the two apart.
            value = -1;
        } else {
            CObjectNode* node = FindNthObject(m_pObjectHead, ANIMATED, choice - 1);
            if (!node) return TRUE;
            value = node->GetId();
        }
    } else {
        return FALSE;
    }
    selected->SetDuration(c, value);
    m_pDoc->SetModifiedFlag(TRUE);
    SetDocument(nullptr);
    return TRUE;
}

BOOL CActionControl::OnPathMenuItem(char c, int choice) {
    if (c != '%') return FALSE;
    CObjectNode* node = GetCurrentObject();
    if (!node) return TRUE;
    switch (choice) {
    // Make New Path clears the old path and goes on to path editing below; Clear Path does the
    // same clearing and stops there.
    case 1: node->ClearPath(FALSE); break;
    case 2: break;
    case 3: node->ClearPath(FALSE); break;
    case 4: node->CenterPath(); break;
    case 5: node->ReversePath(); break;
    case 6: node->FlattenPath(); break;
    case 7: node->ToggleBounce(); break;
    // An unknown choice leaves before the document is marked as modified.
    default: return TRUE;
    }
    // The path is saved with the object.
    m_pDoc->SetModifiedFlag(TRUE);
    // Apart from Clear Path, each command ends in path editing, so the changed path can be worked
    // on at once.
    if (choice != 3) m_pDoc->BeginPathEdit(node);
    return TRUE;
}
