#pragma once

// The program's accessible objects on the accessibility bus: each method
// call routed to the handler of the interface it asks (atspi_interfaces.h),
// which answers from the accessible objects (accessible.h), and the model's
// events sent as AT-SPI's signals (atspi_events.h). It sees the bus only
// through `send`, so that tests can play the other programs.
//
// What another program asks us to do (press, open, type) is answered at
// once and done afterwards, through `defer`: it may run a modal loop (a
// message box), and the caller must not wait for that. `defer` may refuse
// (return false) when too much waits already; the caller hears no then.

#include "platform/accessibility/atspi_events.h"
#include "platform/accessibility/atspi_interfaces.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <functional>
#include <string>

class AtspiServer {
public:
    using Send = std::function<void(DBusMessage)>;
    using Defer = std::function<bool(std::function<void()>)>;

    // `busName` is our unique name on the bus, `applicationName` what the
    // application is called there.
    AtspiServer(std::string busName, std::string applicationName, Send send, Defer defer);
    AtspiServer(const AtspiServer&) = delete;
    AtspiServer& operator=(const AtspiServer&) = delete;

    // The registry's root, which is our root's parent once we are embedded.
    void SetDesktop(std::string busName, std::string path);
    // A method call to one of our objects; the answer goes out through `send`.
    void Handle(const DBusMessage& call);

private:
    std::string m_busName;
    AtspiApplication m_application;
    Send m_send;
    Defer m_defer;
    AtspiEvents m_events;
};
