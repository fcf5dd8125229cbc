/*
 * Finds framework messages and fills in their placeholders. QyLoadFrameworkString looks in the
 * program's string table first and in kBuiltIn second, and the two AfxFormatString functions pass
 * its result to AfxFormatStrings as the template. AfxExtractSubString stands apart and cuts one
 * piece out of separated text.
 */
#include "platform/framework/afx_text.h"

#include "platform/framework/afx_constants.h"

#include <cstring>

#include "platform/user/resources.h"

namespace {

struct BuiltIn {
    UINT id;
    const char* text;
};

// The texts the framework brings along when the program's own table does not replace them.
const BuiltIn kBuiltIn[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_START_PRINT, "Failed to start print job."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
};

}  // namespace

CString QyLoadFrameworkString(UINT id) {
    CString text;
    if (QyLoadString(id, text)) return text;
    // A linear search, where the first entry with the id wins.
    for (const BuiltIn& b : kBuiltIn)
        if (b.id == id) return CString(b.text);
    return CString();
}

void AfxFormatStrings(CString& out, LPCSTR format, LPCSTR const* strings, int count) {
    std::string result;
    const char* p = format ? format : "";
    // One pass over the template: inserted text is not scanned again, so a file name containing
    // "%1" is shown as it is.
    while (*p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int index = p[1] - '1';
            // With count 1, "%2" fails this test and is copied character by character below. A
            // null string counts as empty text.
            if (index < count) {
                result += strings[index] ? strings[index] : "";
                p += 2;
                continue;
            }
        }
        result += *p++;
    }
    // out is written last, so the template or a string may still point into its old text while the
    // loop runs.
    out = CString(std::move(result));
}

void AfxFormatString1(CString& out, UINT formatId, LPCSTR s1) {
    // The loaded template is a temporary that lives until the call returns, which is long enough
    // because the result is built separately.
    AfxFormatStrings(out, QyLoadFrameworkString(formatId), &s1, 1);
}

void AfxFormatString2(CString& out, UINT formatId, LPCSTR s1, LPCSTR s2) {
    LPCSTR strings[2] = {s1, s2};
    AfxFormatStrings(out, QyLoadFrameworkString(formatId), strings, 2);
}

// With "a\nb\n", piece 1 is "b", piece 2 is empty but still TRUE, and piece 3 is FALSE. An empty
// full has one empty piece, number 0. out is cleared before full is read, so full must not be text
// that out holds.
BOOL AfxExtractSubString(CString& out, LPCSTR full, int sub, char sep) {
    out.Empty();
    if (!full || sub < 0) return FALSE;
    const char* p = full;
    while (sub-- > 0) {
        p = std::strchr(p, sep);
        if (!p) return FALSE;
        ++p;
    }
    const char* end = std::strchr(p, sep);
    out = end ? CString(p, static_cast<int>(end - p)) : CString(p);
    return TRUE;
}
