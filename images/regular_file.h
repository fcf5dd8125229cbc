// Opening picture files for reading: only regular files, so a FIFO or device named by a user never
// blocks or feeds endless bytes.
#pragma once

#include <cstdio>

namespace dib {

// The file opened "rb", or NULL when it cannot be opened or is not a regular file.
FILE* OpenRegularFile(const char* path);

}  // namespace dib
