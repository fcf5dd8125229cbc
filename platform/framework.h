// The class library as this program uses it: application, documents and views, frames, bars, dialogs.
#pragma once

#include "platform/winapi.h"
#include "platform/gdi/gdi_classes.h"
#include "platform/user/cmd_target.h"
#include "platform/user/cwnd.h"
