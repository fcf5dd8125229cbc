// Puts the program's resource tables and pictures into the window layer's registry, so LoadString,
// LoadMenu, LoadAccelerators, LoadBitmap, LoadIcon, LoadCursor and the dialog and toolbar lookups find them.
#pragma once

#include "platform/base/types.h"
#include "resources/resource_tables.h"

// Into the given module (nullptr: the program's own); a second call changes nothing.
void QyInstallResources(const QyResourceTables& tables, HINSTANCE module = nullptr);
