/*
 * Implements the byte string on top of std::string, with case mapping and number formatting that
 * do not depend on the process locale. Positions and counts are bytes, and Left and Right go
 * through Mid, which does the clamping. The formatting members share FormatCLocale, which builds
 * the complete result before the string changes. Direct writing is a pair of calls: GetBuffer or
 * GetBufferSetLength sizes the storage, and ReleaseBuffer then settles the length.
 */
#include "platform/base/cstring.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

// Windows-1252 case mapping: ASCII, plus the Latin-1 letters and the few letters of 0x80-0x9F.
unsigned char ToUpper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Upper and lower case lie 32 apart here, as 0xE9 and 0xC9 do. 0xF7 is the division sign, not
    // a letter, and 0xFF has its capital outside the block, at 0x9F.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return c;
    }
}

unsigned char ToLower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

// The range covers tab, line feed, vertical tab, form feed and carriage return. The no-break space
// 0xA0 does not count as space.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::string FormatCLocale(const char* fmt, va_list args) {
    if (!fmt) return {};
    // uselocale changes the calling thread only, so other threads keep their locale. The previous
    // one must be put back on every path after this point.
    locale_t previous = uselocale(CLocale());
    va_list copy;
    // The first vsnprintf uses up the argument list it is given. It gets the copy, so that args is
    // still fresh for a second pass.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string out;
    // A result of 255 characters still fits with its terminator; 256 takes the second pass. A
    // negative n is a formatting error and leaves the result empty.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // The extra byte holds the terminator vsnprintf writes, and is cut off again afterwards.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return out;
}

double ParseDoubleCLocale(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    for (;; ++a, ++b) {
        // Order follows the lower-case bytes, so "_" (0x5F) sorts before "A", which counts as
        // 0x61. The comparison ends at the first NUL.
        unsigned char ca = ToLower1252(*a), cb = ToLower1252(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // A negative start becomes 0 without shortening the count: on "abcdef", Mid(-2, 3) gives "abc"
    // and Mid(4, 10) gives "ef".
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength()) return CString();
    count = std::min(count, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    // The count is clamped before the start is derived from it: Right(10) of "abc" becomes 3 bytes
    // from position 0.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const char* set) const {
    return Left(static_cast<int>(std::strspn(m_s.c_str(), set ? set : "")));
}

CString CString::SpanExcluding(const char* set) const {
    return Left(static_cast<int>(std::strcspn(m_s.c_str(), set ? set : "")));
}

int CString::Find(char c, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const {
    // Unlike the search for a character, a start equal to the length is allowed, so an empty s is
    // found at the very end.
    if (!s || start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find(s, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
    size_t p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeUpper() {
    for (char& c : m_s) c = static_cast<char>(ToUpper1252(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
    for (char& c : m_s) c = static_cast<char>(ToLower1252(static_cast<unsigned char>(c)));
}

void CString::MakeReverse() { std::reverse(m_s.begin(), m_s.end()); }

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsSpace(static_cast<unsigned char>(m_s[i]))) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && IsSpace(static_cast<unsigned char>(m_s[n - 1]))) --n;
    m_s.resize(n);
}

void CString::TrimLeft(char c) {
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == c) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight(char c) {
    size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == c) --n;
    m_s.resize(n);
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (char& c : m_s) {
        if (c == from) c = to, ++n;
    }
    return n;
}

int CString::Replace(const char* from, const char* to) {
    // An empty search text would match at every position, so it replaces nothing.
    if (!from || !*from) return 0;
    const std::string f(from), t(to ? to : "");
    int n = 0;
    // The search resumes behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
        m_s.replace(p, f.size(), t);
        ++n;
    }
    return n;
}

int CString::Remove(char c) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
    index = std::clamp(index, 0, GetLength());
    m_s.insert(static_cast<size_t>(index), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A count past the end deletes only up to the end: Delete(1, 10) on "abc" leaves "a" and
    // returns 1. An index outside the string changes nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The old text is released only once the new one is complete, so an argument may point into
    // this same string.
    m_s = FormatCLocale(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) { m_s = FormatCLocale(fmt, args); }

void CString::AppendFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    m_s += FormatCLocale(fmt, args);
    va_end(args);
}

char* CString::GetBuffer(int minLength) {
    // Grows but never shrinks. The added bytes are NULs and count towards GetLength until
    // ReleaseBuffer is called.
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // Without a given length the text ends at the first NUL, which drops the unused rest of
        // the buffer.
        m_s.resize(std::strlen(m_s.c_str()));
    } else {
        m_s.resize(static_cast<size_t>(newLength));
    }
}
