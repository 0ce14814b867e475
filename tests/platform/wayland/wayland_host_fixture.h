#pragma once

// Tests of the Wayland host against the test compositor. The host connects
// to it as the program connects to the session's compositor, the model's
// windows are made as the program makes them, and a test waits, with a
// deadline, until the compositor has heard what it expects. Input comes
// from the compositor's events, as a user's would.

#include "platform/wayland/wayland_host.h"
#include "tests/platform/wayland/test_compositor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ScriptedHost;

inline constexpr char kTestApplicationId[] = "io.github.quantaro.WaylandHostTest";

// What a test waits for in what the compositor has heard.
using LogCondition = std::function<bool(const RequestLog&)>;

// The edit box of the main window that WaylandHostTest opens.
HWND EditBox(HWND main);
// A point of `window`'s client area in its top-level window, frame
// included: where it is on the surface, in device pixels.
POINT OnSurface(HWND window, POINT client);
// The toplevel that shows `window`, known by its title.
std::optional<Toplevel> ToplevelOf(const RequestLog& log, HWND window);

class WaylandHostTest : public ::testing::Test {
protected:
    WaylandHostTest();
    ~WaylandHostTest() override;
    void TearDown() override;

    // Starts the compositor and connects the host to it, as the program
    // does when it starts.
    void Connect(CompositorOptions options = {});

    // Runs the model and waits in the host until `done` holds of what the
    // compositor has heard; false, with a failure naming `what`, when the
    // deadline passes first.
    bool RunUntil(const std::string& what, const LogCondition& done);
    // A step for a modal loop of the model, which waits in the host: once
    // `ready` holds, `action` runs. A step that is never ready ends the
    // loops with a failure at its deadline.
    void Then(const std::string& what, LogCondition ready, std::function<void()> action);
    bool ScriptFinished() const;

    // "Main": a label, an edit box and a default button that has the
    // focus, in a frame that may be sized.
    HWND OpenMainWindow(bool visible = true);
    // A modeless dialog of `owner` with one button.
    HWND OpenDialog(HWND owner, std::string_view title);

    // Runs until `window` shows: its toplevel has committed a buffer.
    std::optional<Toplevel> WaitUntilShown(HWND window);
    // "Main" and its dialog "Options", both shown.
    struct MainAndDialog {
        HWND main = nullptr, dialog = nullptr;
        Toplevel shownMain, shownDialog;
    };
    std::optional<MainAndDialog> ShowMainAndDialog();

    std::unique_ptr<TestCompositor> m_compositor;
    std::unique_ptr<WaylandHost> m_host;
    std::unique_ptr<ScriptedHost> m_scripted;
};
