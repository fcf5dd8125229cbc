// A menu item or button as the update handlers see it: what they enabled and the text they gave.
#pragma once

#include "platform/framework.h"

struct RecordingCmdUI : CCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    void SetText(LPCSTR t) override { text = t; }
    CString text;
    BOOL enabled = -1;  // -1: the handler did not say
};
