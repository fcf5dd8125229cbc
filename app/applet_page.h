// The applet page that Export To Java writes: an HTML page that plays the applet in a browser, the
// applet's data as a script beside it, the player script (our own, built into the program) and the
// sounds that the applet's actions play. Nothing of the document becomes markup or script: every
// name and text reaches the page as escaped data.
#pragma once

#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CQlyDoc;

// The player's file name in the export folder.
inline constexpr char QY_PLAYER_FILE_NAME[] = "quillory-player.js";

struct QyAppletSound {
    CString source;   // the path the action names
    CString fileName; // the copy's name beside the page
};

// Every file of one applet page but the player.
struct QyAppletPage {
    CString pageName; // "<stem>.html"
    CString dataName; // "<stem>.applet.js"
    std::string page;
    std::string data;
    // Each sound that exists once, under a name of its own in the folder.
    std::vector<QyAppletSound> sounds;
};

// The page of the document for the folder, under the file stem (already a clean file name) and title;
// FALSE when the applet's pictures cannot be drawn.
BOOL QyBuildAppletPage(CQlyDoc* doc, const CString& folder, const CString& title, const CString& stem,
                       QyAppletPage* out);

// Whether the two paths name one file.
bool QySameFile(const CString& a, const CString& b);

// The player script as the page loads it.
std::string QyPlayerScript();

// A text as a JavaScript string literal that no HTML parser sees as markup: quotes, backslashes, "<",
// ">", "&", controls and every character outside ASCII are escaped.
std::string QyScriptString(const CString& text);
