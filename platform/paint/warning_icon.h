#pragma once

#include "platform/paint/icon.h"

// The 32x32 exclamation icon of the warning message box.
const Icon& WarningIcon();
