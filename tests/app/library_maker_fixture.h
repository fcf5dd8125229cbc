// The library maker over library files in a folder of the test's own, with the application object it
// hands libraries to, the progress windows it opens recorded, and file dialogs and message boxes answered.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/library_maker.h"
#include "app/progress_dlg.h"
#include "app/qly_app.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/responder.h"
#include "platform/user/message_queue.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"
#include "tests/images/bmp_fixtures.h"

// Each override notes the call in progress and then passes it on to CLibraryMaker, so the real
// progress window still runs while a test reads what was asked of it.
class RecordingMaker : public CLibraryMaker {
public:
    // One entry for each BeginProgress call, in order; the later steps and the end are booked on
    // the newest entry.
    struct Progress {
        std::string caption;
        int range = 0;
        int steps = 0;
        std::vector<std::string> texts;
        bool completed = false;
        bool ended = false;
    };
    std::vector<Progress> progress;

protected:
    CProgressDlg* BeginProgress(LPCSTR caption, int range) override {
        // The entry is added before the base class runs, so a caption and range are on record
        // whatever window comes back. The two flags are left out of the braces and keep their
        // default of false.
        progress.push_back({caption, range, 0, {}});
        return CLibraryMaker::BeginProgress(caption, range);
    }
    void StepProgress(CProgressDlg* window, const CString* text) override {
        // A step without a window is passed on but not counted, and the empty check keeps back()
        // valid when no BeginProgress came first.
        if (window && !progress.empty()) {
            ++progress.back().steps;
            // Only the file name is kept, because the folder has a random name that no test could
            // compare with.
            if (text) progress.back().texts.push_back(PathFileName(*text).GetString());
        }
        CLibraryMaker::StepProgress(window, text);
    }
    void EndProgress(CProgressDlg* window, BOOL complete) override {
        if (window && !progress.empty()) {
            progress.back().completed = complete;
            progress.back().ended = true;
        }
        CLibraryMaker::EndProgress(window, complete);
    }
};

class LibraryMakerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qy_maker_XXXXXX";
        m_dir = mkdtemp(pattern);
        QyResetResponders();
        m_app = std::make_unique<CQlyApp>();
        m_app->m_strProgramDir = CString(m_dir.c_str());
    }

    // The order matters: the frames go first, while the application object still exists, then
    // waiting messages are delivered. The folder is removed last, once the objects that hold its
    // files are gone.
    void TearDown() override {
        ForgetMaker();
        if (CLibraryMaker* maker = m_app->m_pLibraryMaker) maker->DestroyWindow();
        QyPumpMessages();
        QyResetResponders();
        m_app.reset();
        QyResetMessageQueue();
        std::filesystem::remove_all(m_dir);
    }

    CString PathOf(const std::string& name) const { return CString((m_dir + "/" + name).c_str()); }

    // Made on first use and kept until ForgetMaker clears the pointer, after which the next call
    // makes a fresh one.
    RecordingMaker* Maker() {
        if (!m_maker) m_maker = new RecordingMaker;
        return m_maker;
    }
    // The frame deletes itself with its window; one that never got a window is deleted here.
    void ForgetMaker() {
        if (!m_maker) return;
        if (::IsWindow(m_maker->GetSafeHwnd()))
            m_maker->DestroyWindow();
        else
            delete m_maker;
        m_maker = nullptr;
    }

    // A new library of the default layout, open in the maker.
    RecordingMaker* NewLibrary(const std::string& name = "Made.qyl") {
        RecordingMaker* maker = Maker();
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this method
        // must return one.
        EXPECT_TRUE(maker->NewLibrary(PathOf(name)));
        return maker;
    }

    static void AnswerFileDialog(const CString& path) {
        // The path is captured by value because the responder stays installed after this call,
        // answering every file dialog until another responder replaces it.
        QySetFileDialogResponder([path](CFileDialog& dialog) {
            dialog.QySetChosen({path});
            return TRUE;
        });
    }
    static void CancelFileDialogs() {
        QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
    }
    static void AnswerMessageBoxes(int answer) {
        QySetMessageBoxResponder([answer](const QyShownUI&) { return answer; });
    }
    static std::vector<UINT> MessageIds() {
        std::vector<UINT> ids;
        for (const QyShownUI& shown : QyShownLog())
            if (shown.kind == QyShownUI::MessageBox) ids.push_back(shown.stringId);
        return ids;
    }

    // The bytes of a record, empty when it is absent.
    static std::vector<BYTE> Record(CResFile* library, LONG type, LONG id) {
        const LONG size = library->GetRecordSize(type, id);
        // A size of zero or less covers both an absent and an empty record, so the caller sees the
        // same empty vector for either.
        std::vector<BYTE> bytes;
        if (size <= 0) return bytes;
        void* data = library->ReadRecord(type, id);
        if (!data) return bytes;
        bytes.assign(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
        library->FreeRecord(data);
        return bytes;
    }
    // Cell n is stored under id 256 + n, so cell 1 is record 257; id 256 itself is the sheet.
    static std::vector<BYTE> Cell(CResFile* library, int n) { return Record(library, RT_IMAGEBITS, 256 + n); }
    // Gives 0 by 0 when the record cannot be read as an image; the surface read belongs to the
    // caller and is deleted here.
    static SIZE ImageSize(CResFile* library, LONG id) {
        SIZE size{0, 0};
        if (CDibSurface* image = QyReadImageRecord(library, id)) {
            image->GetSize(&size);
            delete image;
        }
        return size;
    }

    // A one-colour BMP file (color 0x00RRGGBB), 24 bits or 8 bits with a colour table.
    std::string WriteBmp(const std::string& name, int width, int height, DWORD color, int bits = 24) const {
        return WriteFile(name, fixtures::PictureBmp(fixtures::Picture{width, height, {color}}, bits).Build());
    }
    std::string WriteFile(const std::string& name, const std::vector<BYTE>& bytes) const {
        const std::string path = m_dir + "/" + name;
        // Lets the name contain a subfolder that does not exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }

    std::string m_dir;
    std::unique_ptr<CQlyApp> m_app;
    // A plain pointer because the frame deletes itself with its window. A test that closes the
    // window itself must set this to null, or ForgetMaker would touch a deleted object.
    RecordingMaker* m_maker = nullptr;
    TestClock m_clock;  // the progress window's closing pause runs on it
};
