#pragma once

#include "platform/paint/icon.h"

// The images of the icon group IDI_APP. The window uses the large one for
// both its large and its small icon.
const Icon& AppIconLarge();
const Icon& AppIconSmall();
