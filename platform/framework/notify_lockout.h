#pragma once

#include "platform/win/win_types.h"

// The window whose control notifications are ignored while its data
// exchange runs: one slot, in the model's one context.
HWND& NotifyLockout();
