/*
 * Moves a position through a byte buffer, four bytes or a run of bytes at a time. The position
 * never passes the size, so the unsigned difference of the two is the room left and cannot wrap. A
 * failed read leaves the position alone and reports at once, whereas a writer keeps its failure
 * until Result is asked.
 */
#include "interactivity/record_io.h"

#include <cstring>

BOOL CRecordReader::ReadLong(LONG& value) {
    if (m_size - m_pos < 4) return FALSE;
    const BYTE* p = m_data + m_pos;
    value = static_cast<LONG>(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
    m_pos += 4;
    return TRUE;
}

BOOL CRecordReader::ReadBytes(DWORD n, CString& text) {
    if (m_size - m_pos < n) return FALSE;
    text = CString(std::string(reinterpret_cast<const char*>(m_data + m_pos), n));
    m_pos += n;
    return TRUE;
}

BOOL CRecordReader::ReadString(CString& text) {
    LONG n;
    size_t start = m_pos;
    if (!ReadLong(n)) return FALSE;
    // A negative length turns into a count above 2147483647, more than a buffer sized by an int
    // can hold, so it fails here like a short record.
    if (!ReadBytes(static_cast<DWORD>(n), text)) {
        m_pos = start;
        return FALSE;
    }
    return TRUE;
}

BOOL CRecordReader::Skip(int n) {
    if (n < 0 || m_size - m_pos < size_t(n)) return FALSE;
    m_pos += size_t(n);
    return TRUE;
}

void CRecordWriter::PutLong(LONG value) {
    if (m_failed || m_size - m_pos < 4) {
        m_failed = true;
        return;
    }
    DWORD v = static_cast<DWORD>(value);
    BYTE* p = m_out + m_pos;
    p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24);
    m_pos += 4;
}

void CRecordWriter::PutBytes(const char* bytes, int n) {
    if (n <= 0) return;
    if (m_failed || m_size - m_pos < size_t(n)) {
        m_failed = true;
        return;
    }
    std::memcpy(m_out + m_pos, bytes, size_t(n));
    m_pos += size_t(n);
}

void CRecordWriter::PutString(const CString& text) {
    PutLong(text.GetLength());
    PutBytes(text.GetString(), text.GetLength());
}

void CRecordWriter::Advance(int n) {
    if (m_failed || n < 0 || m_size - m_pos < size_t(n)) {
        m_failed = true;
        return;
    }
    m_pos += size_t(n);
}
