// The library a folder dropped on a view becomes.
#pragma once

#include "platform/winapi.h"

// The library file name a dropped folder gives: its name up to the first dot, then ".qyl". Leading
// dots are passed over so that ".icons" does not become a hidden ".qyl" no listing would show.
CString LibraryNameForFolder(const CString& folder);
