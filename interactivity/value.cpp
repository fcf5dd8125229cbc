/*
 * Converts, compares, calculates and stores values whose kind selects the members that count:
 * m_dNumber for numbers, the three fields for dates and times, m_strText for the rest. FromText
 * and DisplayText are the two directions of conversion, and type changes and records pass through
 * them. Arithmetic and Compare first bring a live argument up to date through EvaluateLive, then
 * work on the members directly. Kind and subtype steer the parsing, so both must be set before
 * FromText is called.
 */
#include "interactivity/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "interactivity/record_io.h"
#include "platform/base/clock.h"

namespace {

DWORD g_randomSeed = 1;

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal form with a leading "0" when it is one character long: 7 gives 07, -5 stays -5.
CString TwoChars(LONG v) {
    std::string s = std::to_string(v);
    if (s.size() == 1) s.insert(s.begin(), '0');
    return CString(s);
}

CString FieldsText(LONG a, LONG b, LONG c, char sep) { return TwoChars(a) + sep + TwoChars(b) + sep + TwoChars(c); }

// Three parts split at sep: before the first, between the first and second, after the second.
// A missing separator gives zeros.
void SplitFields(const CString& text, char sep, LONG& a, LONG& b, LONG& c) {
    // For 12/25/99 the parts are 12, 25 and 99, since ParseInteger stops at the first character
    // that is no digit. What follows a third separator is ignored, so 1/2/3/4 gives 1, 2 and 3.
    int p1 = text.Find(sep);
    int p2 = p1 < 0 ? -1 : text.Find(sep, p1 + 1);
    if (p2 < 0) {
        a = b = c = 0;
        return;
    }
    const char* s = text.GetString();
    a = ParseInteger(s);
    b = ParseInteger(s + p1 + 1);
    c = ParseInteger(s + p2 + 1);
}

// Dates and times add and subtract field by field, with no carry and with 32-bit wrap-around as
// the stored words have.
void OffsetFields(CValue& v, const CValue& other, bool subtract) {
    auto offset = [subtract](LONG& a, LONG b) {
        // Unsigned arithmetic wraps where signed overflow would be undefined. Nothing is brought
        // back into range: 00:00:59 plus 00:00:02 becomes 00:00:61.
        DWORD r = subtract ? DWORD(a) - DWORD(b) : DWORD(a) + DWORD(b);
        a = static_cast<LONG>(r);
    };
    offset(v.m_nField1, other.m_nField1);
    offset(v.m_nField2, other.m_nField2);
    offset(v.m_nField3, other.m_nField3);
}

int Sign(LONG a, LONG b) { return a > b ? 1 : (a < b ? -1 : 0); }

CString ClockText(const char* format) { return CString(FormatTimeCLocale(format, LocalTimeOf(GetCurrentTimeT()))); }

// Live operands take their current value before they are used.
void EvaluateLive(CValue& v) {
    if (v.m_nSubtype >= 0) return;
    // The subtype stays live, so the next use evaluates again. A drawn 41 comes back through
    // FromText as the text 41.0000000000, because PadDecimals takes the subtype -1 as ten
    // decimals.
    if (auto t = v.ToText(TRUE)) v.FromText(*t);
}

}  // namespace

// ---- numbers as text ----

CString FormatFixed6(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[400];  // DBL_MAX has 309 integer digits
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
    return CString(std::string(buf, r.ptr));
}

// Scans the number by hand to find where it ends, then hands just that stretch to from_chars,
// which ignores the locale. The sign is kept apart because from_chars accepts no leading plus.
double ParseDecimal(const char* text) {
    if (!text) return 0.0;
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* intStart = p;
    while (IsDigit(*p)) ++p;
    const char* intEnd = p;
    const char* fracStart = p;
    const char* fracEnd = p;
    if (*p == '.') {
        fracStart = ++p;
        while (IsDigit(*p)) ++p;
        fracEnd = p;
    }
    if (intStart == intEnd && fracStart == fracEnd) return 0.0;  // no digits
    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool expNegative = false;
        if (*q == '+' || *q == '-') expNegative = *q++ == '-';
        if (IsDigit(*q)) {
            while (IsDigit(*q)) {
                if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (expNegative) exponent = -exponent;
            p = q;
        }
    }
    std::string number(intStart, p);  // digits, fraction and exponent, without the sign
    double value = 0.0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity and underflow zero, as the C library does; the place of the
        // leading significant digit tells the two apart.
        const char* lead = intStart;
        while (lead < intEnd && *lead == '0') ++lead;
        // For 1e400 the one integer digit and the exponent make 401, so infinity; for 0.001e-400
        // the two zeros after the point make -402, so zero.
        long magnitude;
        if (lead < intEnd) {
            magnitude = long(intEnd - lead) + exponent;
        } else {
            const char* f = fracStart;
            while (f < fracEnd && *f == '0') ++f;
            magnitude = exponent - long(f - fracStart);
        }
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

LONG ParseInteger(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    while (IsDigit(*p)) {
        // Stops adding digits once v is above 2147483648, so v cannot overflow and is still large
        // enough for the limits below to apply. The remaining digits are only skipped.
        if (v <= 0x80000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<LONG>(v);
}

void PadDecimals(CString& text, int n) {
    if (n < 0 || n > 10) n = 10;
    std::string& s = text.str();
    if (s.empty()) s = "0";
    size_t dot = s.find('.');
    if (dot == std::string::npos) {
        if (n > 0) s += "." + std::string(size_t(n), '0');
        return;
    }
    if (n == 0) {
        s.erase(dot);
        return;
    }
    // A second "." is not counted as a decimal.
    int count = 0;
    // cut marks the place after the n-th decimal, and the text is erased from there once another
    // decimal turns up. With n = 2, 0.259000 has cut = 4 and becomes 0.25: decimals are dropped,
    // never rounded.
    size_t cut = s.size();
    for (size_t i = dot + 1; i < s.size(); ++i) {
        if (s[i] == '.') continue;
        if (++count == n) cut = i + 1;
        if (count > n) {
            s.erase(cut);
            return;
        }
    }
    s.append(size_t(n - count), '0');
}

int DrawRandomNumber() {
    // The seed wraps modulo 2^32 and the result is taken from its upper half. From the seed 1 the
    // first step gives 2745024, and shifting that by 16 bits returns 41.
    g_randomSeed = g_randomSeed * 214013u + 2531011u;
    return static_cast<int>((g_randomSeed >> 16) & 0x7FFF);
}

void RestartRandomSequence() { g_randomSeed = 1; }

// ---- conversions ----

void CValue::FormatNumber() {
    // A number's subtype is its count of decimals. FormatFixed6 rounds at the sixth decimal and
    // PadDecimals then cuts or pads, so 2.999 shows as 2.99 with subtype 2 and as 2.999000000 with
    // subtype 9.
    m_strText = FormatFixed6(m_dNumber);
    if (std::isfinite(m_dNumber)) PadDecimals(m_strText, m_nSubtype);
}

std::optional<CString> CValue::DisplayText() const {
    switch (m_nKind) {
    case KIND_NUMBER: {
        if (m_nSubtype == SUBTYPE_LIVE) return CString("Random Number");
        CValue copy = *this;
        copy.FormatNumber();
        return copy.m_strText;
    }
    case KIND_DATE:
        if (m_nSubtype == SUBTYPE_LIVE) return CString("System Date");
        if (m_nSubtype == 0) return FieldsText(m_nField1, m_nField2, m_nField3, '/');
        if (m_nSubtype == 1) return FieldsText(m_nField2, m_nField1, m_nField3, '/');
        return std::nullopt;
    case KIND_TIME:
        if (m_nSubtype == SUBTYPE_LIVE) return CString("System Time");
        return FieldsText(m_nField1, m_nField2, m_nField3, ':');
    default:
        return m_strText;
    }
}

std::optional<CString> CValue::ToText(BOOL evaluate) {
    if (evaluate && m_nSubtype == SUBTYPE_LIVE) {
        switch (m_nKind) {
        case KIND_NUMBER: {
            int r = DrawRandomNumber();
            m_dNumber = r;
            CString text(std::to_string(r));
            PadDecimals(text, 10);
            return text;
        }
        case KIND_DATE:
            // Month first, because FromText reads a live date in that order too: its subtype is
            // not 1.
            return ClockText("%m/%d/%y");
        case KIND_TIME:
            // A 24-hour clock, so that times compare in the order of the day.
            return ClockText("%H:%M:%S");
        default:
            break;
        }
    }
    return DisplayText();
}

CString CValue::GetText() const { return DisplayText().value_or(CString()); }

void CValue::FromText(const CString& text) {
    switch (m_nKind) {
    case KIND_NUMBER:
        m_dNumber = text.IsEmpty() ? 0.0 : ParseDecimal(text.GetString());
        FormatNumber();
        break;
    case KIND_NONE:  // the Action Control's first operand until a kind is chosen
    case KIND_TEXT:
        m_strText = text;
        break;
    case KIND_DATE:
        if (m_nSubtype == 1) SplitFields(text, '/', m_nField2, m_nField1, m_nField3);
        else SplitFields(text, '/', m_nField1, m_nField2, m_nField3);
        break;
    case KIND_TIME:
        SplitFields(text, ':', m_nField1, m_nField2, m_nField3);
        break;
    default:
        break;
    }
}

void CValue::FromConstantText(const CString& text) {
    FromText(text);
    // With subtype 2, 1.239 first gives the number 1.239 and the text 1.23; reading that text back
    // makes the number 1.23 as well. The argument is a copy because FromText overwrites m_strText.
    if (m_nKind == KIND_NUMBER && m_nSubtype >= 0) FromText(CString(m_strText));
}

// Stricter than the parsers: a number may have a leading minus and, unless its subtype is 0, one
// point, but no plus sign, space or exponent. An empty text passes, while a lone minus fails for
// want of digits. Dates and times are checked for their separators, not for the ranges of their
// parts.
BOOL CValue::IsValidText(const CString& text) const {
    const std::string& s = text.str();
    switch (m_nKind) {
    case KIND_NUMBER: {
        if (s.empty()) return TRUE;
        size_t i = s[0] == '-' ? 1 : 0;
        int digits = 0, dots = 0;
        for (; i < s.size(); ++i) {
            if (IsDigit(s[i])) ++digits;
            else if (s[i] == '.' && m_nSubtype != 0 && dots == 0) ++dots;
            else return FALSE;
        }
        return digits > 0;
    }
    case KIND_DATE:
        return HasDateOrder() && std::count(s.begin(), s.end(), '/') >= 2;
    case KIND_TIME:
        return m_nSubtype >= 0 && m_nSubtype <= 3 && std::count(s.begin(), s.end(), ':') >= 2;
    default:
        return TRUE;
    }
}

void CValue::Assign(CValue& other) {
    // Between dates the fields pass as they are: a text would swap day and month across orders.
    if (HasDateOrder() && other.m_nKind == KIND_DATE) {
        // Evaluation happens in a copy, so the other date keeps its fields. A live date always
        // yields a text, so the optional can be read without a test.
        CValue source = other;
        if (source.m_nSubtype == SUBTYPE_LIVE) source.FromText(*source.ToText(TRUE));
        else if (!source.HasDateOrder()) return;
        m_nField1 = source.m_nField1, m_nField2 = source.m_nField2, m_nField3 = source.m_nField3;
        return;
    }
    std::optional<CString> text = other.ToText(TRUE);
    // A text that does not suit this type leaves the value as it was, but a live number has been
    // drawn by then and the sequence has moved on.
    if (!text || !IsValidText(*text)) return;
    FromText(*text);
}

void CValue::CopyFrom(const CValue& other) { *this = other; }

// ---- arithmetic ----

void CValue::Add(CValue& other) {
    // This value's kind alone decides which member of the other is used, whatever kind the other
    // has; the same holds in Subtract and Compare.
    EvaluateLive(other);
    switch (m_nKind) {
    case KIND_NUMBER:
        m_dNumber += other.m_dNumber;
        FormatNumber();
        break;
    case KIND_TEXT: {
        CString tail = other.m_strText;
        int room = MAX_TEXT - m_strText.GetLength();
        if (room > 0) m_strText += tail.Left(room);
        break;
    }
    case KIND_DATE:
    case KIND_TIME:
        OffsetFields(*this, other, false);
        break;
    default:
        break;
    }
}

void CValue::Subtract(CValue& other) {
    EvaluateLive(other);
    switch (m_nKind) {
    case KIND_NUMBER:
        m_dNumber -= other.m_dNumber;
        FormatNumber();
        break;
    case KIND_TEXT: {
        // Takes off as many characters as the other text has, without looking at what they are:
        // Hello minus xy leaves Hel.
        int keep = m_strText.GetLength() - other.m_strText.GetLength();
        m_strText = keep > 0 ? m_strText.Left(keep) : CString();
        break;
    }
    case KIND_DATE:
    case KIND_TIME:
        OffsetFields(*this, other, true);
        break;
    default:
        break;
    }
}

void CValue::Multiply(CValue& other) {
    EvaluateLive(other);
    if (m_nKind != KIND_NUMBER) return;
    m_dNumber *= other.m_dNumber;
    FormatNumber();
}

void CValue::Divide(CValue& other) {
    EvaluateLive(other);
    if (m_nKind != KIND_NUMBER) return;
    // Dividing by zero gives -1 instead of infinity or NaN, so 7 by 0 shows -1.00 with subtype 2.
    m_dNumber = other.m_dNumber == 0.0 ? -1.0 : m_dNumber / other.m_dNumber;
    FormatNumber();
}

int CValue::Compare(CValue& other) {
    EvaluateLive(other);
    switch (m_nKind) {
    case KIND_NUMBER:
        return m_dNumber > other.m_dNumber ? 1 : (m_dNumber < other.m_dNumber ? -1 : 0);
    case KIND_DATE:
        // Year before month before day: 12/31/98 is less than 01/01/99 although its month is
        // greater. Years compare as plain numbers, so 99 is above 00.
        if (int c = Sign(m_nField3, other.m_nField3)) return c;
        if (int c = Sign(m_nField1, other.m_nField1)) return c;
        return Sign(m_nField2, other.m_nField2);
    case KIND_TIME:
        if (int c = Sign(m_nField1, other.m_nField1)) return c;
        if (int c = Sign(m_nField2, other.m_nField2)) return c;
        return Sign(m_nField3, other.m_nField3);
    default: {
        const std::string& a = m_strText.str();
        const std::string& b = other.m_strText.str();
        // Compares bytes, so case matters and 10 comes before 9. When one text begins with the
        // other, the shorter is the lesser.
        int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        if (c) return c > 0 ? 1 : -1;
        return a.size() > b.size() ? 1 : (a.size() < b.size() ? -1 : 0);
    }
    }
}

// ---- types, presets, reset ----

void CValue::GetTypeName(CString& name) const {
    switch (m_nKind) {
    case KIND_NUMBER:
        name = m_nSubtype == 0 ? "Number" : (m_nSubtype == 2 ? "Number with 2 Decimals" : "Number with Decimals");
        break;
    case KIND_TEXT:
        name = "Text";
        break;
    case KIND_DATE:
        name = m_nSubtype == 0 ? "Date (MM/DD/YY)" : "Date (DD/MM/YY)";
        break;
    case KIND_TIME:
        name = "Time (HH:MM:SS)";
        break;
    default:
        break;
    }
}

std::vector<CTypeMenuItem> CValue::TypeMenu(LONG kind, LONG subtype) {
    // The items stand in the order of the types table in SetTypeFromMenu, one row later there:
    // ID_TYPE_FIRST + 3 arrives as index 4, a number with subtype 9.
    return {
        {ID_TYPE_FIRST + 0, "Text", kind == KIND_TEXT},
        {ID_TYPE_FIRST + 1, "Number", kind == KIND_NUMBER && subtype == 0},
        {ID_TYPE_FIRST + 2, "Number with 2 Decimals", kind == KIND_NUMBER && subtype == 2},
        {ID_TYPE_FIRST + 3, "Number with Decimals", kind == KIND_NUMBER && subtype > 2},
        {ID_TYPE_FIRST + 4, "Date (MM/DD/YY)", kind == KIND_DATE && subtype == 0},
        {ID_TYPE_FIRST + 5, "Date (DD/MM/YY)", kind == KIND_DATE && subtype == 1},
        {ID_TYPE_FIRST + 6, "Time (HH:MM:SS)", kind == KIND_TIME},
    };
}

BOOL CValue::SetTypeFromMenu(int index) {
    static const LONG types[8][2] = {{0, 0},          {KIND_TEXT, 0}, {KIND_NUMBER, 0}, {KIND_NUMBER, 2},
                                     {KIND_NUMBER, 9}, {KIND_DATE, 0}, {KIND_DATE, 1},   {KIND_TIME, 0}};
    if (index < 1 || index > 7) return FALSE;
    LONG kind = types[index][0], subtype = types[index][1];
    if (m_nKind == kind && m_nSubtype == subtype) return FALSE;
    // Between the two date orders the date stays the same and only its display changes.
    if (HasDateOrder() && kind == KIND_DATE) {
        m_nSubtype = subtype;
        return TRUE;
    }
    // The text must be taken before the kind changes, since the old kind makes it and the new one
    // parses it. Yes turned into a number with 2 decimals becomes 0.00.
    CString text = ToText(FALSE).value_or(CString());
    m_nKind = kind;
    m_nSubtype = subtype;
    FromText(text);
    return TRUE;
}

void CValue::Reset(LONG kind) {
    const char* text;
    switch (kind) {
    case KIND_NONE:  // stays "any kind" for the value menus
    case KIND_TEXT:
        text = "Yes";
        break;
    case KIND_NUMBER:
        text = "0.0";
        break;
    case KIND_DATE:
        text = "00/00/00";
        break;
    case KIND_TIME:
        text = "00:00:00";
        break;
    default:
        return;
    }
    m_nKind = kind;
    m_nSubtype = 0;
    m_dNumber = 0.0;
    m_strText = text;
    m_nField1 = m_nField2 = m_nField3 = 0;
}

BOOL CValue::PresetText(int index, LONG kind, CString& text) {
    // Dates are month/day/year durations.
    static const char* const presets[4][7] = {
        {"Yes", "No", "0", "1", "2", "3", "4"},
        {"3.141592654", "-1.00", "0", "0.25", "0.50", "1", "Random Number"},
        {"00/01/00", "01/00/00", "00/00/01", "00/15/00", "06/00/00", "00/00/10", "System Date"},
        {"00:00:01", "00:01:00", "01:00:00", "00:00:30", "00:30:00", "12:00:00", "System Time"},
    };
    int column;
    switch (kind) {
    case KIND_NONE:
    case KIND_TEXT:
        column = 0;
        break;
    case KIND_NUMBER:
        column = 1;
        break;
    case KIND_DATE:
        column = 2;
        break;
    case KIND_TIME:
        column = 3;
        break;
    default:
        return FALSE;
    }
    if (index < 1 || index > 7) return FALSE;
    text = presets[column][index - 1];
    // The seventh text preset is the plain constant 4, so column 0 is excluded. FALSE therefore
    // covers both an ordinary preset and an index or kind out of range, which leaves text as it
    // was.
    return index == 7 && column != 0;
}

// ---- record ----

int CValue::GetStoredSize() {
    m_strText = DisplayText().value_or(CString());
    // Five words for kind, subtype and fields and one for the text length make 24; the text Yes
    // brings it to 27.
    return 24 + m_strText.GetLength();
}

int CValue::Write(BYTE* out, int capacity) const {
    // The text is worked out here too, so the bytes always match the size asked before.
    CString text = DisplayText().value_or(CString());
    // The number has no field of its own: Read gets it back from the text, so decimals the text
    // does not show are lost.
    CRecordWriter w(out, capacity);
    w.PutLong(m_nKind);
    w.PutLong(m_nSubtype);
    w.PutLong(m_nField1);
    w.PutLong(m_nField2);
    w.PutLong(m_nField3);
    w.PutString(text);
    return w.Result();
}

int CValue::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG kind, subtype, f1, f2, f3;
    CString text;
    if (!r.ReadLong(kind) || !r.ReadLong(subtype) || !r.ReadLong(f1) || !r.ReadLong(f2) || !r.ReadLong(f3) ||
        !r.ReadString(text))
        return QY_RECORD_BAD;
    m_nKind = kind;
    m_nSubtype = subtype;
    m_nField1 = f1, m_nField2 = f2, m_nField3 = f3;
    m_dNumber = 0.0;
    m_strText = text;
    // Must follow the kind and subtype, which tell it how to parse. It rebuilds the number from
    // the text, and for a date or time it replaces the stored fields with the parts of the text.
    FromText(text);
    return r.Used();
}
