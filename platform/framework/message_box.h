// Message boxes: buttons, icons and the ID answers, with texts given or taken from the string table.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"
#include "platform/user/constants.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// The answers a box of that type offers, in order; the first is the default unless MB_DEFBUTTONn says
// otherwise.
int QyMessageBoxDefaultAnswer(UINT type);

// Asks the responder, else a person, else takes the default button. An answer the box does not offer
// counts as the default one.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Captioned with the application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text of string nId; the help context defaults to the string id.
int AfxMessageBox(UINT nId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// The application's name, used as the caption of message boxes.
LPCSTR AfxGetAppName();
void QySetAppName(LPCSTR name);
