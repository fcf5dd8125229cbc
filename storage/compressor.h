// The LZSS expander of compressed container records and the bit reader it reads through.
#pragma once

#include "platform/base/object.h"
#include "platform/base/types.h"

// Reads bits most significant first. Reading never goes past the byte count.
class COXBitBuffer : public CObject {
    DECLARE_DYNAMIC(COXBitBuffer)
public:
    COXBitBuffer(const BYTE* data, LONG count);

    // The next bit; 0 once the bytes are used up.
    int GetBit();
    // The next n bits (1 to 16), the first as the most significant; 0 when the input runs out before
    // or exactly at the last of them, and from then on.
    UINT GetBits(int n);
    // Every byte has been loaded.
    BOOL IsUsedUp() const { return m_nPosition >= m_nCount; }

private:
    int NextBit(BOOL field, BOOL* ranOut);

    const BYTE* m_pData;
    BYTE m_nMask;  // 0 once GetBits has run out
    LONG m_nPosition;
    BYTE m_nCurrent;
    LONG m_nCount;
};

class COXCompressor : public CObject {
    DECLARE_DYNAMIC(COXCompressor)
public:
    static constexpr int kWindowSize = 512;

    COXCompressor();

    // Bytes written into the destination, or -1 when the output would pass destinationLength.
    LONG Expand(const BYTE* source, LONG sourceLength, BYTE* destination, LONG destinationLength);

private:
    BYTE m_window[kWindowSize];
};
