/*
 * Keeps the answers tests have set for modal UI and the log of what was shown, in one object
 * shared by the program. Code that shows UI records it, looks up its responder, and falls back to
 * a person only if QyCanAskPerson agrees. An unset responder is an empty function, so callers must
 * test it before calling.
 */
#include "platform/framework/responder.h"

#include <QGuiApplication>

namespace {

struct Responders {
    std::vector<QyShownUI> log;
    QyMessageBoxResponder box;
    QyDialogResponder dialog;
    QyFileDialogResponder file;
    QyColorDialogResponder color;
    QyFontDialogResponder font;
    QyPrintSetupResponder printSetup;
};

Responders& R() {
    static Responders r;
    return r;
}

}  // namespace

// The log itself, not a copy, so a caller can clear it without touching the responders.
std::vector<QyShownUI>& QyShownLog() { return R().log; }
void QyRecordShown(QyShownUI shown) { R().log.push_back(std::move(shown)); }

void QySetMessageBoxResponder(QyMessageBoxResponder responder) { R().box = std::move(responder); }
void QySetDialogResponder(QyDialogResponder responder) { R().dialog = std::move(responder); }
void QySetFileDialogResponder(QyFileDialogResponder responder) { R().file = std::move(responder); }
void QySetColorDialogResponder(QyColorDialogResponder responder) { R().color = std::move(responder); }
void QySetFontDialogResponder(QyFontDialogResponder responder) { R().font = std::move(responder); }
void QySetPrintSetupResponder(QyPrintSetupResponder responder) { R().printSetup = std::move(responder); }
// References returned by the getters stay valid but then see empty functions.
void QyResetResponders() { R() = Responders(); }

const QyMessageBoxResponder& QyMessageBoxResponderNow() { return R().box; }
const QyDialogResponder& QyDialogResponderNow() { return R().dialog; }
const QyFileDialogResponder& QyFileDialogResponderNow() { return R().file; }
const QyColorDialogResponder& QyColorDialogResponderNow() { return R().color; }
const QyFontDialogResponder& QyFontDialogResponderNow() { return R().font; }
const QyPrintSetupResponder& QyPrintSetupResponderNow() { return R().printSetup; }

bool QyCanAskPerson() {
    const QString platform = QGuiApplication::platformName();
    // The name is empty while no QGuiApplication exists, and then nobody can be asked.
    return !platform.isEmpty() && platform != "offscreen" && platform != "minimal";
}
