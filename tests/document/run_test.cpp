// Run mode: starting and stopping, frames on the timer, clicks, mouse moves and keys, and what the
// actions do to players, values and the note.
#include <memory>

#include "doc_fixture.h"
#include "document/animation_player.h"
#include "images/dib_surface.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value_action.h"
#include "objects/animation_settings.h"
#include "platform/base/clock.h"
#include "tests/interactivity/add_action.h"
#include "tests/interactivity/make_value.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

CValue Number(const char* text) { return MakeValue(CValue::KIND_NUMBER, text); }

// Arithmetic on a named value by a literal, or an If between a named value and a literal.
CValueAction* AddValueAction(CActionList* list, LONG type, LONG firstId, const char* first, LONG secondId,
                             const char* second) {
    // An operand is either a literal, with id 0, or a named value, with a null literal. For
    // arithmetic the first operand is the source and the second id the target: (ACT_ADD, 0, "1",
    // id, nullptr) adds 1 to that value.
    auto* action = Add<CValueAction>(list, type);
    action->m_nFirstId = firstId;
    action->m_nSecondId = secondId;
    if (first) action->m_valFirst = Number(first);
    if (second) action->m_valSecond = Number(second);
    return action;
}

// A list step that ends Run mode by its code.
class FailingAction : public CAction {
public:
    int Execute(CActionHost*, CActionResult*) override { return -1; }
};

// Drives the document through its Run methods directly, with RunTick in place of timer messages
// and a clock under the test's control, so the moment of a frame or step can be stated to the
// millisecond.
class RunTest : public DocTest {
protected:
    // The applet is 80 x 60 and white. Tests rely on both: a point such as (100, 20) is outside
    // it, and a white pixel means that no object was drawn there.
    CQlyDoc* Applet() {
        CQlyDoc* doc = DocWithView();
        EXPECT_TRUE(doc->OnNewDocument());
        doc->SetAppletSize(80, 60);
        FitViewToFrame();
        doc->SetBackground(WHITE);
        return doc;
    }
    // An object animated by a player: cells and a path of points at y = 30.
    static CObjectNode* AddAnimated(CQlyDoc* doc, const RECT& rect, COLORREF fill, int cells,
                                    std::vector<POINT> path = {}) {
        CObjectNode* node = AddRect(doc, rect, fill);
        auto settings = std::make_unique<CAnimationSettings>();
        settings->SetCellCount(cells);
        // One step of the player takes 100 ms, three times the 33 ms between frames, so a step
        // becomes visible at the first frame after it is due.
        settings->SetInterval(100);
        // Without a path the object keeps its place and has only cells to change.
        if (!path.empty()) settings->SetPath(int(path.size()), path.data());
        node->SetAnimation(std::move(settings));
        return node;
    }
    // The note is the host's status text, so reading it also shows what the document itself puts
    // there, such as "Ready".
    CString Note() {
        CString note;
        m_host.GetStatusText(note);
        return note;
    }
    // Reads the off-screen buffer, which exists only in Run mode. ViewPixel reads the window
    // instead; checking both shows that a change was drawn and also copied to the screen.
    COLORREF RunPixel(CQlyDoc* doc, int x, int y) { return doc->GetRunBuffer()->GetPixel(x, y); }
    COLORREF ViewPixel(int x, int y) {
        CClientDC dc(m_view);
        return dc.GetPixel(x, y);
    }
    // Whether the Run timer was still set (asking kills it).
    BOOL TimerWasSet() { return m_view->KillTimer(1105); }
    // Reads the current value, which a run changes, not the initial one. It stays readable after
    // StopRun until the next start resets it.
    LONG ValueNumber(CNamedValue* v) { return LONG(v->m_valCurrent.m_dNumber); }

    // Starts at 0 and moves through Advance, or through the idle step of a wait, so no real time
    // passes.
    TestClock m_clock{0};
};

TEST_F(RunTest, StartRunsTheStartListAndStopPutsTheEditorBack) {
    CQlyDoc* doc = Applet();
    const CString title = doc->GetTitle();
    // Compared as a difference, since setting up the document may already have reset the host.
    const int resets = m_host.m_resets;
    AddNote(doc->GetStartList(), "Hello", FALSE);
    doc->StartRun();
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
    EXPECT_EQ(doc->GetTitle(), title + " - Applet Running...");
    EXPECT_EQ(Note(), CString("Hello"));
    ASSERT_NE(doc->GetRunBuffer(), nullptr);

    // A key that reaches the document in Run mode ends it, whichever key it is.
    doc->RunKeyPress('a', 0);
    EXPECT_EQ(doc->GetMode(), 0);
    // A new document keeps the full path it is titled with.
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_EQ(Note(), CString("Ready"));
    EXPECT_EQ(doc->GetRunBuffer(), nullptr);
    EXPECT_EQ(doc->GetPlayers(), nullptr);
    // The run drew over the view, so the editor's picture has to be made again before the next
    // paint.
    EXPECT_TRUE(doc->IsFrameDirty());
    EXPECT_EQ(m_host.m_resets, resets + 1);
    EXPECT_FALSE(TimerWasSet());
}

TEST_F(RunTest, TheTimerIsSetOnlyWhenTheStartListLeavesRunModeOn) {
    {
        CQlyDoc* doc = Applet();
        doc->StartRun();
        EXPECT_EQ(Note(), CString("       Applet Running . . . "));
        // Asking also kills the timer, so the cases that follow do not find this one still set.
        EXPECT_TRUE(TimerWasSet());
        doc->StopRun();
    }
    struct Case {
        const char* name;
        bool key;
    };
    // The list can end Run mode in two ways: a key that arrives while it runs, and an action that
    // returns a negative code.
    for (Case c : {Case{"key", true}, Case{"negative code", false}}) {
        SCOPED_TRACE(c.name);
        CQlyDoc* doc = m_docs.back();
        // The same document serves both cases, so the steps of the previous one are removed first.
        doc->GetStartList()->Clear();
        AddNote(doc->GetStartList(), "x");
        if (c.key) {
            // Posted before the start, so the key is already waiting in the queue when the start
            // list runs and is taken from there.
            m_view->PostMessage(WM_KEYDOWN, 'A', 0);
        } else {
            std::unique_ptr<CAction> failing = std::make_unique<FailingAction>();
            doc->GetStartList()->Append(failing);
        }
        // Run mode is over before StartRun returns. Setting the timer after the list without
        // looking at the mode would leave it firing in the editor.
        doc->StartRun();
        EXPECT_EQ(doc->GetMode(), 0);
        EXPECT_FALSE(TimerWasSet());
    }
}

TEST_F(RunTest, AClickRunsTheFrontmostObjectWithAClickList) {
    CQlyDoc* doc = Applet();
    CNamedValue* clicks = doc->AddValue("Clicks", Number("0"));
    CObjectNode* back = AddRect(doc, {0, 0, 40, 40}, BLUE);
    AddRect(doc, {10, 10, 30, 30}, RED);  // in front, without a list
    AddValueAction(back->GetClickList(), ACT_ADD, 0, "1", clicks->m_nId, nullptr);
    doc->StartRun();
    // The red rectangle is on top at this point but has no click list, so the click goes through
    // to the blue one behind it. The next click, at (5, 5), hits blue directly; together they make
    // 2.
    doc->RunLButtonDown(CPoint(20, 20));
    doc->RunLButtonDown(CPoint(5, 5));
    doc->RunLButtonDown(CPoint(60, 50));  // on the background
    EXPECT_EQ(ValueNumber(clicks), 2);
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
    // The applet is 80 wide, so x = 100 is outside, and such a click ends Run mode. The click on
    // the bare background did not.
    doc->RunLButtonDown(CPoint(100, 20));  // outside the applet
    EXPECT_EQ(doc->GetMode(), 0);
}

TEST_F(RunTest, AFalseIfSkipsToTheNextEndIf) {
    CQlyDoc* doc = Applet();
    CNamedValue* x = doc->AddValue("X", Number("0"));
    CNamedValue* y = doc->AddValue("Y", Number("0"));
    CNamedValue* z = doc->AddValue("Z", Number("0"));
    CActionList* list = doc->GetStartList();
    // X is 0, so this If is false and the list skips to the first End If it meets, without
    // counting the inner If. X and Y keep 0, and Z is set because the list resumes after the inner
    // End If.
    AddValueAction(list, ACT_IF_EQUAL, x->m_nId, nullptr, 0, "5");  // false
    AddValueAction(list, ACT_SET, 0, "1", x->m_nId, nullptr);
    AddValueAction(list, ACT_IF_EQUAL, x->m_nId, nullptr, 0, "0");  // would be true
    AddValueAction(list, ACT_SET, 0, "1", y->m_nId, nullptr);
    Add(list, ACT_END_IF);
    AddValueAction(list, ACT_SET, 0, "1", z->m_nId, nullptr);
    Add(list, ACT_END_IF);
    doc->StartRun();
    EXPECT_EQ(ValueNumber(x), 0);
    EXPECT_EQ(ValueNumber(y), 0);
    EXPECT_EQ(ValueNumber(z), 1);
}

// The If holds when the score is greater than the literal 5: 7 passes, while 5 and 3 do not, so
// equality is not enough.
TEST_F(RunTest, IfComparesTheSecondOperandWithTheFirst) {
    CQlyDoc* doc = Applet();
    CNamedValue* score = doc->AddValue("Score", Number("0"));
    CNamedValue* hits = doc->AddValue("Hits", Number("0"));
    CActionList* list = doc->GetStartList();
    for (const char* s : {"7", "5", "3"}) {
        list->Clear();
        AddValueAction(list, ACT_SET, 0, s, score->m_nId, nullptr);
        AddValueAction(list, ACT_IF_MORE, score->m_nId, nullptr, 0, "5");
        // There is no End If, so a false If skips to the end of the list and this step is left
        // out.
        AddValueAction(list, ACT_ADD, 0, "1", hits->m_nId, nullptr);
        doc->StartRun();
        doc->StopRun();
        SCOPED_TRACE(s);
        // Hits starts from 0 again in each run, so the result is 1 or 0 for that score alone and
        // not a running total.
        EXPECT_EQ(ValueNumber(hits), s[0] == '7' ? 1 : 0);
    }
}

TEST_F(RunTest, SendClickRunsTheOtherObjectsListUnlessItIsHidden) {
    CQlyDoc* doc = Applet();
    CNamedValue* v = doc->AddValue("V", Number("0"));
    CObjectNode* a = AddRect(doc, {0, 0, 20, 20}, BLUE);
    // Made with an animation because hiding works through a player; a plain rectangle has none.
    CObjectNode* b = AddAnimated(doc, {40, 0, 60, 20}, RED, 1);
    Add(a->GetClickList(), ACT_SEND_CLICK, b->GetId());
    AddValueAction(b->GetClickList(), ACT_ADD, 0, "5", v->m_nId, nullptr);
    doc->StartRun();
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_EQ(ValueNumber(v), 5);
    doc->StopRun();

    // The second run starts with V at 0 again. The hidden object does not take the click sent to
    // it, so V stays 0 where the first run reached 5.
    Add(doc->GetStartList(), ACT_HIDE, b->GetId());
    doc->StartRun();
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_EQ(ValueNumber(v), 0);
}

TEST_F(RunTest, ValuesStartFromTheirInitialValuesEveryRun) {
    CQlyDoc* doc = Applet();
    CNamedValue* count = doc->AddValue("Count", Number("3"));
    AddValueAction(doc->GetStartList(), ACT_ADD, 0, "1", count->m_nId, nullptr);
    for (int run = 0; run < 2; ++run) {
        doc->StartRun();
        // 3 + 1 is 4 in both runs. A 5 in the second would mean that the current value had been
        // carried over.
        EXPECT_EQ(ValueNumber(count), 4);
        doc->StopRun();
    }
}

TEST_F(RunTest, PlayersMoveOnTicksAndOnlyDirtyRectanglesAreRedrawn) {
    CQlyDoc* doc = Applet();
    AddRect(doc, {60, 40, 80, 60}, BLUE);  // still
    // The first point, (10, 30), is the centre of the rectangle (0, 20)-(20, 40), so the path
    // starts where the object already is.
    CObjectNode* sprite = AddAnimated(doc, {0, 20, 20, 40}, RED, 2, {{10, 30}, {50, 30}});
    Add(doc->GetStartList(), ACT_PLAY_ANIMATION, sprite->GetId())->m_nLoops = -1;
    doc->StartRun();
    EXPECT_EQ(RunPixel(doc, 10, 30), RED);
    EXPECT_EQ(RunPixel(doc, 70, 50), BLUE);
    EXPECT_EQ(ViewPixel(10, 30), RED);

    // A mark where nothing changes stays: only the dirty rectangles come back from the frame buffer.
    CDC* dc = doc->GetRunBuffer()->GetDC(nullptr);
    // The green pixel lies apart from the still rectangle and from the band y = 20 to 40 in which
    // the sprite moves. A redraw of the full buffer would wipe it out.
    dc->SetPixel(70, 5, RGB(0, 255, 0));
    // Released before the next tick, which draws into the same buffer.
    doc->GetRunBuffer()->ReleaseDC();

    m_clock.Advance(100);
    doc->RunTick();  // point 0 again: the path starts where the object is
    m_clock.Advance(100);
    doc->RunTick();
    EXPECT_EQ(doc->GetPlayers()->m_ptPos.x, 50);
    // The place the sprite has left must be redrawn as well as the one it moves to, or a copy
    // would remain at the start.
    EXPECT_EQ(RunPixel(doc, 5, 30), WHITE);
    EXPECT_EQ(RunPixel(doc, 50, 30), RED);
    EXPECT_EQ(ViewPixel(5, 30), WHITE);
    EXPECT_EQ(ViewPixel(50, 30), RED);
    EXPECT_EQ(RunPixel(doc, 70, 5), RGB(0, 255, 0));

    // Frames are 33 ms apart however often the timer fires.
    m_clock.Advance(10);
    // 10 ms after the last frame is less than 33, so this tick draws nothing.
    doc->RunTick();
    m_clock.Advance(100);
    // The clock has moved on, but no tick has followed, and the player moves only when the
    // document runs one.
    EXPECT_EQ(doc->GetPlayers()->m_ptPos.x, 50);

    // The editor shows every object where it was.
    const CRect home = sprite->GetVisibleRect();
    doc->StopRun();
    EXPECT_EQ(sprite->GetVisibleRect(), home);
    // Paints what is invalid and then handles the waiting messages, so the pixels read next come
    // from the editor's picture.
    m_view->UpdateWindow();
    QyPumpMessages();
    EXPECT_EQ(ViewPixel(5, 30), RED);
    EXPECT_EQ(ViewPixel(50, 30), WHITE);
}

TEST_F(RunTest, HideAtStartNeverShowsAndShowBringsItBack) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 0, 20, 20}, RED, 1);
    CObjectNode* button = AddRect(doc, {40, 40, 60, 60}, BLUE);
    Add(doc->GetStartList(), ACT_HIDE, sprite->GetId());
    Add(button->GetClickList(), ACT_SHOW, sprite->GetId());
    doc->StartRun();
    // Read straight after the start, before a tick: the hide in the start list takes effect before
    // the first picture is drawn.
    EXPECT_EQ(RunPixel(doc, 10, 10), WHITE);
    doc->RunLButtonDown(CPoint(50, 50));
    // Showing the sprite only changes its state. 40 ms is past the 33 ms to the next frame, so the
    // following tick draws it.
    m_clock.Advance(40);
    doc->RunTick();
    EXPECT_EQ(RunPixel(doc, 10, 10), RED);
}

TEST_F(RunTest, WaitDrawsFramesUntilItsTimeHasPassed) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 0, 20, 20}, RED, 1, {{10, 10}, {20, 10}, {30, 10}, {40, 10}});
    CActionList* list = doc->GetStartList();
    Add(list, ACT_MOVE, ACTION_THIS_OBJECT);  // no running object: does nothing
    Add(list, ACT_MOVE, sprite->GetId())->m_nLoops = -1;
    // Frames come every 33 ms and the player steps every 100 ms, so 400 ms take it two points on.
    Add(list, ACT_WAIT)->m_nTime = 400;
    // Does not return until the wait is over. Frames are drawn and players move inside it, and the
    // clock goes on by the idle steps.
    doc->StartRun();
    EXPECT_GE(m_clock.Ticks(), 400u);
    EXPECT_LT(m_clock.Ticks(), 450u);
    // Moved on while the list waited.
    EXPECT_GT(doc->GetPlayers()->m_ptPos.x, 10);
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
}

TEST_F(RunTest, AWaitOfNothingReturnsAtOnce) {
    CQlyDoc* doc = Applet();
    Add(doc->GetStartList(), ACT_WAIT)->m_nTime = 0;
    doc->StartRun();
    // The clock has not moved at all, so a wait of zero does not take even one idle step.
    EXPECT_EQ(m_clock.Ticks(), 0u);
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
}

TEST_F(RunTest, PushButtonShowsTheNextCellForATenthOfASecondOnlyOnAStillPlayer) {
    CQlyDoc* doc = Applet();
    CObjectNode* button = AddAnimated(doc, {0, 0, 20, 20}, RED, 3);
    CObjectNode* busy = AddAnimated(doc, {40, 0, 60, 20}, BLUE, 3);
    CObjectNode* plain = AddRect(doc, {0, 40, 20, 60}, BLUE);
    // The same action on three kinds of object: one standing still, one already playing and one
    // without a player. Only the first has a button to show pressed.
    for (CObjectNode* node : {button, busy, plain}) Add(node->GetClickList(), ACT_PUSH_BUTTON, ACTION_THIS_OBJECT);
    Add(doc->GetStartList(), ACT_PLAY_ANIMATION, busy->GetId())->m_nLoops = -1;
    doc->StartRun();
    CAnimationPlayer* player = doc->GetPlayers()->Find(button->GetId());
    std::vector<int> cells;
    // Replaces the clock's own idle step, so it must advance the time itself or the wait would
    // never end. It also records the cell once per millisecond of waiting.
    m_clock.onIdleWait = [&] {
        m_clock.Advance(1);
        cells.push_back(player->GetCellIndex());
    };
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_GT(m_clock.Ticks(), 100u);
    EXPECT_LT(m_clock.Ticks(), 110u);
    ASSERT_FALSE(cells.empty());
    // Cell 1 shows from the first idle step to the last, and cell 0 is back once the click has
    // been handled.
    EXPECT_EQ(cells.front(), 1);
    EXPECT_EQ(cells.back(), 1);
    EXPECT_EQ(player->GetCellIndex(), 0);

    const DWORD before = m_clock.Ticks();
    // (50, 10) is on the playing object and (10, 50) on the one without a player. Neither click
    // waits, which the unchanged clock proves.
    doc->RunLButtonDown(CPoint(50, 10));
    doc->RunLButtonDown(CPoint(10, 50));
    EXPECT_EQ(m_clock.Ticks(), before);
}

TEST_F(RunTest, WaitWhileTheNoteScrollsEndsWhenItIsGone) {
    CQlyDoc* doc = Applet();
    CActionList* list = doc->GetStartList();
    AddNote(list, "abc", FALSE);
    Add(list, ACT_WAIT)->m_nWhile = -3;
    // The first scroll step is due at once and the other two follow at intervals of 750 ms, so the
    // wait lasts about 1500 ms plus the delay to the next frame, not three full intervals.
    doc->StartRun();
    EXPECT_EQ(Note(), CString(""));
    // "abc", "bc", "c", then gone: three scroll steps of 750 ms.
    EXPECT_GE(m_clock.Ticks(), 1500u);
    EXPECT_LT(m_clock.Ticks(), 2300u);
}

TEST_F(RunTest, AWaitForeverEndsOnAKeyAndTheKeyEndsRunMode) {
    CQlyDoc* doc = Applet();
    CNamedValue* after = doc->AddValue("After", Number("0"));
    CActionList* list = doc->GetStartList();
    Add(list, ACT_WAIT)->m_nWhile = -1;
    AddValueAction(list, ACT_SET, 0, "1", after->m_nId, nullptr);
    m_clock.onIdleWait = [this] {
        m_clock.Advance(10);
        // The clock starts at 0 and moves by 10, so it meets 5000 exactly once and one key is
        // posted.
        if (m_clock.Ticks() == 5000) m_view->PostMessage(WM_KEYDOWN, 'Q', 0);
    };
    doc->StartRun();
    EXPECT_EQ(doc->GetMode(), 0);
    // The key ends the list as well as the wait, so the step after it does not run.
    EXPECT_EQ(ValueNumber(after), 0);
    EXPECT_FALSE(TimerWasSet());
}

TEST_F(RunTest, EnterAndLeaveListsRunInOrder) {
    CQlyDoc* doc = Applet();
    CObjectNode* node = AddRect(doc, {50, 10, 80, 40}, RED);
    AddNote(doc->GetEnterList(), "E");
    AddNote(doc->GetLeaveList(), "L");
    AddNote(node->GetEnterList(), "e");
    AddNote(node->GetLeaveList(), "l");
    doc->StartRun();
    // Clears the text shown while an applet runs, so that the letters added by the lists stand
    // alone and show their order.
    m_host.SetStatusText(nullptr, FALSE);
    doc->RunMouseMove(CPoint(10, 10));
    EXPECT_EQ(Note(), CString("E"));
    doc->RunMouseMove(CPoint(60, 20));
    // A move within the same object runs neither list again.
    doc->RunMouseMove(CPoint(61, 21));
    EXPECT_EQ(Note(), CString("Ee"));
    // The inner object is left first and the applet after it: "l", then "L".
    doc->RunMouseMove(CPoint(90, 20));  // out of the applet, straight from over the object
    EXPECT_EQ(Note(), CString("EeLl"));
    EXPECT_FALSE(doc->IsMouseInApplet());
    // Coming back straight onto the object runs the lists the other way round, the applet's Enter
    // before the object's.
    doc->RunMouseMove(CPoint(70, 20));
    EXPECT_EQ(Note(), CString("EeLlEe"));
}

TEST_F(RunTest, FramesGoOnWhenTheTickCountWraps) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 20, 20, 40}, RED, 1, {{10, 30}, {50, 30}});
    Add(doc->GetStartList(), ACT_PLAY_ANIMATION, sprite->GetId())->m_nLoops = -1;
    AddNote(doc->GetStartList(), "ab", FALSE);
    // 64 ms before the 32-bit count wraps. The next frame is due at 0xFFFFFFE1, and the first
    // advance of 0x45 takes the clock to 5. Comparing the two as plain numbers would hold frames
    // back for weeks.
    m_clock.SetTicks(0xFFFFFFC0u);
    doc->StartRun();
    doc->RunTick();  // the first frame and note step are due at once; the next frame just before the wrap
    EXPECT_EQ(Note(), CString("b"));
    for (DWORD step : {0x45u, 0x40u, 0x64u}) {  // steps of 100 ms, at 0x45 and 0xA9
        m_clock.Advance(step);
        doc->RunTick();
    }
    // The second point of the path, so both steps after the wrap have been taken.
    EXPECT_EQ(doc->GetPlayers()->m_ptPos.x, 50);
}

TEST_F(RunTest, ANoteScrollsFromTheLeftAndOneCharacterIsCleared) {
    CQlyDoc* doc = Applet();
    AddNote(doc->GetStartList(), "ab", FALSE);
    doc->StartRun();
    // The first scroll step is due at the first tick and takes away the "a"; the next one is due
    // 750 ms later, at 751.
    m_clock.Advance(1);
    doc->RunTick();
    EXPECT_EQ(Note(), CString("b"));
    // The clock is now at 750, one millisecond too early for the note, but this tick draws a frame
    // and so sets the next one to 783.
    m_clock.Advance(749);
    doc->RunTick();
    EXPECT_EQ(Note(), CString("b"));
    // The note moves only with a frame: the next one is due 33 ms after the last.
    m_clock.Advance(1);
    doc->RunTick();
    EXPECT_EQ(Note(), CString("b"));
    // 751 + 32 = 783, when both the frame and the step are due. A single character left over is
    // cleared.
    m_clock.Advance(32);
    doc->RunTick();
    EXPECT_EQ(Note(), CString(""));
}

TEST_F(RunTest, SpriteTrackMovesCellsWithOddHorizontalMoves) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 0, 20, 20}, RED, 3);
    Add(sprite->GetClickList(), ACT_SPRITE_TRACK, ACTION_THIS_OBJECT);
    doc->StartRun();
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_EQ(doc->GetTrackedObjectId(), sprite->GetId());
    // With the capture the view goes on receiving the moves of a drag that leaves its window.
    EXPECT_EQ(::GetCapture(), m_view->GetSafeHwnd());
    CAnimationPlayer* player = doc->GetPlayers();
    doc->RunSpriteDrag(CPoint(12, 10));  // even: nothing
    EXPECT_EQ(player->GetCellIndex(), 0);
    doc->RunSpriteDrag(CPoint(13, 10));
    EXPECT_EQ(player->GetCellIndex(), 1);
    // From 13 to 10 is an odd move to the left, which goes back one cell, not three.
    doc->RunSpriteDrag(CPoint(10, 10));
    EXPECT_EQ(player->GetCellIndex(), 0);
    doc->RunSpriteDrag(CPoint(5, 10));
    // Another odd move to the left, from 10 to 5. From cell 0 it wraps round to the last of the
    // three cells.
    EXPECT_EQ(player->GetCellIndex(), 2);
    doc->StopRun();
    // The capture must end with the run, or the view would go on taking the mouse from other
    // windows.
    EXPECT_NE(::GetCapture(), m_view->GetSafeHwnd());
}

TEST_F(RunTest, StoppingThisObjectStopsOnlyTheObjectWhoseListRuns) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 0, 20, 20}, RED, 2);
    CObjectNode* other = AddAnimated(doc, {40, 0, 60, 20}, BLUE, 2);
    CActionList* start = doc->GetStartList();
    Add(start, ACT_PLAY_ANIMATION, sprite->GetId())->m_nLoops = -1;
    Add(start, ACT_PLAY_ANIMATION, other->GetId())->m_nLoops = -1;
    // In an applet list "this object" is no object.
    Add(start, ACT_STOP_ANIMATION, ACTION_THIS_OBJECT);
    Add(start, ACT_PAUSE_ANIMATION, ACTION_THIS_OBJECT);
    Add(sprite->GetClickList(), ACT_STOP_ANIMATION, ACTION_THIS_OBJECT);
    doc->StartRun();
    CAnimationPlayer* players = doc->GetPlayers();
    EXPECT_TRUE(players->IsPlaying(sprite->GetId()));
    EXPECT_TRUE(players->IsPlaying(other->GetId()));
    // The action is the same as in the start list, but run from a click list it refers to the
    // object that was clicked, so the other one keeps playing.
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_FALSE(players->IsPlaying(sprite->GetId()));
    EXPECT_TRUE(players->IsPlaying(other->GetId()));
}

TEST_F(RunTest, ActionsNamingNothingDoNothing) {
    CQlyDoc* doc = Applet();
    CNamedValue* v = doc->AddValue("V", Number("2"));
    CObjectNode* sprite = AddAnimated(doc, {0, 0, 20, 20}, RED, 2);
    CActionList* list = sprite->GetClickList();
    // No object has id 999, so each of these must pass without effect and let the list go on to
    // the next step.
    for (LONG type : {ACT_SHOW, ACT_HIDE, ACT_PLAY_ANIMATION, ACT_STEP, ACT_PUSH_BUTTON, ACT_SPRITE_TRACK,
                      ACT_STOP_ANIMATION, ACT_PAUSE_ANIMATION})
        Add(list, type, 999);
    AddValueAction(list, ACT_SET, 0, "7", 998, nullptr);    // no such target
    AddValueAction(list, ACT_ADD, 997, nullptr, v->m_nId, nullptr);  // no such source
    AddValueAction(list, ACT_IF_EQUAL, 996, nullptr, 0, "0");  // false: skips to the end
    // Not reached: the false If above has no End If and skips the rest of the list. That is why
    // the sprite is still visible at the end.
    Add(list, ACT_HIDE, ACTION_THIS_OBJECT);
    Add(list, ACT_SEND_CLICK, 999);
    doc->StartRun();
    doc->RunLButtonDown(CPoint(10, 10));
    EXPECT_EQ(doc->GetMode(), MODE_RUN);
    EXPECT_EQ(ValueNumber(v), 2);
    // 0 means that no object is tracked.
    EXPECT_EQ(doc->GetTrackedObjectId(), 0);
    EXPECT_EQ(doc->GetPlayers()->IsVisible(sprite->GetId()), 1);
    EXPECT_FALSE(doc->GetPlayers()->IsPlaying(sprite->GetId()));
}

TEST_F(RunTest, PathPointsFarOutsideTheAppletDrawNothingAndDoNoHarm) {
    CQlyDoc* doc = Applet();
    CObjectNode* sprite = AddAnimated(doc, {0, 20, 20, 40}, RED, 1,
                                      {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX - 5, 30}, {10, 30}});
    Add(doc->GetStartList(), ACT_PLAY_ANIMATION, sprite->GetId())->m_nLoops = -1;
    doc->StartRun();
    // Each pass takes the sprite to one of the three far points. Its rectangle extends 10 pixels
    // around the point, so at INT32_MAX - 5 the right edge would pass the largest 32-bit number; a
    // wrapped edge could show up in the applet.
    for (int step = 0; step < 3; ++step) {
        m_clock.Advance(100);
        doc->RunTick();
        EXPECT_EQ(RunPixel(doc, 10, 30), WHITE);
        EXPECT_EQ(ViewPixel(79, 30), WHITE);
    }
    // The fourth point is the sprite's own place, so it is drawn there again and the far points
    // have not disturbed its later positions.
    m_clock.Advance(100);
    doc->RunTick();
    EXPECT_EQ(RunPixel(doc, 10, 30), RED);
    EXPECT_EQ(ViewPixel(10, 30), RED);
}

}  // namespace
