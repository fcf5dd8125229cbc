// Action types 18..26: Set, Add, Subtract, Multiply and Divide change a named value; the four Ifs
// compare two values. Each operand is a named value by id, or the literal kept here when the id is 0.
#pragma once

#include "interactivity/action.h"
#include "interactivity/value.h"

class CValueAction : public CAction {
public:
    int GetStoredSize() override;
    int Write(BYTE* out, int capacity) const override;
    int Read(const BYTE* data, int size) override;
    // An operand id that names no value: arithmetic changes nothing, an If is false.
    int Execute(CActionHost* host, CActionResult* result) override;
    int Describe(const CActionHost* host, CString& out) const override;
    std::unique_ptr<CAction> Clone() const override;
    void CopyFrom(const CAction& other) override;

    LONG m_nFirstId = 0;   // the source of arithmetic
    LONG m_nSecondId = 0;  // the target of arithmetic
    LONG m_nExtra = 0;     // set by the Action Control, stored, otherwise unused
    CValue m_valFirst;
    CValue m_valSecond;
};
