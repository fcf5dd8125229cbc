/*
 * Checks the record of a parameter list with eight slots, each with a kind and a text. The fixed
 * part is 17 words, or 68 bytes: the version, eight kinds, then eight text lengths, both from the
 * last slot to the first. The texts follow, and a failed read must leave the list as it was.
 */
#include <gtest/gtest.h>

#include "interactivity/parameter_list.h"
#include "interactivity/record_io.h"
#include "test_support.h"

TEST(ParameterList, RecordStoresSlotsLastFirst) {
    CParameterList empty;
    std::vector<BYTE> bytes = StoreRecord(empty);
    EXPECT_EQ(bytes, Words({0x10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    CParameterList one;
    one.m_anKind[0] = CParameterList::KIND_CONSTANT;
    one.m_astrText[0] = "abc";
    bytes = StoreRecord(one);
    ASSERT_EQ(bytes.size(), 71u);
    // Slot 0 comes last among the kinds, in word 8, so at byte 32.
    EXPECT_EQ(bytes[32], 2);
    EXPECT_EQ(std::string(bytes.begin() + 68, bytes.end()), "abc");

    CParameterList mixed;
    mixed.m_anKind[0] = CParameterList::KIND_VALUE;
    mixed.m_astrText[0] = "205";
    // Two used slots with empty ones between them show whether kinds, lengths and texts stay
    // matched in the reversed order.
    mixed.m_anKind[6] = CParameterList::KIND_CONSTANT;
    mixed.m_astrText[6] = "x;y";
    mixed.m_nVersion = 7;  // read back as stored
    bytes = StoreRecord(mixed);
    CParameterList back;
    ASSERT_EQ(back.Read(bytes.data(), int(bytes.size())), int(bytes.size()));
    EXPECT_EQ(back.m_nVersion, 7);
    EXPECT_EQ(back.m_anKind[0], 1);
    EXPECT_EQ(back.m_astrText[0], "205");
    EXPECT_EQ(back.m_astrText[6], "x;y");
    EXPECT_EQ(StoreRecord(back), bytes);
}

TEST(ParameterList, DamagedRecordFailsAndChangesNothing) {
    CParameterList list;
    list.m_astrText[3] = "keep";
    CParameterList source;
    source.m_astrText[0] = "abc";
    std::vector<BYTE> bytes = StoreRecord(source);
    // The sizes stop before the version, inside slot 0's kind, one byte before the texts, and one
    // byte before the end.
    for (int size : {0, 35, 67, 70}) EXPECT_EQ(list.Read(bytes.data(), size), QY_RECORD_BAD) << size;
    bytes[36] = 0xFF;  // slot 8's length far beyond the record
    EXPECT_EQ(list.Read(bytes.data(), int(bytes.size())), QY_RECORD_BAD);
    EXPECT_EQ(list.m_astrText[3], "keep");
}
