// The parameters of a CGI or extension call: eight slots, each unused, a named value (its id in
// decimal) or a constant. Stored as a record of its own, the eighth slot first.
#pragma once

#include <array>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CParameterList {
public:
    static constexpr int SLOTS = 8;
    enum : LONG { KIND_UNUSED = 0, KIND_VALUE = 1, KIND_CONSTANT = 2 };

    CParameterList() { m_anKind.fill(KIND_UNUSED); }
    virtual ~CParameterList() = default;

    int GetStoredSize() const;
    int Write(BYTE* out, int capacity) const;
    // Bytes used, or QY_RECORD_BAD (and the list unchanged) when the record is short.
    int Read(const BYTE* data, int size);

    LONG m_nVersion = 0x00010000;
    std::array<LONG, SLOTS> m_anKind;  // slot 1 at index 0
    std::array<CString, SLOTS> m_astrText;
};
