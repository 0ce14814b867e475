// The bridge's life: the session's setting read and followed, the
// accessibility bus joined and left, the registry told, and what readers
// ask done once they have their answers.
//
// Every answer the bridge waits for has a deadline. A peer that misses it,
// or a step that fails, ends the attempt to join: the bridge tries again
// only when the session's setting is next told, so that a launcher or a
// registry that is hung or gone costs nothing while it stays so. A
// connection to the accessibility bus that is lost once joined is another
// matter: readers are waiting on the other side, so the bridge joins again
// by itself while the setting is on, after a pause that doubles with each
// attempt that fails.

#include "platform/accessibility/accessibility_bridge.h"

#include "platform/accessibility/atspi_keys.h"
#include "platform/accessibility/atspi_names.h"
#include "platform/accessibility/atspi_server.h"
#include "platform/accessibility/dbus/dbus_address.h"
#include "platform/accessibility/dbus/dbus_connection.h"

#include "platform/win/host.h"
#include "platform/win/wait_set.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kA11yBusName = "org.a11y.Bus";
constexpr std::string_view kA11yBusPath = "/org/a11y/bus";
constexpr std::string_view kStatus = "org.a11y.Status";
constexpr std::string_view kRegistryName = "org.a11y.atspi.Registry";

// How long an answer of a bus, the bus launcher or the registry may take.
constexpr Millis kAnswerWithin = 10000;
// What readers ask to be done waits in a queue of at most this many; the
// rest is refused.
constexpr std::size_t kMaxDeferred = 64;
// The pauses before joining again after a lost connection: the first, and
// the longest that doubling reaches.
constexpr Millis kFirstRejoinPause = 1000;
constexpr Millis kLongestRejoinPause = 64000;

Millis Now() { return CurrentHost().GetClock().Now(); }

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

// A bus connection as a part of the thread's wait: read when the bus has
// written, written when what waits for the socket can go, and woken at
// the connection's next deadline (and the bridge's own, for the session).
class ConnectionPart final : public WaitPart {
public:
    using Deadline = std::function<DBusConnection::Deadline()>;
    ConnectionPart(DBusConnection& connection, Deadline deadline, std::function<void()> ready)
        : WaitPart(CurrentHost().Waits()), m_connection(connection), m_deadline(std::move(deadline)),
          m_ready(std::move(ready))
    {
    }

    WaitInterest Interest() override
    {
        const unsigned events = kWaitRead | (m_connection.Backlog() ? kWaitWrite : 0u);
        return {m_connection.Descriptor(), events, m_deadline()};
    }
    void Ready(unsigned found) override
    {
        if (found & kWaitWrite)
            m_connection.Flush();
        // The bridge may end this part from there: the call is its own.
        const std::function<void()> ready = m_ready;
        ready();
    }

private:
    DBusConnection& m_connection;
    Deadline m_deadline;
    std::function<void()> m_ready;
};

class Bridge final : public AccessibilityBridge {
public:
    Bridge(std::string applicationName, std::unique_ptr<DBusConnection> session)
        : m_applicationName(std::move(applicationName)), m_session(std::move(session))
    {
        m_session->onReady = [this] { AskStatus(); };
        m_session->onMessage = [this](const DBusMessage& m) { OnSessionMessage(m); };
        m_sessionPart = std::make_unique<ConnectionPart>(
            *m_session,
            [this] {
                // After a lost connection the session's part also wakes
                // when it is time to join again.
                DBusConnection::Deadline next = m_session->NextDeadline();
                if (m_rejoinAt && !m_bus && !m_asking && (!next || *m_rejoinAt < *next))
                    next = m_rejoinAt;
                return next;
            },
            [this] { OnSessionReady(); });
    }
    ~Bridge() override
    {
        Leave();
        m_sessionPart.reset();
    }

    bool Serving() const override { return m_server && m_embedded; }

private:
    // The session's connection can be read, or its deadline has come.
    void OnSessionReady()
    {
        m_session->Receive();
        m_session->Expire(Now());
        if (m_session->Closed()) {
            // The session's bus went away: nothing is left to follow.
            m_sessionPart.reset();
            m_session.reset();
            m_status = {};
        }
        Settle();
    }

    // The accessibility bus's connection can be read, or its deadline has come.
    void OnBusReady()
    {
        m_bus->Receive();
        m_bus->Expire(Now());
        Settle();
    }

    // After either connection was heard: leaves a bus that failed or closed,
    // joins or leaves as the setting says, and does what readers asked.
    void Settle()
    {
        if (m_failed || (m_bus && m_bus->Closed())) {
            const bool lost = m_embedded;
            Leave();
            if (lost || m_rejoinAt)
                RejoinLater();
            else
                m_gaveUp = true;
        }
        Follow();
        // Now that the callers have their answers, what they asked for is
        // done; it may run a modal loop, in which this runs again for
        // what comes meanwhile.
        while (!m_deferred.empty()) {
            const std::function<void()> action = std::move(m_deferred.front());
            m_deferred.pop_front();
            action();
        }
    }

    // Joins or leaves as the setting says.
    void Follow()
    {
        if (!m_status.On()) {
            if (m_bus || m_asking)
                Leave();
            m_rejoinAt.reset();
            m_rejoinPause = kFirstRejoinPause;
        } else if (!m_bus && !m_asking && !m_gaveUp && m_session && m_session->Ready() &&
                   (!m_rejoinAt || Now() >= *m_rejoinAt)) {
            Join();
        }
    }

    // After a lost connection, or a failed attempt to join again.
    void RejoinLater()
    {
        m_rejoinAt = Now() + m_rejoinPause;
        m_rejoinPause = std::min(2 * m_rejoinPause, kLongestRejoinPause);
    }

    // ---- the session's setting

    void AskStatus()
    {
        // Hear of the setting's changes first, so that none is missed
        // between the answer and the subscription.
        DBusMessage match = DBusMessage::BusCall("AddMatch");
        DBusWriter rule;
        rule.String("type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'");
        match.SetBody("s", std::move(rule));
        match.flags |= kDBusNoReplyExpected;
        m_session->Send(std::move(match));

        DBusMessage get = DBusMessage::MethodCall(kA11yBusName, kA11yBusPath, kDBusProperties, "GetAll");
        DBusWriter w;
        w.String(kStatus);
        get.SetBody("s", std::move(w));
        m_session->Call(
            std::move(get),
            [this](const DBusMessage& reply) {
                DBusReader r = reply.Body();
                Status status;
                if (reply.type == DBusMessageType::MethodReturn && reply.signature == "a{sv}" && ReadStatus(r, status))
                    Told(status);
            },
            Now() + kAnswerWithin);
    }

    void OnSessionMessage(const DBusMessage& m)
    {
        if (m.type != DBusMessageType::Signal || m.member != "PropertiesChanged" || m.interface != kDBusProperties ||
            m.signature != "sa{sv}as")
            return;
        DBusReader r = m.Body();
        std::string interface;
        Status status = m_status;
        if (r.String(interface) && interface == kStatus && ReadStatus(r, status))
            Told(status);
    }

    void Told(const Status& status)
    {
        m_status = status;
        m_gaveUp = false;
        m_rejoinAt.reset();
        m_rejoinPause = kFirstRejoinPause;
    }

    // ---- the accessibility bus

    void Join()
    {
        m_asking = true;
        const unsigned attempt = ++m_attempt;
        m_session->Call(
            DBusMessage::MethodCall(kA11yBusName, kA11yBusPath, kA11yBusName, "GetAddress"),
            [this, attempt](const DBusMessage& reply) {
                if (attempt != m_attempt)
                    return;
                m_asking = false;
                std::string address;
                DBusReader r = reply.Body();
                if (reply.type != DBusMessageType::MethodReturn || reply.signature != "s" || !r.String(address) ||
                    !Connect(address))
                    m_failed = true;
            },
            Now() + kAnswerWithin);
    }

    bool Connect(const std::string& address)
    {
        m_bus = DBusConnection::Open(address, Now() + kAnswerWithin);
        if (!m_bus)
            return false;
        m_bus->onReady = [this] { Serve(); };
        m_bus->onMessage = [this](const DBusMessage& m) {
            if (m_server && m.type == DBusMessageType::MethodCall)
                m_server->Handle(m);
            else if (m_keys && m.type == DBusMessageType::Signal)
                m_keys->Handle(m);
        };
        m_busPart = std::make_unique<ConnectionPart>(
            *m_bus, [this] { return m_bus->NextDeadline(); }, [this] { OnBusReady(); });
        return true;
    }

    void Serve()
    {
        DBusConnection& bus = *m_bus;
        m_server = std::make_unique<AtspiServer>(
            bus.UniqueName(), m_applicationName, [&bus](DBusMessage m) { bus.Send(std::move(m)); },
            [this](std::function<void()> action) {
                if (m_deferred.size() >= kMaxDeferred)
                    return false;
                m_deferred.push_back(std::move(action));
                return true;
            });
        m_keys = std::make_unique<AtspiKeyListeners>(bus);
        // The registry takes our root as one of the desktop's applications
        // and answers with the desktop, our root's parent.
        DBusMessage embed = DBusMessage::MethodCall(kRegistryName, kAtspiRootPath, "org.a11y.atspi.Socket", "Embed");
        DBusWriter w;
        w.BeginStruct();
        w.String(bus.UniqueName());
        w.ObjectPath(kAtspiRootPath);
        embed.SetBody("(so)", std::move(w));
        bus.Call(
            std::move(embed),
            [this](const DBusMessage& reply) {
                std::string name, path;
                DBusReader r = reply.Body();
                if (!m_server || reply.type != DBusMessageType::MethodReturn || reply.signature != "(so)" ||
                    !r.BeginStruct() || !r.String(name) || !r.ObjectPath(path)) {
                    m_failed = true;
                    return;
                }
                m_server->SetDesktop(name, path);
                m_embedded = true;
                m_rejoinAt.reset();
                m_rejoinPause = kFirstRejoinPause;
            },
            Now() + kAnswerWithin);
    }

    void Leave()
    {
        m_keys.reset();
        m_server.reset();
        m_embedded = false;
        m_busPart.reset();
        m_bus.reset();
        ++m_attempt;
        m_asking = false;
        m_failed = false;
    }

    std::string m_applicationName;
    std::unique_ptr<DBusConnection> m_session;
    std::unique_ptr<ConnectionPart> m_sessionPart;
    Status m_status;
    bool m_asking = false;  // for the accessibility bus's address
    bool m_failed = false;  // a step of joining failed; left when the handlers are done
    bool m_gaveUp = false;  // until the setting is told again
    std::optional<Millis> m_rejoinAt; // set while joining again after a lost connection
    Millis m_rejoinPause = kFirstRejoinPause;
    unsigned m_attempt = 0; // answers to an earlier attempt are ignored
    std::unique_ptr<DBusConnection> m_bus;
    std::unique_ptr<ConnectionPart> m_busPart;
    std::unique_ptr<AtspiServer> m_server;
    std::unique_ptr<AtspiKeyListeners> m_keys;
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
    std::unique_ptr<DBusConnection> session = DBusConnection::Open(*address, Now() + kAnswerWithin);
    if (!session)
        return nullptr;
    return std::make_unique<Bridge>(applicationName, std::move(session));
}
