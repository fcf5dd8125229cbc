/*
 * Exercises CActionList: running actions in order, editing by 1-based index, and storing to and
 * reading from bytes. For running, scripted actions return chosen codes and log their tags, so a
 * test sees both what Run returned and which actions ran. For editing and storing, real actions
 * from CreateAction carry a number in m_nTarget that identifies them. The fixture holds the list,
 * log, host and result, and empties the message queue around each test, because a key press left
 * there would stop the next list.
 */
#include <gtest/gtest.h>

#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/record_io.h"
#include "interactivity/value_action.h"
#include "platform/user/message_queue.h"
#include "test_support.h"

namespace {

// An action whose Run result the test chooses; it logs its tag when it runs.
class ScriptedAction : public CAction {
public:
    // The type belongs to the base class, so it is assigned in the body; a derived class cannot
    // initialise it in its list.
    ScriptedAction(LONG type, int tag, int code, std::vector<int>* log) : m_tag(tag), m_code(code), m_log(log) {
        m_nType = type;
    }
    int Execute(CActionHost*, CActionResult* result) override {
        // Logged before the code is returned, so an action that ends the list still appears in the
        // log.
        m_log->push_back(m_tag);
        if (m_code == ACTION_SEND_CLICK) result->m_nTargetId = m_tag;
        return m_code;
    }

private:
    int m_tag, m_code;
    // Borrowed from the fixture, and must stay valid while the action can run.
    std::vector<int>* m_log;
};

class ActionLists : public ::testing::Test {
protected:
    void SetUp() override { QyResetMessageQueue(); }
    void TearDown() override { QyResetMessageQueue(); }

    // Each entry: type, tag, code.
    void Fill(std::initializer_list<std::array<int, 3>> actions) {
        for (auto& a : actions) {
            // Append takes a reference to a CAction pointer, so the scripted action has to be held
            // as its base type first.
            std::unique_ptr<CAction> action = std::make_unique<ScriptedAction>(a[0], a[1], a[2], &log);
            ASSERT_TRUE(list.Append(action));
        }
    }
    // Makes a real action whose target serves as a label; Targets reads the labels back in list
    // order.
    static std::unique_ptr<CAction> Tagged(LONG type, LONG target) {
        std::unique_ptr<CAction> a = CreateAction(type);
        a->m_nTarget = target;
        return a;
    }
    std::vector<LONG> Targets() const {
        std::vector<LONG> out;
        // Positions run from 1 to GetCount, inclusive.
        for (int i = 1; i <= list.GetCount(); ++i) out.push_back(list.Get(i)->m_nTarget);
        return out;
    }

    CActionList list;
    std::vector<int> log;
    FakeHost host;
    CActionResult result;
};

}  // namespace

TEST_F(ActionLists, FalseIfSkipsPastTheNextEndIfOnly) {
    Fill({{{ACT_IF_EQUAL, 1, ACTION_IF_FALSE}},
          {{ACT_SHOW, 2, 0}},
          {{ACT_IF_EQUAL, 3, 0}},
          {{ACT_HIDE, 4, 0}},
          {{ACT_END_IF, 5, 0}},
          {{ACT_HIDE, 6, 0}},
          {{ACT_END_IF, 7, 0}}});
    EXPECT_EQ(list.Run(&host, &result), 0);
    // The false If jumps past End If 5, although that one belongs to the inner If 3, so actions 6
    // and 7 run. End Ifs are not matched by nesting.
    EXPECT_EQ(log, (std::vector<int>{1, 6, 7}));
}

TEST_F(ActionLists, ResultCodes) {
    // Each case gives the actions, what Run must return and the tags that must have run. A
    // negative code ends the list and is returned as it is, while an unknown positive one such as
    // 9 ends it with 0.
    struct Case {
        std::vector<std::array<int, 3>> actions;
        int run;
        std::vector<int> ran;
    } cases[] = {
        {{{ACT_IF_LESS, 1, ACTION_IF_FALSE}, {ACT_SHOW, 2, 0}}, 0, {1}},  // no End If: the list ends
        {{{ACT_SHOW, 1, 0}, {ACT_SEND_CLICK, 2, ACTION_SEND_CLICK}, {ACT_SHOW, 3, 0}}, 3, {1, 2}},
        {{{ACT_SHOW, 1, -7}, {ACT_SHOW, 2, 0}}, -7, {1}},
        {{{ACT_END_LIST, 1, ACTION_END_LIST}, {ACT_SHOW, 2, 0}}, 0, {1}},
        {{{ACT_SHOW, 1, 9}, {ACT_SHOW, 2, 0}}, 0, {1}},
        {{}, 0, {}},
    };
    for (Case& c : cases) {
        // List, log and result start fresh, so a target id from one case cannot satisfy the next.
        list.Clear();
        log.clear();
        result = CActionResult();
        for (auto& a : c.actions) {
            std::unique_ptr<CAction> action = std::make_unique<ScriptedAction>(a[0], a[1], a[2], &log);
            list.Append(action);
        }
        EXPECT_EQ(list.Run(&host, &result), c.run);
        EXPECT_EQ(log, c.ran);
        if (c.run == ACTION_SEND_CLICK) {
            // The id is the tag of the action that asked for the click, passed through the result
            // object.
            EXPECT_EQ(result.m_nTargetId, 2);
        }
    }
}

TEST_F(ActionLists, KeyPressStopsTheListBeforeTheNextAction) {
    Fill({{{ACT_WAIT, 1, 0}}, {{ACT_SHOW, 2, 0}}});
    host.view = nullptr;  // no view window yet: a key press for any window counts
    // The character message does not stop the list and stays in the queue for the check at the
    // end.
    PostMessage(nullptr, WM_CHAR, 'Q', 0);  // only key-down counts
    EXPECT_EQ(list.Run(&host, &result), 0);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    log.clear();
    PostMessage(nullptr, WM_KEYDOWN, 0x1B, 0);
    // The key press is already waiting when Run starts, so not even the first action runs.
    EXPECT_EQ(list.Run(&host, &result), ACTION_KEY_PRESSED);
    EXPECT_TRUE(log.empty());
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));  // taken out
    EXPECT_TRUE(PeekMessage(&m, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
}

TEST_F(ActionLists, RunLeadingHidesRunsOnlyTheFirstHides) {
    Fill({{{ACT_HIDE, 1, 0}}, {{ACT_SHOW, 2, 0}}, {{ACT_HIDE, 3, 0}}});
    list.RunLeadingHides(&host);
    // Action 3 is a hide as well, but the show before it ends the leading group.
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(ActionLists, EditingKeepsOrderAndGuardsIndexes) {
    for (LONG t : {1, 2, 3}) {
        std::unique_ptr<CAction> a = Tagged(ACT_SHOW, t);
        ASSERT_TRUE(list.Append(a));
        // A successful Append takes ownership and leaves the caller's pointer null.
        EXPECT_EQ(a, nullptr);
    }
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(Targets(), (std::vector<LONG>{2, 3}));
    // Two actions remain, so 3 is the first index past the end, and 0 is invalid because counting
    // starts at 1.
    for (int bad : {0, -1, 3}) {
        EXPECT_FALSE(list.Delete(bad));
        EXPECT_EQ(list.Get(bad), nullptr);
        EXPECT_FALSE(list.Swap(1, bad));
        EXPECT_FALSE(list.Swap(bad, 1));
        std::unique_ptr<CAction> a = Tagged(ACT_HIDE, 9);
        EXPECT_FALSE(list.Replace(bad, a));
        EXPECT_NE(a, nullptr);  // still the caller's
    }
    EXPECT_TRUE(list.Swap(1, 2));
    EXPECT_EQ(Targets(), (std::vector<LONG>{3, 2}));
    std::unique_ptr<CAction> replacement = Tagged(ACT_HIDE, 8);
    EXPECT_TRUE(list.Replace(2, replacement));
    EXPECT_EQ(Targets(), (std::vector<LONG>{3, 8}));
    EXPECT_TRUE(list.ContainsType(ACT_HIDE));
    EXPECT_FALSE(list.ContainsType(ACT_WAIT));

    // Fills the list to its limit of 20, so that the next Append must be refused and leave the
    // action with the caller.
    while (list.GetCount() < CActionList::MAX_ACTIONS) {
        std::unique_ptr<CAction> a = Tagged(ACT_SHOW, 0);
        ASSERT_TRUE(list.Append(a));
    }
    std::unique_ptr<CAction> extra = Tagged(ACT_SHOW, 21);
    EXPECT_FALSE(list.Append(extra));
    EXPECT_NE(extra, nullptr);
    EXPECT_EQ(list.GetCount(), 20);

    // Clearing the target before copying would empty the source too, so the self-copy has to be
    // recognised.
    list.CopyFrom(list);  // copying a list onto itself keeps it
    EXPECT_EQ(list.GetCount(), 20);
    std::unique_ptr<CActionList> copy = list.Clone();
    EXPECT_EQ(StoreRecord(*copy), StoreRecord(list));
    // Equal bytes but different objects: the clone owns its own actions, and changing one list
    // leaves the other alone.
    EXPECT_NE(copy->Get(1), list.Get(1));
}

TEST_F(ActionLists, RemoveNonPortableKeepsTheRest) {
    for (auto [type, target] : {std::pair{ACT_SHOW, -1}, {ACT_SHOW, 7}, {ACT_PLAY_SOUND, -1}, {ACT_STOP_NOTE, 1},
                                {ACT_SET, 0}, {ACT_HIDE, -1}}) {
        std::unique_ptr<CAction> a = Tagged(type, target);
        list.Append(a);
    }
    list.RemoveNonPortable();
    // Kept are the show and hide with target -1 and the stop-note action. The show aimed at 7, the
    // sound and the set action are removed.
    EXPECT_EQ(Targets(), (std::vector<LONG>{-1, 1, -1}));
}

TEST_F(ActionLists, RecordBytesAndReadBack) {
    // An empty list is stored as its 4-byte count alone.
    EXPECT_EQ(StoreRecord(list), Bytes({0, 0, 0, 0}));

    std::unique_ptr<CAction> show = Tagged(ACT_SHOW, -1);
    list.Append(show);
    auto set = std::make_unique<CValueAction>();
    set->m_nType = ACT_SET;
    set->m_nSecondId = 205;
    set->m_valFirst.m_nKind = CValue::KIND_NUMBER;
    set->m_valFirst.FromText("10");
    // Append needs an lvalue of the base pointer type, so the value action is moved into one.
    std::unique_ptr<CAction> setAction = std::move(set);
    list.Append(setAction);
    std::vector<BYTE> bytes = StoreRecord(list);
    // 4 bytes of count, 32 for the plain action and 50 for the value action, 86 in total.
    ASSERT_EQ(bytes.size(), 4u + 32u + 50u);

    CActionList back;
    ASSERT_EQ(back.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_EQ(back.GetCount(), 2);
    // The stored type decides which class is created, so the value action returns as one, with its
    // extra fields.
    EXPECT_NE(dynamic_cast<CValueAction*>(back.Get(2)), nullptr);
    EXPECT_EQ(StoreRecord(back), bytes);

    BYTE small[40];
    // 40 bytes hold the count and the first action but not the second, so the write reports
    // failure.
    EXPECT_EQ(list.Write(small, sizeof small), QY_RECORD_BAD);
}

TEST_F(ActionLists, DamagedRecordsFailAndChangeNothing) {
    std::unique_ptr<CAction> keep = Tagged(ACT_SHOW, 5);
    list.Append(keep);
    std::vector<BYTE> oneAction = Words({3, ACT_SHOW, 0, 1, 0, 0, 0, 0, 0});  // says 3, holds 1
    std::vector<BYTE> negative = Words({-1});
    // The count is far beyond what the bytes can hold; it has to be checked against the data, not
    // trusted.
    std::vector<BYTE> huge = Words({0x7FFFFFFF, ACT_SHOW, 0, 1, 0, 0, 0, 0, 0});
    std::vector<BYTE> shortType = Words({1}, "\x10\x00");
    for (auto* bytes : {&oneAction, &negative, &huge, &shortType}) {
        EXPECT_EQ(list.Read(bytes->data(), int(bytes->size())), QY_RECORD_BAD);
        // The action with target 5 survives each failed read, so the old contents may be replaced
        // only after the whole record has been read.
        EXPECT_EQ(Targets(), (std::vector<LONG>{5}));
    }
    // Three bytes are too few even for the count.
    EXPECT_EQ(list.Read(oneAction.data(), 3), QY_RECORD_BAD);
}

TEST_F(ActionLists, MoreThanTwentyStoredActionsAreReadThroughAndTwentyKept) {
    std::vector<BYTE> bytes = Words({22});
    for (LONG n = 1; n <= 22; ++n) {
        std::vector<BYTE> action = Words({ACT_SHOW, 0, n, 0, 0, 0, 0, 0});
        bytes.insert(bytes.end(), action.begin(), action.end());
    }
    bytes.push_back(0xAB);  // what follows the list
    // The return value covers all 22 stored actions, 4 + 704 = 708 bytes, though two are dropped.
    // Otherwise a caller would go on reading in the middle of the list.
    ASSERT_EQ(list.Read(bytes.data(), int(bytes.size())), 4 + 22 * 32);
    EXPECT_EQ(list.GetCount(), 20);
    // The first twenty are kept, so position 20 holds target 20.
    EXPECT_EQ(list.Get(20)->m_nTarget, 20);
}
