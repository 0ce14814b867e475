#pragma once

// The groups of a dialog's controls: the one rule that clicks on radio
// buttons, the arrow keys, the data exchange and GetCheckedRadioButton all
// follow.

#include "platform/win/win_types.h"

#include <vector>

// The controls of the group that `control` belongs to, in creation order:
// the run of its siblings from the last one with WS_GROUP at or before it
// up to, and not including, the next one with WS_GROUP.
std::vector<HWND> DialogGroupOf(HWND control);
