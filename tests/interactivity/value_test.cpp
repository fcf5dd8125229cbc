/*
 * Checks the value type behind variables and literals: reading and showing text, arithmetic,
 * comparison, assignment, the type menu, presets and the stored record. What a value does depends
 * on its kind and subtype, so most tests are tables of these with a text and a result. Live values
 * (random number, system date and time) have a fixed name for display and get real contents only
 * when evaluated. Tests that evaluate them restart the random sequence or set a test clock first,
 * so their results don't depend on earlier tests or the time of day.
 */
#include <gtest/gtest.h>

#include <climits>

#include "interactivity/record_io.h"
#include "interactivity/value.h"
#include "platform/base/clock.h"
#include "test_support.h"

namespace {

constexpr LONG NUM = CValue::KIND_NUMBER, TXT = CValue::KIND_TEXT, DAT = CValue::KIND_DATE,
               TIM = CValue::KIND_TIME;

CValue Make(LONG kind, LONG subtype, const char* text) { return MakeValue(kind, subtype, text); }

std::string Shown(const CValue& v) { return v.GetText().GetString(); }

}  // namespace

TEST(Value, FromTextShowsByKindAndSubtype) {
    // For a number the subtype is its count of decimals; for a date, 0 puts the month first and 1
    // the day. Number parsing skips leading blanks and stops at the first character that doesn't
    // fit: " +12.5e1xyz" reads 12.5e1 and shows 125.00. Dates and times need three parts,
    // otherwise all fields are zero; a fourth part is ignored, and a part that is too large stops
    // at 2147483647.
    struct Case {
        LONG kind, subtype;
        const char* in;
        const char* shown;
    } cases[] = {
        {NUM, 2, "7", "7.00"},
        {NUM, 9, "7", "7.000000000"},
        {NUM, 0, "3.7", "3"},  // cut toward zero, no rounding
        {NUM, 0, "-3.7", "-3"},
        {NUM, 0, "-0.5", "-0"},
        {NUM, 2, " \t+12.5e1xyz", "125.00"},
        {NUM, 2, ".5", "0.50"},
        {NUM, 0, "1e5", "100000"},
        {NUM, 2, "12e", "12.00"},  // an exponent without digits is not read
        {NUM, 0, "", "0"},
        {NUM, 0, "abc", "0"},
        {NUM, 0, "0x10", "0"},
        {NUM, 0, "inf", "0"},
        {NUM, 0, "nan", "0"},
        {NUM, 2, "1e999", "inf"},
        {NUM, 2, "-1e999", "-inf"},
        {NUM, 2, "1e-999", "0.00"},
        {NUM, 9, "2.5", "2.500000000"},
        {NUM, CValue::SUBTYPE_LIVE, "5", "Random Number"},
        {TXT, 0, "abc", "abc"},
        {DAT, 0, "12/25/99", "12/25/99"},
        {DAT, 1, "25/12/99", "25/12/99"},
        {DAT, 0, "7/-5/3", "07/-5/03"},
        {DAT, 0, " 1/2/3/4", "01/02/03"},
        {DAT, 0, "5/6", "00/00/00"},
        {DAT, 0, "a/b/c", "00/00/00"},
        {DAT, 0, "99999999999/1/1", "2147483647/01/01"},
        {DAT, CValue::SUBTYPE_LIVE, "1/2/3", "System Date"},
        {DAT, 2, "1/2/3", ""},  // no order, no text
        {TIM, 0, "10:5:0", "10:05:00"},
        {TIM, 0, "1:2", "00:00:00"},
        {TIM, CValue::SUBTYPE_LIVE, "", "System Time"},
    };
    for (const Case& c : cases) {
        CValue v = Make(c.kind, c.subtype, c.in);
        EXPECT_EQ(Shown(v), c.shown) << c.in;
    }
    // Dates keep month, day, year whatever the order shown.
    CValue d = Make(DAT, 1, "25/12/99");
    // The first text part, 25, goes to the second field because subtype 1 is day first; comparing
    // and adding dates rely on this fixed field order.
    EXPECT_EQ(d.m_nField1, 12);
    EXPECT_EQ(d.m_nField2, 25);
    EXPECT_EQ(d.m_nField3, 99);
    // ToText returns no value for an unknown date order, whereas GetText turns the same case into
    // an empty string.
    EXPECT_FALSE(Make(DAT, 2, "1/2/3").ToText(FALSE).has_value());
}

// Cuts or fills the digits behind the first point, without rounding. A count outside 0 to 10 is
// taken as 10, as the rows with -1 and 11 show. An empty text first becomes "0". With a second
// point, "1.2.3" and a count of 3 give "1.2.30", which has three digits after the first point.
TEST(Value, PadDecimals) {
    struct Case {
        const char* in;
        int n;
        const char* out;
    } cases[] = {
        {"3.700000", 0, "3"}, {"3", 2, "3.00"},      {"3", 0, "3"},           {"", 2, "0.00"},
        {"", 0, "0"},         {"1.23456", 2, "1.23"}, {"1.5", -1, "1.5000000000"}, {"1.5", 11, "1.5000000000"},
        {"1.2.3", 1, "1.2"},  {"1.2.3", 3, "1.2.30"},
    };
    for (const Case& c : cases) {
        CString s(c.in);
        PadDecimals(s, c.n);
        EXPECT_EQ(std::string(s.GetString()), c.out) << c.in << " " << c.n;
    }
}

// Stricter than FromText, which reads whatever it can: " 1" and "1e5" are refused here. A number
// without decimals may not contain a point, but otherwise the number of decimals isn't compared
// with the subtype. Dates and times are checked only for their three parts, so "a/b/c" passes.
// Live values accept no text, and neither do subtypes without a display form.
TEST(Value, IsValidText) {
    struct Case {
        LONG kind, subtype;
        const char* text;
        BOOL valid;
    } cases[] = {
        {NUM, 0, "", TRUE},          {NUM, 0, "-12", TRUE},   {NUM, 0, "007", TRUE},  {NUM, 0, "3.7", FALSE},
        {NUM, 0, "-", FALSE},        {NUM, 0, "1e5", FALSE},  {NUM, 0, " 1", FALSE},  {NUM, 2, "3.00", TRUE},
        {NUM, 9, "41.0000000000", TRUE}, {NUM, 2, "1.2.3", FALSE}, {NUM, 2, ".", FALSE}, {NUM, 2, "-1.5", TRUE},
        {DAT, 0, "5/6", FALSE},      {DAT, 0, "a/b/c", TRUE}, {DAT, 1, "1/2/3", TRUE}, {DAT, CValue::SUBTYPE_LIVE, "1/2/3", FALSE},
        {DAT, 2, "1/2/3", FALSE},    {TIM, 0, "1:2:3", TRUE}, {TIM, 3, "1:2:3", TRUE}, {TIM, 4, "1:2:3", FALSE},
        {TIM, CValue::SUBTYPE_LIVE, "1:2:3", FALSE}, {TIM, 0, "1:2", FALSE}, {TXT, 0, "anything", TRUE},
        {CValue::KIND_NONE, 0, "x", TRUE},
    };
    for (const Case& c : cases) {
        CValue v;
        // The fields are set directly because the check depends only on kind and subtype, not on
        // what the value holds.
        v.m_nKind = c.kind;
        v.m_nSubtype = c.subtype;
        EXPECT_EQ(v.IsValidText(c.text), c.valid) << c.text;
    }
}

TEST(Value, NumberKeepsPrecisionUntilStoredAndReloaded) {
    CValue v = Make(NUM, 0, "3");
    CValue half = Make(NUM, 9, "0.5");
    v.Multiply(half);
    // 3 * 0.5 is 1.5; the display cuts it to "1" while the number keeps its fraction.
    EXPECT_EQ(Shown(v), "1");
    EXPECT_DOUBLE_EQ(v.m_dNumber, 1.5);
    CValue two = Make(NUM, 0, "2");
    CValue again = v;
    // 1.5 * 2 gives 3. Had the first result been cut to what it showed, this would be 2. The copy
    // leaves v at 1.5 for the record below.
    again.Multiply(two);
    EXPECT_EQ(Shown(again), "3");

    std::vector<BYTE> bytes = StoreRecord(v);
    CValue reloaded;
    ASSERT_EQ(reloaded.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    // The record carries the shown text "1" and not the number itself, so the fraction is gone
    // after a reload.
    EXPECT_DOUBLE_EQ(reloaded.m_dNumber, 1.0);
}

TEST(Value, AConstantHoldsWhatItShowsAsItWillAfterASave) {
    struct Case {
        LONG subtype;
        const char* text;
        const char* shown;
        double number;
    } cases[] = {
        {0, "0.25", "0", 0.0}, {0, "-3.9", "-3", -3.0}, {2, "3.141592654", "3.14", 3.14}, {9, "0.5", "0.500000000", 0.5},
    };
    for (const Case& c : cases) {
        CValue v = Make(NUM, c.subtype, "0");
        // Unlike a computed result, a constant is cut at once to what it shows: "3.141592654" with
        // two decimals is held as 3.14. Saving and reloading then changes nothing, which the last
        // check in the loop confirms.
        v.FromConstantText(c.text);
        EXPECT_EQ(Shown(v), c.shown) << c.text;
        EXPECT_DOUBLE_EQ(v.m_dNumber, c.number) << c.text;
        std::vector<BYTE> bytes = StoreRecord(v);
        CValue reloaded;
        ASSERT_EQ(reloaded.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
        EXPECT_DOUBLE_EQ(reloaded.m_dNumber, v.m_dNumber) << c.text;
    }
    // A live value keeps its meaning; other kinds read their text as FromText does.
    CValue live = Make(NUM, CValue::SUBTYPE_LIVE, "");
    // Read as an ordinary number, this text would give 0.
    live.FromConstantText("Random Number");
    EXPECT_EQ(Shown(live), "Random Number");
    CValue date = Make(DAT, 1, "1/1/1");
    date.FromConstantText("25/12/99");
    EXPECT_EQ(Shown(date), "25/12/99");
}

TEST(Value, ArithmeticByKind) {
    CValue zero = Make(NUM, 0, "0");
    CValue n0 = Make(NUM, 0, "5"), n2 = Make(NUM, 2, "5");
    // Dividing by zero gives -1 instead of infinity, and the result still follows the subtype's
    // decimals. Negative zero, tested below, counts as zero too.
    n0.Divide(zero);
    n2.Divide(zero);
    EXPECT_EQ(Shown(n0), "-1");
    EXPECT_EQ(Shown(n2), "-1.00");
    CValue negZero = Make(NUM, 2, "-0");
    CValue n3 = Make(NUM, 2, "5");
    n3.Divide(negZero);
    EXPECT_EQ(Shown(n3), "-1.00");

    CValue hello = Make(TXT, 0, "Hello"), lo = Make(TXT, 0, "lo"), longer = Make(TXT, 0, "Hello world");
    // Subtract takes as many characters off the end as the other text has: 5 - 2 leaves "Hel". The
    // contents need not match, so the longer "Hello world" leaves an empty text. Multiply does
    // nothing to a text.
    hello.Subtract(lo);
    EXPECT_EQ(Shown(hello), "Hel");
    hello.Add(lo);
    EXPECT_EQ(Shown(hello), "Hello");
    hello.Multiply(lo);
    EXPECT_EQ(Shown(hello), "Hello");
    hello.Subtract(longer);
    EXPECT_EQ(Shown(hello), "");

    // Text reads the other's raw text: for a number that is its formatted form.
    CValue count = Make(TXT, 0, "Count"), one = Make(NUM, 0, "1");
    count.Add(one);
    EXPECT_EQ(Shown(count), "Count1");

    CValue date = Make(DAT, 0, "12/31/99"), day = Make(DAT, 0, "00/01/00");
    // Each field is added separately: 31 + 1 stays 32 in the day.
    date.Add(day);
    EXPECT_EQ(Shown(date), "12/32/99");  // no carry
    CValue big = Make(DAT, 0, "1/1/1");
    // Subtracting 1/1/1 twice takes 2 from each field: 12/32/99 becomes 10/30/97. Nothing is
    // borrowed and, as the next case shows, fields may go negative.
    date.Subtract(big);
    date.Subtract(big);
    EXPECT_EQ(Shown(date), "10/30/97");
    CValue start = Make(DAT, 0, "1/1/1"), three = Make(DAT, 0, "3/3/3");
    start.Subtract(three);
    EXPECT_EQ(Shown(start), "-2/-2/-2");

    CValue max = Make(TIM, 0, "2147483647:0:0"), hour = Make(TIM, 0, "1:0:0");
    max.Add(hour);  // wraps like the stored word, no overflow
    EXPECT_EQ(max.m_nField1, INT_MIN);

    CValue none;
    // A value without a kind ignores arithmetic and doesn't take over the operand's kind.
    none.Add(one);
    EXPECT_EQ(none.m_nKind, CValue::KIND_NONE);
    EXPECT_EQ(Shown(none), "");
}

TEST(Value, TextGrowthIsBounded) {
    CValue t = Make(TXT, 0, "ab");
    // The text doubles in each round; without a limit, two characters would grow to 67,108,864 in
    // 25 rounds. The text is cut at MAX_TEXT and the addition still succeeds.
    for (int i = 0; i < 25; ++i) {
        CValue copy = t;
        t.Add(copy);
    }
    EXPECT_EQ(t.m_strText.GetLength(), CValue::MAX_TEXT);
}

// Dates compare by year, then month, then day, whatever their display order: "02/01/99" with the
// day first is 2 January and comes before 1 February, although its text would sort after it. Text
// compares as unsigned bytes, so "\xe9" (233) is greater than "z" (122); with signed characters it
// would be smaller.
TEST(Value, Compare) {
    struct Case {
        LONG kind, subtype;
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {TIM, 0, "10:00:00", "09:59:59", 1}, {TIM, 0, "1:2:3", "1:2:3", 0},  {TXT, 0, "abc", "abd", -1},
        {TXT, 0, "abc", "abc", 0},           {TXT, 0, "ab", "abc", -1},     {TXT, 0, "\xe9", "z", 1},
        {DAT, 0, "12/31/98", "01/01/99", -1}, {DAT, 1, "02/01/99", "01/02/99", -1}, {NUM, 0, "7", "5", 1},
        {NUM, 2, "-1", "1", -1},
    };
    for (const Case& c : cases) {
        CValue a = Make(c.kind, c.subtype, c.a), b = Make(c.kind, c.subtype, c.b);
        EXPECT_EQ(a.Compare(b), c.result) << c.a << " vs " << c.b;
    }
    CValue never, text = Make(TXT, 0, "a");
    EXPECT_EQ(never.Compare(text), -1);  // kind 0 compares like a text
}

TEST(Value, AssignGoesThroughTheOthersText) {
    CValue number = Make(NUM, 0, "4"), abc = Make(TXT, 0, "abc");
    // The other value's text must be valid for the target's kind; "abc" isn't a number, so the 4
    // stays.
    number.Assign(abc);
    EXPECT_EQ(Shown(number), "4");

    CValue text = Make(TXT, 0, ""), date = Make(DAT, 0, "12/31/99");
    text.Assign(date);
    EXPECT_EQ(Shown(text), "12/31/99");
    EXPECT_EQ(text.m_nKind, TXT);

    CValue twoDecimals = Make(NUM, 2, "3"), plain = Make(NUM, 0, "8"), decimals = Make(NUM, 9, "8");
    // The text is "3.00", and its point makes it invalid for a number without decimals, even
    // though the amount is whole. The target with nine decimals takes it.
    plain.Assign(twoDecimals);
    EXPECT_EQ(Shown(plain), "8");
    decimals.Assign(twoDecimals);
    EXPECT_EQ(Shown(decimals), "3.000000000");

    RestartRandomSequence();
    CValue random = Make(NUM, CValue::SUBTYPE_LIVE, "");
    plain.Assign(random);  // draws 41, whose text has a "."
    EXPECT_EQ(Shown(plain), "8");
    // Restarting makes the second assignment draw 41 again, so the two targets are tested with the
    // same text.
    RestartRandomSequence();
    decimals.Assign(random);
    EXPECT_EQ(Shown(decimals), "41.000000000");

    // A date with no order has no text: nothing is assigned.
    CValue target = Make(TXT, 0, "keep"), odd = Make(DAT, 5, "1/2/3");
    target.Assign(odd);
    EXPECT_EQ(Shown(target), "keep");
}

TEST(Value, AssignBetweenDateOrdersKeepsTheDate) {
    CValue us = Make(DAT, 0, "12/25/99"), european = Make(DAT, 1, "01/01/00");
    // Going through the text would put "12/25/99" into a day-first date and make 25 the month.
    // Between dates the fields are copied and only the display order of the target is kept.
    european.Assign(us);
    EXPECT_EQ(Shown(european), "25/12/99");
    EXPECT_EQ(european.m_nField1, 12);

    TestClock clock(0, 1783171805);  // 2026-07-04 13:30:05 UTC
    CValue today = Make(DAT, CValue::SUBTYPE_LIVE, "");
    // The live date is evaluated when it is assigned, and the target stores that day as an
    // ordinary date.
    european.Assign(today);
    EXPECT_EQ(Shown(european), "04/07/26");
    CValue system = Make(DAT, CValue::SUBTYPE_LIVE, "");
    system.Assign(us);  // System Date takes nothing
    EXPECT_EQ(Shown(system), "System Date");
}

TEST(Value, RandomSequenceIsTheSameEveryRun) {
    RestartRandomSequence();
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(DrawRandomNumber(), expected);
    RestartRandomSequence();
    CValue random = Make(NUM, CValue::SUBTYPE_LIVE, "");
    // Asking for the display name doesn't use up a draw: the next line still gets 41, the first
    // number of the sequence.
    EXPECT_EQ(random.ToText(FALSE).value().str(), "Random Number");
    EXPECT_EQ(random.ToText(TRUE).value().str(), "41.0000000000");
    // Evaluating writes the drawn number into the value itself.
    EXPECT_DOUBLE_EQ(random.m_dNumber, 41.0);
    // Used as an operand it draws afresh each time.
    CValue sum = Make(NUM, 0, "0");
    sum.Add(random);
    sum.Add(random);
    // The first number, 41, was used by ToText above, so the two additions draw the second and
    // third.
    EXPECT_DOUBLE_EQ(sum.m_dNumber, 18467.0 + 6334.0);
}

TEST(Value, SystemDateAndTimeReadTheClock) {
    TestClock clock(0, 1783171805);  // 2026-07-04 13:30:05 UTC
    CValue date = Make(DAT, CValue::SUBTYPE_LIVE, ""), time = Make(TIM, CValue::SUBTYPE_LIVE, "");
    EXPECT_EQ(date.ToText(TRUE).value().str(), "07/04/26");
    // A 24-hour clock: an afternoon time is later than noon.
    EXPECT_EQ(time.ToText(TRUE).value().str(), "13:30:05");
    CValue noon = Make(TIM, 0, "12:00:00");
    // Compare evaluates the live operand first; without that its fields would still be zero and
    // noon would be the later time.
    EXPECT_EQ(noon.Compare(time), -1);
    EXPECT_EQ(time.m_nField1, 13);  // evaluated in place
    // The clock moves 2000 milliseconds, and evaluating again must read it afresh, so 05 seconds
    // become 07.
    clock.Advance(2000);
    EXPECT_EQ(time.ToText(TRUE).value().str(), "13:30:07");
}

TEST(Value, TypeMenuAndTypeSwitch) {
    CValue d = Make(DAT, 1, "25/12/99");
    // The menu has seven items, indexed from 0, while SetTypeFromMenu counts from 1: choice 6 is
    // items[5].
    auto items = CValue::TypeMenu(d.m_nKind, d.m_nSubtype);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].id, 14593u);
    EXPECT_STREQ(items[5].text, "Date (DD/MM/YY)");
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].checked, i == 5) << i;
    EXPECT_TRUE(CValue::TypeMenu(NUM, 9)[3].checked);
    EXPECT_TRUE(CValue::TypeMenu(TIM, CValue::SUBTYPE_LIVE)[6].checked);

    // Choosing the type the value already has returns FALSE, so a caller can tell that nothing
    // changed.
    EXPECT_FALSE(d.SetTypeFromMenu(6));
    EXPECT_TRUE(d.SetTypeFromMenu(5));  // the date stays, the display reorders
    EXPECT_EQ(Shown(d), "12/25/99");
    EXPECT_TRUE(d.SetTypeFromMenu(6));
    EXPECT_EQ(Shown(d), "25/12/99");
    // The text receives the date as it was shown, in day-first order.
    EXPECT_TRUE(d.SetTypeFromMenu(1));  // other switches go through the display text
    EXPECT_EQ(d.m_nKind, TXT);
    EXPECT_EQ(Shown(d), "25/12/99");

    CValue n = Make(NUM, 2, "7");
    EXPECT_TRUE(n.SetTypeFromMenu(1));
    EXPECT_EQ(Shown(n), "7.00");
    EXPECT_TRUE(n.SetTypeFromMenu(2));
    // The number is read from the text "7.00" and then shown without decimals.
    EXPECT_EQ(Shown(n), "7");
    EXPECT_FALSE(n.SetTypeFromMenu(0));
    EXPECT_FALSE(n.SetTypeFromMenu(8));

    CString name = "unchanged";
    // A value without a kind has no type name and leaves the caller's string alone.
    CValue().GetTypeName(name);
    EXPECT_EQ(name, "unchanged");
    Make(NUM, CValue::SUBTYPE_LIVE, "").GetTypeName(name);
    EXPECT_EQ(name, "Number with Decimals");
    Make(DAT, 1, "").GetTypeName(name);
    EXPECT_EQ(name, "Date (DD/MM/YY)");
}

TEST(Value, ResetAndPresets) {
    CValue n = Make(NUM, 2, "9");
    n.Reset(NUM);
    EXPECT_EQ(n.m_nSubtype, 0);
    // The stored text has a point although subtype 0 shows "0", so the raw text and the shown text
    // must not be mixed up.
    EXPECT_EQ(n.m_strText, "0.0");
    EXPECT_EQ(Shown(n), "0");
    CValue any;
    any.Reset(CValue::KIND_NONE);  // stays "any kind"
    EXPECT_EQ(any.m_nKind, CValue::KIND_NONE);
    // A reset to no kind gives the text "Yes", the same as the first text preset.
    EXPECT_EQ(Shown(any), "Yes");
    any.FromText("No");  // takes a text as a text value does, and keeps its kind
    EXPECT_EQ(any.m_nKind, CValue::KIND_NONE);
    EXPECT_EQ(Shown(any), "No");
    any.Reset(TXT);
    EXPECT_EQ(any.m_nKind, TXT);
    CValue d = Make(DAT, 1, "1/2/3");
    d.Reset(DAT);
    EXPECT_EQ(Shown(d), "00/00/00");
    // An unknown kind is ignored, and the value stays a date.
    d.Reset(0x50000);
    EXPECT_EQ(d.m_nKind, DAT);

    // Presets are numbered from 1 to 7 for each kind. The result is TRUE only for the presets that
    // make a live value, whose text is then just its display name.
    struct Case {
        int index;
        LONG kind;
        const char* text;
        BOOL live;
    } cases[] = {
        {1, TXT, "Yes", FALSE},          {7, CValue::KIND_NONE, "4", FALSE}, {1, NUM, "3.141592654", FALSE},
        {7, NUM, "Random Number", TRUE}, {1, DAT, "00/01/00", FALSE},        {4, DAT, "00/15/00", FALSE},
        {5, DAT, "06/00/00", FALSE},     {6, DAT, "00/00/10", FALSE},        {7, DAT, "System Date", TRUE},
        {6, TIM, "12:00:00", FALSE},     {7, TIM, "System Time", TRUE},
    };
    for (const Case& c : cases) {
        CString text;
        EXPECT_EQ(CValue::PresetText(c.index, c.kind, text), c.live);
        EXPECT_EQ(text, c.text);
    }
    CString untouched = "x";
    // An index past the end or an unknown kind returns FALSE, just as an ordinary preset does, and
    // leaves the text as it was.
    EXPECT_FALSE(CValue::PresetText(8, NUM, untouched));
    EXPECT_FALSE(CValue::PresetText(1, 0x50000, untouched));
    EXPECT_EQ(untouched, "x");
}

TEST(ValueRecord, BytesAndReadBack) {
    CValue n = Make(NUM, 2, "7");
    // Six words come first: kind, subtype, three fields and text length, followed by the text. A
    // number leaves the fields at 0 and exists only as its shown text, here four characters.
    EXPECT_EQ(StoreRecord(n), Words({0x10000, 2, 0, 0, 0, 4}, "7.00"));

    CValue d = Make(DAT, 1, "25/12/99");
    // The fields hold month, day and year while the text keeps the display order, day first.
    EXPECT_EQ(StoreRecord(d), Words({0x30000, 1, 12, 25, 99, 8}, "25/12/99"));

    CValue r = Make(NUM, CValue::SUBTYPE_LIVE, "");
    // A live value stores its subtype, -1, and its name, never a drawn number.
    EXPECT_EQ(StoreRecord(r), Words({0x10000, -1, 0, 0, 0, 13}, "Random Number"));

    for (CValue* v : {&n, &d, &r}) {
        std::vector<BYTE> bytes = StoreRecord(*v);
        CValue back;
        ASSERT_EQ(back.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
        EXPECT_EQ(StoreRecord(back), bytes);
    }
    // A stored date's fields come from its text.
    std::vector<BYTE> stale = Words({0x30000, 0, 1, 2, 3, 8}, "12/25/99");
    CValue fromText;
    ASSERT_EQ(fromText.Read(stale.data(), int(stale.size())), 32);
    // The field words say 1, 2, 3 but the text says 12/25/99, and the text wins.
    EXPECT_EQ(fromText.m_nField2, 25);
}

TEST(ValueRecord, ShortOrLyingRecordsFailAndChangeNothing) {
    CValue v = Make(TXT, 0, "keep");
    std::vector<BYTE> good = Words({0x20000, 0, 0, 0, 0, 3}, "abc");
    // The record is 24 + 3 = 27 bytes, so each size from 0 to 26 cuts it somewhere, in a header
    // word or in the text.
    for (int size = 0; size < int(good.size()); ++size) EXPECT_EQ(v.Read(good.data(), size), QY_RECORD_BAD) << size;
    std::vector<BYTE> huge = Words({0x20000, 0, 0, 0, 0, -1}, "abc");
    EXPECT_EQ(v.Read(huge.data(), int(huge.size())), QY_RECORD_BAD);
    // A null pointer is refused whatever size comes with it.
    EXPECT_EQ(v.Read(nullptr, 100), QY_RECORD_BAD);
    EXPECT_EQ(Shown(v), "keep");

    // "keep" needs 24 + 4 = 28 bytes, so this buffer is one too small. A negative size must fail
    // as well and not be taken as a huge unsigned one.
    BYTE small[27];
    EXPECT_EQ(v.Write(small, sizeof small), QY_RECORD_BAD);
    EXPECT_EQ(v.Write(small, -5), QY_RECORD_BAD);
}
