// A named value of the applet: an id from the document's id counter, the initial value that is
// stored and the current value that Run mode computes with. One record of the document's list.
#pragma once

#include "interactivity/value.h"

class CNamedValue {
public:
    CNamedValue() = default;
    virtual ~CNamedValue() = default;
    CNamedValue(const CNamedValue&) = delete;
    CNamedValue& operator=(const CNamedValue&) = delete;

    CNamedValue* GetNext() const { return m_pNext; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CValue* GetInitialValue() { return &m_valInitial; }

    // The initial value's record, the id and the name; the current value is not stored.
    int GetStoredSize();
    int Write(BYTE* out, int capacity) const;
    // Bytes used, or QY_RECORD_BAD (and the record unchanged) when the bytes are short.
    int Read(const BYTE* data, int size);

    // This record and every one after it start again from their initial values.
    void ResetAllToInitial();
    // Deletes every record after this one, the last first; the owner deletes this one.
    void DeleteChain();

    LONG m_nId = 0;
    CValue m_valCurrent;
    CValue m_valInitial;
    CString m_strName;
    CNamedValue* m_pNext = nullptr;
};
