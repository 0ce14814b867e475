#pragma once

// What a program of the framework gets from the desktop it starts on, one
// file for each kind of desktop (linux/, windows/): the display host, what
// else the desktop offers it while it runs, and where its lines for the
// user go.

#include <memory>
#include <string>
#include <string_view>

class Host;

// The display back end that the environment asks for; nothing, with the
// reason in `error`, when there is none the program can use. Once it is
// open, the fonts are where the painter finds them.
std::unique_ptr<Host> OpenDisplayHost(const std::string& program, std::string& error);

// What the desktop offers besides the display (screen readers, on Linux),
// for as long as the object lives; nothing where it offers nothing.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
};
std::unique_ptr<DesktopServices> StartDesktopServices(const std::string& program);

// One line for the user who started the program, after the program's name:
// why it cannot start.
void TellUser(const std::string& program, std::string_view line);
