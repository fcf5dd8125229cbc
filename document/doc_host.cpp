/*
 * Decides which host answers the document and supplies the plain answers used when none is
 * installed. QyDocHost() looks at the installed pointer on each call and falls back to a static
 * plain host, so it never returns null. Font, text colour and status note live in the host object,
 * so switching hosts switches those values too.
 */
#include "document/doc_host.h"

#include <cstring>

#include "platform/base/paths.h"

namespace {

CQlyDocHost g_plainHost;
CQlyDocHost* g_host = nullptr;

}  // namespace

CString CQlyDocHost::GetProgramDirectory() {
    return PathFolder(ModuleFileName());
}

void CQlyDocHost::LoadAppletDefaults(APPLETDEFAULTS* record) { DefaultAppletDefaults(record); }

void CQlyDocHost::GetCurrentPen(LOGPEN* pen) {
    *pen = LOGPEN{PS_INSIDEFRAME, {1, 0}, 0};
}

void CQlyDocHost::GetCurrentFill(LOGBRUSH* fill) {
    *fill = LOGBRUSH{BS_SOLID, 0x0000FFFF, 0};
}

void CQlyDocHost::GetDefaultFont(LOGFONT* font, COLORREF* color) {
    *font = m_lfFont;
    *color = m_crText;
}

void CQlyDocHost::SetDefaultFont(const LOGFONT* font, COLORREF color) {
    m_lfFont = *font;
    m_crText = color;
}

CQlyDocHost* QyDocHost() { return g_host ? g_host : &g_plainHost; }

// The host is kept by pointer and not deleted here, so it must outlive its installation.
void QySetDocHost(CQlyDocHost* host) {
    g_host = host;
    QySetImageGraphicHost(host);
    QySetTextGraphicHost(host);
}

void DefaultAppletDefaults(APPLETDEFAULTS* record) {
    std::memset(record, 0, sizeof *record);
    record->width = 430;
    record->height = 230;
    record->access = ACCESS_ONLINE;
    record->background = 0x00FFFFFF;
    record->systemPalette = TRUE;
    record->format = 0x00010000;
}

void CQlyDocHost::SetStatusText(const CString* text, BOOL append) {
    // A null text clears the note even when append is TRUE.
    if (!text) m_strStatus.Empty();
    else if (append) m_strStatus += *text;
    else m_strStatus = *text;
}

void CQlyDocHost::SetStatusTextId(UINT stringId) {
    if (stringId == 0) {
        SetStatusText(nullptr, FALSE);
        return;
    }
    CString text;
    QyLoadString(stringId, text);
    SetStatusText(&text, FALSE);
}
