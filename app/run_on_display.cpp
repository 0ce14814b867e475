#include "app/run_on_display.h"

#include "platform/accessibility/accessibility_bridge.h"
#include "platform/controls/standard_classes.h"
#include "platform/framework/cwinapp.h"
#include "platform/paint/font_cache.h"
#include "platform/wayland/wayland_module.h"
#include "platform/x11/x11_host.h"
#include "resources/application_id.h"
#include "platform/win/host.h"
#include "platform/win/window.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// A host that tells an observer of each presentation and passes everything
// on to the display's host.
class ObservedHost final : public Host {
public:
    ObservedHost(Host& display, std::function<void(HWND, const Framebuffer&)> observer)
        : m_display(display), m_observer(std::move(observer))
    {
        SetCurrentHost(this);
    }
    ~ObservedHost() override { SetCurrentHost(&m_display); }
    ObservedHost(const ObservedHost&) = delete;
    ObservedHost& operator=(const ObservedHost&) = delete;

    Clock& GetClock() override { return m_display.GetClock(); }
    std::time_t WallTime() override { return m_display.WallTime(); }
    WaitSet& Waits() override { return m_display.Waits(); }
    void WaitForInput(std::optional<Millis> deadline) override { m_display.WaitForInput(deadline); }
    RECT WorkArea() override { return m_display.WorkArea(); }
    void WindowChanged(const WindowDescription& d) override { m_display.WindowChanged(d); }
    void WindowDestroyed(HWND hwnd) override { m_display.WindowDestroyed(hwnd); }
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override
    {
        m_display.Present(hwnd, pixels, changed);
        m_observer(hwnd, pixels);
    }
    void ActivateWindow(HWND hwnd) override { m_display.ActivateWindow(hwnd); }
    void SetCursorShape(CursorShape shape) override { m_display.SetCursorShape(shape); }
    bool BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges) override
    {
        return m_display.BeginMoveSize(hwnd, kind, byKeyboard, edges);
    }
    std::optional<std::string> GetClipboardText(ClipboardKind kind) override { return m_display.GetClipboardText(kind); }
    bool ClipboardHasText(ClipboardKind kind) override { return m_display.ClipboardHasText(kind); }
    void SetClipboardText(std::string_view utf8, ClipboardKind kind) override
    {
        m_display.SetClipboardText(utf8, kind);
    }

private:
    Host& m_display;
    std::function<void(HWND, const Framebuffer&)> m_observer;
};

} // namespace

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

// The display back end the environment asks for: QUANTARO_BACKEND names one,
// else the session's own: Wayland where it runs, X11 otherwise; nothing,
// with the one line to say why, when there is none the program can use.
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

} // namespace

int RunOnDisplay(int argc, char** argv, const DisplayRunOptions& options)
{
    const std::string program = ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "");
    std::string error;
    const std::unique_ptr<Host> host = OpenDisplayHost(program, error);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }
    if (const std::optional<std::string> fontError = FontCache::OpenDialogFonts()) {
        std::fprintf(stderr, "%s: no usable font was found (%s)\n", program.c_str(), fontError->c_str());
        return 1;
    }
    std::optional<ObservedHost> observed;
    if (options.onPresent)
        observed.emplace(*host, options.onPresent);
    RegisterStandardClasses();
    // Screen readers see the program while the session asks for it.
    const std::unique_ptr<AccessibilityBridge> accessibility = AccessibilityBridge::Start(program);
    const int exitCode = AfxWinMain(argc, argv);
    // Windows that outlived the program go while the host can still hear of it.
    ResetWindowing();
    return exitCode;
}
