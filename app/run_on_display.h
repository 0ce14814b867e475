#pragma once

// How a program of the framework starts on the desktop: the display host
// picked from the environment, the fonts checked, the standard classes
// registered, the framework's main routine run. Each way it cannot start
// (no display, no usable font) is one line on stderr and status 1.

#include "platform/win/win_types.h"

#include <functional>

class Framebuffer;

struct DisplayRunOptions {
    // Sees each window's pixels as they go to the screen.
    std::function<void(HWND, const Framebuffer&)> onPresent;
};

int RunOnDisplay(int argc, char** argv, const DisplayRunOptions& options = {});
