// The exported applet page against Run mode: one applet played both ways, in the editor's view on the
// test clock and in headless Chromium on the page's test clock, with the same clicks at the same ticks.
// Frames are compared pixel for pixel outside the input boxes; the note and the field as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "app/java_export_job.h"
#include "document/qly_doc.h"
#include "images/utilities.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value_action.h"
#include "objects/animation_settings.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "objects/text_graphic.h"
#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/framework/controls.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "tests/images/gif_fixtures.h"
#include "tests/support/chromium_pipe.h"
#include "view_window.h"

namespace {

namespace fs = std::filesystem;

// Builds one applet in the editor, exports it as a page and plays both side by side, checking that
// they look and behave alike. Neither side runs on real time: the view reads a test clock, the
// page has its own, and the test moves both by the same step. At a given step a click goes to both
// sides first, then the frames, note and field are compared, and then time advances. Export has to
// come before the browser opens the page, and both sides must start at the same tick for the later
// comparisons to mean anything.
constexpr int WIDTH = 200, HEIGHT = 150;
// Given both to the view's test clock and to the page's start call, so tick counts can be compared
// directly.
constexpr DWORD START_TICK = 5000;
// Step n is compared at tick 5000 + 17n, so the last check, at step 90, happens at tick 6530.
constexpr DWORD TIMER_STEP = 17;

// The cast is unchecked, so the type must be one for which CreateAction makes a CGeneralAction.
std::unique_ptr<CAction> General(LONG type, LONG target, LONG loops = 0, LONG time = 0,
                                 const char* text = "") {
    std::unique_ptr<CAction> action = CreateAction(type);
    auto* g = static_cast<CGeneralAction*>(action.get());
    g->m_nTarget = target;
    g->m_nLoops = loops;
    g->m_nTime = time;
    g->m_szText = text;
    return action;
}

// One operand is a stored value named by its id, the other a literal number. The literal's side
// gets id 0: adding "1" puts the literal first and the counter second, while the If puts the
// counter first and "2" second. The type must create a CValueAction, as the cast is unchecked.
std::unique_ptr<CAction> ValueStep(LONG type, LONG firstId, LONG secondId, const char* literal,
                                   BOOL literalFirst) {
    std::unique_ptr<CAction> action = CreateAction(type);
    auto* v = static_cast<CValueAction*>(action.get());
    v->m_nFirstId = firstId;
    v->m_nSecondId = secondId;
    CValue& constant = literalFirst ? v->m_valFirst : v->m_valSecond;
    // The kind is set before the text is read, so the constant is already a number when it
    // receives its literal.
    constant.Reset(CValue::KIND_NUMBER);
    constant.FromConstantText(literal);
    return action;
}

// Taking the pointer by value makes the caller give up the action. A failed assertion leaves this
// helper alone, so the calling function carries on.
void Append(CActionList* list, std::unique_ptr<CAction> action) {
    ASSERT_TRUE(list->Append(action));
}

// An empty path is not passed on, which leaves the new settings with the path they were created
// with. Bouncing is flag bit 1.
std::unique_ptr<CAnimationSettings> Settings(int cells, int interval, std::vector<POINT> path, BOOL bounce) {
    auto settings = std::make_unique<CAnimationSettings>();
    settings->SetCellCount(cells);
    settings->SetInterval(interval);
    if (!path.empty()) settings->SetPath(int(path.size()), path.data());
    settings->SetFlags(bounce ? 1 : 0);
    return settings;
}

// A 12 x 10 GIF of three images with a transparent colour, each a different pattern.
std::string WalkingGif() {
    fixtures::GifBuilder gif(12, 10,
                             {RGB(200, 30, 30), RGB(20, 160, 40), RGB(30, 40, 210), RGB(255, 0, 255)});
    // Every fourth diagonal uses colour index 3, and the other pixels form bands four wide from
    // indices 0 to 2. Both patterns shift with the image number: in image 1 the pixel at x 5, y 0
    // has (5 + 0 + 1) % 4 = 2, so it is not on a diagonal and gets index (1 + 1) % 3 = 2.
    for (int image = 0; image < 3; ++image) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                pixels.push_back(uint8_t((x + y + image) % 4 == 0 ? 3 : (x / 4 + image) % 3));
        gif.Control(1, 10, 3).Image(0, 0, 12, 10, pixels, {}, false, 2);
    }
    const fixtures::Bytes bytes = gif.Trailer();
    return std::string(bytes.begin(), bytes.end());
}

class AppletPageBrowserTest : public ViewWindowTest<ScratchDirHost> {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        SizeAppletInFrame(WIDTH, HEIGHT);
        m_doc->SetBackground(RGB(224, 236, 248));
    }
    void TearDown() override {
        // The dialog responder is global, so it is cleared here as well in case a test ended while
        // one was still set.
        QyResetResponders();
        ViewWindowTest::TearDown();
    }

    // The document takes over the graphic. The returned node is a plain pointer for setting up
    // animations and actions, not for deleting.
    CObjectNode* Add(std::unique_ptr<CGraphic> graphic) { return m_doc->AddObject(std::move(graphic)); }
    template <class Shape> CObjectNode* AddShape(const RECT& r, COLORREF fill) {
        auto shape = std::make_unique<Shape>(r);
        shape->SetFillColor(fill);
        return Add(std::move(shape));
    }

    // The applet: an animated GIF bouncing along a path, a still button with a click list, a text, an
    // animated group, an object hidden at start and shown by the click, a counter in a text field that
    // the click raises with a wait between, an If on the counter and scrolling notes.
    void BuildApplet() {
        auto text = std::make_unique<CTextGraphic>(CRect(8, 6, 120, 26));
        // The plain pointer is taken before ownership moves to the document, because the text is
        // set only after the graphic has been added.
        CTextGraphic* label = text.get();
        Add(std::move(text));
        label->SetText("Press the red box", m_view);

        CObjectNode* button = AddShape<CRectGraphic>({20, 100, 60, 130}, RGB(220, 40, 40));
        CObjectNode* hidden = AddShape<CCircleGraphic>({70, 60, 92, 82}, RGB(250, 220, 0));
        hidden->SetAnimation(Settings(1, 100, {}, FALSE));

        CObjectNode* square = AddShape<CRectGraphic>({130, 20, 150, 40}, RGB(0, 90, 200));
        CObjectNode* circle = AddShape<CCircleGraphic>({145, 30, 168, 53}, RGB(0, 170, 90));
        // Selecting the square and then marking the circle makes a selection of two, which the
        // group command works on.
        m_doc->SelectNode(square);
        circle->SetSelected(TRUE);
        m_doc->OnObjectsGroup();
        // The newest object is expected right after the head of the list. The kind check catches a
        // group command that made nothing, in which case this would be some other node.
        CObjectNode* group = m_doc->GetHead()->GetNext();
        ASSERT_TRUE(group->GetKind() == NODE_KIND_GROUP);
        const CRect box = group->GetVisibleRect();
        // All three points use the group's own centre for x, so it moves straight up and down
        // between y 40 and y 100.
        group->SetAnimation(Settings(
            1, 90, {{box.CenterPoint().x, 40}, {box.CenterPoint().x, 70}, {box.CenterPoint().x, 100}}, TRUE));

        const std::string gifPath = m_dir + "/walk.gif";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the import reads it.
        std::ofstream(gifPath, std::ios::binary) << WalkingGif();
        m_doc->ImportImageFile(CString(gifPath.c_str()), static_cast<int>(PathKind(".gif")));
        CObjectNode* walker = m_doc->GetHead()->GetNext();
        // The import is expected to have given the picture an animation of its own. The path and
        // flag below are added to it instead of replacing it.
        ASSERT_NE(walker->GetAnimation(), nullptr);
        std::vector<POINT> path;
        // Gives five points at x 20, 60, 100, 140 and 180. The one at 140 falls within the group's
        // width of 130 to 168, so the two moving objects can overlap and their drawing order
        // matters.
        for (int x = 20; x <= 180; x += 40)
            path.push_back(POINT{x, 72});
        walker->GetAnimation()->SetPath(int(path.size()), path.data());
        walker->GetAnimation()->SetFlags(1);

        CValue zero;
        zero.Reset(CValue::KIND_NUMBER);
        CNamedValue* count = m_doc->AddValue("Count", zero);
        auto field = std::make_unique<CTextField>(CRect(120, 110, 190, 135));
        field->BindValue(count->m_nId);
        Add(std::move(field));

        CActionList* start = m_doc->GetStartList();
        Append(start, General(ACT_HIDE, hidden->GetId()));
        Append(start, General(ACT_SCROLL_NOTE, 0, 0, 0, "Hello page"));
        Append(start, General(ACT_PLAY_ANIMATION, walker->GetId(), -1));
        Append(start, General(ACT_MOVE, group->GetId(), -1));

        // The actions after the wait are held back, so the circle appears before the counter
        // changes. "Three!" stands inside the If and needs a counter above 2, while "+" follows
        // the end of the If and is added on each click.
        CActionList* click = button->GetClickList();
        Append(click, General(ACT_SHOW, hidden->GetId()));
        auto wait = General(ACT_WAIT, 0, 0, 120);
        Append(click, std::move(wait));
        Append(click, ValueStep(ACT_ADD, 0, count->m_nId, "1", TRUE));
        Append(click, ValueStep(ACT_IF_MORE, count->m_nId, 0, "2", FALSE));
        Append(click, General(ACT_SCROLL_NOTE, 0, 0, 0, "Three!"));
        Append(click, General(ACT_END_IF, 0));
        Append(click, General(ACT_SCROLL_NOTE, 1, 0, 0, "+"));
        m_doc->SelectNode(nullptr);
        // Must match the rectangle given to the text field, as the frame comparison leaves out
        // exactly these pixels.
        m_fieldRect = CRect(120, 110, 190, 135);
    }

    std::string ExportPage() {
        const std::string folder = m_dir + "/page";
        fs::create_directories(folder);
        // Answers the folder picker that the export opens. The folder is captured by value because
        // the responder is stored outside this function, and it is removed as soon as the export
        // returns.
        QySetDialogResponder([folder](CDialog& dialog) -> UINT {
            dialog.SetDlgItemText(IDC_PICKER_FOLDER_EDIT, folder.c_str());
            return IDOK;
        });
        CJavaExportJob job;
        EXPECT_EQ(job.Export(m_doc.get(), nullptr), 0);
        QyResetResponders();
        return job.m_strPagePath.str();
    }

    // The view's pixels as RGBA rows from the top.
    std::vector<uint8_t> ViewFrame() {
        // Reads what is actually on the view. Colours are taken apart by channel because COLORREF
        // keeps red in its lowest byte, and alpha is fixed at 255 as it has none. The result is
        // 200 * 150 * 4 = 120000 bytes.
        CClientDC dc(m_view);
        std::vector<uint8_t> out;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                out.insert(out.end(), {GetRValue(c), GetGValue(c), GetBValue(c), 255});
            }
        return out;
    }

    CRect m_fieldRect;
    TestClock m_clock{START_TICK};
};

void SaveFrame(const std::vector<uint8_t>& rgba, const std::string& path) {
    // QImage uses the buffer without copying it, which is fine here because the image is saved and
    // gone before the vector can be.
    QImage(rgba.data(), WIDTH, HEIGHT, WIDTH * 4, QImage::Format_RGBA8888).save(QString::fromStdString(path));
}

TEST_F(AppletPageBrowserTest, ThePagePlaysTheAppletAsRunModeDoes) {
    BuildApplet();
    const std::string page = ExportPage();
    ASSERT_FALSE(page.empty());

    ChromiumPipe browser;
    std::string error;
    ASSERT_TRUE(browser.Start(&error)) << "chromium must be installed: " << error;
    ASSERT_TRUE(browser.OpenPage("file://" + page + "#qy-test-clock", 400, 300, &error)) << error;
    // Waits for the page to be ready before starting its clock. The result is the applet's
    // position in the page, which is added to mouse coordinates so that both sides are clicked at
    // the same applet point.
    const QJsonObject origin =
        browser.Evaluate(QString("qyTest.ready.then(() => qyTest.start(%1))").arg(START_TICK), &error)
            .toObject();
    ASSERT_TRUE(error.empty()) << error << (browser.m_exceptions.empty() ? "" : browser.m_exceptions[0]);
    const int left = origin["x"].toInt(), top = origin["y"].toInt();

    // The random sequence is restarted before the run begins, so that the run does not depend on
    // numbers drawn earlier.
    RestartRandomSequence();
    m_doc->StartRun();
    ASSERT_EQ(m_doc->GetMode(), MODE_RUN);

    auto mouse = [&](const char* type, int x, int y) {
        QJsonObject event{
            {"type", type}, {"x", left + x}, {"y", top + y}, {"button", "left"}, {"clickCount", 1}};
        if (QString(type) == "mouseMoved") event["button"] = "none";
        browser.Call("Input.dispatchMouseEvent", event, &error);
    };
    // No time passes between the two halves: the view and the page both get move, press and
    // release at the same tick.
    auto click = [&](int x, int y) {
        m_view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        mouse("mouseMoved", x, y);
        mouse("mousePressed", x, y);
        mouse("mouseReleased", x, y);
    };
    auto compare = [&](int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Checks the clocks first, since a difference in time would explain any differing pixels
        // below.
        EXPECT_EQ(browser.Evaluate("qyTest.now()", &error).toDouble(), double(GetTickCount()));
        const QByteArray bytes =
            QByteArray::fromBase64(browser.Evaluate("qyTest.frame()", &error).toString().toLatin1());
        const std::vector<uint8_t> shown(bytes.begin(), bytes.end()), expected = ViewFrame();
        // The pixel loop indexes both buffers by the same offset, so unequal sizes must stop the
        // comparison. It leaves this lambda, not the test.
        ASSERT_EQ(shown.size(), expected.size()) << error;
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                if (m_fieldRect.PtInRect(CPoint(x, y))) continue;
                // Rows run from the top with four bytes per pixel: x 40, y 115 starts at (115 *
                // 200 + 40) * 4 = 92160.
                const size_t i = (size_t(y) * WIDTH + x) * 4;
                if (std::equal(&shown[i], &shown[i] + 4, &expected[i])) continue;
                if (differing++ == 0) firstX = x, firstY = y;
            }
        // Frames are written when they differ, or at every check if the environment variable is
        // set.
        if (differing || getenv("QY_KEEP_FRAMES")) {
            SaveFrame(shown, "/tmp/qy_page_frame_" + std::to_string(step) + ".png");
            SaveFrame(expected, "/tmp/qy_run_frame_" + std::to_string(step) + ".png");
        }
        EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
        CString note;
        m_host.GetStatusText(note);
        EXPECT_EQ(browser.Evaluate("qyTest.note()", &error).toString().toStdString(), note.str());
        CString field;
        ASSERT_NE(m_doc->GetInputBoxes(), nullptr);
        m_doc->GetInputBoxes()->GetEdit()->GetWindowText(field);
        EXPECT_EQ(browser.Evaluate("qyTest.fields()[0]", &error).toString().toStdString(), field.str());
    };

    const std::vector<int> clicks = {12, 40, 70};
    // Steps 13, 41 and 71 come one step after a click. Step 12 is both a click and a check, so it
    // shows the state before any time has passed since the click.
    const std::vector<int> checks = {0, 5, 12, 13, 20, 41, 55, 71, 90};
    for (int step = 0; step <= 90; ++step) {
        if (std::find(clicks.begin(), clicks.end(), step) != clicks.end()) click(40, 115);
        if (std::find(checks.begin(), checks.end(), step) != checks.end()) compare(step);
        // Moving the clock alone does not run the view's timers, so messages are pumped before the
        // page is advanced by the same amount.
        m_clock.Advance(TIMER_STEP);
        QyPumpMessages();
        browser.Evaluate(QString("qyTest.advance(%1)").arg(TIMER_STEP), &error);
    }
    EXPECT_TRUE(error.empty()) << error;
    // The first exception is read only when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(browser.m_exceptions.empty()) << browser.m_exceptions[0];
    CString note;
    m_host.GetStatusText(note);
    // The third click raises the counter to 3, so "Three!" is written first. The "+" that follows
    // then pushes out the leading T, and the note keeps its six characters.
    EXPECT_EQ(note.str(), "hree!+");
    m_doc->StopRun();
}

} // namespace
