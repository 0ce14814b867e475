#pragma once

// SDL 2.26 wakes its own wait by sending an event to one of its windows over
// a second connection to the X display. A wake-up that reaches the display
// after that window is gone fails with BadWindow; SDL reads the error only
// when it closes that connection at exit, and Xlib's default handler then
// ends the program with status 1. This handler lets exactly that error pass.
// Installed before SDL starts, it is the handler that SDL restores when it
// quits.
void IgnoreWakeUpsToDestroyedWindows();

// When the connection to the display is lost (the display server ended),
// or the display reports an error (another program destroyed one of our
// windows), Xlib's default handlers print several lines and exit. From here
// on the program writes a single line instead, "<program>: the connection
// to the display was lost" or what the display reported, and ends at once
// with status 1: its windows cannot be shown any more, and it has nothing
// to save.
void ExitOneLineWhenTheDisplayIsLost(const char* program);
