// CJavaExportJob: the working object of Export To Java and of the previews in a browser or a Launch
// With program. Its export writes, into a folder the person picks, the applet page: "<title>.html",
// the applet's data "<title>.applet.js", the player "quillory-player.js" and the sounds the applet
// plays, stepping its progress window once a file.
#pragma once

#include "platform/base/file_kit.h"
#include "platform/framework.h"

class CProgressDlg;
class CQlyDoc;

class CJavaExportJob {
public:
    CJavaExportJob() = default;
    // Deletes an open progress window.
    ~CJavaExportJob();
    CJavaExportJob(const CJavaExportJob&) = delete;
    CJavaExportJob& operator=(const CJavaExportJob&) = delete;

    // reserved: NULL from every caller. 0 with m_strPagePath set; -3 when the folder question was
    // cancelled; -36 when a file could not be written (nothing of this export is left then) or the
    // applet's pictures could not be drawn.
    int Export(CQlyDoc* doc, void* reserved);

    // The page that the last successful export wrote; empty until one succeeds.
    CString m_strPagePath;
    // The page's text as written.
    CString m_strExportText;
    // The destination folder first; the others stay empty.
    COXDirSpec m_aFolders[3];
    CProgressDlg* m_pProgress = nullptr;
};
