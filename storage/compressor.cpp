#include "storage/compressor.h"

#include <cstring>

IMPLEMENT_DYNAMIC(COXBitBuffer, CObject)
IMPLEMENT_DYNAMIC(COXCompressor, CObject)

COXBitBuffer::COXBitBuffer(const BYTE* data, LONG count)
    : m_pData(data), m_nMask(0x80), m_nPosition(0), m_nCurrent(0), m_nCount(count > 0 ? count : 0) {}

// One bit, or 0 with *ranOut set when no byte is left to load. A field's bit that is the last bit of
// the input also runs out, and the mask stays exhausted.
int COXBitBuffer::NextBit(BOOL field, BOOL* ranOut) {
    *ranOut = m_nMask == 0 || (m_nMask == 0x80 && m_nPosition >= m_nCount);
    if (*ranOut)
        return 0;
    if (m_nMask == 0x80)
        m_nCurrent = m_pData[m_nPosition++];
    const int bit = (m_nCurrent & m_nMask) != 0;
    m_nMask >>= 1;
    if (m_nMask == 0) {
        if (field && m_nPosition >= m_nCount) {
            *ranOut = TRUE;
            return 0;
        }
        m_nMask = 0x80;
    }
    return bit;
}

int COXBitBuffer::GetBit() {
    BOOL ranOut;
    return NextBit(FALSE, &ranOut);
}

UINT COXBitBuffer::GetBits(int n) {
    UINT value = 0;
    for (int i = 0; i < n; ++i) {
        BOOL ranOut;
        const int bit = NextBit(TRUE, &ranOut);
        if (ranOut)
            return 0;
        value = (value << 1) | static_cast<UINT>(bit);
    }
    return value;
}

COXCompressor::COXCompressor() { std::memset(m_window, 0, sizeof m_window); }

LONG COXCompressor::Expand(const BYTE* source, LONG sourceLength, BYTE* destination, LONG destinationLength) {
    if (destinationLength > 0)
        std::memset(destination, 0, static_cast<size_t>(destinationLength));
    std::memset(m_window, 0, sizeof m_window);
    int w = 1;
    LONG written = 0;
    COXBitBuffer input(source, sourceLength);
    auto emit = [&](BYTE b) {
        if (written >= destinationLength)
            return false;
        destination[written++] = b;
        m_window[w] = b;
        w = (w + 1) % kWindowSize;
        return true;
    };
    for (;;) {
        if (input.GetBit()) {
            if (!emit(static_cast<BYTE>(input.GetBits(8))))
                return -1;
            continue;
        }
        const UINT position = input.GetBits(9);
        if (position == 0 && input.IsUsedUp())
            break;
        const UINT length = input.GetBits(4) + 2;
        // Each byte is read after the one before it is stored, so a match may copy its own output.
        for (UINT i = 0; i < length; ++i)
            if (!emit(m_window[(position + i) % kWindowSize]))
                return -1;
    }
    return written;
}
