// The class library's own texts and text helpers: placeholder formatting, sub-string extraction, and the
// messages the framework shows itself (data exchange, documents).
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// The framework's own prompts, by their documented ids.
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDS_SAVEFILECOPY 0xF004
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_UINT 0xF117

// Replaces %1..%9 in the template by the strings given; one digit each, so "%10" is %1 followed by "0".
// A placeholder without a string stays as it is; "%%" is not special.
void AfxFormatStrings(CString& out, LPCSTR format, LPCSTR const* strings, int count);
void AfxFormatString1(CString& out, UINT formatId, LPCSTR s1);
void AfxFormatString2(CString& out, UINT formatId, LPCSTR s1, LPCSTR s2);

// The sub-th piece of full between separators; FALSE (and an empty out) past the last one.
BOOL AfxExtractSubString(CString& out, LPCSTR full, int sub, char sep = '\n');

// A string of the program's string table, or else one of the framework's own; empty when neither has it.
CString QyLoadFrameworkString(UINT id);
