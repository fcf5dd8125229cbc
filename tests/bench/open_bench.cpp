// Opening a document and drawing its first frame, against a plain read of the same bytes. The
// document: 200 objects on a 640 x 480 applet, 100 of them pictures cut from 20 images (half keyed
// out by a colour, half drawn at another size than their own), 100 shapes of which half move along
// paths of 40 points. A second document holds 50 blocks of wrapped text in a few fonts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "objects/animation_settings.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_graphic.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"

namespace {

// Generates two documents, saves them in a scratch folder, and times opening each from its file
// and drawing one frame; a bare read of the first file gives the lower bound. TheFixture does the
// setup once, on first use: resources, host and application object come before the documents are
// made. Pictures reach their container through the host's list of open documents, so a document
// with pictures has to be in that list while it is in use.
constexpr int kWidth = 640, kHeight = 480;
constexpr int kImages = 20, kPictures = 100, kShapes = 100, kPathPoints = 40, kTexts = 50;

// The open documents, as the application keeps them, so that pictures find their container.
class BenchHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    CResFile* FindContainerOfObject(const CGraphic* graphic) override {
        // Asks the open documents in turn and returns the container of the first whose object list
        // holds the graphic, or null when none does.
        for (CQlyDoc* doc : m_docs)
            if (doc->GetHead()->FindByGraphic(graphic)) return doc->GetContainerFile();
        return nullptr;
    }
    CString m_dir;
    std::vector<CQlyDoc*> m_docs;
};

// A maker of the document: imported pictures go in as the Import command puts them.
class MakerDoc : public CQlyDoc {
public:
    using CQlyDoc::AddImportedImage;
};

struct Fixture {
    std::string folder;
    std::string path, textPath;
    BenchHost host;
    std::unique_ptr<CWinApp> app;

    Fixture() {
        char pattern[] = "/tmp/qy_open_bench_XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/bench.qly";
        textPath = folder + "/text.qly";
        QyInstallResources(QuilloryResources());
        host.m_dir = CString(folder.c_str());
        QySetDocHost(&host);
        app = std::make_unique<CWinApp>("Quillory");
        Make();
        MakeText();
    }
    ~Fixture() {
        QySetDocHost(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Gives a new node its id and name and links it directly behind the head, so nodes placed
    // later stand earlier in the list. The callers hand over a raw pointer and do not delete the
    // node afterwards.
    static void Place(CObjectNode* node, CQlyDoc* doc) {
        node->SetId(doc->TakeNextId());
        node->SetDefaultName();
        node->InsertAfter(doc->GetHead());
    }

    void Make() {
        MakerDoc doc;
        // The document lives on the stack, so closing it must not delete it.
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        host.m_docs.push_back(&doc);
        doc.SetAppletSize(kWidth, kHeight);
        std::vector<CObjectNode*> images;
        for (int i = 0; i < kImages; ++i) {
            // As 5 and 4 share no factor, the 20 images all differ in size: image 7 is 48 + 16 =
            // 64 wide and 40 + 18 = 58 high.
            const int w = 48 + 8 * (i % 5), h = 40 + 6 * (i % 4);
            CDibSurface surface;
            surface.Create(w, h, 32, TRUE);
            auto* bits = static_cast<DWORD*>(surface.GetBits());
            const int stride = surface.GetInfo()->biWidth;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // A disc on white, so that a white key leaves the corners out.
                    const int dx = 2 * x - w, dy = 2 * y - h;
                    // Doubled coordinates measure from the centre without fractions. For a 64 x 58
                    // image the limit is 3712: the centre gives 0 and is coloured, while the
                    // corner gives 4096 + 3364 = 7460 and stays white. The mask keeps the top byte
                    // of the pixel clear.
                    bits[y * stride + x] = dx * dx + dy * dy < w * h ? DWORD(i * 0x0B0D11 + x * 0x030000 + y * 3) & 0xFFFFFF
                                                                     : 0xFFFFFF;
                }
            const int id = 128 + i;
            // The record is written first because AddImportedImage receives only its id.
            doc.WriteImageRecord(&surface, id);
            images.push_back(doc.AddImportedImage(id, 1));
        }
        for (int k = kImages; k < kPictures; ++k) {
            // The index stays below 20, so only the imported originals are cloned: picture 45
            // copies image 5. Ownership leaves the smart pointer here, and Place links the clone
            // into the document.
            CObjectNode* node = images[static_cast<size_t>(k % kImages)]->Clone().release();
            Place(node, &doc);
            images.push_back(node);
        }
        for (int k = 0; k < kPictures; ++k) {
            CObjectNode* node = images[static_cast<size_t>(k)];
            const CRect r = node->GetGraphic()->GetRect();
            // Spreads the pictures in a repeatable pattern: picture 10 lands at 970 % 560 = 410
            // and 610 % 400 = 210.
            const int x = (k * 97) % (kWidth - 80), y = (k * 61) % (kHeight - 80);
            // Pictures 1, 5, 9 and so on become 12 pixels larger than their image in both
            // directions. They are all odd, so none of them also gets the key colour, which goes
            // to the even ones.
            const int grow = k % 4 == 1 ? 12 : 0;
            node->GetGraphic()->SetRect(x, y, x + r.Width() + grow, y + r.Height() + grow);
            if (k % 2 == 0) node->SetKeyColor(RGB(255, 255, 255));
        }
        for (int k = 0; k < kShapes; ++k) {
            const int x = (k * 53) % (kWidth - 60), y = (k * 37) % (kHeight - 60);
            const CRect r(x, y, x + 40, y + 30);
            std::unique_ptr<CShapeGraphic> shape;
            if (k % 2) shape = std::make_unique<CCircleGraphic>(r);
            else shape = std::make_unique<CRectGraphic>(r);
            shape->SetFillColor(RGB(k * 2, 255 - k * 2, 128));
            auto* node = new CObjectNode;
            node->SetGraphic(std::move(shape));
            Place(node, &doc);
            // Even shapes are the rectangles, so these move and the circles stand still. The path
            // starts at the rectangle's centre and goes 5 pixels right per point, reaching 195
            // after 40 points, while y climbs by 3 from 0 to 18 and drops back.
            if (k % 2 == 0) {
                std::vector<POINT> path;
                for (int p = 0; p < kPathPoints; ++p) path.push_back(POINT{x + 20 + p * 5, y + 15 + (p % 7) * 3});
                auto settings = std::make_unique<CAnimationSettings>();
                settings->SetCellCount(1);
                settings->SetInterval(100);
                settings->SetPath(kPathPoints, path.data());
                node->SetAnimation(std::move(settings));
            }
        }
        if (!doc.OnSaveDocument(path.c_str())) fprintf(stderr, "cannot save the document\n");
        doc.OnCloseDocument();
        // The list holds the address of a local document, so it must be emptied before this method
        // returns.
        host.m_docs.clear();
    }

    void MakeText() {
        // Not entered in the host's list, as this document has no pictures that would look for a
        // container.
        CQlyDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        doc.SetAppletSize(kWidth, kHeight);
        for (int k = 0; k < kTexts; ++k) {
            // x stays below 440 and the widest block is 120 + 80 = 200, so the blocks fit the
            // applet's width.
            const int x = (k * 71) % (kWidth - 200), y = (k * 43) % (kHeight - 60);
            auto text = std::make_unique<CTextGraphic>(RECT{x, y, x + 120 + k % 3 * 40, y + 1});
            LOGFONT font{};
            // A negative height asks for a character height rather than a cell height. The sizes
            // 10, 14, 18 and 22 go with k % 4 and the weight with k % 2, so there are four
            // combinations: 10 and 18 are normal, 14 and 22 bold.
            font.lfHeight = -(10 + k % 4 * 4);
            font.lfWeight = k % 2 ? 700 : 400;
            text->SetFont(&font, RGB(k * 5, 0, 255 - k * 5), nullptr);
            text->SetText(CString("Some words to wrap inside the block, and a few more of them"), nullptr);
            auto* node = new CObjectNode;
            node->SetGraphic(std::move(text));
            Place(node, &doc);
        }
        if (!doc.OnSaveDocument(textPath.c_str())) fprintf(stderr, "cannot save the text document\n");
        doc.OnCloseDocument();
    }
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// Each iteration opens the document at path and draws its first frame as the view asks for it: the
// whole applet into a surface of the screen's kind.
void OpenAndDrawEach(const std::string& path, BenchHost& host, benchmark::State& state) {
    CDibSurface screen;
    screen.Create(kWidth, kHeight, 32, TRUE);
    CDC* target = screen.GetDC(nullptr);
    for (auto _ : state) {
        auto* doc = new CQlyDoc;
        // Keeps closing and deleting as separate steps, so that both can be done below while the
        // clock is stopped.
        doc->m_bAutoDelete = FALSE;
        // Listed before it is opened, so that pictures can find their container during loading and
        // drawing.
        host.m_docs.push_back(doc);
        if (!doc->OnOpenDocument(path.c_str())) state.SkipWithError("cannot open the document");
        const RECT all{0, 0, kWidth, kHeight};
        doc->DrawFrame(target, &all, FALSE);
        // Only opening and drawing count. The list is emptied before timing resumes, so the next
        // iteration does not search a deleted document.
        state.PauseTiming();
        doc->OnCloseDocument();
        delete doc;
        host.m_docs.clear();
        state.ResumeTiming();
    }
    screen.ReleaseDC();
}

void BM_OpenAndFirstFrame(benchmark::State& state) {
    Fixture& f = TheFixture();
    OpenAndDrawEach(f.path, f.host, state);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}

void BM_OpenAndFirstFrameOfText(benchmark::State& state) {
    Fixture& f = TheFixture();
    OpenAndDrawEach(f.textPath, f.host, state);
}

void BM_PlainRead(benchmark::State& state) {
    Fixture& f = TheFixture();
    // Allocated once outside the loop, so an iteration times only opening, reading and closing the
    // file.
    std::vector<char> buffer(std::filesystem::file_size(f.path));
    for (auto _ : state) {
        const int fd = open(f.path.c_str(), O_RDONLY);
        size_t done = 0;
        // A read may return fewer bytes than requested, so it repeats until the buffer is full and
        // stops early at the end of the file or on an error.
        while (done < buffer.size()) {
            const ssize_t n = read(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
}

}  // namespace

BENCHMARK(BM_OpenAndFirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndFirstFrameOfText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);
