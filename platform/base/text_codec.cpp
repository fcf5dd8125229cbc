/*
 * Converts text between Windows-1252, UTF-16 and UTF-8 through one table for the bytes 0x80 to
 * 0x9F; the other bytes equal their Unicode values. The UTF-8 functions return pure ASCII
 * unchanged and go through QString otherwise.
 */
#include "platform/base/text_codec.h"

#include <cstring>

namespace {

// Unicode of bytes 0x80..0x9F in Windows-1252.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t UnicodeOf(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b); }

// The inverse of UnicodeOf: U+2019 is found at index 18 and gives 0x92, and U+0081 returns to byte
// 0x81.
char ByteOf(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Both encodings write ASCII as it is.
bool IsAscii(const std::string& bytes) {
    for (unsigned char b : bytes)
        if (b >= 0x80) return false;
    return true;
}

}  // namespace

QString QStringFrom1252(const char* bytes, int length) {
    if (!bytes) return QString();
    // A negative length means terminated text; an explicit one also carries zero bytes across.
    if (length < 0) length = static_cast<int>(std::strlen(bytes));
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) out.append(QChar(UnicodeOf(static_cast<unsigned char>(bytes[i]))));
    return out;
}

CString CStringFromQString(const QString& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        // A surrogate pair is one character, so it becomes one '?' rather than two. A lone
        // surrogate gets its '?' from ByteOf.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            out += '?';
            continue;
        }
        out += ByteOf(c.unicode());
    }
    return CString(std::move(out));
}

std::string Utf8From1252(const CString& s) { return IsAscii(s.str()) ? s.str() : ToQString(s).toStdString(); }

CString CStringFromUtf8(const std::string& utf8) {
    if (IsAscii(utf8)) return CString(utf8);
    return CStringFromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
