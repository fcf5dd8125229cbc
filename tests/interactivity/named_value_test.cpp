/*
 * Checks how a named value is stored, how damaged records are refused and how a linked chain of
 * values is reset and freed. The record is the initial value's own record, followed by id, name
 * length and name. The current value is run-time state: it isn't stored, and ResetAllToInitial
 * fills it from the initial one.
 */
#include <gtest/gtest.h>

#include "interactivity/named_value.h"
#include "interactivity/record_io.h"
#include "test_support.h"

TEST(NamedValue, RecordHoldsInitialValueIdAndName) {
    CNamedValue v;
    v.m_nId = 205;
    v.SetName("Score");
    // The kind must be set before FromText, which reads the text according to it.
    v.GetInitialValue()->m_nKind = CValue::KIND_NUMBER;
    v.GetInitialValue()->FromText("10");
    v.m_valCurrent.Reset(CValue::KIND_TEXT);  // not stored
    std::vector<BYTE> bytes = StoreRecord(v);
    // Words puts text only after its numbers, so the expected record is joined from two calls. The
    // id starts at byte 24 + 2 = 26 with no padding, so it isn't aligned to a word.
    std::vector<BYTE> expected = Words({0x10000, 0, 0, 0, 0, 2}, "10");
    std::vector<BYTE> tail = Words({205, 5}, "Score");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes, expected);

    CNamedValue back;
    ASSERT_EQ(back.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_EQ(back.m_nId, 205);
    EXPECT_EQ(back.GetName(), "Score");
    // After a read the current value has no kind until a reset copies the initial value into it.
    EXPECT_EQ(back.m_valCurrent.m_nKind, CValue::KIND_NONE);
    EXPECT_EQ(StoreRecord(back), bytes);
}

TEST(NamedValue, EmptyNameAndDamagedRecords) {
    std::vector<BYTE> bytes = Words({0x20000, 0, 0, 0, 0, 1}, "x");
    std::vector<BYTE> tail = Words({7, 0});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    bytes.push_back(0xEE);  // the next record's first byte
    CNamedValue v;
    // The value takes 24 + 1 bytes and the id and name length take 8; the byte behind them must
    // not be counted.
    EXPECT_EQ(v.Read(bytes.data(), int(bytes.size())), 25 + 8);
    EXPECT_EQ(v.GetName(), "");

    CNamedValue keep;
    keep.m_nId = 9;
    std::vector<BYTE> lying = Words({0x20000, 0, 0, 0, 0, 1}, "x");
    // The name claims 1000 bytes and three are there. Value and id before it are valid, so storing
    // the id early would turn 9 into 7.
    std::vector<BYTE> lie = Words({7, 1000}, "abc");
    lying.insert(lying.end(), lie.begin(), lie.end());
    EXPECT_EQ(keep.Read(lying.data(), int(lying.size())), QY_RECORD_BAD);
    // The value record ends at byte 25, so 27 bytes stop in the middle of the id.
    EXPECT_EQ(keep.Read(bytes.data(), 27), QY_RECORD_BAD);
    EXPECT_EQ(keep.m_nId, 9);
}

TEST(NamedValue, ResetAllToInitialAndDeleteChain) {
    // The nodes come from new because DeleteChain frees those behind the head.
    auto* head = new CNamedValue;
    auto* second = new CNamedValue;
    auto* third = new CNamedValue;
    head->m_pNext = second;
    second->m_pNext = third;
    for (CNamedValue* v = head; v; v = v->GetNext()) {
        v->GetInitialValue()->m_nKind = CValue::KIND_NUMBER;
        v->GetInitialValue()->FromText("3");
        v->m_valCurrent.Reset(CValue::KIND_TEXT);
    }
    head->ResetAllToInitial();
    for (CNamedValue* v = head; v; v = v->GetNext()) {
        EXPECT_EQ(v->m_valCurrent.m_nKind, CValue::KIND_NUMBER);
        EXPECT_EQ(v->m_valCurrent.GetText(), "3");
    }
    // A second run starts from the initial values again.
    CValue one;
    one.m_nKind = CValue::KIND_NUMBER;
    one.FromText("1");
    // The third value becomes 3 + 1 = 4, and the next reset must bring it back to 3; this fails if
    // the arithmetic also changed the initial value.
    third->m_valCurrent.Add(one);
    head->ResetAllToInitial();
    EXPECT_EQ(third->m_valCurrent.GetText(), "3");

    head->DeleteChain();  // the sanitizer reports leaks or double deletes
    // The head survives with its link cleared, so the caller still has to delete it.
    EXPECT_EQ(head->GetNext(), nullptr);
    delete head;
}
