/*
 * Stores a version number and a fixed set of slots, each with a kind and a text. All kinds come
 * before the texts, and both run from the last slot to the first, so Read and Write must keep the
 * same order.
 */
#include "interactivity/parameter_list.h"

#include "interactivity/record_io.h"

int CParameterList::GetStoredSize() const {
    // Version and kinds, then a 4-byte length before each text.
    int size = 4 + 4 * SLOTS;
    for (const CString& text : m_astrText) size += 4 + text.GetLength();
    return size;
}

int CParameterList::Write(BYTE* out, int capacity) const {
    CRecordWriter w(out, capacity);
    w.PutLong(m_nVersion);
    for (int slot = SLOTS - 1; slot >= 0; --slot) w.PutLong(m_anKind[size_t(slot)]);
    for (int slot = SLOTS - 1; slot >= 0; --slot) w.PutString(m_astrText[size_t(slot)]);
    return w.Result();
}

int CParameterList::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG version;
    std::array<LONG, SLOTS> kinds;
    std::array<CString, SLOTS> texts;
    if (!r.ReadLong(version)) return QY_RECORD_BAD;
    for (int slot = SLOTS - 1; slot >= 0; --slot)
        if (!r.ReadLong(kinds[size_t(slot)])) return QY_RECORD_BAD;
    for (int slot = SLOTS - 1; slot >= 0; --slot)
        if (!r.ReadString(texts[size_t(slot)])) return QY_RECORD_BAD;
    // Reached only after a complete read, so a short record changes nothing.
    m_nVersion = version;
    m_anKind = kinds;
    m_astrText = texts;
    return r.Used();
}
