#pragma once

// The program's main routine on a display.

#include <functional>

class SdlHost;

// Opens the SDL host, registers the standard window classes and runs the
// framework's main routine (AfxWinMain), returning its exit code. Without a
// display it writes one line to stderr saying so and returns 1. `prepare`
// may adjust the host before the program starts.
int SdlWinMain(int argc, char** argv, const std::function<void(SdlHost&)>& prepare = {});
