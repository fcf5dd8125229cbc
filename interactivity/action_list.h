// An ordered list of at most 20 actions, indexed from 1, that owns its actions.
#pragma once

#include <array>
#include <memory>

#include "interactivity/action.h"

class CActionList {
public:
    static constexpr int MAX_ACTIONS = 20;

    CActionList() = default;
    virtual ~CActionList() = default;
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    // Clear, then a clone of each of the other list's actions.
    void CopyFrom(const CActionList& other);
    std::unique_ptr<CActionList> Clone() const;

    int GetStoredSize();
    int Write(BYTE* out, int capacity) const;
    // Bytes used, or QY_RECORD_BAD (and the list unchanged) when a record is short or lies.
    int Read(const BYTE* data, int size);

    void Clear();
    int GetCount() const { return m_nCount; }
    // i from 1 to the count; outside it nothing changes and the result is FALSE (Get: nullptr).
    BOOL Delete(int i);
    // Takes the action only when it returns TRUE; otherwise the caller keeps it.
    BOOL Replace(int i, std::unique_ptr<CAction>& action);
    CAction* Get(int i) const;
    BOOL Append(std::unique_ptr<CAction>& action);
    BOOL ContainsType(LONG type) const;
    BOOL Swap(int i, int j);

    // 0 the list ended, 3 a click goes to the object in result, 4 a key was pressed, or an action's
    // negative code.
    int Run(CActionHost* host, CActionResult* result);
    // The Hide actions at the start of the list, up to the first action of another type.
    void RunLeadingHides(CActionHost* host);
    // From the last to the first, deletes the actions that may not go into another document.
    void RemoveNonPortable();

private:
    BOOL IsIndex(int i) const { return i >= 1 && i <= m_nCount; }
    BOOL Holds(const CAction* action) const;

    int m_nCount = 0;
    std::array<std::unique_ptr<CAction>, MAX_ACTIONS> m_ppActions;
};
