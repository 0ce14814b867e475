#pragma once

// SDL 2.26 wakes its own wait by sending an event to one of its windows over
// a second connection to the X display. A wake-up that reaches the display
// after that window is gone fails with BadWindow; SDL reads the error only
// when it closes that connection at exit, and Xlib's default handler then
// ends the program with status 1. This handler lets exactly that error pass
// and leaves every other error to the handler before it. Installed before
// SDL starts, it is the handler that SDL restores when it quits.
void IgnoreWakeUpsToDestroyedWindows();

// When the connection to the display is lost (the display server ended),
// Xlib calls its fatal handler, whose default prints several lines and
// exits. This one writes a single line, "<program>: the connection to the
// display was lost", and ends the program at once with status 1: there is
// no display left to close windows on, and nothing of the program's to save.
void ExitOneLineWhenTheDisplayIsLost(const char* program);
