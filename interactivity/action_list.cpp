/*
 * Keeps a row of owned actions, stores and reloads it as one record, and runs it. Slots below
 * m_nCount hold an action and the rest are empty, so the loops use a slot without a null check.
 * Callers count positions from 1 and the array from 0, hence the i - 1. Run passes the actions to
 * Execute one by one and steers by the code that comes back, so skipping, stopping and handing on
 * a click are settled here.
 */
#include "interactivity/action_list.h"

#include <new>
#include <utility>
#include <vector>

#include "interactivity/action_host.h"
#include "interactivity/record_io.h"
#include "platform/user/message_queue.h"

void CActionList::CopyFrom(const CActionList& other) {
    // Clear would empty the source as well if a list were copied onto itself.
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.m_nCount; ++i) {
        std::unique_ptr<CAction> copy = other.m_ppActions[size_t(i)]->Clone();
        if (copy) Append(copy);
    }
}

std::unique_ptr<CActionList> CActionList::Clone() const {
    std::unique_ptr<CActionList> copy(new (std::nothrow) CActionList);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

int CActionList::GetStoredSize() {
    // 4 bytes hold the count. One general action with a 5-character text and no frame gives 4 + 32
    // + 5 = 41.
    int size = 4;
    for (int i = 0; i < m_nCount; ++i) size += m_ppActions[size_t(i)]->GetStoredSize();
    return size;
}

int CActionList::Write(BYTE* out, int capacity) const {
    CRecordWriter w(out, capacity);
    w.PutLong(m_nCount);
    for (int i = 0; i < m_nCount; ++i) w.Advance(m_ppActions[size_t(i)]->Write(w.Here(), w.Remaining()));
    return w.Result();
}

int CActionList::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG count;
    if (!r.ReadLong(count) || count < 0) return QY_RECORD_BAD;
    // A count above 20 is read through, so whatever follows the list still lines up; the first
    // 20 actions are kept.
    std::vector<std::unique_ptr<CAction>> read;
    for (LONG n = 0; n < count; ++n) {
        // A second reader looks at the type without moving r, because the action's own Read starts
        // at the type again.
        CRecordReader peek(r.Here(), r.Remaining());
        LONG type;
        if (!peek.ReadLong(type)) return QY_RECORD_BAD;
        std::unique_ptr<CAction> action = CreateAction(type);
        if (!action) return QY_RECORD_BAD;
        int used = action->Read(r.Here(), r.Remaining());
        if (used < 0) return QY_RECORD_BAD;
        r.Skip(used);
        if (read.size() < size_t(MAX_ACTIONS)) read.push_back(std::move(action));
    }
    // Nothing can fail from here on, so the old actions may go.
    Clear();
    for (auto& action : read) m_ppActions[size_t(m_nCount++)] = std::move(action);
    return r.Used();
}

void CActionList::Clear() {
    for (auto& action : m_ppActions) action.reset();
    m_nCount = 0;
}

BOOL CActionList::Delete(int i) {
    if (!IsIndex(i)) return FALSE;
    // Deleting 2 of 4 moves slot 2 to 1 and slot 3 to 2, then empties slot 3; the first move frees
    // the deleted action. For the last action the loop does not run and the reset frees it.
    for (int k = i - 1; k < m_nCount - 1; ++k) m_ppActions[size_t(k)] = std::move(m_ppActions[size_t(k + 1)]);
    m_ppActions[size_t(--m_nCount)].reset();
    return TRUE;
}

BOOL CActionList::Holds(const CAction* action) const {
    for (int k = 0; k < m_nCount; ++k)
        if (m_ppActions[size_t(k)].get() == action) return TRUE;
    return FALSE;
}

BOOL CActionList::Replace(int i, std::unique_ptr<CAction>& action) {
    // An action already in the list is refused, since two slots owning it would delete it twice.
    if (!IsIndex(i) || !action || Holds(action.get())) return FALSE;
    m_ppActions[size_t(i - 1)] = std::move(action);
    return TRUE;
}

CAction* CActionList::Get(int i) const { return IsIndex(i) ? m_ppActions[size_t(i - 1)].get() : nullptr; }

BOOL CActionList::Append(std::unique_ptr<CAction>& action) {
    if (m_nCount >= MAX_ACTIONS || !action || Holds(action.get())) return FALSE;
    m_ppActions[size_t(m_nCount++)] = std::move(action);
    return TRUE;
}

BOOL CActionList::ContainsType(LONG type) const {
    for (int k = 0; k < m_nCount; ++k)
        if (m_ppActions[size_t(k)]->m_nType == type) return TRUE;
    return FALSE;
}

BOOL CActionList::Swap(int i, int j) {
    if (!IsIndex(i) || !IsIndex(j)) return FALSE;
    std::swap(m_ppActions[size_t(i - 1)], m_ppActions[size_t(j - 1)]);
    return TRUE;
}

int CActionList::Run(CActionHost* host, CActionResult* result) {
    HWND view = host ? host->GetFirstViewWindow() : nullptr;
    const BOOL running = host && host->IsRunning();
    int i = 0;
    while (i < m_nCount) {
        // An action that ended Run mode ends the list too.
        if (running && !host->IsRunning()) return ACTION_CONTINUE;
        MSG msg;
        // Takes the key press out of the queue. A Wait that ended on a key leaves it there, so it
        // stops the list here before the next action.
        if (PeekMessage(&msg, view, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) return ACTION_KEY_PRESSED;
        int code = m_ppActions[size_t(i)]->Execute(host, result);
        if (code < 0) return code;
        switch (code) {
        case ACTION_CONTINUE:
            ++i;
            break;
        // In If, Show, End If, Hide a false If at index 0 finds the End If at 2 and goes on at 3.
        // Without an End If the list ends.
        case ACTION_IF_FALSE:
            // On past the next End If; Ifs do not nest.
            ++i;
            while (i < m_nCount && m_ppActions[size_t(i)]->m_nType != ACT_END_IF) ++i;
            if (i >= m_nCount) return ACTION_CONTINUE;
            ++i;
            break;
        case ACTION_SEND_CLICK:
            return ACTION_SEND_CLICK;
        default:
            return ACTION_CONTINUE;
        }
    }
    return ACTION_CONTINUE;
}

void CActionList::RunLeadingHides(CActionHost* host) {
    CActionResult result;
    for (int k = 0; k < m_nCount && m_ppActions[size_t(k)]->m_nType == ACT_HIDE; ++k)
        m_ppActions[size_t(k)]->Execute(host, &result);
}

void CActionList::RemoveNonPortable() {
    // Runs backwards because Delete moves later actions down; going up, the one after a deleted
    // action would be passed over.
    for (int i = m_nCount; i >= 1; --i)
        if (!m_ppActions[size_t(i - 1)]->IsPortable()) Delete(i);
}
