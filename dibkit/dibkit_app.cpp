#include "dibkit/dibkit_app.h"

// The map is empty, so the macros' class alias goes unused.
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
BEGIN_MESSAGE_MAP(CDibkitApp, CWinApp)
END_MESSAGE_MAP()

CDibkitApp::CDibkitApp() : CWinApp("Dibkit") {}

CDibkitApp::~CDibkitApp() = default;
