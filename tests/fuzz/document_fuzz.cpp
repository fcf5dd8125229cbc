// Opens the input as a document file. What opens saves, and the saved file opens again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "platform/framework.h"

namespace {

// Writes the input to a file and opens it as a document; a refused input ends the run there. One
// that opens must save without any message, and the saved file must open again, or the target
// traps.
class QuietHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return "/nonexistent"; }
};

// The process id keeps targets running side by side from overwriting each other's files.
std::string TempPath(const char* tag) { return "/tmp/qy_fuzz_doc_" + std::to_string(getpid()) + tag; }

BOOL Open(const std::string& path, CQlyDoc** out) {
    auto* doc = new CQlyDoc;
    // The document must not delete itself on close, because the callers delete it after
    // OnCloseDocument.
    doc->m_bAutoDelete = FALSE;
    if (!doc->OnOpenDocument(path.c_str())) {
        delete doc;
        return FALSE;
    }
    *out = doc;
    return TRUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietHost host;
    static const bool once = [] {
        QySetDocHost(&host);
        QySetMessageBoxResponder([](const QyShownUI&) { return IDOK; });
        return true;
    }();
    (void)once;
    QyShownLog().clear();
    const std::string input = TempPath(".qly");
    const std::string saved = TempPath("-saved.qly");
    if (FILE* f = fopen(input.c_str(), "wb")) {
        fwrite(data, 1, size, f);
        fclose(f);
    }
    CQlyDoc* doc = nullptr;
    if (Open(input, &doc)) {
        // Messages from opening a damaged input are allowed, so they are dropped before the save
        // is judged.
        QyShownLog().clear();
        if (!doc->OnSaveDocument(saved.c_str()) || !QyShownLog().empty()) __builtin_trap();
        doc->OnCloseDocument();
        delete doc;
        CQlyDoc* again = nullptr;
        if (!Open(saved, &again)) __builtin_trap();
        again->OnCloseDocument();
        delete again;
    }
    unlink(input.c_str());
    unlink(saved.c_str());
    return 0;
}
