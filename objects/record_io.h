// Little-endian int32 fields of stored records, read with a bounds check on every field. Named apart
// from the action records' reader: both live in one program.
#pragma once

#include "platform/winapi.h"

class CFieldReader {
public:
    CFieldReader(const BYTE* data, int length) : m_p(data), m_left(data && length > 0 ? length : 0) {}

    // False from the first read that would run past the end; later reads give 0.
    bool Ok() const { return m_ok; }
    int Remaining() const { return m_left; }
    // Whether count items of itemSize bytes are still there (count may be negative or huge).
    bool Holds(LONGLONG count, int itemSize) const { return count >= 0 && count * itemSize <= m_left; }

    LONG Int() {
        if (!m_ok || m_left < 4) {
            m_ok = false;
            return 0;
        }
        const DWORD v = DWORD(m_p[0]) | DWORD(m_p[1]) << 8 | DWORD(m_p[2]) << 16 | DWORD(m_p[3]) << 24;
        m_p += 4;
        m_left -= 4;
        return static_cast<LONG>(v);
    }
    // Stored rectangles are top, left, bottom, right.
    RECT Rect() {
        RECT r;
        r.top = Int();
        r.left = Int();
        r.bottom = Int();
        r.right = Int();
        return r;
    }

private:
    const BYTE* m_p;
    int m_left;
    bool m_ok = true;
};

class CFieldWriter {
public:
    explicit CFieldWriter(BYTE* buffer) : m_start(buffer), m_p(buffer) {}

    int Written() const { return static_cast<int>(m_p - m_start); }
    void Int(LONG value) {
        const DWORD v = static_cast<DWORD>(value);
        m_p[0] = BYTE(v), m_p[1] = BYTE(v >> 8), m_p[2] = BYTE(v >> 16), m_p[3] = BYTE(v >> 24);
        m_p += 4;
    }
    void Rect(const RECT& r) {
        Int(r.top);
        Int(r.left);
        Int(r.bottom);
        Int(r.right);
    }

private:
    BYTE* m_start;
    BYTE* m_p;
};
