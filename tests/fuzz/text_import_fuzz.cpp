// Any bytes imported as a text file: a non-empty file becomes one Text object as wide as the applet
// holding the file's text up to its first NUL, which draws; an empty file adds nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "objects/object_node.h"
#include "objects/text_graphic.h"
#include "platform/framework.h"
#include "tests/fuzz/drawing_reach.h"
#include "tests/fuzz/input_file.h"

namespace {

class QuietHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return "/nonexistent"; }
};

CQlyDoc* g_doc = nullptr;

// One applet for the whole run, closed at its end so that its scratch file goes.
CQlyDoc* Applet() {
    static QuietHost host;
    QySetDocHost(&host);
    g_doc = new CQlyDoc;
    g_doc->m_bAutoDelete = FALSE;
    if (!g_doc->OnNewDocument()) __builtin_trap();
    std::atexit([] {
        g_doc->OnCloseDocument();
        delete g_doc;
    });
    return g_doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kFuzzOffscreen;
    static CQlyDoc* doc = Applet();
    const char* path = InputAsFile(data, size);
    if (!path) return 0;
    doc->ImportTextFile(path);
    CObjectNode* node = doc->GetHead()->GetNext();
    if (!node->IsObject()) {
        if (size != 0) __builtin_trap();
        return 0;
    }
    auto* text = dynamic_cast<CTextGraphic*>(node->GetGraphic());
    if (size == 0 || !text || node->GetNext() != doc->GetTail()) __builtin_trap();
    const size_t kept = strnlen(reinterpret_cast<const char*>(data), size);
    if (text->GetText().str() != std::string(reinterpret_cast<const char*>(data), kept)) __builtin_trap();
    if (text->GetRect().Width() != doc->GetAppletFrame().Width()) __builtin_trap();
    {
        FuzzCanvas canvas;
        text->Draw(&canvas.dc);
    }
    node->Unlink();
    delete node;
    return 0;
}
