/*
 * Stores a named value and looks after the chain of records behind it. Read and Write handle one
 * record and leave m_pNext alone, so linking is up to the caller.
 */
#include "interactivity/named_value.h"

#include <vector>

#include "interactivity/record_io.h"

// 8 is the id and the length in front of the name, 4 bytes each.
int CNamedValue::GetStoredSize() { return m_valInitial.GetStoredSize() + 8 + m_strName.GetLength(); }

int CNamedValue::Write(BYTE* out, int capacity) const {
    CRecordWriter w(out, capacity);
    w.Advance(m_valInitial.Write(w.Here(), w.Remaining()));
    w.PutLong(m_nId);
    w.PutString(m_strName);
    return w.Result();
}

int CNamedValue::Read(const BYTE* data, int size) {
    CValue value;
    int used = value.Read(data, size);
    if (used < 0) return QY_RECORD_BAD;
    CRecordReader r(data + used, size - used);
    LONG id;
    CString name;
    if (!r.ReadLong(id) || !r.ReadString(name)) return QY_RECORD_BAD;
    m_valInitial = value;
    m_nId = id;
    m_strName = name;
    return used + r.Used();
}

void CNamedValue::ResetAllToInitial() {
    // Starts at this record, so call it on the first one to reset all.
    for (CNamedValue* v = this; v; v = v->m_pNext) v->m_valCurrent.CopyFrom(v->m_valInitial);
}

void CNamedValue::DeleteChain() {
    std::vector<CNamedValue*> chain;
    // The pointers are collected first because the links run forward only.
    for (CNamedValue* v = m_pNext; v; v = v->m_pNext) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) delete *it;
    m_pNext = nullptr;
}
