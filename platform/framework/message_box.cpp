/*
 * Shows message boxes and settles which ID they return. The public calls differ only in where
 * text, caption and ids come from; ShowBox logs the request, then asks the responder, a person or
 * nobody. The list from Answers decides the buttons, the default and which results are accepted,
 * so those three agree for a given type.
 */
#include "platform/framework/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/base/text_codec.h"
#include "platform/framework/afx_text.h"
#include "platform/framework/responder.h"

namespace {

// The order counts: QyMessageBoxDefaultAnswer indexes into this list, and AskPerson adds the
// buttons in the same order. A type outside the cases gets a lone OK, so the list is not empty.
std::vector<int> Answers(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

CString& AppName() {
    static CString name;
    return name;
}

int AskPerson(HWND, const CString& text, const CString& caption, UINT type, int fallback) {
    QMessageBox box;
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        int id;
        const char* label;
        QMessageBox::ButtonRole role;
    };
    static const Button kButtons[] = {
        {IDOK, "OK", QMessageBox::AcceptRole},      {IDCANCEL, "Cancel", QMessageBox::RejectRole},
        {IDABORT, "&Abort", QMessageBox::DestructiveRole}, {IDRETRY, "&Retry", QMessageBox::AcceptRole},
        {IDIGNORE, "&Ignore", QMessageBox::AcceptRole}, {IDYES, "&Yes", QMessageBox::YesRole},
        {IDNO, "&No", QMessageBox::NoRole},
    };
    // Pairs each button with its ID, since clickedButton reports a pointer. The box owns the
    // buttons, so these pointers hold only while it lives.
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (int id : Answers(type))
        for (const Button& b : kButtons)
            if (b.id == id) {
                QPushButton* button = box.addButton(QString::fromLatin1(b.label), b.role);
                if (id == fallback) box.setDefaultButton(button);
                made.emplace_back(button, id);
            }
    box.exec();
    for (auto& [button, id] : made)
        if (box.clickedButton() == button) return id;
    // Closed without a button: Cancel where the box has one, else its default.
    for (int id : Answers(type))
        if (id == IDCANCEL) return IDCANCEL;
    return fallback;
}

// A box without an icon shows the framework's usual one; the log keeps the flags as asked.
UINT WithDefaultIcon(UINT type) {
    if (type & MB_ICONMASK) return type;
    const UINT kind = type & MB_TYPEMASK;
    // Retry types stay without an icon.
    if (kind == MB_OK || kind == MB_OKCANCEL || kind == MB_YESNO || kind == MB_YESNOCANCEL)
        return type | MB_ICONEXCLAMATION;
    return type;
}

}  // namespace

int QyMessageBoxDefaultAnswer(UINT type) {
    const std::vector<int> answers = Answers(type);
    // The default-button bits hold a zero-based index. MB_YESNO with MB_DEFBUTTON2 gives 0x100 >>
    // 8 = 1, so IDNO; MB_OKCANCEL with MB_DEFBUTTON3 gives 2, past the end, so IDOK.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return answers[index < answers.size() ? index : 0];
}

static int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type, UINT id, UINT stringId) {
    QyShownUI shown;
    shown.kind = QyShownUI::MessageBox;
    shown.text = text;
    shown.caption = caption;
    shown.flags = type;
    shown.id = id;
    shown.stringId = stringId;
    // Recorded before anyone answers, so a box opened from within the responder is logged after
    // this one.
    QyRecordShown(shown);
    const int fallback = QyMessageBoxDefaultAnswer(type);
    int answer = fallback;
    if (const auto& responder = QyMessageBoxResponderNow())
        answer = responder(shown);
    else if (QyCanAskPerson())
        answer = AskPerson(owner, text, caption, WithDefaultIcon(type), fallback);
    // A responder may return any number; IDYES for an MB_OK box ends as IDOK here.
    for (int offered : Answers(type))
        if (offered == answer) return answer;
    return fallback;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ShowBox(owner, CString(text), CString(caption ? caption : "Error"), type, 0, 0);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    return ShowBox(nullptr, CString(text), CString(AfxGetAppName()), type, helpId, 0);
}

int AfxMessageBox(UINT nId, UINT type, UINT helpId) {
    const CString text = QyLoadFrameworkString(nId);
    // The default helpId of -1 stands for "use the string's id"; an explicit 0 is kept.
    return ShowBox(nullptr, text, CString(AfxGetAppName()), type, helpId == static_cast<UINT>(-1) ? nId : helpId, nId);
}

// The pointer leads into the shared name, so don't hold it across QySetAppName.
LPCSTR AfxGetAppName() { return AppName(); }
void QySetAppName(LPCSTR name) { AppName() = name ? name : ""; }
