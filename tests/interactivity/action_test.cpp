/*
 * Checks the steps of an action list: how they are stored as records, how they are put into
 * sentences, and how the editing calls change them. Each test gets its own fixture, whose fake
 * document knows two objects and two named values, and builds actions by setting fields directly
 * or by reading bytes. Record tests compare whole byte strings and read them back, while table
 * tests run rows of field values against the expected sentence, flag or fields. The negative
 * targets, loop counts and wait codes in the tables are special cases rather than ids or amounts.
 */
#include <gtest/gtest.h>

#include "interactivity/general_action.h"
#include "interactivity/record_io.h"
#include "interactivity/value_action.h"
#include "test_support.h"

namespace {

// Fields not set here keep the constructor's values, which the byte test below shows to be zero
// and empty. A target of -1 stands for the object that owns the action and needs no lookup; other
// targets are looked up in the host where a sentence names an object.
std::unique_ptr<CGeneralAction> General(LONG type, LONG target = 0) {
    auto a = std::make_unique<CGeneralAction>();
    a->m_nType = type;
    a->m_nTarget = target;
    return a;
}

class Actions : public ::testing::Test {
protected:
    Actions() {
        host.objects[7] = "Ball";
        // Longer than the 31 characters a sentence keeps of an object name; the "Stop animation"
        // row below shows where it is cut.
        host.objects[8] = "A name longer than thirty-one characters";
        host.AddValue(205, "Score");
        host.AddValue(206, "Count");
    }
    // The text starts as "stale" so that a Describe which appends instead of replacing would fail
    // the comparison. The return value is the change of indent for the lines that follow, handed
    // out only when the caller asks for it.
    std::string Describe(const CAction& a, int* indent = nullptr) {
        CString out = "stale";
        int change = a.Describe(&host, out);
        if (indent) *indent = change;
        return out.GetString();
    }
    FakeHost host;
};

}  // namespace

TEST_F(Actions, GeneralRecordBytes) {
    auto empty = General(ACT_SHOW, -1);
    // Eight words make the fixed part: type, reserved, target, loops, time, while, text length and
    // target frame length. The two texts follow without terminators, so an action with empty texts
    // takes exactly 32 bytes.
    EXPECT_EQ(StoreRecord(*empty), Words({16, 0, -1, 0, 0, 0, 0, 0}));

    auto link = General(ACT_LINK_PAGE);
    link->m_nReserved = 3, link->m_nLoops = -2, link->m_nTime = 1500, link->m_nWhile = 7;
    link->m_szText = "page.html";
    link->m_szTargetFrame = "main";
    std::vector<BYTE> bytes = StoreRecord(*link);
    EXPECT_EQ(bytes, Words({36, 3, 0, -2, 1500, 7, 9, 4}, "page.htmlmain"));
    auto back = CreateAction(36);
    // Read returns the number of bytes it used, here 32 + 9 + 4 = 45, which is how a caller finds
    // the start of the next record.
    ASSERT_EQ(back->Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_EQ(StoreRecord(*back), bytes);
}

TEST_F(Actions, GeneralRecordLengthsAreChecked) {
    // A text longer than its field is cut, but all its bytes are used so the next record lines up.
    std::vector<BYTE> oversize = Words({30, 0, 0, 0, 0, 0, 2000, 300}, std::string(2000, 'u') + std::string(300, 'f'));
    CGeneralAction a;
    ASSERT_EQ(a.Read(oversize.data(), int(oversize.size())), 32 + 2300);
    EXPECT_EQ(a.m_szText.GetLength(), CGeneralAction::MAX_TEXT);
    EXPECT_EQ(a.m_szTargetFrame.GetLength(), CGeneralAction::MAX_TARGET_FRAME);
    // The stored size follows the cut texts, 32 + 1283 + 255 = 1570 bytes, not the 2332 that were
    // read.
    EXPECT_EQ(a.GetStoredSize(), 32 + 1283 + 255);

    // A zero byte ends the text, as the fixed field did.
    std::vector<BYTE> zero = Words({30, 0, 0, 0, 0, 0, 5, 0}, std::string("ab\0cd", 5));
    // The explicit length 5 keeps the bytes behind the zero in the test string. All 32 + 5 bytes
    // count as used although only "ab" is kept.
    ASSERT_EQ(a.Read(zero.data(), int(zero.size())), 37);
    EXPECT_EQ(a.m_szText, "ab");

    CGeneralAction keep;
    keep.m_szText = "keep";
    // Five text bytes are present, so 6 is one too many; -1 must not pass as a small number, and
    // 0x7FFFFFFF would overflow if it were added to an offset before being checked.
    for (LONG lie : {6, -1, 0x7FFFFFFF}) {
        std::vector<BYTE> bytes = Words({30, 0, 0, 0, 0, 0, lie, 0}, "abcde");
        EXPECT_EQ(keep.Read(bytes.data(), int(bytes.size())), QY_RECORD_BAD) << lie;
    }
    // The text length is valid here and only the frame length is wrong, so a Read that stored the
    // text before checking both lengths would replace "keep".
    std::vector<BYTE> frameLie = Words({30, 0, 0, 0, 0, 0, 1, -5}, "abcde");
    EXPECT_EQ(keep.Read(frameLie.data(), int(frameLie.size())), QY_RECORD_BAD);
    // One byte less than the fixed part, so even the length words are incomplete.
    EXPECT_EQ(keep.Read(oversize.data(), 31), QY_RECORD_BAD);
    EXPECT_EQ(keep.m_szText, "keep");
}

TEST_F(Actions, ValueRecordBytes) {
    CValueAction set;
    set.m_nType = ACT_SET;
    set.m_valFirst = MakeValue(CValue::KIND_NUMBER, 0, "10");
    set.m_nSecondId = 205;
    set.m_nExtra = 205;
    std::vector<BYTE> bytes = StoreRecord(set);
    // The header is six words, or 24 bytes. An operand whose id is 0 is a literal and adds its own
    // value record: 24 bytes plus its text. Here the first operand is the literal "10" and the
    // second is value 205, giving 24 + 24 + 2 = 50 bytes.
    std::vector<BYTE> expected = Words({18, 0, 0, 0, 205, 205, 0x10000, 0, 0, 0, 0, 2}, "10");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 50u);

    CValueAction both;
    both.m_nType = ACT_IF_MORE;
    both.m_nFirstId = 205;
    both.m_nSecondId = 206;
    // Both operands are named by id, so no literal is stored and only the header remains.
    EXPECT_EQ(StoreRecord(both).size(), 24u);

    CValueAction literals;
    literals.m_nType = ACT_IF_EQUAL;
    literals.m_valFirst = MakeValue(CValue::KIND_TEXT, 0, "abc");
    literals.m_valSecond = MakeValue(CValue::KIND_DATE, 1, "25/12/99");
    bytes = StoreRecord(literals);
    // Two literals follow the header in order: 24 + 3 bytes for "abc" and 24 + 8 for the date.
    EXPECT_EQ(bytes.size(), 24u + 27u + 32u);
    auto back = CreateAction(ACT_IF_EQUAL);
    ASSERT_EQ(back->Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_EQ(StoreRecord(*back), bytes);
    EXPECT_EQ(Describe(*back), "If 'abc' is equal to '25/12/99'");

    // The second literal cut short.
    EXPECT_EQ(back->Read(bytes.data(), int(bytes.size()) - 1), QY_RECORD_BAD);
    // One byte short of the six header words.
    EXPECT_EQ(back->Read(bytes.data(), 23), QY_RECORD_BAD);
}

TEST_F(Actions, FactoryPicksTheClassByType) {
    // 17 and 27 lie just outside the range of value actions, 18 to 26, and catch a bound that is
    // off by one. The factory sets m_nType itself, even for codes it doesn't know, so that the
    // code isn't lost.
    for (LONG type : {0, 1, 17, 27, 38, 39, -5}) {
        auto a = CreateAction(type);
        EXPECT_NE(dynamic_cast<CGeneralAction*>(a.get()), nullptr) << type;
        EXPECT_EQ(a->m_nType, type);
    }
    for (LONG type = 18; type <= 26; ++type) EXPECT_NE(dynamic_cast<CValueAction*>(CreateAction(type).get()), nullptr);
    // Unknown codes read as general actions that describe themselves as "No Action".
    for (LONG type : {0, 39}) {
        std::vector<BYTE> bytes = Words({type, 0, 0, 0, 0, 0, 0, 0});
        auto a = CreateAction(type);
        ASSERT_EQ(a->Read(bytes.data(), int(bytes.size())), 32);
        EXPECT_EQ(Describe(*a), "No Action");
    }
}

TEST_F(Actions, GeneralSentences) {
    // A wait takes its length from whileValue: 0 uses the time in milliseconds, -1 is forever, -2
    // lasts while the target animates, -3 while the note scrolls. Playing and animating use loops
    // for the same codes, and there -2 takes the object's id from whileValue, so target 7 with
    // whileValue -1 moves Ball while this object animates.
    struct Case {
        LONG type, target, loops, time, whileValue;
        const char* text;
        const char* sentence;
        int indent;
    } cases[] = {
        {1, 0, 0, 1500, 0, "", "Wait, 1.500000 sec(s)", 0},
        {1, 0, 0, 0, -1, "", "Wait, forever", 0},
        {1, 7, 0, 0, -2, "", "Wait, while Ball animates", 0},
        {1, -1, 0, 0, -2, "", "Wait, while this object animates", 0},
        {1, 0, 0, 0, -3, "", "Wait, while note scrolls", 0},
        {1, 0, 0, 0, 4, "", "Wait, ", 0},
        {2, 7, 0, 0, 0, "", "PushButton Ball", 0},
        {3, -1, 0, 0, 0, "", "Step animation this object", 0},
        {4, 7, 0, 0, 0, "", "Toggle Ball", 0},
        {5, 0, -1, 0, 0, "C:\\sounds\\ding.wav", "Play sound, ding.wav, forever", 0},
        {5, 0, 0, 0, 0, "/home/a/ding.wav", "Play sound, ding.wav, 1 time", 0},
        {6, 0, 0, 0, 0, "ding.wav", "Preload sound, ding.wav", 0},
        {7, 7, 0, 2000, 0, "", "Play Animation Ball, 2.000000 sec(s)", 0},
        {8, -1, -3, 0, 0, "", "Animate this object, while note scrolls", 0},
        {9, 7, -2, 0, -1, "", "Move Ball, while this object animates", 0},
        {9, 7, -2, 0, 7, "", "Move Ball, while Ball animates", 0},
        {8, 7, -1, 0, 0, "", "Animate Ball, forever", 0},
        {8, 7, 3, 0, 0, "", "Animate Ball, 3 time(s)", 0},
        {10, 0, 0, 0, 0, "C:\\sounds\\", "Stop sound, ", 0},
        {11, 0, 0, 0, 0, "", "Stop Scrolling Note", 0},
        {12, 8, 0, 0, 0, "", "Stop animation A name longer than thirty-one c", 0},
        {13, 0, 0, 0, 0, "", "Stop everything", 0},
        {14, 0, 0, 0, 0, "Hi there", "Scroll Note \"Hi there\"", 0},
        {14, 1, 0, 0, 0, "more", "Append Note \"more\"", 0},
        {15, 7, 0, 0, 0, "", "Send click message to Ball", 0},
        {16, 7, 0, 0, 0, "", "Show Ball", 0},
        {17, -1, 0, 0, 0, "", "Hide this object", 0},
        {27, 0, 0, 0, 0, "", "Update Values", 0},
        {28, 0, 0, 0, 0, "scores", "Save Values scores", 0},
        {29, 0, 0, 0, 0, "game", "Link to applet: game", 0},
        {30, 0, 0, 0, 0, "http://x", "Link to URL: http://x", 0},
        {31, 7, 0, 0, 0, "", "Sprite Track Ball", 0},
        {32, 0, 0, 0, 0, "Ext", "Call Java: Ext", 0},
        {33, 0, 0, 0, 0, "", "End If statement", -1},
        {34, 0, 0, 0, 0, "", "End Action List", -1},
        {35, 7, 0, 0, 0, "", "Pause animation Ball", 0},
        {37, 0, 0, 0, 0, "cgi", "Call CGI Script: cgi", 0},
        {38, 0, 0, 0, 0, "j", "Start Java Applet: j", 0},
        {18, 0, 0, 0, 0, "", "No Action", 0},  // a value type in the general class
        // Missing objects replace the whole line.
        {2, 99, 0, 0, 0, "", "***Item Not Found", 0},
        {1, 99, 0, 0, -2, "", "***Item Not Found", 0},
        {9, 7, -2, 0, 99, "", "***Item Not Found", 0},
    };
    // Only the two end markers, 33 and 34, return -1 here, which closes one level of indent; the
    // If lines that open a level are value actions and are tested separately.
    for (const Case& c : cases) {
        auto a = General(c.type, c.target);
        a->m_nLoops = c.loops, a->m_nTime = c.time, a->m_nWhile = c.whileValue;
        a->m_szText = c.text;
        int indent = 99;
        EXPECT_EQ(Describe(*a, &indent), c.sentence) << c.type;
        EXPECT_EQ(indent, c.indent) << c.type;
    }
    // Both texts have their greatest stored length and must appear whole: 13 + 1283 + 15 + 255 =
    // 1566 characters, with no cut like the one made to object names.
    auto page = General(ACT_LINK_PAGE);
    page->m_szText = std::string(1283, 'p');
    page->m_szTargetFrame = std::string(255, 'f');
    EXPECT_EQ(Describe(*page), "Link to page " + std::string(1283, 'p') + ". Show page in " + std::string(255, 'f'));
    CString base = "x";
    // The base class has nothing to say, but still empties the caller's text instead of leaving
    // "x" in it.
    EXPECT_EQ(CAction().Describe(&host, base), 0);
    EXPECT_EQ(base, "");
    // Without a document only "this object" has a name.
    CString out;
    General(ACT_SHOW, 7)->Describe(nullptr, out);
    EXPECT_EQ(out, "***Item Not Found");
}

// The second operand is the one that is changed, so "Add '10' to Score" has the literal first and
// value 205 second. A literal is shown in quotes and a named value without them. The four If
// types, 23 to 26, return 1 to indent the lines below them.
TEST_F(Actions, ValueSentences) {
    struct Case {
        LONG type;
        const char* sentence;
        int indent;
    } cases[] = {
        {18, "Set Score equal to '10'", 0},      {19, "Add '10' to Score", 0},
        {20, "Subtract '10' from Score", 0},     {21, "Multiply Score by '10'", 0},
        {22, "Divide Score by '10'", 0},         {23, "If '10' is equal to Score", 1},
        {24, "If '10' is not equal to Score", 1}, {25, "If '10' is more than Score", 1},
        {26, "If '10' is less than Score", 1},
    };
    for (const Case& c : cases) {
        CValueAction a;
        a.m_nType = c.type;
        a.m_valFirst = MakeValue(CValue::KIND_NUMBER, 0, "10");
        a.m_nSecondId = 205;
        int indent = 99;
        EXPECT_EQ(Describe(a, &indent), c.sentence);
        EXPECT_EQ(indent, c.indent);
    }
    // Long literals need no fixed buffer.
    CValueAction big;
    big.m_nType = ACT_IF_NOT_EQUAL;
    big.m_valFirst = MakeValue(CValue::KIND_TEXT, 0, std::string(1024, 'a').c_str());
    big.m_valSecond = MakeValue(CValue::KIND_TEXT, 0, std::string(1024, 'b').c_str());
    // Two literals of 1024 characters plus 24 characters of wording and quotes.
    EXPECT_EQ(Describe(big).size(), 2072u);

    CValueAction random;
    random.m_nType = ACT_IF_LESS;
    // A live number is described by its name; the sentence must not show a drawn number, which
    // would differ from one display to the next.
    random.m_valFirst = MakeValue(CValue::KIND_NUMBER, CValue::SUBTYPE_LIVE, "");
    random.m_valSecond = MakeValue(CValue::KIND_NUMBER, 0, "16384");
    EXPECT_EQ(Describe(random), "If 'Random Number' is less than '16384'");

    // A value the document no longer has; an If still indents what follows.
    CValueAction missing;
    missing.m_nType = ACT_IF_EQUAL;
    missing.m_nFirstId = 999;
    int indent = 0;
    EXPECT_EQ(Describe(missing, &indent), "***Item Not Found");
    EXPECT_EQ(indent, 1);
}

// AppendFileName keeps what follows the last slash or backslash, so both path styles work. A path
// that ends in a separator, or an empty one, adds nothing.
TEST_F(Actions, HelpersForSentences) {
    struct Case {
        const char* path;
        const char* appended;
    } cases[] = {{"C:\\sounds\\ding.wav", "ding.wav"}, {"ding.wav", "ding.wav"}, {"C:\\sounds\\", ""},
                 {"/usr/share/a.wav", "a.wav"},          {"", ""}};
    for (const Case& c : cases) {
        // The text already present must stay, since sentences are built up piece by piece.
        CString out = "> ";
        CAction::AppendFileName(out, c.path);
        EXPECT_EQ(out, CString("> ") + c.appended);
    }
    CString s = "Wait, ";
    // Milliseconds become seconds with six decimals: 1500 gives 1.500000.
    CAction::AppendSeconds(s, 1500);
    EXPECT_EQ(s, "Wait, 1.500000 sec(s)");
}

// An action that refers to another object by id isn't portable, while -1 goes along with its
// owner. The id may sit in the target or, with loops at -2, in whileValue: {8, -1, -2, 7} fails
// for that reason alone. For type 14 the target is an append flag, so 1 is allowed. Some types,
// such as 5, 15 and 37, are refused although they name no other object.
TEST_F(Actions, Portability) {
    struct Case {
        LONG type, target, loops, whileValue;
        BOOL portable;
    } cases[] = {
        {1, 0, 0, 0, TRUE},     {1, 7, 0, -2, FALSE},   {1, -1, 0, -2, TRUE},  {2, -1, 0, 0, TRUE},
        {2, 7, 0, 0, FALSE},    {3, -1, 0, 0, TRUE},    {3, 7, 0, 0, FALSE},   {4, 7, 0, 0, FALSE},
        {16, 7, 0, 0, FALSE},   {17, -1, 0, 0, TRUE},   {17, 7, 0, 0, FALSE},  {5, -1, 0, 0, FALSE},
        {7, -1, 3, 0, TRUE},    {8, -1, -2, -1, TRUE},  {8, -1, -2, 7, FALSE}, {9, 7, 0, 0, FALSE},
        {11, 0, 0, 0, TRUE},    {14, 1, 0, 0, TRUE},    {15, -1, 0, 0, FALSE}, {33, 0, 0, 0, FALSE},
        {34, 0, 0, 0, TRUE},    {36, 0, 0, 0, TRUE},    {37, 0, 0, 0, FALSE},  {39, -1, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        auto a = General(c.type, c.target);
        a->m_nLoops = c.loops, a->m_nWhile = c.whileValue;
        EXPECT_EQ(a->IsPortable(), c.portable) << c.type << " A=" << c.target;
    }
    // Even a value action with no operands set is refused.
    EXPECT_FALSE(CValueAction().IsPortable());
}

// SetCount turns a menu choice into loops: for a sound, 0 means forever (-1) and 1 means once (0).
// SetDuration with '-' takes milliseconds, or a negative code; with '3' the value is an object id.
// On a wait that id goes to the target and whileValue becomes -2; on an animation it goes to
// whileValue and loops becomes -2. Kinds or types that don't apply change nothing.
TEST_F(Actions, CountAndDuration) {
    struct Case {
        LONG type;
        char kind;  // 0: SetCount
        LONG value;
        LONG target, reserved, loops, time, whileValue;
    } cases[] = {
        {5, 0, 0, 0, 9, -1, 9, 9},     {5, 0, 1, 0, 9, 0, 9, 9},      {5, 0, 2, 0, 9, 9, 9, 9},
        {8, 0, 0, 0, 9, -1, 0, 9},     {8, 0, 4, 0, 9, 4, 0, 9},      {12, 0, 4, 0, 9, 9, 9, 9},
        {1, '-', 1500, 0, 9, 9, 1500, 0}, {1, '-', -3, 0, 9, 9, 0, -3}, {1, '3', 7, 7, 0, 0, 0, -2},
        {1, 'x', 7, 0, 9, 9, 9, 9},    {7, '-', 500, 0, 9, 0, 500, 9}, {7, '-', -1, 0, 9, -1, 0, 9},
        {7, '3', 7, 0, 9, -2, 0, 7},   {16, '-', 500, 0, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        auto a = General(c.type);
        // The value 9 marks a field as untouched: a 9 in an expected column means the call must
        // leave it alone. The target isn't preset and starts at 0.
        a->m_nReserved = a->m_nLoops = a->m_nTime = a->m_nWhile = 9;
        if (c.kind) a->SetDuration(c.kind, c.value);
        else a->SetCount(c.value);
        EXPECT_EQ(a->m_nTarget, c.target) << c.type << c.kind << c.value;
        EXPECT_EQ(a->m_nReserved, c.reserved) << c.type << c.kind << c.value;
        EXPECT_EQ(a->m_nLoops, c.loops) << c.type << c.kind << c.value;
        EXPECT_EQ(a->m_nTime, c.time) << c.type << c.kind << c.value;
        EXPECT_EQ(a->m_nWhile, c.whileValue) << c.type << c.kind << c.value;
    }
}

TEST_F(Actions, MenuEnabling) {
    using V = std::vector<BOOL>;
    // The first argument is the number of menu items and the result has one flag for each. The
    // parentheses around V{...} are needed because the macro would otherwise split its arguments
    // at the commas.
    EXPECT_EQ(General(ACT_PLAY_SOUND)->EnableCountMenu(5, TRUE), (V{1, 0, 1, 0, 0}));
    EXPECT_EQ(General(ACT_ANIMATE)->EnableCountMenu(3, FALSE), (V{1, 1, 1}));
    EXPECT_EQ(General(ACT_SHOW)->EnableCountMenu(3, TRUE), (V{0, 0, 0}));
    EXPECT_EQ(General(ACT_WAIT)->EnableDurationMenu(2, FALSE), (V{1, 1}));
    EXPECT_EQ(General(ACT_MOVE)->EnableDurationMenu(2, FALSE), (V{1, 1}));
    EXPECT_EQ(General(ACT_PLAY_SOUND)->EnableDurationMenu(2, TRUE), (V{0, 0}));
    CValueAction value;
    EXPECT_EQ(value.EnableCountMenu(2, FALSE), (V{0, 0}));
    // A value action offers the duration items but none of the count items.
    EXPECT_EQ(value.EnableDurationMenu(2, TRUE), (V{1, 1}));
}

TEST_F(Actions, CloneCopiesEveryField) {
    auto g = General(ACT_LINK_PAGE, 4);
    // The fields get different numbers, so two that are swapped or left out in the copy show up in
    // the record.
    g->m_nReserved = 1, g->m_nLoops = 2, g->m_nTime = 3, g->m_nWhile = 5;
    g->m_szText = "t", g->m_szTargetFrame = "f";
    auto gc = g->Clone();
    // The copy is made through the base interface, so the test also makes sure that it has the
    // derived class and not just its fields.
    ASSERT_NE(dynamic_cast<CGeneralAction*>(gc.get()), nullptr);
    EXPECT_EQ(StoreRecord(*gc), StoreRecord(*g));

    CValueAction v;
    v.m_nType = ACT_ADD;
    v.m_nSecondId = 205;
    v.m_nExtra = 3;
    v.m_valFirst = MakeValue(CValue::KIND_NUMBER, 2, "1.5");
    auto vc = v.Clone();
    ASSERT_NE(dynamic_cast<CValueAction*>(vc.get()), nullptr);
    EXPECT_EQ(StoreRecord(*vc), StoreRecord(v));
}
