// Any bytes as the applet defaults file "qy_prefs": the record read is the file's, or the built-in one
// written back in place of a file that holds none; its URL always ends inside its field; reading it
// again gives the same record; and a new document takes it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/qly_app.h"
#include "document/doc_host.h"
#include "document/doc_records.h"
#include "document/qly_doc.h"
#include "platform/framework.h"
#include "tests/fuzz/run_folder.h"

namespace {

// New documents take the record just read.
class DefaultsHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return "/nonexistent"; }
    void LoadAppletDefaults(APPLETDEFAULTS* record) override {
        std::memcpy(record, m_record, sizeof *record);
    }
    LONG m_record[QY_APPLET_DEFAULTS_SLOTS] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQlyApp* app = [] {
        auto* made = new CQlyApp;
        made->m_strProgramDir = CString(FuzzRunFolder().c_str());
        return made;
    }();
    static DefaultsHost host;
    QySetDocHost(&host);
    FuzzRunFile("qy_prefs", data, size);
    app->LoadAppletDefaults(host.m_record);
    const char* url = reinterpret_cast<const char*>(host.m_record) + offsetof(APPLETDEFAULTS, url);
    if (!std::memchr(url, 0, APPLET_URL_BYTES)) __builtin_trap();
    LONG again[QY_APPLET_DEFAULTS_SLOTS];
    app->LoadAppletDefaults(again);
    if (std::memcmp(again, host.m_record, QY_APPLET_DEFAULTS_SIZE) != 0) __builtin_trap();

    auto* doc = new CQlyDoc;
    doc->m_bAutoDelete = FALSE;
    if (!doc->OnNewDocument()) __builtin_trap();
    if (doc->GetURL().GetLength() >= APPLET_URL_BYTES) __builtin_trap();
    doc->OnCloseDocument();
    delete doc;
    return 0;
}
