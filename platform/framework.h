// The class library as this program uses it: application, documents and views, frames, bars, dialogs.
#pragma once

#include "platform/winapi.h"
#include "platform/gdi/gdi_classes.h"
#include "platform/user/cmd_target.h"
#include "platform/user/cwnd.h"
#include "platform/user/cwnd.h"
#include "platform/framework/afx_constants.h"
#include "platform/framework/afx_text.h"
#include "platform/framework/controls.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/responder.h"
