#pragma once

#include "platform/paint/icon.h"

// The images of the icon group IDI_APP. The window uses the large one for
// both its large and its small icon.
const Icon& AppIconLarge();
const Icon& AppIconSmall();

// Who shows the program's icon. The desktop shows the icon group as a file
// manager shows a program file's: at 16 pixels the small image, which is a
// picture of its own. The window shows only the large image, for its small
// icon too.
enum class AppIconUse { Desktop, Window };

// The program's icon at size x size pixels, for the desktop's icon theme and
// for a window's icons, so that both show the same pictures. An image of the
// group at that size is used as it is; every other size is the large image
// resampled (Icon::ResampledTo), which repeats its pixels at a whole
// multiple of 32 and keeps every outline of one weight at other sizes.
Icon AppIconImage(int size, AppIconUse use);
