// Windows-1252 <-> Unicode, used only where text crosses into Qt or the file system's names.
#pragma once

#include <QString>
#include <string>

#include "platform/base/cstring.h"

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character; they map to the C1 controls of the same value.
QString QStringFrom1252(const char* bytes, int length = -1);
inline QString ToQString(const CString& s) { return QStringFrom1252(s.GetString(), s.GetLength()); }
// Characters outside Windows-1252 become '?'.
CString CStringFromQString(const QString& s);
std::string Utf8From1252(const CString& s);
CString CStringFromUtf8(const std::string& utf8);
