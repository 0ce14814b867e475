// The routing of method calls to our objects: which object a path names,
// whether it has the interface asked, and that interface's handler
// (atspi_interfaces.h), each in a file of its own; the events go out from
// atspi_events.cpp.

#include "platform/accessibility/atspi_server.h"

#include "platform/accessibility/atspi_names.h"

#include <algorithm>
#include <utility>
#include <vector>

AtspiServer::AtspiServer(std::string busName, std::string applicationName, Send send, Defer defer)
    : m_busName(std::move(busName)), m_send(std::move(send)), m_defer(std::move(defer)), m_events(m_busName, m_send)
{
    m_application.name = std::move(applicationName);
}

void AtspiServer::SetDesktop(std::string busName, std::string path)
{
    m_application.desktopName = std::move(busName);
    m_application.desktopPath = std::move(path);
    m_events.Introduce();
}

void AtspiServer::Handle(const DBusMessage& message)
{
    // The bulk cache: empty, so that readers ask each object for what they
    // need when they need it, and find it as it is then.
    if (message.path == "/org/a11y/atspi/cache" && message.member == "GetItems" && message.signature.empty()) {
        DBusWriter w;
        w.EndArray(w.BeginArray(8));
        AtspiCall{message, {}, message.Body(), m_busName, m_send, m_defer}.Answer("a((so)(so)(so)iiassusau)",
                                                                                  std::move(w));
        return;
    }
    const std::optional<AccessibleId> id = AccessibleOfAtspiPath(message.path);
    if (!id || !AccessibleExists(*id)) {
        if (message.WantsReply())
            m_send(DBusMessage::ErrorFor(message, "org.freedesktop.DBus.Error.UnknownObject",
                                         "No such object: " + message.path));
        return;
    }
    AtspiCall c{message, *id, message.Body(), m_busName, m_send, m_defer};
    const std::vector<std::string> interfaces = AtspiInterfacesOf(*id);
    const bool known = message.interface == kDBusProperties ||
                       std::find(interfaces.begin(), interfaces.end(), message.interface) != interfaces.end();
    bool handled = false;
    if (known) {
        if (message.interface == kDBusProperties)
            handled = HandleAtspiProperties(c, m_application);
        else if (message.interface == kAtspiAccessible)
            handled = HandleAtspiAccessible(
                c, [this](HWND window, const AccessibleStates& states) { m_events.StatesRead(window, states); });
        else if (message.interface == kAtspiApplication)
            handled = HandleAtspiApplication(c);
        else if (message.interface == kAtspiComponent)
            handled = HandleAtspiComponent(c);
        else if (message.interface == kAtspiAction)
            handled = HandleAtspiAction(c);
        else if (message.interface == kAtspiText)
            handled = HandleAtspiText(c);
        else if (message.interface == kAtspiEditableText)
            handled = HandleAtspiEditableText(c);
        else if (message.interface == kAtspiSelection)
            handled = HandleAtspiSelection(c);
    }
    if (!handled && message.WantsReply()) {
        // Unknown methods include the bulk cache, which readers then do
        // without, asking for what they need when they need it.
        m_send(DBusMessage::ErrorFor(message, c.badArguments ? "org.freedesktop.DBus.Error.InvalidArgs"
                                                             : "org.freedesktop.DBus.Error.UnknownMethod",
                                     "Not answered: " + message.interface + "." + message.member + "(" +
                                         message.signature + ")"));
    }
}
