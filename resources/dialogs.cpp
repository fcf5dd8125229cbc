/*
 * Describes the program's dialogs as data: each function returns one template with its size,
 * styles and list of controls. Small helpers turn a text, an id and a rectangle into a control,
 * and Hidden, Disabled and NewGroup adjust the style of a finished one. QyBuildDialogs collects
 * all templates into one list. Positions are in dialog units, which scale with the font, while
 * areas that a window paints itself are given in client pixels. The order of controls matters,
 * because tab order, radio groups and the up-down control's buddy follow from it.
 */
#include "resources/resource_tables.h"

namespace {

// Control adds these to every control, so a control is visible unless it is passed through Hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The same as kModal without the modal frame; the small tool windows use it together with
// WS_EX_TOOLWINDOW.
constexpr DWORD kToolWindow = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// LBS_NOTIFY makes the list report selections and double clicks to the dialog.
// LBS_NOINTEGRALHEIGHT keeps the height given in the template instead of cutting it to whole rows.
constexpr DWORD kListStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

// The other helpers all build on this one. Note that exStyle comes last here but stands before the
// position in the structure.
QyDialogControl Control(const char* className, const char* text, int id, DWORD style, short x, short y,
                        short cx, short cy, DWORD exStyle = 0) {
    return {className, text, id, kChild | style, exStyle, x, y, cx, cy, 0};
}

// The default of 50 x 14 fits the column of buttons on the right of most dialogs, 17 units apart.
QyDialogControl Push(const char* text, int id, short x, short y, short cx = 50, short cy = 14) {
    return Control(QY_CLASS_BUTTON, text, id, BS_PUSHBUTTON | WS_TABSTOP, x, y, cx, cy);
}

// The button that Enter presses, so a dialog should have no more than one.
QyDialogControl DefPush(const char* text, int id, short x, short y, short cx = 50, short cy = 14) {
    return Control(QY_CLASS_BUTTON, text, id, BS_DEFPUSHBUTTON | WS_TABSTOP, x, y, cx, cy);
}

// The automatic style switches the check mark on a click by itself; the dialog only has to read
// it.
QyDialogControl Check(const char* text, int id, short x, short y, short cx, short cy = 10) {
    return Control(QY_CLASS_BUTTON, text, id, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, cx, cy);
}

// Selecting an automatic radio button clears the others of its group. The first of a group must
// therefore pass WS_GROUP in extra, and the group runs until the next control that has it.
QyDialogControl Radio(const char* text, int id, short x, short y, short cx, DWORD extra = 0) {
    return Control(QY_CLASS_BUTTON, text, id, BS_AUTORADIOBUTTON | extra, x, y, cx, 10);
}

// Only a frame with a title. It does not tie radio buttons together; WS_GROUP does that.
QyDialogControl GroupBox(const char* text, short x, short y, short cx, short cy) {
    return Control(QY_CLASS_BUTTON, text, IDC_STATIC, BS_GROUPBOX, x, y, cx, cy);
}

// The last argument replaces SS_LEFT and is not added to it. Without SS_NOPREFIX an & in the text
// marks a shortcut letter, so labels that may show arbitrary text pass that style.
QyDialogControl Label(const char* text, int id, short x, short y, short cx, short cy = 8,
                      DWORD extra = SS_LEFT) {
    return Control(QY_CLASS_STATIC, text, id, extra, x, y, cx, cy);
}

// As with Label, a given style replaces the default. Without ES_AUTOHSCROLL the box takes no more
// text than fits its width.
QyDialogControl EditBox(int id, short x, short y, short cx, short cy = 12, DWORD extra = ES_AUTOHSCROLL) {
    return Control(QY_CLASS_EDIT, "", id, extra | WS_BORDER | WS_TABSTOP, x, y, cx, cy);
}

// Here the extra styles are added to kListStyle, so a caller can extend the usual list but not
// take anything from it.
QyDialogControl List(int id, short x, short y, short cx, short cy, DWORD extra = 0) {
    return Control(QY_CLASS_LISTBOX, "", id, kListStyle | extra, x, y, cx, cy);
}

QyDialogControl Picture(UINT bitmap, short x, short y, short cx, short cy) {
    QyDialogControl c = Control(QY_CLASS_STATIC, "", IDC_STATIC, SS_BITMAP, x, y, cx, cy);
    // The bitmap is named by its resource id in imageId; the text stays empty.
    c.imageId = bitmap;
    return c;
}

// Works on a copy and returns it, so calls can be nested. The control is still created and can be
// reached by its id, to be shown later.
QyDialogControl Hidden(QyDialogControl c) {
    c.style &= ~static_cast<DWORD>(WS_VISIBLE);
    return c;
}

// Starts a new group: ends the radio group before it.
QyDialogControl NewGroup(QyDialogControl c) {
    c.style |= WS_GROUP;
    return c;
}

// A disabled control takes no mouse or keyboard input.
QyDialogControl Disabled(QyDialogControl c) {
    c.style |= WS_DISABLED;
    return c;
}

QyDialogTemplate Dialog(UINT id, const char* caption, DWORD style, DWORD exStyle, short cx, short cy,
                        std::vector<QyDialogControl> controls) {
    // The position is always 0, 0. All dialogs share one font, and since dialog units are measured
    // from it, another font would resize every dialog and shift its controls against the areas
    // painted in pixels.
    return {id, caption, style, exStyle, 0, 0, cx, cy, "MS Sans Serif", 8, std::move(controls)};
}

// The two lines at the top of the About box and the splash window.
constexpr const char* kTitleLine = "Quillory";
constexpr const char* kSubtitleLine = "Animated, interactive applets for web pages";

// The memory and disk lines start empty and have ids of their own, so that text can be set at run
// time. The button ends at 232 + 50 = 282, which leaves the usual margin of 7.
QyDialogTemplate AboutBox() {
    return Dialog(IDD_ABOUTBOX, "About Quillory", kModal, 0, 289, 157,
                  {
                      Label(kTitleLine, IDC_STATIC, 7, 7, 216, 8),
                      Label(kSubtitleLine, IDC_STATIC, 7, 17, 216, 8),
                      Picture(IDB_ABOUT, 7, 30, 216, 100),
                      Label("", IDC_ABOUT_MEMORY, 7, 134, 216, 8),
                      Label("", IDC_ABOUT_DISK, 7, 144, 216, 8),
                      DefPush("OK", IDOK, 232, 7),
                  });
}

// Has no caption, system menu or button, so the user gets no control for closing it. The lower
// lines do not wrap: long text is cut off at the edge and cannot run into the next line. The
// hidden label shares its place with the step line.
QyDialogTemplate Splash() {
    return Dialog(IDD_SPLASH, "", DS_SETFONT | DS_CENTER | WS_POPUP | WS_BORDER, 0, 283, 162,
                  {
                      Label(kTitleLine, IDC_STATIC, 0, 3, 283, 8, SS_CENTER),
                      Label(kSubtitleLine, IDC_STATIC, 0, 12, 283, 8, SS_CENTER),
                      Picture(IDB_ABOUT, 0, 22, 283, 110),
                      Label("", IDC_SPLASH_TEXT1, 7, 133, 269, 8, SS_LEFTNOWORDWRAP),
                      Label("", IDC_SPLASH_TEXT2, 7, 142, 269, 8, SS_LEFTNOWORDWRAP),
                      Label("", IDC_SPLASH_STEP, 7, 151, 269, 8, SS_LEFTNOWORDWRAP | SS_NOPREFIX),
                      Hidden(Label("", IDC_SPLASH_HIDDEN, 7, 151, 20, 8)),
                  });
}

// Swatches are painted by the window at client pixels (3,21)-(33,51) and (45,21)-(75,51); the two
// frames lie on them.
QyDialogTemplate ColorPalette() {
    // With base units of 6 x 13 pixels, unit 30 across is pixel 30 * 6 / 4 = 45 and unit 13 down
    // is 13 * 13 / 8 = 21, where the second swatch begins. UDS_AUTOBUDDY ties the up-down control
    // to the control just before it, and UDS_SETBUDDYINT writes the number there. The pen size
    // label must therefore stay directly in front of it.
    return Dialog(
        IDD_COLOR_PALETTE, "Color Palette", kToolWindow, WS_EX_TOOLWINDOW, 95, 34,
        {
            Label("", IDC_STATIC, 2, 13, 20, 18, SS_BLACKFRAME),
            Label("", IDC_STATIC, 30, 13, 20, 18, SS_BLACKFRAME),
            Label("Pen Size:", IDC_STATIC, 55, 3, 36, 8),
            Label("1", IDC_PEN_SIZE_EDIT, 55, 14, 24, 12, SS_CENTER | SS_SUNKEN),
            Control(QY_CLASS_UPDOWN, "", IDC_PEN_SIZE_SPIN,
                    UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 79, 14, 10, 12),
        });
}

// The swatch is painted at client pixels (45,41)-(80,76).
QyDialogTemplate KeyColor() {
    // No control stands for the swatch. It needs the free space below the check box and left of
    // the buttons, which begin at unit 109, so keep new controls out of there.
    return Dialog(IDD_KEY_COLOR, "Key Color", kModal, 0, 166, 78,
                  {
                      Check("Use Key Color", IDC_USE_KEY_COLOR, 7, 7, 90),
                      DefPush("OK", IDOK, 109, 7),
                      Push("Cancel", IDCANCEL, 109, 24),
                      Push("Eye Dropper", IDC_EYE_DROPPER, 109, 41),
                      Push("Choose Color...", IDC_CHOOSE_COLOR, 109, 58),
                  });
}

// The preview is painted at client pixels (6,6)-(67,67).
QyDialogTemplate ObjectDetails() {
    // The controls start at unit 52, about pixel 78 at base units of 6 x 13, to leave room for the
    // preview on the left.
    return Dialog(IDD_OBJECT_DETAILS, "Object Details", kModal, 0, 200, 120,
                  {
                      Label("Name:", IDC_STATIC, 52, 7, 90, 8),
                      EditBox(IDC_OBJECT_NAME, 52, 17, 90),
                      List(IDC_OBJECT_LIST, 52, 34, 90, 79),
                      DefPush("OK", IDOK, 146, 7, 48),
                      Push("Cancel", IDCANCEL, 146, 24, 48),
                      Push("Apply", IDC_OBJECT_APPLY, 146, 41, 48),
                  });
}

// Template 157 for small dialog base units, 251 for large ones; the bitmap buttons size themselves.
QyDialogTemplate ActionControl(bool large) {
    struct Pos {
        short x, y;
    };
    // Picks one of two positions, the small template's first. Each control is thus listed once,
    // with both layouts side by side.
    auto at = [large](Pos small, Pos big) { return large ? big : small; };
    const short bigW = large ? 23 : 29, bigH = large ? 22 : 27;
    const short smallW = large ? 22 : 27, smallH = large ? 6 : 7;
    // The dialog has to paint these buttons itself, as BS_OWNERDRAW leaves the caption undrawn.
    // Keep the captions exactly as spelt unless the code that reads them changes as well.
    auto bitmapButton = [](const char* caption, int id, Pos p, short cx, short cy) {
        return Control(QY_CLASS_BUTTON, caption, id, BS_OWNERDRAW | WS_TABSTOP, p.x, p.y, cx, cy);
    };
    const Pos list = at({0, 0}, {0, 0}), name = at({7, 26}, {6, 15}), hide = at({131, 26}, {7, 17});
    // The large template has the smaller numbers because its units are bigger: 171 units at a base
    // width of 6 are about 256 pixels, 130 units at a base width of 8 are 260. A change to one
    // layout needs its counterpart in the other.
    const short width = large ? 130 : 171, height = large ? 43 : 52;
    // The list, the object name and the Hide button start hidden and lie over the other controls'
    // area. Hide carries IDCANCEL, so the Escape key sends the same command.
    return Dialog(large ? IDD_ACTION_CONTROL_LARGE : IDD_ACTION_CONTROL, "Action Control", kToolWindow,
                  WS_EX_TOOLWINDOW, width, height,
                  {
                      bitmapButton("link", IDC_AC_LINK, at({43, 7}, {35, 7}), bigW, bigH),
                      bitmapButton("play", IDC_AC_PLAY, at({74, 7}, {58, 7}), bigW, bigH),
                      bitmapButton("stopp", IDC_AC_STOP, at({106, 7}, {81, 7}), bigW, bigH),
                      bitmapButton("if", IDC_AC_IF, at({137, 7}, {104, 7}), bigW, bigH),
                      bitmapButton("sets", IDC_AC_SETS, at({44, 38}, {35, 32}), smallW, smallH),
                      bitmapButton("number", IDC_AC_NUMBER, at({75, 38}, {58, 32}), smallW, smallH),
                      bitmapButton("duration", IDC_AC_DURATION, at({106, 38}, {81, 32}), smallW, smallH),
                      bitmapButton("path", IDC_AC_PATH, at({138, 38}, {104, 32}), smallW, smallH),
                      bitmapButton("OPENN", IDC_AC_OPEN_LIST, at({4, 38}, {2, 32}), large ? 11 : 14, smallH),
                      bitmapButton("run", IDC_AC_RUN, at({18, 39}, {15, 32}), large ? 15 : 19, smallH),
                      Hidden(Control(QY_CLASS_LISTBOX, "", IDC_AC_ACTION_LIST, kListStyle, list.x, list.y,
                                     width, 10, WS_EX_CLIENTEDGE)),
                      Hidden(Label("Static", IDC_AC_OBJECT_NAME, name.x, name.y, 30, 8)),
                      Hidden(Push("Hide", IDCANCEL, hide.x, hide.y, 30, 10)),
                  });
}

// The label has an id of its own so that the question can be replaced, and SS_NOPREFIX shows an &
// in it as it is.
QyDialogTemplate TextPrompt() {
    return Dialog(IDD_TEXT_PROMPT, "Enter Text", kModal, 0, 220, 44,
                  {
                      Label("Enter Text", IDC_PROMPT_LABEL, 7, 7, 150, 8, SS_LEFT | SS_NOPREFIX),
                      EditBox(IDC_PROMPT_TEXT_EDIT, 7, 20, 150),
                      DefPush("OK", IDOK, 163, 7),
                      Push("Cancel", IDCANCEL, 163, 24),
                  });
}

// Laid out like the text prompt and with the same label id, but the edit has a different one. The
// edit accepts any characters, since ES_NUMBER is not set; whoever reads it must cope with text
// that is not a number.
QyDialogTemplate NumberPrompt() {
    return Dialog(IDD_NUMBER_PROMPT, "Enter Number", kModal, 0, 220, 44,
                  {
                      Label("", IDC_PROMPT_LABEL, 7, 7, 150, 8, SS_LEFT | SS_NOPREFIX),
                      EditBox(IDC_PROMPT_NUMBER_EDIT, 7, 20, 70),
                      DefPush("OK", IDOK, 163, 7),
                      Push("Cancel", IDCANCEL, 163, 24),
                  });
}

// The two lists are equally wide, 7 to 102 and 108 to 203, and the edits above end at 203 as well.
QyDialogTemplate Parameters() {
    return Dialog(IDD_PARAMETERS, "Parameters", kModal, 0, 267, 89,
                  {
                      Label("Name:", IDC_STATIC, 7, 9, 36, 8),
                      EditBox(IDC_PARAMS_NAME, 46, 7, 157, 14),
                      Label("Parameters", IDC_STATIC, 7, 25, 38, 8),
                      EditBox(IDC_PARAMS_TEXT, 46, 23, 157, 14),
                      List(IDC_PARAMS_CONSTANTS, 7, 42, 95, 40),
                      List(IDC_PARAMS_VALUES, 108, 42, 95, 40),
                      DefPush("OK", IDOK, 209, 6),
                      Push("Cancel", IDCANCEL, 209, 23),
                  });
}

// LBS_EXTENDEDSEL lets several sets be selected with Shift and Ctrl, so the selection has to be
// read as a list of items. Delete has its own id and is separate from Done, which is IDOK.
QyDialogTemplate DeleteActionSets() {
    return Dialog(IDD_DELETE_ACTION_SETS, "Delete Action Sets", kModal, 0, 186, 95,
                  {
                      List(IDC_ACTION_SET_LIST, 7, 7, 105, 81, LBS_EXTENDEDSEL),
                      DefPush("Done", IDOK, 129, 7),
                      Push("Cancel", IDCANCEL, 129, 24),
                      Push("Delete", IDC_ACTION_SET_DELETE, 129, 74),
                  });
}

// The frame name's label has its own id, unlike the two other labels, so code can address it
// together with its edit. Labels with IDC_STATIC cannot be told apart by id.
QyDialogTemplate LinkSpecial() {
    return Dialog(IDD_LINK_SPECIAL, "Link Special", kModal, 0, 220, 100,
                  {
                      Label("Page", IDC_STATIC, 7, 7, 40, 8),
                      EditBox(IDC_LINK_PAGE, 7, 17, 150),
                      Label("Target", IDC_STATIC, 7, 34, 40, 8),
                      List(IDC_LINK_TARGET, 7, 44, 90, 50),
                      Label("Frame name", IDC_LINK_FRAME_LABEL, 104, 44, 53, 8),
                      EditBox(IDC_LINK_FRAME_NAME, 104, 54, 53),
                      DefPush("OK", IDOK, 163, 7),
                      Push("Cancel", IDCANCEL, 163, 24),
                  });
}

// The three radio buttons form one group: the first opens it with WS_GROUP, and NewGroup on the
// URL edit ends it. Moving a control between them, or dropping NewGroup, changes which controls
// belong together. The URL button is only 30 wide so that the edit fits beside it on the same
// line. The swatch is created hidden and disabled.
QyDialogTemplate AppletDetails() {
    return Dialog(IDD_APPLET_DETAILS, "Applet Details", kModal, 0, 250, 130,
                  {
                      Label("Width", IDC_STATIC, 7, 9, 24, 8),
                      EditBox(IDC_APPLET_WIDTH, 34, 7, 40),
                      Label("Height", IDC_STATIC, 80, 9, 24, 8),
                      EditBox(IDC_APPLET_HEIGHT, 107, 7, 40),
                      Hidden(Disabled(Label("", IDC_COLOR_SWATCH, 150, 7, 36, 36, SS_NOTIFY | SS_SUNKEN))),
                      Check("Background Color &Transparent", IDC_OPT_TRANSPARENT, 7, 26, 140),
                      Check("&Java Only HTML Export", IDC_OPT_JAVA_ONLY, 7, 38, 140),
                      Check("&System Palette on GIF Export", IDC_OPT_SYSTEM_PALETTE, 7, 50, 140),
                      GroupBox("Access", 7, 64, 180, 56),
                      Radio("&Local File", IDC_ACCESS_LOCAL_FILE, 14, 76, 60, WS_GROUP | WS_TABSTOP),
                      Radio("&Online", IDC_ACCESS_ONLINE, 14, 88, 60),
                      Radio("&URL", IDC_ACCESS_URL, 14, 100, 30),
                      NewGroup(EditBox(IDC_URL_EDIT, 46, 99, 134)),
                      DefPush("OK", IDOK, 193, 7),
                      Push("Cancel", IDCANCEL, 193, 24),
                      Push("Color", IDC_BACKGROUND_COLOR, 193, 48),
                      Push("Set &Default", IDC_SET_DEFAULT, 193, 106),
                  });
}

// The preview is painted at client pixels (12,12)-(75,75).
QyDialogTemplate AnimationSettings() {
    // TBS_AUTOTICKS draws a tick for each step of the range. The range is not part of the template
    // and has to be set on the running control.
    constexpr DWORD slider = TBS_AUTOTICKS | TBS_HORZ | TBS_BOTTOM | WS_TABSTOP;
    // Each slider is followed by an empty label with its own id, where the current value can be
    // shown. The column starts at unit 60 and the check box at row 55, which keeps both clear of
    // the preview.
    return Dialog(IDD_ANIMATION_SETTINGS, "Animation Settings", kModal, 0, 250, 88,
                  {
                      Label("Cycle Speed", IDC_STATIC, 60, 7, 120, 8),
                      Control(QY_CLASS_TRACKBAR, "", IDC_ANIM_SPEED, slider, 60, 17, 120, 15),
                      Label("", IDC_ANIM_SPEED_TEXT, 60, 33, 120, 8),
                      Label("Images", IDC_STATIC, 60, 45, 120, 8),
                      Control(QY_CLASS_TRACKBAR, "", IDC_ANIM_CELLS, slider, 60, 55, 120, 15),
                      Label("", IDC_ANIM_CELLS_TEXT, 60, 71, 120, 8),
                      Check("&Play", IDC_ANIM_PLAY, 8, 55, 40),
                      DefPush("OK", IDOK, 193, 7),
                      Push("Cancel", IDCANCEL, 193, 24),
                  });
}

// BS_NOTIFY: a double click on either choice acts as OK.
QyDialogTemplate ExportOthers() {
    // NewGroup on the OK button closes the radio group, so that the arrow keys move between the
    // two choices only.
    return Dialog(
        IDD_EXPORT_OTHERS, "Export Others...", kModal, 0, 180, 60,
        {
            GroupBox("Export to GIF", 7, 7, 110, 46),
            Radio("&Applet Frame", IDC_EXPORT_APPLET_FRAME, 14, 20, 96, BS_NOTIFY | WS_GROUP | WS_TABSTOP),
            Radio("&Selected objects", IDC_EXPORT_SELECTED, 14, 34, 96, BS_NOTIFY),
            NewGroup(DefPush("OK", IDOK, 123, 7)),
            Push("Cancel", IDCANCEL, 123, 24),
        });
}

// Has the size and button places of the two prompts. The Popup button is 12 high instead of 14 to
// match the edit beside it.
QyDialogTemplate OtherValue() {
    return Dialog(IDD_OTHER_VALUE, "Other Value", kModal, 0, 220, 44,
                  {
                      EditBox(IDC_OTHER_VALUE_TEXT, 7, 7, 100),
                      Push("Popup", IDC_OTHER_VALUE_POPUP, 110, 7, 46, 12),
                      DefPush("OK", IDOK, 163, 7),
                      Push("Cancel", IDCANCEL, 163, 24),
                  });
}

// 174 is 173 with the name and its label hidden.
QyDialogTemplate ModifyValue(bool showName) {
    // Both variants hold the same controls with the same ids and places, so one piece of code can
    // serve either. Without the name, its row simply stays blank.
    QyDialogControl nameLabel = Label("Name", IDC_STATIC, 7, 9, 24, 8);
    QyDialogControl nameEdit = EditBox(IDC_VALUE_NAME, 34, 7, 120);
    // The type is a push button with an empty caption, which has to be set when the dialog opens.
    return Dialog(showName ? IDD_MODIFY_VALUE : IDD_MODIFY_VALUE_NO_NAME,
                  showName ? "Modify Value" : "Other Value", kModal, 0, 230, 60,
                  {
                      showName ? nameLabel : Hidden(nameLabel),
                      showName ? nameEdit : Hidden(nameEdit),
                      Label("Value", IDC_STATIC, 7, 25, 24, 8),
                      EditBox(IDC_VALUE_TEXT, 34, 23, 120),
                      Label("Type", IDC_STATIC, 7, 41, 24, 8),
                      Push("", IDC_VALUE_TYPE, 34, 39, 120),
                      DefPush("OK", IDOK, 173, 7),
                      Push("Cancel", IDCANCEL, 173, 24),
                  });
}

// The headings are plain labels at 7, 67 and 147 above a single list; they do not move with its
// contents. Close is IDOK, and there is no Cancel button.
QyDialogTemplate Values() {
    return Dialog(IDD_VALUES, "Values", kModal, 0, 260, 120,
                  {
                      Label("Name      -", IDC_STATIC, 7, 7, 60, 8),
                      Label("Initial Value      -", IDC_STATIC, 67, 7, 80, 8),
                      Label("Value Type", IDC_STATIC, 147, 7, 50, 8),
                      List(IDC_VALUES_LIST, 7, 17, 190, 96),
                      DefPush("Close", IDOK, 203, 7),
                      Push("Modify", ID_VALUES_MODIFY, 203, 24),
                      Push("New", IDC_VALUES_NEW, 203, 41),
                  });
}

// Without a system menu or any button the user cannot close it from the window; the code that
// shows it must also take it down.
QyDialogTemplate Progress() {
    // Never activated: the work that steps it keeps the focus.
    return Dialog(IDD_PROGRESS, "Progress", DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION,
                  WS_EX_NOACTIVATE, 200, 40,
                  {
                      Control(QY_CLASS_PROGRESS, "", IDC_PROGRESS_BAR, WS_BORDER, 7, 7, 186, 12),
                      Label("", IDC_PROGRESS_TEXT, 7, 24, 186, 8, SS_LEFTNOWORDWRAP | SS_NOPREFIX),
                  });
}

// The classic open dialog's controls; the folder edit takes the place of the (hidden) file name edit.
QyDialogTemplate DirPicker() {
    // With LBS_OWNERDRAWFIXED the dialog paints the rows, and LBS_HASSTRINGS makes the list keep
    // their text, which LBS_SORT needs for alphabetical order. LBS_DISABLENOSCROLL greys the
    // scroll bar when all rows fit instead of removing it.
    constexpr DWORD fileList = LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL;
    // The height given for a drop-down combo box includes its opened list. That is why the boxes
    // below are 36 and 68 high and the drive box reaches past the dialog's 134 units.
    constexpr DWORD combo = CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    // The folder edit at the end has the same rectangle as the file name edit. The template hides
    // neither, so that is left to the code that opens the dialog. Labels stand before their
    // controls because a shortcut letter in a label moves the focus on to the next control that
    // can take it.
    return Dialog(IDD_DIR_PICKER, "Open", kModal | DS_3DLOOK, 0, 280, 134,
                  {
                      Label("File &name:", IDC_PICKER_NAME_LABEL, 6, 6, 90, 9),
                      EditBox(IDC_PICKER_NAME_EDIT, 6, 16, 90),
                      List(IDC_PICKER_FILE_LIST, 6, 32, 90, 68, fileList),
                      Label("&Folders:", IDC_STATIC, 110, 6, 96, 9),
                      Label("", IDC_PICKER_CURRENT_FOLDER, 110, 16, 96, 9, SS_LEFT | SS_NOPREFIX),
                      // Unsorted: the levels above the folder come first, then what it holds.
                      List(IDC_PICKER_FOLDER_LIST, 110, 32, 96, 68, fileList & ~LBS_SORT),
                      Label("List files of &type:", IDC_PICKER_TYPE_LABEL, 6, 104, 90, 9),
                      Control(QY_CLASS_COMBOBOX, "", IDC_PICKER_TYPE_COMBO, combo, 6, 114, 90, 36),
                      Label("Dri&ves:", IDC_PICKER_DRIVE_LABEL, 110, 104, 96, 9),
                      Control(QY_CLASS_COMBOBOX, "", IDC_PICKER_DRIVE_COMBO,
                              combo | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 110, 114, 96, 68),
                      DefPush("OK", IDOK, 222, 6),
                      Push("Cancel", IDCANCEL, 222, 24),
                      Push("&Help", IDC_PICKER_HELP, 222, 46),
                      Check("&Read Only", IDC_PICKER_READ_ONLY, 222, 68, 50, 12),
                      EditBox(IDC_PICKER_FOLDER_EDIT, 6, 16, 90),
                  });
}

} // namespace

// Builds a fresh list on each call. A new dialog must be added here as well as written above, or
// it will not be in the list. ActionControl and ModifyValue appear twice, once for each of their
// two ids.
std::vector<QyDialogTemplate> QyBuildDialogs() {
    return {
        AboutBox(),
        ColorPalette(),
        KeyColor(),
        ObjectDetails(),
        ActionControl(false),
        TextPrompt(),
        Parameters(),
        NumberPrompt(),
        DeleteActionSets(),
        LinkSpecial(),
        AppletDetails(),
        AnimationSettings(),
        ExportOthers(),
        OtherValue(),
        ModifyValue(true),
        ModifyValue(false),
        Values(),
        Progress(),
        Splash(),
        ActionControl(true),
        DirPicker(),
    };
}
