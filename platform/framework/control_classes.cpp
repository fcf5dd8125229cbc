// The window classes of the controls, drawn by Qt: EDIT, BUTTON, STATIC, LISTBOX, COMBOBOX and the
// up-down, trackbar and progress controls. Each class's procedure answers the control messages from its
// widget and sends the parent the notifications a control sends.
#include "platform/framework/control_classes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "platform/base/text_codec.h"
#include "platform/framework/afx_constants.h"
#include "platform/user/input.h"
#include "platform/gdi/objects.h"
#include "platform/user/dib_check.h"
#include "platform/user/widget_class.h"

namespace {

// Pairs a window procedure with a factory for each control class; QyEnsureControlClasses registers
// the pairs. The factory builds the Qt widget from the creation styles, and the procedure looks
// that widget up afresh for each message, passing what it doesn't handle to DefWindowProc. State
// lives in the widget and in the window's style bits, with nothing cached here between messages.
// What a person does arrives as a Qt signal or event and goes to the parent as a sent message, so
// the parent's handler runs inside the signal. Messages that change lists, combos and sliders keep
// those signals silent, whereas WM_SETTEXT on an edit does raise EN_CHANGE.
QWidget* WidgetOf(HWND hwnd) { return QyWidgetOf(hwnd); }

// Gives null both when the window has no widget and when the widget is of another kind, so callers
// use the result as their type test before touching it.
template <class T> T* As(HWND hwnd) { return dynamic_cast<T*>(WidgetOf(hwnd)); }

// Reads the style bits at the time of the call, so a style changed after creation takes effect at
// the next event that tests it.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// Packs the control's id in the low word and the notification code in the high word, with the
// control's handle in lParam. The message is sent, not posted: the caller goes on only after the
// parent has handled it. A control without a parent notifies nobody.
void Notify(HWND hwnd, int code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// Copies a text into a WM_GETTEXT buffer: at most size - 1 bytes and a terminator.
LRESULT CopyOut(const CString& text, WPARAM size, LPARAM buffer) {
    // Besides guarding the buffer, the zero test keeps size - 1 below from wrapping round to a
    // huge unsigned value.
    if (!buffer || size == 0) return 0;
    const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), size - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.GetString(), n);
    reinterpret_cast<char*>(buffer)[n] = 0;
    return static_cast<LRESULT>(n);
}

// A null text counts as an empty one, so WM_SETTEXT with lParam 0 clears the control.
LPCSTR InText(LPARAM lParam) { return lParam ? reinterpret_cast<LPCSTR>(lParam) : ""; }

// Mnemonic markers of button and static captions: "&&" shows "&", a single "&" marks the next letter.
QString CaptionForQt(LPCSTR text, bool keepMnemonic) {
    QString s = QStringFrom1252(text ? text : "");
    // Qt's buttons read "&" markers themselves, so their captions pass through unchanged; the
    // stripping below is for widgets that show the text as plain characters.
    if (keepMnemonic) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Skips the marker and copies what follows it: "&File" gives "File" and "A&&B" gives
        // "A&B". A lone "&" at the very end has nothing after it and is kept.
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// ---- Edit ----------------------------------------------------------------------------------------

// Multi-line edits keep Windows line breaks in their text; Qt's document holds plain "\n".
QString ToQtLines(const CString& s) { return ToQString(s).replace("\r\n", "\n"); }
// Works on a copy because QString::replace changes the string in place. The result is longer than
// Qt's text by one byte per break: "a\nb" has three characters and becomes four bytes.
CString FromQtLines(const QString& s) {
    QString t = s;
    return CStringFromQString(t.replace("\n", "\r\n"));
}

// One view over the two edit widgets, built anew for each message. At most one of the pointers is
// set, according to whether MakeEdit saw ES_MULTILINE. Test ok() first: the other methods take
// multi for granted when line is null.
struct EditAccess {
    QLineEdit* line = nullptr;
    QPlainTextEdit* multi = nullptr;
    explicit EditAccess(HWND hwnd) : line(As<QLineEdit>(hwnd)), multi(As<QPlainTextEdit>(hwnd)) {}
    bool ok() const { return line || multi; }
    CString Text() const { return line ? CStringFromQString(line->text()) : FromQtLines(multi->toPlainText()); }
    // Positions count bytes of the Windows text, so a line break counts two.
    int ToWin(int qtPos) const {
        if (line) return qtPos;
        // Adds one for each break before the position. In "a\nb" the Qt position 2, just before
        // "b", becomes 3.
        const QString t = multi->toPlainText().left(qtPos);
        return qtPos + static_cast<int>(t.count('\n'));
    }
    int ToQt(int winPos) const {
        if (line) return winPos;
        const QString t = multi->toPlainText();
        int win = 0;
        for (int i = 0; i < t.size(); ++i) {
            const int step = t[i] == '\n' ? 2 : 1;
            // Stops at the character that would carry the count past the wanted position, so a
            // position between the two halves of a break lands before the break. In "a\nb", 3
            // gives Qt position 2 and 2 gives 1. Positions past the text end up at its end.
            if (win + step > winPos) return i;
            win += step;
        }
        return static_cast<int>(t.size());
    }
    void Selection(int* start, int* end) const {
        if (line) {
            // With nothing selected both ends report the caret, which is how EM_GETSEL also serves
            // to ask where the caret is.
            if (line->hasSelectedText()) {
                *start = line->selectionStart();
                *end = *start + static_cast<int>(line->selectedText().size());
            } else {
                *start = *end = line->cursorPosition();
            }
            return;
        }
        // Qt gives the lower position as the start whichever way the person dragged, so the result
        // doesn't tell which end holds the caret.
        const QTextCursor c = multi->textCursor();
        *start = ToWin(c.selectionStart());
        *end = ToWin(c.selectionEnd());
    }
    int Length() const { return Text().GetLength(); }
};

// A single-line edit with its own length limit. The limit works by restoring: good holds the last
// accepted text, and an edit that makes the text too long is replaced by it.
class QyLineEdit : public QLineEdit {
public:
    QyLineEdit(HWND hwnd, QWidget* parent) : QLineEdit(parent), m_hwnd(hwnd) {
        // Qt's own cap, separate from limit below. It also cuts texts given to setText, whereas
        // limit is tested only when a person edits.
        setMaxLength(32767);
        // textChanged also fires for setText, so texts set by the program reach the parent as
        // EN_CHANGE unless the caller blocks signals first.
        connect(this, &QLineEdit::textChanged, this, [this] { Notify(m_hwnd, EN_CHANGE); });
        // The limit holds what a person types or pastes; a text set by the program may be longer.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
            // Measured in bytes of the Windows text, the unit EM_LIMITTEXT is given in, not in Qt
            // characters.
            if (CStringFromQString(now).GetLength() > limit) {
                // Taken before setText, which moves the caret to the end. The refused text may
                // have been longer than good, so the caret is held inside it: typing an 11th
                // character at the end of a full 10 leaves it at 10.
                const int caret = std::min(cursorPosition(), static_cast<int>(good.size()));
                // Keeps the restoring setText from raising a further EN_CHANGE.
                const QSignalBlocker quiet(this);
                setText(good);
                setCursorPosition(caret);
            } else {
                good = now;
            }
        });
    }
    // Records the text as accepted before showing it, so a later refused edit returns to this text
    // and not to an older one. Texts set by the program must come through here; signals still fire
    // unless the caller blocks them.
    void SetTextQuietlyKept(const QString& text) {
        good = text;
        setText(text);
    }
    // In bytes; EM_LIMITTEXT changes it.
    int limit = 30000;
    QString good;

protected:
    // Enter and Esc in a dialog's edit press the default button and Cancel, as the dialog manager does.
    void keyPressEvent(QKeyEvent* e) override {
        // Takes whatever the parent window is; these keys then don't reach QLineEdit at all.
        HWND dialog = GetParent(m_hwnd);
        if (dialog && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)) {
            UINT id = IDCANCEL;
            if (e->key() != Qt::Key_Escape) {
                // Asks the dialog which button is its default just now. The high word says whether
                // there is one; if not, Enter counts as IDOK.
                const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
            }
            // Posted, so that the command runs after this key event has returned. A dialog that
            // closes on it would otherwise destroy this widget while its own handler was still
            // running.
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, static_cast<int>(id))));
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    HWND m_hwnd;
};

// The multi-line counterpart. It has no saved text to go back to and relies on the document's undo
// history instead.
class QyTextEdit : public QPlainTextEdit {
public:
    QyTextEdit(HWND hwnd, QWidget* parent) : QPlainTextEdit(parent), m_hwnd(hwnd) {
        connect(this, &QPlainTextEdit::textChanged, this, [this] { Notify(m_hwnd, EN_CHANGE); });
    }
    int limit = 0;  // 0: none
    HWND m_hwnd;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Without ES_WANTRETURN, Enter belongs to the dialog (its default button).
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(StyleOf(m_hwnd) & ES_WANTRETURN)) {
            // An ignored key event is passed by Qt to the parent widget.
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        // The key is applied first and taken back if the text has grown too long. A break counts
        // two bytes here: with a limit of 3, "a" and "b" on two lines make 4 and the last key is
        // undone. The undo is a change too, so the parent hears EN_CHANGE again.
        if (limit > 0 && FromQtLines(toPlainText()).GetLength() > limit) undo();
    }
};

QWidget* MakeEdit(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    if (style & ES_MULTILINE) {
        auto* e = new QyTextEdit(hwnd, parent);
        e->setReadOnly(style & ES_READONLY);
        // Lines wrap at the widget's width unless either horizontal style asks for scrolling; with
        // a horizontal bar and wrapping together the bar would have nothing to scroll.
        e->setLineWrapMode((style & WS_HSCROLL) || (style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                            : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The parent gets no EN_CHANGE for the text the control is created with.
        const QSignalBlocker quiet(e);
        e->setPlainText(ToQtLines(CString(cs.lpszName)));
        return e;
    }
    auto* e = new QyLineEdit(hwnd, parent);
    e->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER) e->setAlignment(Qt::AlignHCenter);
    if (style & ES_RIGHT) e->setAlignment(Qt::AlignRight);
    const QSignalBlocker quiet(e);
    // Goes through this method so that good starts as the initial text; with a plain setText the
    // first refused edit would empty the control.
    e->SetTextQuietlyKept(QStringFrom1252(cs.lpszName ? cs.lpszName : ""));
    return e;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Ends here with the default handling when the widget isn't there, so the cases below may use
    // one of the two pointers without asking again.
    EditAccess e(hwnd);
    if (!e.ok()) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SETTEXT: {
        DefWindowProc(hwnd, msg, wParam, lParam);
        // The static casts to QyLineEdit and QyTextEdit in this procedure hold because MakeEdit
        // creates no other edit widgets. A new kind of edit added there needs these casts looked
        // at.
        if (e.line) static_cast<QyLineEdit*>(e.line)->SetTextQuietlyKept(QStringFrom1252(InText(lParam)));
        else e.multi->setPlainText(ToQtLines(CString(InText(lParam))));
        return TRUE;
    }
    case WM_GETTEXT: return CopyOut(e.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return e.Length();
    case WM_SETFONT: {
        // The widget draws the text, so it takes the font too; no font means the control's own again.
        DefWindowProc(hwnd, msg, wParam, lParam);
        // A null or unknown handle finds no font object, and the default-built QFont then takes
        // the previous one's place.
        qy::gdi::FontObject* font = qy::gdi::LookupFont(reinterpret_cast<HGDIOBJ>(wParam));
        WidgetOf(hwnd)->setFont(font ? font->Font() : QFont());
        return 0;
    }
    case EM_GETSEL: {
        int start = 0, end = 0;
        e.Selection(&start, &end);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        // The return value has 16 bits for each end, so larger positions show as 65535. The two
        // output pointers above carry the full values and may each be null.
        return MAKELONG(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
    }
    case EM_SETSEL: {
        const int length = e.Length();
        int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        if (start < 0) {  // -1 removes the selection, keeping the caret
            int s = 0, t = 0;
            e.Selection(&s, &t);
            start = end = s;
        }
        // A negative end means the end of the text, so 0 and -1 select everything. Both ends are
        // in Windows positions until ToQt converts them below.
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
        if (e.line) {
            // The length may be negative: start 5 and end 2 select the same characters as 2 to 5
            // but leave the caret at 2.
            e.line->setSelection(start, end - start);
        } else {
            QTextCursor c = e.multi->textCursor();
            // The first call places the anchor, the second drags the caret from it; without
            // KeepAnchor the second would only move the caret.
            c.setPosition(e.ToQt(start));
            c.setPosition(e.ToQt(end), QTextCursor::KeepAnchor);
            e.multi->setTextCursor(c);
        }
        return 0;
    }
    case EM_REPLACESEL: {
        const QString text = e.line ? QStringFrom1252(InText(lParam)) : ToQtLines(CString(InText(lParam)));
        if (e.line) e.line->insert(text);
        else e.multi->insertPlainText(text);
        return 0;
    }
    case EM_SCROLLCARET:
        if (e.multi) e.multi->ensureCursorVisible();
        return TRUE;
    case EM_LIMITTEXT: {
        // Zero asks for the largest limit. The min comes before the cast so that a large wParam
        // can't turn into a negative int.
        const int limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        if (e.line) static_cast<QyLineEdit*>(e.line)->limit = limit;
        else static_cast<QyTextEdit*>(e.multi)->limit = limit;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return e.line ? static_cast<QyLineEdit*>(e.line)->limit : static_cast<QyTextEdit*>(e.multi)->limit;
    case EM_CANUNDO: return e.line ? e.line->isUndoAvailable() : e.multi->document()->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
        if (e.line) e.line->undo();
        else e.multi->undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        if (e.multi) e.multi->document()->clearUndoRedoStacks();
        else {
            // QLineEdit has no call of its own for dropping the history, so its text is set again,
            // with signals blocked because nothing has changed for the parent.
            const QString t = e.line->text();
            const QSignalBlocker quiet(e.line);
            e.line->setText(t);  // a fresh text has no undo history
        }
        return 0;
    case EM_GETMODIFY: return e.line ? e.line->isModified() : e.multi->document()->isModified();
    case EM_SETMODIFY:
        if (e.line) e.line->setModified(wParam != 0);
        else e.multi->document()->setModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        if (e.line) e.line->setReadOnly(wParam != 0);
        else e.multi->setReadOnly(wParam != 0);
        // The style bit is kept in step with the widget, so code that reads the window's style
        // sees the current state.
        SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (StyleOf(hwnd) | ES_READONLY) : (StyleOf(hwnd) & ~ES_READONLY));
        return TRUE;
    case EM_GETLINECOUNT: return e.line ? 1 : e.multi->document()->blockCount();
    case WM_COPY:
        if (e.line) e.line->copy();
        else e.multi->copy();
        return 0;
    case WM_CUT:
        if (e.line) e.line->cut();
        else e.multi->cut();
        return 0;
    case WM_PASTE:
        if (e.line) e.line->paste();
        else e.multi->paste();
        return 0;
    case WM_CLEAR:
        if (e.line) e.line->del();
        else e.multi->textCursor().removeSelectedText();
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Button --------------------------------------------------------------------------------------

// Buttons that are not "auto" keep their state when clicked: the owner sets it.
template <class Base> class QyButton : public Base {
public:
    // Wraps whichever Qt button class is needed, so check boxes, radio buttons and push buttons
    // share the rules below, which depend on the style and not on the Qt class.
    QyButton(HWND hwnd, QWidget* parent) : Base(parent), m_hwnd(hwnd) {}

protected:
    void nextCheckState() override {
        // Qt calls this before it emits clicked, so by the time the parent gets BN_CLICKED an auto
        // button already shows its new state. For the other types nothing happens here, and the
        // parent sets the state with BM_SETCHECK.
        const DWORD type = StyleOf(m_hwnd) & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE) Base::nextCheckState();
        else if (type == BS_AUTORADIOBUTTON) CheckInGroup();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const DWORD style = StyleOf(m_hwnd), type = style & BS_TYPEMASK;
        // Only these kinds report a double click. For the rest Qt's default treats the second
        // press as an ordinary press, so quick clicking on a push button gives a click each time.
        if ((style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            Notify(m_hwnd, BN_DOUBLECLICKED);
            e->accept();
            return;
        }
        Base::mouseDoubleClickEvent(e);
    }

private:
    // An auto radio button clears the other radio buttons of its group (WS_GROUP to WS_GROUP).
    void CheckInGroup() {
        // Siblings come in window order, which is what defines a group, so moving a control in
        // that order can move it to another group.
        HWND parent = GetParent(m_hwnd);
        std::vector<HWND> siblings;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) siblings.push_back(h);
        auto self = std::find(siblings.begin(), siblings.end(), m_hwnd);
        if (self == siblings.end()) return;
        // Goes back to the nearest control with WS_GROUP, the button itself included, or to the
        // first sibling if none has it. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C
        // starts at A and ends before D, so A and B are cleared and C is set.
        auto first = self;
        while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
        for (auto it = first; it != siblings.end(); ++it) {
            // The first control is let through because its own WS_GROUP opens the group; the next
            // one that has it belongs to the following group.
            if (it != first && (StyleOf(*it) & WS_GROUP)) break;
            const DWORD type = StyleOf(*it) & BS_TYPEMASK;
            // Other controls in the group, such as labels or edits between the buttons, are passed
            // over. BM_SETCHECK doesn't emit clicked, so the siblings send no BN_CLICKED.
            if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON)
                SendMessage(*it, BM_SETCHECK, *it == m_hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    HWND m_hwnd;
};

QWidget* MakeButton(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD type = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
    const QString text = CaptionForQt(cs.lpszName, true);
    QAbstractButton* b = nullptr;
    switch (type) {
    case BS_GROUPBOX: {
        auto* g = new QGroupBox(CaptionForQt(cs.lpszName, false), parent);
        // The box covers the controls it frames, which are its siblings; letting the mouse through
        // leaves the clicks to them.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        // Tristate lets the person cycle through the third state, so it is set for the 3-state
        // styles alone.
        auto* c = new QyButton<QCheckBox>(hwnd, parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        b = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new QyButton<QRadioButton>(hwnd, parent);
        // Otherwise Qt would clear every other radio button with the same parent, across group
        // borders.
        r->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
        b = r;
        break;
    }
    default: {
        auto* p = new QyButton<QPushButton>(hwnd, parent);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        // A Qt auto-default button becomes the default when it has the focus; here the default
        // follows the style and BM_SETSTYLE.
        p->setAutoDefault(false);
        b = p;
        break;
    }
    }
    b->setText(text);
    // The widget is also the connection's context, so the connection ends with it. A BM_CLICK
    // arrives by the same path as a mouse click.
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { Notify(hwnd, BN_CLICKED); });
    return b;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = WidgetOf(hwnd);
    // Null for a group box, which isn't a button in Qt; the cases below test it for that reason.
    auto* b = dynamic_cast<QAbstractButton*>(widget);
    auto* check = dynamic_cast<QCheckBox*>(widget);
    switch (msg) {
    case WM_SETTEXT:
        DefWindowProc(hwnd, msg, wParam, lParam);
        if (b) b->setText(CaptionForQt(InText(lParam), true));
        else if (auto* g = dynamic_cast<QGroupBox*>(widget)) g->setTitle(CaptionForQt(InText(lParam), false));
        return TRUE;
    case BM_GETCHECK:
        if (check) return check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                       : (check->isChecked() ? BST_CHECKED : 0);
        return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Setting PartiallyChecked makes Qt turn a two-state box into a three-state one, so
        // BST_INDETERMINATE on a two-state box gives a plain check instead.
        if (check) check->setCheckState(wParam == BST_INDETERMINATE && check->isTristate()
                                            ? Qt::PartiallyChecked
                                            : (wParam ? Qt::Checked : Qt::Unchecked));
        else if (b && b->isCheckable()) b->setChecked(wParam != 0);
        return 0;
    case BM_GETSTATE: {
        // Joins the check state with the pressed flag; a group box reports 0.
        LRESULT state = b ? SendMessage(hwnd, BM_GETCHECK, 0, 0) : 0;
        if (b && b->isDown()) state |= BST_PUSHED;
        return state;
    }
    case BM_SETSTATE:
        if (b) b->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the low 16 bits, the button's own styles, are replaced: 0x50010000 with wParam 1
        // becomes 0x50010001. The widget isn't rebuilt, but nextCheckState reads the style anew,
        // so going from BS_CHECKBOX to BS_AUTOCHECKBOX works from the next click.
        const DWORD style = (StyleOf(hwnd) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        SetWindowLongPtr(hwnd, GWL_STYLE, style);
        if (auto* p = dynamic_cast<QPushButton*>(widget)) p->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case BM_CLICK:
        if (b && IsWindowEnabled(hwnd)) b->click();
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Static --------------------------------------------------------------------------------------

class QyLabel : public QLabel {
public:
    QyLabel(HWND hwnd, QWidget* parent) : QLabel(parent), m_hwnd(hwnd) {}
    // Just the handle. The label deletes neither this bitmap nor the one it replaces.
    HBITMAP bitmap = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Without SS_NOTIFY a static stays silent towards its parent.
        if (StyleOf(m_hwnd) & SS_NOTIFY) Notify(m_hwnd, STN_CLICKED);
        QLabel::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (StyleOf(m_hwnd) & SS_NOTIFY) Notify(m_hwnd, STN_DBLCLK);
        QLabel::mouseDoubleClickEvent(e);
    }

private:
    HWND m_hwnd;
};

QWidget* MakeStatic(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    auto* l = new QyLabel(hwnd, parent);
    // A static shows its text as it is: a name from a document must never be read as markup.
    l->setTextFormat(Qt::PlainText);
    const DWORD style = static_cast<DWORD>(cs.style);
    const DWORD type = style & SS_TYPEMASK;
    l->setAlignment(Qt::AlignTop | (type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    // These three types wrap at word ends; any other type keeps each line whole.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type == SS_BLACKRECT) l->setStyleSheet("background: black");
    if (style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setText(CaptionForQt(cs.lpszName, (style & SS_NOPREFIX) != 0));
    return l;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == 0x0172 /* STM_SETIMAGE */ && wParam == 0) {
        auto* l = As<QyLabel>(hwnd);
        if (!l) return 0;
        // The previous handle goes back to the sender, who can then free it. The new one is stored
        // before the lookup, so STM_GETIMAGE returns it whether or not it could be drawn.
        HBITMAP old = l->bitmap;
        l->bitmap = reinterpret_cast<HBITMAP>(lParam);
        const qy::gdi::BitmapObject* b = qy::gdi::LookupBitmap(l->bitmap);
        // A picture is shown when the handle leads to a 32-bit surface; a null handle fails the
        // test and so clears the label.
        if (b && b->surface && b->surface->BitsPerPixel() == 32) {
            const QImage image =
                qy::user::ImageFromSurface(*b->surface, QRect(0, 0, b->surface->Width(), b->surface->Height()));
            l->setPixmap(QPixmap::fromImage(image));
            // A bitmap static takes its picture's size.
            SetWindowPos(hwnd, nullptr, 0, 0, image.width(), image.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            l->clear();
        }
        return reinterpret_cast<LRESULT>(old);
    }
    if (msg == 0x0173 /* STM_GETIMAGE */) {
        auto* l = As<QyLabel>(hwnd);
        return l ? reinterpret_cast<LRESULT>(l->bitmap) : 0;
    }
    if (msg == WM_SETTEXT) {
        DefWindowProc(hwnd, msg, wParam, lParam);
        if (auto* l = As<QLabel>(hwnd)) l->setText(CaptionForQt(InText(lParam), (StyleOf(hwnd) & SS_NOPREFIX) != 0));
        return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- List box ------------------------------------------------------------------------------------

class QyList : public QListWidget {
public:
    QyList(HWND hwnd, QWidget* parent) : QListWidget(parent), m_hwnd(hwnd) {
        connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            // The style is tested at each change, so a list box without LBS_NOTIFY sends neither
            // of the two notifications.
            if (!quiet && (StyleOf(m_hwnd) & LBS_NOTIFY)) Notify(m_hwnd, LBN_SELCHANGE);
        });
        connect(this, &QListWidget::itemDoubleClicked, this, [this] {
            if (StyleOf(m_hwnd) & LBS_NOTIFY) Notify(m_hwnd, LBN_DBLCLK);
        });
    }
    bool quiet = false;  // selections made by messages notify nobody
    HWND m_hwnd;
};

// Case-insensitive, as list boxes sort and search.
int CompareItems(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// Where an added or inserted string goes among count items: -1 when an insertion index is past the end.
template <class TextAt>
int InsertionIndex(bool insert, int index, int count, bool sorted, const QString& text, TextAt textAt) {
    // An explicit insertion ignores sorting. An index equal to count appends, as does a negative
    // one such as -1; with 3 items, 3 is accepted and 4 refused.
    if (insert) return index > count ? -1 : (index >= 0 ? index : count);
    if (!sorted) return count;
    // Steps over equal items too, so a new string goes after those it matches: adding "Apple" to
    // "apple", "pear" gives index 1. This expects the items to be in order already, which
    // insertions by index can upset.
    int at = 0;
    while (at < count && CompareItems(textAt(at), text) <= 0) ++at;
    return at;
}

int FindItem(QListWidget* list, int start, const QString& text, bool exact) {
    const int count = list->count();
    if (count == 0) return LB_ERR;
    // The search begins after start, wraps round and tries start itself last: with 3 items and
    // start 1 the order is 2, 0, 1. Starting from the last item, 3 % 3 leads to 0. A start of -1
    // or out of range begins at the top.
    const int from = (start < -1 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (from + n) % count;
        const QString item = list->item(i)->text();
        if (exact ? CompareItems(item, text) == 0 : item.startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return LB_ERR;
}

QWidget* MakeListBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    auto* l = new QyList(hwnd, parent);
    const DWORD style = static_cast<DWORD>(cs.style);
    // LBS_EXTENDEDSEL is tested first and wins when both multiple-selection styles are given.
    l->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                        : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                  : QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return l;
}

LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* l = As<QyList>(hwnd);
    if (!l) return DefWindowProc(hwnd, msg, wParam, lParam);
    const int count = l->count();
    // Many messages carry an index in wParam, and the signed cast brings a -1 sent as WPARAM back
    // as -1. The meaning depends on the message: LB_GETSELITEMS sends the size of its buffer here.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const bool multi = l->selectionMode() != QAbstractItemView::SingleSelection;
    // Silences the selection notification for one scope. It puts back the earlier value, not
    // false, so a message handled inside another doesn't end the outer one's silence.
    struct Quiet {
        QyList* l;
        bool was;
        explicit Quiet(QyList* list) : l(list), was(list->quiet) { l->quiet = true; }
        ~Quiet() { l->quiet = was; }
    };
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const QString text = QStringFrom1252(InText(lParam));
        const int at = InsertionIndex(msg == LB_INSERTSTRING, index, count, StyleOf(hwnd) & LBS_SORT, text,
                                      [l](int i) { return l->item(i)->text(); });
        if (at < 0) return LB_ERR;
        Quiet q(l);
        l->insertItem(at, text);
        return at;
    }
    case LB_DELETESTRING: {
        if (index < 0 || index >= count) return LB_ERR;
        Quiet q(l);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete l->takeItem(index);
        return count - 1;
    }
    case LB_RESETCONTENT: {
        Quiet q(l);
        l->clear();
        // An emptied list shows its first row again, even when a hidden list was scrolled before.
        l->scrollToTop();
        return 0;
    }
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL: {
        Quiet q(l);
        if (index < 0 || index >= count) {
            // Drops the selection as well as the current row, so LB_GETCURSEL on a
            // single-selection list then returns LB_ERR.
            l->clearSelection();
            l->setCurrentRow(-1, QItemSelectionModel::Clear);
            return index == -1 ? 0 : LB_ERR;
        }
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        l->scrollToItem(l->item(index));
        return index;
    }
    case LB_GETCURSEL: {
        // With multiple selection this is the row with the focus, selected or not, and 0 when
        // there is none.
        if (multi) return l->currentRow() >= 0 ? l->currentRow() : 0;
        const auto selected = l->selectedItems();
        return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    }
    case LB_SETSEL: {
        if (!multi) return LB_ERR;
        const int item = static_cast<int>(lParam);
        Quiet q(l);
        // An item of -1 applies to the whole list, so it must be handled before the range test,
        // which would refuse it.
        if (item == -1) {
            for (int i = 0; i < count; ++i) l->item(i)->setSelected(wParam != 0);
            return 0;
        }
        if (item < 0 || item >= count) return LB_ERR;
        l->item(item)->setSelected(wParam != 0);
        return 0;
    }
    case LB_GETSEL:
        if (index < 0 || index >= count) return LB_ERR;
        return l->item(index)->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!multi) return LB_ERR;
        return static_cast<LRESULT>(l->selectedItems().size());
    case LB_GETSELITEMS: {
        if (!multi) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // Here index is the room in the caller's array. With rows 1, 4 and 6 selected and room for
        // 2, it writes 1 and 4 and returns 2.
        for (int i = 0; i < count && n < index; ++i)
            if (l->item(i)->isSelected()) out[n++] = i;
        return n;
    }
    case LB_GETTEXT: {
        if (index < 0 || index >= count) return LB_ERR;
        const CString text = CStringFromQString(l->item(index)->text());
        // Copies the terminator as well. The message carries no buffer size, so the caller must
        // provide LB_GETTEXTLEN + 1 bytes.
        std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        return text.GetLength();
    }
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count) return LB_ERR;
        return CStringFromQString(l->item(index)->text()).GetLength();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return FindItem(l, index, QStringFrom1252(InText(lParam)), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int found = FindItem(l, index, QStringFrom1252(InText(lParam)), false);
        // Reuses the LB_SETCURSEL case, so the found item is also scrolled into view and the
        // parent isn't notified.
        if (found != LB_ERR) ListProc(hwnd, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return found;
    }
    case LB_GETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        // The value is kept on the item itself and moves with it when others are inserted or
        // deleted. An item that was given none reads as 0. The 64-bit type has room for a pointer.
        return static_cast<LRESULT>(l->item(index)->data(Qt::UserRole).toLongLong());
    case LB_SETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        l->item(index)->setData(Qt::UserRole, static_cast<qlonglong>(lParam));
        return 0;
    case LB_GETTOPINDEX: {
        // Asks for the item at the viewport's top left corner; an empty list has none there and
        // reports 0.
        QListWidgetItem* top = l->itemAt(0, 0);
        return top ? l->row(top) : 0;
    }
    case LB_SETTOPINDEX:
        if (index < 0 || index >= count) return LB_ERR;
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Combo box -----------------------------------------------------------------------------------

QWidget* MakeComboBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    auto* c = new QComboBox(parent);
    // The two low bits hold the combo's kind. The first two kinds have an edit field, the
    // drop-down list has not.
    const DWORD kind = static_cast<DWORD>(cs.style) & 3;
    c->setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
    // Without this Qt adds a typed text to the list when Enter is pressed.
    c->setInsertPolicy(QComboBox::NoInsert);
    // activated fires when a person picks an item, not for setCurrentIndex, and also when the item
    // picked is the current one.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [hwnd] { Notify(hwnd, CBN_SELCHANGE); });
    if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, c, [hwnd] { Notify(hwnd, CBN_EDITCHANGE); });
    return c;
}

LRESULT ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* c = As<QComboBox>(hwnd);
    if (!c) return DefWindowProc(hwnd, msg, wParam, lParam);
    const int count = c->count();
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    // In force for the whole message, so setting the text, filling the list or selecting an item
    // doesn't come back to the parent as CBN_EDITCHANGE.
    const QSignalBlocker quiet(c);
    switch (msg) {
    case WM_SETTEXT:
        DefWindowProc(hwnd, msg, wParam, lParam);
        if (c->isEditable()) c->setEditText(QStringFrom1252(InText(lParam)));
        return TRUE;
    case WM_GETTEXT: return CopyOut(CStringFromQString(c->currentText()), wParam, lParam);
    case WM_GETTEXTLENGTH: return CStringFromQString(c->currentText()).GetLength();
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const QString text = QStringFrom1252(InText(lParam));
        const int at = InsertionIndex(msg == CB_INSERTSTRING, index, count, StyleOf(hwnd) & CBS_SORT, text,
                                      [c](int i) { return c->itemText(i); });
        if (at < 0) return CB_ERR;
        // Qt selects the first item added to an empty combo by itself, so the selection is noted
        // and put back. An item inserted at or before it shifts it: current 2 and an insertion at
        // 1 give 3, while -1 stays -1.
        const int current = c->currentIndex();
        c->insertItem(at, text);
        c->setCurrentIndex(current >= at ? current + 1 : current);
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= count) return CB_ERR;
        c->removeItem(index);
        return count - 1;
    case CB_RESETCONTENT: c->clear(); return 0;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return c->currentIndex();
    case CB_SETCURSEL:
        if (index < 0 || index >= count) {
            c->setCurrentIndex(-1);
            return CB_ERR;
        }
        c->setCurrentIndex(index);
        return index;
    case CB_GETLBTEXT: {
        if (index < 0 || index >= count) return CB_ERR;
        const CString text = CStringFromQString(c->itemText(index));
        // As in a list box, the terminator is copied too, so the caller needs CB_GETLBTEXTLEN + 1
        // bytes.
        std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        return text.GetLength();
    }
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= count) return CB_ERR;
        return CStringFromQString(c->itemText(index)).GetLength();
    case CB_GETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        return static_cast<LRESULT>(c->itemData(index).toLongLong());
    case CB_SETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        c->setItemData(index, static_cast<qlonglong>(lParam));
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Up-down -------------------------------------------------------------------------------------

class QyUpDown : public QWidget {
public:
    QyUpDown(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            // Holding an arrow down repeats clicked, so each repeat runs a full Step with its own
            // notifications.
            b->setAutoRepeat(true);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(b);
        }
        connect(up, &QToolButton::clicked, this, [this] { Step(true); });
        connect(down, &QToolButton::clicked, this, [this] { Step(false); });
    }
    int lower = 100, upper = 0, pos = 0;  // the control's own default range runs from 100 down to 0
    HWND buddy = nullptr;

    void Step(bool towardUpper) {
        // The up arrow moves towards upper, whichever end is larger. For 0 to 10 it adds 1; in the
        // default range, lower 100 and upper 0, it subtracts 1.
        const int delta = (upper >= lower) == towardUpper ? 1 : -1;
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = m_hwnd;
        nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
        nm.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
        nm.iPos = pos;
        nm.iDelta = delta;
        HWND parent = GetParent(m_hwnd);
        // The parent is asked before anything changes. A nonzero answer cancels the step, and the
        // parent may also write another iDelta into the structure, which is why nm.iDelta is used
        // below instead of delta.
        if (parent && SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
        const int lo = std::min(lower, upper), hi = std::max(lower, upper);
        int next = pos + nm.iDelta;
        // Past an end the position stops there, or jumps to the other end with UDS_WRAP: in 0 to
        // 10, one step up from 10 gives 11, which becomes 0 when wrapping and 10 otherwise.
        if (next < lo) next = (StyleOf(m_hwnd) & UDS_WRAP) ? hi : lo;
        if (next > hi) next = (StyleOf(m_hwnd) & UDS_WRAP) ? lo : hi;
        SetPos(next);
        // Comes after SetPos, so the parent finds the new position and buddy text in place. The
        // position travels as 16 bits, and a negative one must be read back as a signed short.
        if (parent)
            SendMessage(parent, (StyleOf(m_hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
    }
    // Doesn't check the range; Step and UDM_SETPOS do that before calling. An edit as buddy raises
    // EN_CHANGE when its text changes, so the parent may get that before Step's scroll message.
    void SetPos(int p) {
        pos = p;
        if (buddy && (StyleOf(m_hwnd) & UDS_SETBUDDYINT)) SetWindowText(buddy, CString(std::to_string(pos)));
    }

private:
    HWND m_hwnd;
};

QWidget* MakeUpDown(HWND hwnd, const CREATESTRUCT&, QWidget* parent) { return new QyUpDown(hwnd, parent); }

LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* u = dynamic_cast<QyUpDown*>(WidgetOf(hwnd));
    if (!u) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        // The buddy is the preceding window among the siblings, so the control that is to have the
        // arrows must already exist when they are created.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY) UpDownProc(hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetWindow(hwnd, GW_HWNDPREV)), 0);
        return r;
    }
    case UDM_SETRANGE:
        // Both ends are signed 16-bit values, upper in the low word. The casts to short keep a
        // negative end negative.
        u->upper = static_cast<short>(LOWORD(lParam));
        u->lower = static_cast<short>(HIWORD(lParam));
        // std::clamp needs its bounds in order, and upper may be the smaller one, hence the min
        // and max.
        u->pos = std::clamp(u->pos, std::min(u->lower, u->upper), std::max(u->lower, u->upper));
        return 0;
    case UDM_GETRANGE: return MAKELONG(u->upper, u->lower);
    case UDM_SETPOS: {
        const int old = u->pos;
        u->SetPos(std::clamp(static_cast<int>(static_cast<short>(LOWORD(lParam))), std::min(u->lower, u->upper),
                             std::max(u->lower, u->upper)));
        return old;
    }
    case UDM_GETPOS: {
        if (u->buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
            char text[32] = {};
            GetWindowText(u->buddy, text, sizeof text);
            char* end = nullptr;
            // Takes in what a person typed into the buddy since the last step. The whole text must
            // be a number: "12" is accepted, while "12a" and an empty text set the high word and
            // return the stored position.
            const long v = std::strtol(text, &end, 10);
            if (end == text || *end) return MAKELONG(u->pos, 1);  // high word set: the buddy holds no number
            u->pos = static_cast<int>(v);
        }
        return MAKELONG(u->pos, 0);
    }
    case UDM_SETBUDDY: {
        HWND old = u->buddy;
        u->buddy = reinterpret_cast<HWND>(wParam);
        const DWORD style = StyleOf(hwnd);
        if (u->buddy && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
            // The arrows sit inside the buddy's rectangle at one end, and the buddy gives up that room.
            RECT b{}, self{};
            GetWindowRect(u->buddy, &b);
            GetWindowRect(hwnd, &self);
            // GetWindowRect gives screen coordinates and MoveWindow wants the parent's, so the
            // corner is converted. With a buddy 100 wide at x 10 and arrows 16 wide, right
            // alignment leaves the buddy 84 wide and puts the arrows at 94; left alignment puts
            // the arrows at 10 and the buddy at 26.
            POINT tl{b.left, b.top};
            ScreenToClient(GetParent(hwnd), &tl);
            const int width = self.right - self.left, height = b.bottom - b.top, bw = b.right - b.left;
            if (style & UDS_ALIGNRIGHT) {
                MoveWindow(u->buddy, tl.x, tl.y, bw - width, height, TRUE);
                MoveWindow(hwnd, tl.x + bw - width, tl.y, width, height, TRUE);
            } else {
                MoveWindow(hwnd, tl.x, tl.y, width, height, TRUE);
                MoveWindow(u->buddy, tl.x + width, tl.y, bw - width, height, TRUE);
            }
        }
        // Shows the current position in the new buddy at once, replacing the text it had.
        if (u->buddy && (style & UDS_SETBUDDYINT)) u->SetPos(u->pos);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(u->buddy);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Trackbar ------------------------------------------------------------------------------------

QWidget* MakeTrackbar(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    auto* s = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    const UINT scroll = (style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // Sends sliderPosition, not value: while an action is being announced Qt has already moved the
    // former but not the latter. A handler that asks TBM_GETPOS during such a message still gets
    // the old value.
    auto send = [hwnd, scroll, s](int code) {
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, scroll, MAKEWPARAM(code, static_cast<WORD>(s->sliderPosition())),
                        reinterpret_cast<LPARAM>(hwnd));
    };
    QObject::connect(s, &QSlider::actionTriggered, s, [s, send](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: send(TB_LINEDOWN); break;
        case QAbstractSlider::SliderSingleStepSub: send(TB_LINEUP); break;
        case QAbstractSlider::SliderPageStepAdd: send(TB_PAGEDOWN); break;
        case QAbstractSlider::SliderPageStepSub: send(TB_PAGEUP); break;
        case QAbstractSlider::SliderToMinimum: send(TB_TOP); break;
        case QAbstractSlider::SliderToMaximum: send(TB_BOTTOM); break;
        // A drag is reported as it goes; its end is reported from sliderReleased below.
        case QAbstractSlider::SliderMove: send(TB_THUMBTRACK); return;
        default: return;
        }
        (void)s;
    });
    // Qt applies a step after announcing it; the parent hears the new position once it is there.
    QObject::connect(s, &QSlider::valueChanged, s, [s, send] {
        // Left out while the slider is held, since each movement of a drag changes the value and
        // the release sends its own TB_ENDTRACK.
        if (!s->isSliderDown() && !s->signalsBlocked()) send(TB_ENDTRACK);
    });
    QObject::connect(s, &QSlider::sliderReleased, s, [send] {
        send(TB_THUMBPOSITION);
        send(TB_ENDTRACK);
    });
    return s;
}

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = As<QSlider>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Changes made by messages, a new range that pushes the value along included, send the parent
    // nothing.
    const QSignalBlocker quiet(s);
    switch (msg) {
    case TBM_GETPOS: return s->value();
    case TBM_SETPOS: s->setValue(static_cast<int>(lParam)); return 0;
    case TBM_SETRANGE:
        // Each end is a signed 16-bit half of lParam; the separate minimum and maximum messages
        // take a full int.
        s->setRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case TBM_SETRANGEMIN: s->setMinimum(static_cast<int>(lParam)); return 0;
    case TBM_SETRANGEMAX: s->setMaximum(static_cast<int>(lParam)); return 0;
    case TBM_GETRANGEMIN: return s->minimum();
    case TBM_GETRANGEMAX: return s->maximum();
    case TBM_SETTICFREQ: s->setTickInterval(static_cast<int>(wParam)); return 0;
    case TBM_SETPAGESIZE: {
        const int old = s->pageStep();
        s->setPageStep(static_cast<int>(lParam));
        return old;
    }
    case TBM_SETLINESIZE: {
        const int old = s->singleStep();
        s->setSingleStep(static_cast<int>(lParam));
        return old;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Progress ------------------------------------------------------------------------------------

class QyProgress : public QProgressBar {
public:
    explicit QyProgress(QWidget* parent) : QProgressBar(parent) {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
    }
    int step = 10;
};

QWidget* MakeProgress(HWND, const CREATESTRUCT&, QWidget* parent) { return new QyProgress(parent); }

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* p = dynamic_cast<QyProgress*>(WidgetOf(hwnd));
    if (!p) return DefWindowProc(hwnd, msg, wParam, lParam);
    const int old = p->value();
    // QProgressBar ignores a value outside its range and would stay where it was, so the position
    // is brought to the nearest end first.
    auto place = [p](int pos) { p->setValue(std::clamp(pos, p->minimum(), p->maximum())); };
    switch (msg) {
    case PBM_SETRANGE: {
        const LRESULT previous = MAKELONG(p->minimum(), p->maximum());
        p->setRange(LOWORD(lParam), HIWORD(lParam));
        // The position stays inside the new range rather than falling back to "no progress".
        place(old);
        return previous;
    }
    case PBM_GETRANGE: {
        // The structure is optional; wParam chooses which end is returned.
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{p->minimum(), p->maximum()};
        return wParam ? p->minimum() : p->maximum();
    }
    case PBM_SETPOS: place(static_cast<int>(wParam)); return old;
    // The cast to int lets a negative amount move the bar back; place stops it at the minimum.
    case PBM_DELTAPOS: place(old + static_cast<int>(wParam)); return old;
    case PBM_SETSTEP: {
        const int previous = p->step;
        p->step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning.
        int next = old + p->step;
        // What goes past the end is carried over: in 0 to 100, a step of 10 from 95 reaches 105
        // and gives 5. Landing exactly on the maximum doesn't start over.
        if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
        place(next);
        return old;
    }
    case PBM_GETPOS: return old;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The procedure and the factory must fit together, because the procedure recognises its control by
// the widget type the factory makes; with another type its messages would fall to DefWindowProc.
void Register(const char* name, WNDPROC proc, QyWidgetFactory factory) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    // The window layer's placeholder of the same name gives way to the real control.
    UnregisterClass(name, nullptr);
    QyRegisterWidgetClass(wc, std::move(factory));
}

}  // namespace

// Registers a class that has no widget factory and leaves its messages to DefWindowProc, with a
// system colour as background. It returns the name it was given, so the call can stand where a
// class name is wanted.
LPCSTR QyRegisterPlainClass(LPCSTR name, int background) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(background);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    UnregisterClass(name, nullptr);  // a placeholder of the window layer gives way
    RegisterClass(&wc);
    return name;
}

void QyEnsureControlClasses() {
    // The initialiser of a local static runs once, so repeated calls cost nothing and don't
    // register the classes again. The first call has to come before the first control is created.
    static const bool registered = [] {
        Register("EDIT", EditProc, MakeEdit);
        Register("BUTTON", ButtonProc, MakeButton);
        Register("STATIC", StaticProc, MakeStatic);
        Register("LISTBOX", ListProc, MakeListBox);
        Register("COMBOBOX", ComboProc, MakeComboBox);
        Register(UPDOWN_CLASS, UpDownProc, MakeUpDown);
        Register(TRACKBAR_CLASS, TrackbarProc, MakeTrackbar);
        Register(PROGRESS_CLASS, ProgressProc, MakeProgress);
        // "#32770" is the Windows class name of dialog boxes; it needs a background and default
        // handling but no widget of its own.
        QyRegisterPlainClass("#32770", COLOR_BTNFACE);
        return true;
    }();
    (void)registered;
}
