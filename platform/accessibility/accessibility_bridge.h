#pragma once

// The bridge between the program and assistive technology: it follows the
// session's accessibility setting (org.a11y.Status on the session bus) and,
// while it is on, puts the program's accessible objects on the
// accessibility bus and registers them with the registry.
//
// With the setting off, all it keeps is the session bus connection that
// hears of the setting changing; without a session bus there is no bridge
// at all. Everything runs on the user-interface thread, from the thread's
// wait: nothing waits for another program, so a reader that is slow or
// hangs never holds up the user.

#include <memory>
#include <string>

class AccessibilityBridge {
public:
    // Nothing when the session has no bus, or the user asked for no bridge
    // (NO_AT_BRIDGE=1). `applicationName` is what readers call the program.
    static std::unique_ptr<AccessibilityBridge> Start(const std::string& applicationName);
    virtual ~AccessibilityBridge() = default;

    // On the accessibility bus and registered.
    virtual bool Serving() const = 0;
};
