/*
 * Performs, describes and stores one step that either changes a named value or tests two operands.
 * An id of 0 makes the literal kept in the action the operand, and only then is that literal part
 * of the record. Execute looks named values up through the host on each run, lets CValue change
 * the target in place, and then has the host refresh the target's input boxes. An If answers
 * through its return value instead.
 */
#include "interactivity/value_action.h"


#include "interactivity/action_host.h"
#include "interactivity/named_value.h"
#include "interactivity/record_io.h"

namespace {

// A named value by its name, a literal in single quotes; FALSE when the id names no value.
BOOL OperandText(const CActionHost* host, LONG id, const CValue& literal, CString& text) {
    if (id == 0) {
        text = "'" + literal.GetText() + "'";
        return TRUE;
    }
    const CNamedValue* value = host ? host->FindValue(id) : nullptr;
    if (!value) return FALSE;
    text = value->GetName();
    return TRUE;
}

}  // namespace

int CValueAction::GetStoredSize() {
    // The 24 bytes are six words: the type, reserved word and target of the base, then both ids
    // and the extra word. A literal with the text Yes adds 27.
    int size = 24;
    if (m_nFirstId == 0) size += m_valFirst.GetStoredSize();
    if (m_nSecondId == 0) size += m_valSecond.GetStoredSize();
    return size;
}

int CValueAction::Write(BYTE* out, int capacity) const {
    CRecordWriter w(out, capacity);
    WriteBase(w);
    w.PutLong(m_nFirstId);
    w.PutLong(m_nSecondId);
    w.PutLong(m_nExtra);
    // A literal that does not fit returns a negative count, which Advance turns into failure of
    // the whole record.
    if (m_nFirstId == 0) w.Advance(m_valFirst.Write(w.Here(), w.Remaining()));
    if (m_nSecondId == 0) w.Advance(m_valSecond.Write(w.Here(), w.Remaining()));
    return w.Result();
}

int CValueAction::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG type, reserved, target, firstId, secondId, extra;
    if (!ReadBase(r, type, reserved, target) || !r.ReadLong(firstId) || !r.ReadLong(secondId) ||
        !r.ReadLong(extra))
        return QY_RECORD_BAD;
    // Both literals are read into locals, so a record that breaks off in the second leaves the
    // action unchanged. An operand with an id keeps its default-made value here, which replaces
    // any older literal.
    CValue first, second;
    if (firstId == 0) {
        int used = first.Read(r.Here(), r.Remaining());
        if (used < 0) return QY_RECORD_BAD;
        r.Skip(used);
    }
    if (secondId == 0) {
        int used = second.Read(r.Here(), r.Remaining());
        if (used < 0) return QY_RECORD_BAD;
        r.Skip(used);
    }
    m_nType = type, m_nReserved = reserved, m_nTarget = target;
    m_nFirstId = firstId, m_nSecondId = secondId, m_nExtra = extra;
    m_valFirst = first;
    m_valSecond = second;
    return r.Used();
}

int CValueAction::Describe(const CActionHost* host, CString& out) const {
    BOOL isIf = m_nType >= ACT_IF_EQUAL && m_nType <= ACT_IF_LESS;
    if (m_nType < ACT_SET || m_nType > ACT_IF_LESS) {
        out = "No Action";
        return 0;
    }
    CString f, s;
    if (!OperandText(host, m_nFirstId, m_valFirst, f) || !OperandText(host, m_nSecondId, m_valSecond, s)) {
        // An If still opens a block, so the lines below keep their indentation.
        AppendItemNotFound(out);
        return isIf ? 1 : 0;
    }
    switch (m_nType) {
    case ACT_SET:
        // The target stands second, so the literal 5 and a value named Score read: Set Score equal
        // to '5'.
        out = "Set " + s + " equal to " + f;
        break;
    case ACT_ADD:
        out = "Add " + f + " to " + s;
        break;
    case ACT_SUBTRACT:
        out = "Subtract " + f + " from " + s;
        break;
    case ACT_MULTIPLY:
        out = "Multiply " + s + " by " + f;
        break;
    case ACT_DIVIDE:
        out = "Divide " + s + " by " + f;
        break;
    case ACT_IF_EQUAL:
        out = "If " + f + " is equal to " + s;
        break;
    case ACT_IF_NOT_EQUAL:
        out = "If " + f + " is not equal to " + s;
        break;
    case ACT_IF_MORE:
        out = "If " + f + " is more than " + s;
        break;
    default:
        out = "If " + f + " is less than " + s;
        break;
    }
    return isIf ? 1 : 0;
}

std::unique_ptr<CAction> CValueAction::Clone() const { return CloneAs<CValueAction>(); }

void CValueAction::CopyFrom(const CAction& other) {
    CAction::CopyFrom(other);
    // An action of another class gives only the base part; the operands here then stay as they
    // were.
    if (auto* v = dynamic_cast<const CValueAction*>(&other)) {
        m_nFirstId = v->m_nFirstId;
        m_nSecondId = v->m_nSecondId;
        m_nExtra = v->m_nExtra;
        m_valFirst.CopyFrom(v->m_valFirst);
        m_valSecond.CopyFrom(v->m_valSecond);
    }
}

int CValueAction::Execute(CActionHost* host, CActionResult*) {
    if (!host) return ACTION_CONTINUE;
    auto operand = [host](LONG id, CValue& literal) -> CValue* {
        if (id == 0) return &literal;
        CNamedValue* value = host->FindValue(id);
        // The pointer leads to the host's value or to this action's own literal, so a live first
        // operand is evaluated in place; its subtype stays live and the next run evaluates it
        // afresh.
        return value ? &value->m_valCurrent : nullptr;
    };
    CValue* first = operand(m_nFirstId, m_valFirst);
    const BOOL isIf = m_nType >= ACT_IF_EQUAL && m_nType <= ACT_IF_LESS;
    if (isIf) {
        CValue* second = operand(m_nSecondId, m_valSecond);
        if (!first || !second) return ACTION_IF_FALSE;
        // The second operand is compared with the first, so the signs look reversed: for If 5 is
        // more than 3, 3 against 5 gives -1, which ACT_IF_MORE takes as true.
        const int r = second->Compare(*first);
        BOOL holds = FALSE;
        switch (m_nType) {
        case ACT_IF_EQUAL: holds = r == 0; break;
        case ACT_IF_NOT_EQUAL: holds = r != 0; break;
        case ACT_IF_MORE: holds = r == -1; break;
        default: holds = r == 1; break;
        }
        return holds ? ACTION_CONTINUE : ACTION_IF_FALSE;
    }
    // Only named values are targets.
    if (m_nSecondId == 0 || !first) return ACTION_CONTINUE;
    CNamedValue* target = host->FindValue(m_nSecondId);
    if (!target) return ACTION_CONTINUE;
    switch (m_nType) {
    case ACT_SET: target->m_valCurrent.Assign(*first); break;
    case ACT_ADD: target->m_valCurrent.Add(*first); break;
    case ACT_SUBTRACT: target->m_valCurrent.Subtract(*first); break;
    case ACT_MULTIPLY: target->m_valCurrent.Multiply(*first); break;
    case ACT_DIVIDE: target->m_valCurrent.Divide(*first); break;
    default: return ACTION_CONTINUE;
    }
    host->RefreshInputBoxes(m_nSecondId);
    return ACTION_CONTINUE;
}
