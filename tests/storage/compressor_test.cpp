/*
 * Feeds hand-made bit streams to the bit reader, the expander and the container's expanding read,
 * and checks the bytes along with the reported count or error. Stream writes the format: a 1 bit
 * and 8 bits for a literal, or a 0 bit, a 9-bit window position and a 4-bit length for a match.
 * Position 0 marks the end, and the first output byte goes to position 1. In a record, an int32
 * size stands before the stream.
 */
#include "storage/compressor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.h"
#include "storage/record_types.h"

namespace {

// Builds LZSS streams bit by bit, most significant bit first.
class Stream {
public:
    // Appends the low n bits of value and drops the higher ones. A new byte starts whenever m_bits
    // is a multiple of 8, so the tenth bit written is 0x40 of the second byte.
    Stream& Bits(unsigned value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (m_bits % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= static_cast<char>(0x80 >> (m_bits % 8));
            ++m_bits;
        }
        return *this;
    }
    Stream& Literal(unsigned char c) { return Bits(1, 1).Bits(c, 8); }
    Stream& Match(unsigned position, unsigned length) { return Bits(0, 1).Bits(position, 9).Bits(length, 4); }
    // The end marker, then zero bits to the end of its byte.
    std::string End() {
        // A match flag and position 0 make the marker, 1 + 9 bits, with no length field after
        // them.
        Bits(0, 10);
        return m_bytes;
    }

private:
    std::string m_bytes;
    int m_bits = 0;
};

std::string Expanded(const std::string& stream, LONG size, LONG* result) {
    // Filled with 0x55 so that bytes Expand leaves untouched show up where a test expects zeros.
    std::string out(static_cast<size_t>(size), '\x55');
    COXCompressor compressor;
    *result = compressor.Expand(reinterpret_cast<const BYTE*>(stream.data()), static_cast<LONG>(stream.size()),
                                reinterpret_cast<BYTE*>(out.data()), size);
    return out;
}

TEST(BitBuffer, ReadsMostSignificantFirstAndZeroAtTheEnd) {
    const BYTE data[] = {0xA5, 0x3C};
    COXBitBuffer bits(data, 2);
    EXPECT_EQ(bits.GetBit(), 1);
    // 0xA5 0x3C is 1010 0101 0011 1100: after the first 1 come 010, which is 2, and 0101 0011,
    // which is 0x53. IsUsedUp is already true then, although 1100 is still unread.
    EXPECT_EQ(bits.GetBits(3), 0x2u);
    EXPECT_EQ(bits.GetBits(8), 0x53u);
    EXPECT_TRUE(bits.IsUsedUp());
    // Four bits are left; a field that ends exactly at the last one reads 0, and so does all after.
    EXPECT_EQ(bits.GetBits(4), 0u);
    EXPECT_EQ(bits.GetBits(1), 0u);
    EXPECT_EQ(bits.GetBit(), 0);

    COXBitBuffer shortField(data, 1);
    EXPECT_EQ(shortField.GetBits(9), 0u);  // runs out before its last bit
    COXBitBuffer inside(data, 2);
    // Ends one bit before the last, so the value is real: 0xA53C shifted right by one.
    EXPECT_EQ(inside.GetBits(15), 0x529Eu);
    COXBitBuffer empty(nullptr, 0);
    EXPECT_EQ(empty.GetBit(), 0);
    EXPECT_EQ(empty.GetBits(16), 0u);
}

// A length field of n copies n + 2 bytes, so Match(1, 0) adds two and Match(510, 15) adds 17. The
// last case reads zeros from positions 510, 511 and 0, then 'a' and 'b' from 1 and 2, then from 3
// on the bytes it has just written itself.
TEST(Compressor, ExpandsLiteralsMatchesAndOverlaps) {
    struct Case {
        const char* name;
        std::string stream;
        std::string expected;
    } cases[] = {
        {"two literals", std::string("\xA0\xD0\x80\x00", 4), "AB"},
        {"match copying its own output", Stream().Literal('A').Match(1, 0).End(), "AAA"},
        {"never written window bytes are zero", Stream().Literal('x').Match(300, 3).End(), std::string("x\0\0\0\0\0", 6)},
        {"longest match wraps around the window", Stream().Literal('a').Literal('b').Match(510, 15).End(),
         "ab" + std::string(3, '\0') + "ab" + std::string(3, '\0') + "ab" + std::string(3, '\0') + "ab" +
             std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG result = 0;
        // Two spare bytes check that the result counts only real output and that the rest is
        // cleared.
        const std::string out = Expanded(c.stream, static_cast<LONG>(c.expected.size()) + 2, &result);
        EXPECT_EQ(result, static_cast<LONG>(c.expected.size()));
        EXPECT_EQ(out, c.expected + std::string(2, '\0'));
    }
}

TEST(Compressor, StopsAtTheDestinationAndAtTheEndOfInput) {
    LONG result = 0;
    // The stream makes 1 + 7 bytes for a destination of 4, so output stops there and the result is
    // -1 instead of a count.
    EXPECT_EQ(Expanded(Stream().Literal('A').Match(1, 5).End(), 4, &result), "AAAA");
    EXPECT_EQ(result, -1);
    // A stream cut inside a literal gives that literal as 0 and ends; the rest stays zero.
    const std::string cut = Stream().Literal('A').Literal('B').Literal('C').End().substr(0, 2);
    EXPECT_EQ(Expanded(cut, 4, &result), std::string("A\0\0\0", 4));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Expanded("", 2, &result), std::string(2, '\0'));
    EXPECT_EQ(result, 0);
}

TEST_F(ContainerTest, ExpandedRecordsComeBackAsStoredOrExpanded) {
    Create();
    // This is 33 bits, kept in 5 bytes. A match yields at most 17 bytes for its 14 bits, so 5
    // bytes cannot reach the 1000 claimed below. A leading size of 0 means that the rest is stored
    // unexpanded.
    const std::string abc = Stream().Literal('A').Match(1, 0).End();
    struct Case {
        LONG id;
        std::string record;
        const char* expected;  // nullptr: no buffer
        LONG size, error;
    } cases[] = {
        {128, Ints({0}) + "A", "A", 1, RESFILE_OK},
        {129, Ints({2}) + std::string("\xA0\xD0\x80\x00", 4), "AB", 2, RESFILE_OK},
        {130, Ints({3}) + abc, "AAA", 3, RESFILE_OK},
        {131, Ints({0}), nullptr, 0, RESFILE_IOERR},
        // Damaged streams: the bytes made so far come back, reported.
        {132, Ints({2}) + abc, "AA", 2, RESFILE_IOERR},
        {133, Ints({5}) + abc, "AAA\0\0", 5, RESFILE_IOERR},
        // A size no stream of this length can reach is not allocated.
        {134, Ints({-1}) + abc, nullptr, 0, RESFILE_IOERR},
        {135, Ints({1000}) + abc, nullptr, 0, RESFILE_IOERR},
    };
    for (const Case& c : cases)
        ASSERT_EQ(Add(RT_IMAGEBITS, c.id, c.record), RESFILE_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts at -7 to show that a failing read sets the size to 0 itself.
        LONG size = -7;
        void* buffer = file.ReadExpandedRecord(RT_IMAGEBITS, c.id, &size);
        EXPECT_EQ(file.GetError(), c.error);
        EXPECT_EQ(size, c.size);
        if (!c.expected) {
            EXPECT_EQ(buffer, nullptr);
            continue;
        }
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::string(static_cast<char*>(buffer), static_cast<size_t>(size)),
                  std::string(c.expected, static_cast<size_t>(c.size)));
        file.FreeRecord(buffer);
    }
    LONG size = 0;
    EXPECT_EQ(file.ReadExpandedRecord(RT_IMAGEBITS, 999, &size), nullptr);
    EXPECT_EQ(file.GetError(), RESFILE_NOTFOUND);
}

}  // namespace
