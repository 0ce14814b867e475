// Linux desktops: Wayland or X11 for the display, AT-SPI for screen readers,
// the standard error for the user's lines.

#include "app/display_host.h"

#include "platform/accessibility/accessibility_bridge.h"
#include "platform/wayland/wayland_module.h"
#include "platform/x11/x11_host.h"
#include "resources/application_id.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The Wayland host, from the module in the program's private library folder
// (beside the program at QUANTARO_MODULE_DIR_FROM_PROGRAM), which is loaded
// only here: on X11 nothing of it is mapped. The module stays loaded for
// the rest of the run, since the host's code is in it.
std::unique_ptr<Host> OpenWaylandHost(const std::string& program, std::string& error)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        error = "the program's own file is not known, so neither is its Wayland back end";
        return nullptr;
    }
    std::string path(self, static_cast<std::size_t>(length));
    path.erase(path.find_last_of('/') + 1);
    path += QUANTARO_MODULE_DIR_FROM_PROGRAM;
    path += '/';
    path += kWaylandModuleFile;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        error = "the Wayland back end could not be loaded (" + std::string(reason ? reason : path) + ")";
        return nullptr;
    }
    const auto open = reinterpret_cast<OpenWaylandHostEntry>(dlsym(module, kWaylandModuleEntry));
    if (!open) {
        error = "the Wayland back end " + path + " has no entry " + kWaylandModuleEntry;
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<Host>(open(program, std::string(kApplicationId), error));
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
