// The bridge's life: the session's setting read and followed, the
// accessibility bus joined and left, the registry told, and what readers
// ask done once they have their answers.

#include "platform/accessibility/accessibility_bridge.h"

#include "platform/accessibility/atspi_names.h"
#include "platform/accessibility/atspi_server.h"
#include "platform/accessibility/dbus/dbus_address.h"
#include "platform/accessibility/dbus/dbus_connection.h"

#include "platform/win/message.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kA11yBusName = "org.a11y.Bus";
constexpr std::string_view kA11yBusPath = "/org/a11y/bus";
constexpr std::string_view kStatus = "org.a11y.Status";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";
constexpr std::string_view kRegistryName = "org.a11y.atspi.Registry";

// What org.a11y.Status says; a setting it does not name keeps its value.
struct Status {
    bool enabled = false;
    bool screenReader = false;
    bool On() const { return enabled || screenReader; }
};

// Reads the dictionary of properties in a{sv} into the status.
bool ReadStatus(DBusReader& r, Status& status)
{
    std::size_t end = 0;
    if (!r.BeginArray(8, end))
        return false;
    while (!r.AtEnd(end)) {
        std::string name, type;
        if (!r.BeginStruct() || !r.String(name) || !r.BeginVariant(type))
            return false;
        bool value = false;
        if (type == "b" && (name == "IsEnabled" || name == "ScreenReaderEnabled")) {
            if (!r.Boolean(value))
                return false;
            (name == "IsEnabled" ? status.enabled : status.screenReader) = value;
        } else if (!r.SkipAll(type)) {
            return false;
        }
    }
    return r.Ok();
}

class Bridge final : public AccessibilityBridge {
public:
    Bridge(std::string applicationName, std::unique_ptr<DBusConnection> session)
        : m_applicationName(std::move(applicationName)), m_session(std::move(session))
    {
        m_session->onReady = [this] { AskStatus(); };
        m_session->onMessage = [this](const DBusMessage& m) { OnSessionMessage(m); };
        WatchDescriptor(m_session->Descriptor(), &Bridge::Readable, this);
    }
    ~Bridge() override
    {
        Leave();
        if (m_session)
            UnwatchDescriptor(m_session->Descriptor());
    }

    bool Serving() const override { return m_server && m_embedded; }

private:
    static void Readable(int fd, void* self) { static_cast<Bridge*>(self)->OnReadable(fd); }

    void OnReadable(int fd)
    {
        if (m_session && fd == m_session->Descriptor() && !m_session->Receive()) {
            // The session's bus went away: nothing is left to follow.
            UnwatchDescriptor(fd);
            m_session.reset();
            m_status = {};
        }
        if (m_bus && fd == m_bus->Descriptor())
            m_bus->Receive();
        if (m_bus && m_bus->Closed())
            Leave();
        if (m_status.On() && !m_bus && !m_asking && m_session)
            Join();
        else if (!m_status.On() && m_bus)
            Leave();
        // Now that the callers have their answers, what they asked for is
        // done; it may run a modal loop, in which this runs again for
        // what comes meanwhile.
        while (!m_deferred.empty()) {
            const std::function<void()> action = std::move(m_deferred.front());
            m_deferred.pop_front();
            action();
        }
    }

    // ---- the session's setting

    void AskStatus()
    {
        // Hear of the setting's changes first, so that none is missed
        // between the answer and the subscription.
        DBusMessage match =
            DBusMessage::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch");
        DBusWriter rule;
        rule.String("type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'");
        match.SetBody("s", std::move(rule));
        match.flags |= kDBusNoReplyExpected;
        m_session->Send(std::move(match));

        DBusMessage get = DBusMessage::MethodCall(kA11yBusName, kA11yBusPath, kProperties, "GetAll");
        DBusWriter w;
        w.String(kStatus);
        get.SetBody("s", std::move(w));
        m_session->Call(std::move(get), [this](const DBusMessage& reply) {
            DBusReader r = reply.Body();
            Status status;
            if (reply.type == DBusMessageType::MethodReturn && reply.signature == "a{sv}" && ReadStatus(r, status))
                m_status = status;
        });
    }

    void OnSessionMessage(const DBusMessage& m)
    {
        if (m.type != DBusMessageType::Signal || m.member != "PropertiesChanged" || m.interface != kProperties ||
            m.signature != "sa{sv}as")
            return;
        DBusReader r = m.Body();
        std::string interface;
        Status status = m_status;
        if (r.String(interface) && interface == kStatus && ReadStatus(r, status))
            m_status = status;
    }

    // ---- the accessibility bus

    void Join()
    {
        m_asking = true;
        const unsigned attempt = ++m_attempt;
        m_session->Call(DBusMessage::MethodCall(kA11yBusName, kA11yBusPath, kA11yBusName, "GetAddress"),
                        [this, attempt](const DBusMessage& reply) {
                            m_asking = false;
                            std::string address;
                            DBusReader r = reply.Body();
                            if (attempt != m_attempt || !m_status.On() || reply.signature != "s" || !r.String(address))
                                return;
                            Connect(address);
                        });
    }

    void Connect(const std::string& address)
    {
        m_bus = DBusConnection::Open(address);
        if (!m_bus)
            return;
        m_bus->onReady = [this] { Serve(); };
        m_bus->onMessage = [this](const DBusMessage& m) {
            if (m_server && m.type == DBusMessageType::MethodCall)
                m_server->Handle(m);
        };
        WatchDescriptor(m_bus->Descriptor(), &Bridge::Readable, this);
    }

    void Serve()
    {
        DBusConnection& bus = *m_bus;
        m_server = std::make_unique<AtspiServer>(
            bus.UniqueName(), m_applicationName, [&bus](DBusMessage m) { bus.Send(std::move(m)); },
            [this](std::function<void()> action) { m_deferred.push_back(std::move(action)); });
        // The registry takes our root as one of the desktop's applications
        // and answers with the desktop, our root's parent.
        DBusMessage embed =
            DBusMessage::MethodCall(kRegistryName, kAtspiRootPath, "org.a11y.atspi.Socket", "Embed");
        DBusWriter w;
        w.BeginStruct();
        w.String(bus.UniqueName());
        w.ObjectPath(kAtspiRootPath);
        embed.SetBody("(so)", std::move(w));
        bus.Call(std::move(embed), [this](const DBusMessage& reply) {
            std::string name, path;
            DBusReader r = reply.Body();
            if (!m_server || reply.signature != "(so)" || !r.BeginStruct() || !r.String(name) || !r.ObjectPath(path))
                return;
            m_server->SetDesktop(name, path);
            m_embedded = true;
        });
    }

    void Leave()
    {
        m_server.reset();
        m_embedded = false;
        if (m_bus)
            UnwatchDescriptor(m_bus->Descriptor());
        m_bus.reset();
        ++m_attempt;
        m_asking = false;
    }

    std::string m_applicationName;
    std::unique_ptr<DBusConnection> m_session;
    Status m_status;
    bool m_asking = false;
    unsigned m_attempt = 0;
    std::unique_ptr<DBusConnection> m_bus;
    std::unique_ptr<AtspiServer> m_server;
    bool m_embedded = false;
    std::deque<std::function<void()>> m_deferred;
};

} // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::Start(const std::string& applicationName)
{
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::string_view(off) == "1")
        return nullptr;
    const std::optional<std::string> address = SessionBusAddress();
    if (!address)
        return nullptr;
    std::unique_ptr<DBusConnection> session = DBusConnection::Open(*address);
    if (!session)
        return nullptr;
    return std::make_unique<Bridge>(applicationName, std::move(session));
}
