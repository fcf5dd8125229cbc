// The exported applet page: how long the player takes for a frame in headless Chromium (a 640 x 480
// applet with 50 animated 64 x 64 objects; the counter "budget" is that time over the 33 ms between
// frames), and how long the export of a 200-object applet takes against writing its pictures alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/applet_page.h"
#include "document/animation_player.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/chromium_pipe.h"
#include "tests/support/scratch_dir_host.h"

namespace {

namespace fs = std::filesystem;

// Times three workloads on generated applets: building and writing the exported page, drawing the
// same cells and saving them as PNG files, and running the page's player in headless Chromium.
// Applet is the shared fixture, which fills a document inside a scratch folder, writes the page
// files there and removes both at the end. The browser benchmark goes through the exported files,
// not the document in memory. Main sets up Qt and the resources before any benchmark creates an
// Applet.
struct Applet {
    std::string dir;
    ScratchDirHost host;
    CQlyDoc* doc = nullptr;

    // count objects of 64 x 64 pixels, each of two cells on a bouncing path, started by Applet Start.
    Applet(int width, int height, int count) {
        char pattern[] = "/tmp/qy_page_bench_XXXXXX";
        dir = mkdtemp(pattern);
        host.m_dir = CString(dir.c_str());
        // The host is a member registered by its address, so an Applet must stay where it was
        // built until the destructor takes the pointer back.
        QySetDocHost(&host);
        doc = new CQlyDoc;
        doc->OnNewDocument();
        doc->SetAppletSize(width, height);
        for (int i = 0; i < count; ++i) {
            // The multipliers scatter the objects the same way on every run, and the modulus keeps
            // each 64-pixel box inside the applet: at width 640, object 6 gets x = 582 % 576 = 6.
            // Both dimensions must exceed 64, since 64 itself would divide by zero.
            const int x = (i * 97) % (width - 64), y = (i * 61) % (height - 64);
            auto shape = std::make_unique<CCircleGraphic>(CRect(x, y, x + 64, y + 64));
            shape->SetFillColor(RGB(i * 40 % 256, i * 90 % 256, 200));
            CObjectNode* node = doc->AddObject(std::move(shape));
            auto settings = std::make_unique<CAnimationSettings>();
            settings->SetCellCount(2);
            settings->SetInterval(33);
            std::vector<POINT> path;
            // The path starts at the shape's centre and moves 6 pixels right per point, while the
            // y offsets wrap at 17: 0, 5, 10, 15, 3, 8, 13, 1.
            for (int k = 0; k < 8; ++k)
                path.push_back(POINT{x + 32 + k * 6, y + 32 + (k * 5) % 17});
            settings->SetPath(int(path.size()), path.data());
            settings->SetFlags(1);
            node->SetAnimation(std::move(settings));
            std::unique_ptr<CAction> play = CreateAction(ACT_PLAY_ANIMATION);
            play->m_nTarget = node->GetId();
            // The cast is unchecked and relies on CreateAction giving a CGeneralAction for this
            // code.
            static_cast<CGeneralAction*>(play.get())->m_nLoops = -1;
            doc->GetStartList()->Append(play);
        }
    }
    ~Applet() {
        // The document closes while its host is still registered, and the folder goes last. No
        // delete follows because m_bAutoDelete was left as constructed, so doc must not be used
        // after this call.
        doc->OnCloseDocument();
        QySetDocHost(nullptr);
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // The page's files, as the export writes them; the page's path.
    std::string Export() const {
        QyAppletPage page;
        QyBuildAppletPage(doc, CString(dir.c_str()), "Bench", "Bench", &page);
        Write(QY_PLAYER_FILE_NAME, QyPlayerScript());
        Write(page.dataName.str(), page.data);
        Write(page.pageName.str(), page.page);
        return dir + "/" + page.pageName.str();
    }
};

void BM_ExportOf200Objects(benchmark::State& state) {
    Applet applet(640, 480, 200);
    for (auto _ : state)
        applet.Export();
}

// The same cells as PNG files of their own, drawn by the same players: the pictures alone.
void BM_PicturesOf200ObjectsAlone(benchmark::State& state) {
    // Set up outside the loop, so only drawing and saving are timed; building and freeing the
    // player chain are inside it.
    Applet applet(640, 480, 200);
    for (auto _ : state) {
        CAnimationPlayer* players = applet.doc->BuildPlayerChain();
        int n = 0;
        for (CAnimationPlayer* p = players; p; p = p->m_pNext) {
            const CMaskedSprite* cell = p->m_pFirstCell;
            for (int i = 0; i < p->m_nCells; ++i, cell = cell->m_pNext) {
                // Taking right and bottom as the size assumes that the cell rectangle starts at 0,
                // 0.
                const int w = p->m_rcCell.right, h = p->m_rcCell.bottom;
                QImage image(w, h, QImage::Format_ARGB32);
                for (int y = 0; y < h; ++y) {
                    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < w; ++x) {
                        const COLORREF c = cell->GetImage()->GetPixel(x, y);
                        // Mask value 0 marks a picture pixel, and any other value becomes fully
                        // transparent. COLORREF holds red in its low byte and QRgb holds blue
                        // there, so the components are repacked: 0x332211 becomes 0xFF112233.
                        row[x] = cell->GetMask()->GetPixel(x, y) == 0
                                     ? qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255)
                                     : 0;
                    }
                }
                // The number runs on across players, so cells do not overwrite each other within
                // an iteration; the next iteration starts at 0 and reuses the names.
                image.save(QString::fromStdString(applet.dir + "/cell" + std::to_string(n++) + ".png"),
                           "PNG");
            }
        }
        CAnimationPlayer::FreeChain(players);
    }
}

void BM_PlayerFrameInChromium(benchmark::State& state) {
    Applet applet(640, 480, 50);
    const std::string page = applet.Export();
    ChromiumPipe browser;
    std::string error;
    if (!browser.Start(&error) || !browser.OpenPage("file://" + page + "#qy-test-clock", 800, 600, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Chained on the ready promise, so the player does not start before the page reports itself
    // ready.
    browser.Evaluate("qyTest.ready.then(() => qyTest.start(0))", &error);
    // 600 timer steps of 17 ms draw 300 frames; every frame is drawn to the end before the next.
    const QString run =
        "(() => { const t = performance.now(); for (let i = 0; i < 600; ++i) { qyTest.advance(17);"
        " qyTest.flush(); } return (performance.now() - t) / 300; })()";
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double ms = browser.Evaluate(run, &error).toDouble();
        // The script returns milliseconds per frame, but the library expects seconds. Under
        // UseManualTime this value replaces the measured wall time, so the cost of the pipe stays
        // out.
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        ++rounds;
    }
    // The registration fixes five iterations, so rounds is not zero here. A mean of 6.6 ms gives a
    // budget of 0.2.
    state.counters["frame_ms"] = total / rounds;
    state.counters["budget"] = total / rounds / 33.0;
    if (!error.empty()) state.SkipWithError(error.c_str());
}

} // namespace

BENCHMARK(BM_ExportOf200Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturesOf200ObjectsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerFrameInChromium)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    // The final 0 keeps a value that is already set, so another platform can be chosen from
    // outside. It has to come before QApplication, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QyInstallResources(QuilloryResources());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
