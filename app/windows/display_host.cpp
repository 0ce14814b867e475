// Windows: its own windows for the display, the fonts that the program
// ships, and the user's lines on the standard error or, where there is none
// (started from the Start menu), in a message box.

#include "app/display_host.h"

#include "platform/paint/font_locator.h"
#include "platform/windows/windows_host.h"

#include <cstdlib>

std::unique_ptr<Host> OpenDisplayHost(const std::string& program, std::string& error)
{
    const char* named = std::getenv("QUANTARO_BACKEND");
    if (named && *named && std::string_view(named) != "windows") {
        error = "QUANTARO_BACKEND=" + std::string(named) + " names no display back end it has (windows)";
        return nullptr;
    }
    std::unique_ptr<WindowsHost> host = WindowsHost::Open(program, error);
    if (!host)
        return nullptr;
    // The program's own faces first: it draws the same pixels everywhere.
    SetFontFolders({win32::ProgramFolder() + "\\fonts", win32::SystemFontsFolder()});
    return host;
}

std::unique_ptr<DesktopServices> StartDesktopServices(const std::string&) { return nullptr; }

void TellUser(const std::string& program, std::string_view line) { win32::TellUser(program, line, true); }
