// Linux desktops: Wayland or X11 for the display, AT-SPI for screen readers,
// the standard error for the user's lines.

#include "app/display_host.h"

#include "platform/accessibility/accessibility_bridge.h"
#include "platform/modules/program_module.h"
#include "platform/wayland/wayland_module.h"
#include "platform/x11/x11_host.h"
#include "resources/application_id.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The Wayland host, from its module, which is loaded only here: on X11
// nothing of it is mapped.
std::unique_ptr<Host> OpenWaylandHost(const std::string& program, std::string& error)
{
    const auto open = reinterpret_cast<OpenWaylandHostEntry>(
        LoadModuleEntry(kWaylandModuleFile, kWaylandModuleEntry, "the Wayland back end", error));
    return std::unique_ptr<Host>(open ? open(program, std::string(kApplicationId), error) : nullptr);
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

// QUANTARO_BACKEND names one, else the session's own: Wayland where it
// runs, X11 otherwise.
std::unique_ptr<Host> OpenDisplayHost(const std::string& program, std::string& error)
{
    const char* named = std::getenv("QUANTARO_BACKEND");
    const bool forced = named && *named;
    std::string backend = forced ? named : "";
    if (!backend.empty() && backend != "x11" && backend != "wayland") {
        error = "QUANTARO_BACKEND=" + backend + " names no display back end it has (wayland, x11)";
        return nullptr;
    }
    if (backend.empty()) {
        if (IsSet("WAYLAND_DISPLAY"))
            backend = "wayland";
        else if (IsSet("DISPLAY"))
            backend = "x11";
    }
    if (backend.empty()) {
        error = "no display to open a window on (neither WAYLAND_DISPLAY nor DISPLAY is set)";
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<Host> host;
    if (backend == "wayland")
        host = OpenWaylandHost(program, reason);
    // A session whose compositor is gone may still have its X display (a
    // WAYLAND_DISPLAY carried into an ssh -X session, say): unless Wayland
    // was asked for by name, the program shows there instead.
    const bool x11 = backend == "x11" || (!host && backend == "wayland" && !forced && IsSet("DISPLAY"));
    if (x11) {
        std::string x11Reason;
        host = X11Host::Open(program, std::string(kApplicationId), x11Reason);
        reason += (reason.empty() ? "" : "; ") + x11Reason;
    }
    if (!host)
        error = "no display to open a window on (" + reason + ")";
    return host;
}

namespace {

// Screen readers see the program while the session asks for it.
class AccessibilityServices final : public DesktopServices {
public:
    explicit AccessibilityServices(const std::string& program)
        : m_bridge(AccessibilityBridge::Start(program))
    {
    }

private:
    std::unique_ptr<AccessibilityBridge> m_bridge;
};

} // namespace

std::unique_ptr<DesktopServices> StartDesktopServices(const std::string& program)
{
    return std::make_unique<AccessibilityServices>(program);
}

void TellUser(const std::string& program, std::string_view line)
{
    std::fprintf(stderr, "%s: %.*s\n", program.c_str(), static_cast<int>(line.size()), line.data());
}
