// Little-endian record fields over a buffer of known length: every read and write is checked
// against the bytes there are, so a record that lies about a length fails instead of overrunning.
#pragma once

#include <cstddef>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// What the record readers return when the bytes are short or a count is impossible.
constexpr int QY_RECORD_BAD = -1;

class CRecordReader {
public:
    CRecordReader(const BYTE* data, int size) : m_data(data), m_size(data && size > 0 ? size_t(size) : 0) {}

    BOOL ReadLong(LONG& value);
    // n bytes into text; FALSE (and text untouched) when fewer remain.
    BOOL ReadBytes(DWORD n, CString& text);
    // A uint32 length and that many bytes.
    BOOL ReadString(CString& text);

    const BYTE* Here() const { return m_data + m_pos; }
    int Remaining() const { return static_cast<int>(m_size - m_pos); }
    int Used() const { return static_cast<int>(m_pos); }
    BOOL Skip(int n);

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class CRecordWriter {
public:
    CRecordWriter(BYTE* out, int capacity) : m_out(out), m_size(out && capacity > 0 ? size_t(capacity) : 0) {}

    // Each sets the failed flag, and writes nothing more, once the buffer is too small.
    void PutLong(LONG value);
    void PutBytes(const char* bytes, int n);
    void PutString(const CString& text);

    BYTE* Here() const { return m_out + m_pos; }
    int Remaining() const { return static_cast<int>(m_size - m_pos); }
    // After a child wrote n bytes at Here(); a negative n marks the writer failed.
    void Advance(int n);
    // The bytes written, or QY_RECORD_BAD when anything did not fit.
    int Result() const { return m_failed ? QY_RECORD_BAD : static_cast<int>(m_pos); }

private:
    BYTE* m_out;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};
