// Run mode, one frame: the tick that steps, restores, draws and shows the sprites, then the paint that
// puts the window on the screen (Qt's offscreen platform here). N animated 64 x 64 sprites on a
// 640 x 480 applet, each moving every frame along a path of its own. Against memcpy of the areas the
// same frame touches, measured from the same frames: the restored rectangles, the three passes of each
// masked sprite, the rectangles copied to the window and the same rectangles once more for the screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/animation_player.h"
#include "document/applet_view.h"
#include "document/dirty_rects.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/base/clock.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSprite = 64, kPathPoints = 32;
constexpr DWORD kFrameMs = 33;
constexpr UINT_PTR kRunTimer = 1105;

class BenchHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    CString m_dir;
};

// The view paints as the program's does: from the frame (in Run mode, the Run buffer).
class BenchView : public CAppletView {
public:
    void OnDraw(CDC* dc) override {
        CRect clip;
        if (dc->GetClipBox(&clip) != NULLREGION) GetQlyDocument()->DrawFrame(dc, &clip, TRUE);
    }
};

// The rectangles of one frame.
struct FrameAreas {
    std::vector<CRect> restored, sprites, shown;
};

class RunningApplet {
public:
    explicit RunningApplet(int sprites) {
        char pattern[] = "/tmp/qy_run_bench_XXXXXX";
        m_folder = mkdtemp(pattern);
        m_host.m_dir = CString(m_folder.c_str());
        QySetDocHost(&m_host);
        m_doc = new CQlyDoc;
        m_doc->m_bAutoDelete = FALSE;
        m_frame.CreateEx(0, nullptr, "Applet", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 60,
                         nullptr, nullptr);
        CRect client;
        m_frame.GetClientRect(&client);
        m_view = new BenchView;
        m_view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), client.Height(),
                         m_frame.m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST));
        m_doc->AddView(m_view);
        m_doc->OnNewDocument();
        m_doc->SetAppletSize(kWidth, kHeight);
        m_view->GetClientRect(&client);
        m_view->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
        m_doc->SetBackground(RGB(255, 255, 255));
        // A few still objects under the sprites.
        for (int k = 0; k < 8; ++k) AddShape(CRect(k * 80, 40 * k, k * 80 + 70, 40 * k + 120), RGB(200, 220 - k * 20, 255), false);
        for (int k = 0; k < sprites; ++k) {
            const int x = (k * 149) % (kWidth - kSprite), y = (k * 83) % (kHeight - kSprite);
            CObjectNode* node = AddShape(CRect(x, y, x + kSprite, y + kSprite), RGB(k * 37 % 256, 90, 200), true);
            std::vector<POINT> path;
            for (int p = 0; p < kPathPoints; ++p)
                path.push_back(POINT{x + kSprite / 2 + 3 * (p < kPathPoints / 2 ? p : kPathPoints - p),
                                     y + kSprite / 2 + (p % 8)});
            auto settings = std::make_unique<CAnimationSettings>();
            settings->SetCellCount(2);
            settings->SetInterval(static_cast<int>(kFrameMs));
            settings->SetPath(kPathPoints, path.data());
            node->SetAnimation(std::move(settings));
            std::unique_ptr<CAction> play = CreateAction(ACT_PLAY_ANIMATION);
            play->m_nTarget = node->GetId();
            static_cast<CGeneralAction*>(play.get())->m_nLoops = -1;
            m_doc->GetStartList()->Append(play);
        }
        m_doc->StartRun();
        // The benchmark gives the frames their ticks itself.
        m_view->KillTimer(kRunTimer);
        Paint();
    }
    ~RunningApplet() {
        m_doc->StopRun();
        m_doc->OnCloseDocument();
        delete m_doc;
        m_frame.DestroyWindow();
        QyPumpMessages();
        QySetDocHost(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    void Tick() {
        m_clock.Advance(kFrameMs);
        m_doc->RunTick();
    }
    // What Qt has to repaint goes out now.
    static void Paint() { QCoreApplication::sendPostedEvents(); }

    // The frame the next tick makes, without making it: each moving sprite's rectangle before the
    // step is restored, its new one drawn, and both shown.
    FrameAreas NextAreas() {
        std::vector<CRect> before;
        for (CAnimationPlayer* p = m_doc->GetPlayers(); p; p = p->m_pNext) before.push_back(p->GetDrawnRect());
        Tick();
        Paint();
        FrameAreas areas;
        CDirtyRectList restored, shown;
        const CRect applet(0, 0, kWidth, kHeight);
        size_t i = 0;
        for (CAnimationPlayer* p = m_doc->GetPlayers(); p; p = p->m_pNext, ++i) {
            restored.Add(before[i]);
            shown.Add(before[i]);
            shown.Add(p->GetDrawnRect());
            CRect drawn;
            if (drawn.IntersectRect(p->GetDrawnRect(), applet)) areas.sprites.push_back(drawn);
        }
        auto clipped = [&](const CDirtyRectList& list, std::vector<CRect>& out) {
            for (int k = 0; k < list.GetCount(); ++k) {
                CRect r;
                if (r.IntersectRect(list.Get(k), applet)) out.push_back(r);
            }
        };
        clipped(restored, areas.restored);
        clipped(shown, areas.shown);
        return areas;
    }

private:
    CObjectNode* AddShape(const CRect& r, COLORREF fill, bool round) {
        std::unique_ptr<CShapeGraphic> shape;
        if (round) shape = std::make_unique<CCircleGraphic>(r);
        else shape = std::make_unique<CRectGraphic>(r);
        shape->SetFillColor(fill);
        auto* node = new CObjectNode;
        node->SetGraphic(std::move(shape));
        node->SetId(m_doc->TakeNextId());
        node->SetDefaultName();
        node->InsertAfter(m_doc->GetHead());
        return node;
    }

    std::string m_folder;
    BenchHost m_host;
    TestClock m_clock{1000};
    CQlyDoc* m_doc = nullptr;
    CWnd m_frame;
    BenchView* m_view = nullptr;
};

struct Program {
    std::unique_ptr<CWinApp> app;
    Program() {
        QyInstallResources(QuilloryResources());
        app = std::make_unique<CWinApp>("Quillory");
    }
};

void BM_TickAndPaint(benchmark::State& state) {
    static Program program;
    RunningApplet applet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        applet.Tick();
        RunningApplet::Paint();
    }
}

// One copy of 32-bit pixels from a surface of the applet's size to another, row by row.
void CopyRect(const CRect& r, const uint32_t* from, uint32_t* to) {
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(to + static_cast<size_t>(y) * kWidth + r.left, from + static_cast<size_t>(y) * kWidth + r.left,
                    static_cast<size_t>(r.Width()) * 4);
}

void BM_TouchedMemcpy(benchmark::State& state) {
    static Program program;
    std::vector<FrameAreas> frames;
    {
        RunningApplet applet(static_cast<int>(state.range(0)));
        for (int f = 0; f < kPathPoints; ++f) frames.push_back(applet.NextAreas());
    }
    std::vector<uint32_t> frame(kWidth * kHeight, 0xFFFFFF), run(frame), window(frame), screen(frame);
    size_t f = 0;
    double bytes = 0;
    for (auto _ : state) {
        const FrameAreas& a = frames[f];
        f = (f + 1) % frames.size();
        for (const CRect& r : a.restored) CopyRect(r, frame.data(), run.data());
        for (const CRect& r : a.sprites)
            for (int pass = 0; pass < 3; ++pass) CopyRect(r, frame.data(), run.data());
        for (const CRect& r : a.shown) CopyRect(r, run.data(), window.data());
        for (const CRect& r : a.shown) CopyRect(r, window.data(), screen.data());
        benchmark::ClobberMemory();
    }
    for (const FrameAreas& a : frames) {
        for (const CRect& r : a.restored) bytes += 4.0 * r.Width() * r.Height();
        for (const CRect& r : a.sprites) bytes += 12.0 * r.Width() * r.Height();
        for (const CRect& r : a.shown) bytes += 8.0 * r.Width() * r.Height();
    }
    state.counters["touched_bytes_per_frame"] = bytes / static_cast<double>(frames.size());
}

// One whole frame's memcpy, for scale.
void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(kWidth * kHeight, 0xFFFFFF), to(from);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_TickAndPaint)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchedMemcpy)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
