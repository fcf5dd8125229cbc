// Modal UI that a test answers instead of a person: message boxes, modal dialogs, the common dialogs and
// help. Each shown piece is recorded; a responder decides the answer. Without a responder a person is
// asked where there is a window system, and on the offscreen platform the UI is cancelled (a message
// box takes its default button).
#pragma once

#include <functional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CDialog;
class CFileDialog;
class CColorDialog;
class CFontDialog;
class CPrintDialog;

struct QyShownUI {
    enum Kind { MessageBox, Dialog, FileDialog, ColorDialog, FontDialog, PrintDialog, Help };
    Kind kind = MessageBox;
    CString text;     // message text, dialog caption, file dialog title, help file
    CString caption;  // message box caption; the file dialog's filter
    UINT flags = 0;   // MB_, OFN_, CC_, CF_ flags; the help command
    UINT id = 0;      // help context of a message box; dialog template id
    UINT stringId = 0;  // the string-table text a message box showed
};

// Everything shown since the last clear, oldest first.
std::vector<QyShownUI>& QyShownLog();
void QyRecordShown(QyShownUI shown);

// The answer is an ID_ result (IDOK, IDYES...).
using QyMessageBoxResponder = std::function<int(const QyShownUI& box)>;
// Called while the dialog is up (after OnInitDialog) and again as long as it stays open: it may fill the
// controls and returns the id of the button to press (sent as BN_CLICKED), or 0 to close with IDCANCEL.
using QyDialogResponder = std::function<UINT(CDialog& dialog)>;
// The common dialogs: fill the dialog's result (SetChosen...) and return TRUE for OK, FALSE for Cancel.
using QyFileDialogResponder = std::function<BOOL(CFileDialog& dialog)>;
using QyColorDialogResponder = std::function<BOOL(CColorDialog& dialog)>;
using QyFontDialogResponder = std::function<BOOL(CFontDialog& dialog)>;
using QyPrintSetupResponder = std::function<BOOL(CPrintDialog& dialog)>;

void QySetMessageBoxResponder(QyMessageBoxResponder responder);
void QySetDialogResponder(QyDialogResponder responder);
void QySetFileDialogResponder(QyFileDialogResponder responder);
void QySetColorDialogResponder(QyColorDialogResponder responder);
void QySetFontDialogResponder(QyFontDialogResponder responder);
void QySetPrintSetupResponder(QyPrintSetupResponder responder);
// Removes every responder and clears the log.
void QyResetResponders();

const QyMessageBoxResponder& QyMessageBoxResponderNow();
const QyDialogResponder& QyDialogResponderNow();
const QyFileDialogResponder& QyFileDialogResponderNow();
const QyColorDialogResponder& QyColorDialogResponderNow();
const QyFontDialogResponder& QyFontDialogResponderNow();
const QyPrintSetupResponder& QyPrintSetupResponderNow();

// True where a person can be asked: a window system, not the offscreen platform.
bool QyCanAskPerson();
