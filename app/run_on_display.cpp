#include "app/run_on_display.h"

#include "app/display_host.h"
#include "platform/controls/standard_classes.h"
#include "platform/framework/cwinapp.h"
#include "platform/paint/font_cache.h"
#include "platform/win/host.h"
#include "platform/win/window.h"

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

int RunOnDisplay(int argc, char** argv, const DisplayRunOptions& options)
{
    const std::string program = ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "");
    std::string error;
    const std::unique_ptr<Host> host = OpenDisplayHost(program, error);
    if (!host) {
        TellUser(program, error);
        return 1;
    }
    if (const std::optional<std::string> fontError = FontCache::OpenDialogFonts()) {
        TellUser(program, "no usable font was found (" + *fontError + ")");
        return 1;
    }
    std::optional<ObservedHost> observed;
    if (options.onPresent)
        observed.emplace(*host, options.onPresent);
    RegisterStandardClasses();
    // What the desktop offers besides the display, while the program runs.
    const std::unique_ptr<DesktopServices> services = StartDesktopServices(program);
    const int exitCode = AfxWinMain(argc, argv);
    // Windows that outlived the program go while the host can still hear of it.
    ResetWindowing();
    return exitCode;
}
