// A typed value: number, text, date or time, each with a subtype. Every conversion goes through
// its text form, which is also what the value record stores.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// One item of the value type menu; the Action Control turns these into menu items.
struct CTypeMenuItem {
    UINT id;
    const char* text;
    BOOL checked;
};

class CValue {
public:
    enum : LONG {
        KIND_NONE = 0,  // never set: converts and compares like a text
        KIND_NUMBER = 0x10000,
        KIND_TEXT = 0x20000,
        KIND_DATE = 0x30000,
        KIND_TIME = 0x40000,
    };
    // Random Number, System Date, System Time: evaluated when asked.
    static constexpr LONG SUBTYPE_LIVE = -1;
    static constexpr UINT ID_TYPE_FIRST = 14593;  // "Text"; the menu runs to 14599
    // Text values stop growing here, so repeated appends in Run mode cannot exhaust memory.
    static constexpr int MAX_TEXT = 1 << 20;

    // 1, 0 or -1 when this value is greater than, equal to or less than the other.
    int Compare(CValue& other);
    void Divide(CValue& other);
    void Multiply(CValue& other);
    void Subtract(CValue& other);
    void Add(CValue& other);
    // Takes the other's evaluated text when it suits this value's type; kind and subtype stay.
    void Assign(CValue& other);
    void CopyFrom(const CValue& other);

    // Refreshes the text field and returns the record size, 24 + text length.
    int GetStoredSize();
    // Bytes used, or QY_RECORD_BAD (and the value unchanged) when the record is short.
    int Read(const BYTE* data, int size);
    // Bytes written, or QY_RECORD_BAD when the buffer is too small.
    int Write(BYTE* out, int capacity) const;

    // The display text without evaluation; empty when there is none.
    CString GetText() const;
    // None for a date whose subtype has no order. Evaluation draws a random number or reads the clock.
    std::optional<CString> ToText(BOOL evaluate);
    void FromText(const CString& text);
    // A constant typed or picked for the value. Only the text is stored, so the number keeps exactly
    // what the text shows: a fraction the text cuts would otherwise count until the next save.
    void FromConstantText(const CString& text);
    BOOL IsValidText(const CString& text) const;
    // Kind 0 leaves the name as it was.
    void GetTypeName(CString& name) const;
    // index 1..7 (command id - 14592); TRUE when kind or subtype changed.
    BOOL SetTypeFromMenu(int index);
    void Reset(LONG kind);

    static std::vector<CTypeMenuItem> TypeMenu(LONG kind, LONG subtype);
    // Preset constant 1..7 of a kind; TRUE for the live ones.
    static BOOL PresetText(int index, LONG kind, CString& text);

    LONG m_nKind = KIND_NONE;
    LONG m_nSubtype = 0;
    double m_dNumber = 0.0;
    CString m_strText;
    LONG m_nField1 = 0;  // month or hour
    LONG m_nField2 = 0;  // day or minute
    LONG m_nField3 = 0;  // year or second

private:
    std::optional<CString> DisplayText() const;
    void FormatNumber();
    BOOL HasDateOrder() const { return m_nKind == KIND_DATE && (m_nSubtype == 0 || m_nSubtype == 1); }
};

// Cuts or pads the decimals of a formatted number to n (n < 0 or > 10 counts as 10).
void PadDecimals(CString& text, int n);
// "%f" in the C locale: six decimals, "." whatever the process locale.
CString FormatFixed6(double d);
// A decimal floating-point number at the start of text, as the C library reads one, in the C locale;
// hexadecimal, "inf" and "nan" read as 0.
double ParseDecimal(const char* text);
// A decimal integer at the start of text; no digits give 0, overflow saturates.
LONG ParseInteger(const char* text);

// The program's pseudo-random sequence: 0..32767, the same sequence in every run.
int DrawRandomNumber();
// Tests only: start the sequence again.
void RestartRandomSequence();
