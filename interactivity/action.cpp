/*
 * Supplies the default behaviour of an action and the factory that picks its class. The base
 * record is three longs, written and read in the same order, so WriteBase and ReadBase must change
 * together. Subclasses override what differs; by default Execute has no effect and Describe gives
 * an empty line.
 */
#include "interactivity/action.h"

#include <algorithm>
#include <new>

#include "interactivity/general_action.h"
#include "interactivity/record_io.h"
#include "interactivity/value.h"
#include "interactivity/value_action.h"

void CAction::WriteBase(CRecordWriter& w) const {
    w.PutLong(m_nType);
    w.PutLong(m_nReserved);
    w.PutLong(m_nTarget);
}

BOOL CAction::ReadBase(CRecordReader& r, LONG& type, LONG& reserved, LONG& target) const {
    return r.ReadLong(type) && r.ReadLong(reserved) && r.ReadLong(target);
}

int CAction::Write(BYTE* out, int capacity) const {
    CRecordWriter w(out, capacity);
    WriteBase(w);
    return w.Result();
}

int CAction::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG type, reserved, target;
    // Reading into locals first leaves the members untouched when the record ends early.
    if (!ReadBase(r, type, reserved, target)) return QY_RECORD_BAD;
    m_nType = type, m_nReserved = reserved, m_nTarget = target;
    return r.Used();
}

int CAction::Execute(CActionHost*, CActionResult*) { return ACTION_CONTINUE; }

int CAction::Describe(const CActionHost*, CString& out) const {
    out.Empty();
    return 0;
}

std::unique_ptr<CAction> CAction::Clone() const { return CloneAs<CAction>(); }

void CAction::CopyFrom(const CAction& other) {
    m_nType = other.m_nType;
    m_nReserved = other.m_nReserved;
    m_nTarget = other.m_nTarget;
}

std::vector<BOOL> CAction::AllItems(int itemCount, BOOL enable) {
    // A negative count gives an empty vector instead of turning into a huge size_t.
    return std::vector<BOOL>(size_t(itemCount > 0 ? itemCount : 0), enable ? TRUE : FALSE);
}

std::vector<BOOL> CAction::EnableCountMenu(int itemCount, BOOL enable) const { return AllItems(itemCount, enable); }

std::vector<BOOL> CAction::EnableDurationMenu(int itemCount, BOOL enable) const {
    return AllItems(itemCount, enable);
}

void CAction::SetDuration(char, LONG) {}
void CAction::SetCount(LONG) {}

void CAction::AppendSeconds(CString& out, LONG ms) { out += FormatFixed6(ms * 0.001) + " sec(s)"; }

void CAction::AppendFileName(CString& out, const CString& path) {
    // ReverseFind gives -1 for a missing separator, so a path with neither is kept whole from 0;
    // "a\b/c.wav" has its last one at 3 and leaves "c.wav".
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    out += path.Mid(slash + 1);
}

std::unique_ptr<CAction> CreateAction(LONG type) {
    std::unique_ptr<CAction> action;
    // The range test needs the codes from ACT_SET to ACT_IF_LESS, 18 to 26, to stay contiguous.
    if (type >= ACT_SET && type <= ACT_IF_LESS) action.reset(new (std::nothrow) CValueAction);
    else action.reset(new (std::nothrow) CGeneralAction);
    if (action) action->m_nType = type;
    return action;
}
