// The files beside a document's own: the private working copy in the temporary folder and the
// partial copy a save writes before it takes the document's name.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// Takes the first free name beside the file for a save's partial copy (an empty file made
// exclusively), after removing the partial copies that earlier saves into the file left behind.
BOOL CreateSaveCopyFile(const CString& file, CString* path);
