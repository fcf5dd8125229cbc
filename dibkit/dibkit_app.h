// The library's application object: one is made when the library loads and destroyed when it unloads.
#pragma once

#include "platform/framework.h"

class CDibkitApp : public CWinApp {
public:
    CDibkitApp();
    ~CDibkitApp() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The one made at load.
CDibkitApp* DibkitGetApp();
