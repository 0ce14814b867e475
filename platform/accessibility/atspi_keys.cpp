#include "platform/accessibility/atspi_keys.h"

#include "platform/win/host.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kRegistry = "org.a11y.atspi.Registry";
constexpr std::string_view kControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr std::string_view kController = "org.a11y.atspi.DeviceEventController";
constexpr std::string_view kListenerInterface = "org.a11y.atspi.DeviceEventListener";
// One registration as the registry tells it: the listener's bus name and
// path, its event type and kinds, its keys, its modifier mask and its mode.
constexpr std::string_view kRegistration = "(souua(iisi)u(bbb))";

// The registry's event types.
enum : std::uint32_t { kKeyPressed = 0, kKeyReleased = 1 };

void AddMatch(DBusConnection& bus, std::string_view rule)
{
    DBusMessage match = DBusMessage::BusCall("AddMatch");
    DBusWriter w;
    w.String(rule);
    match.SetBody("s", std::move(w));
    match.flags |= kDBusNoReplyExpected;
    bus.Send(std::move(match));
}

// The listener's bus name of one registration; the rest is passed over.
bool ReadRegistration(DBusReader& r, std::string& name)
{
    return r.BeginStruct() && r.String(name) && r.SkipAll("ouua(iisi)u(bbb)");
}

} // namespace

AtspiKeyListeners::AtspiKeyListeners(DBusConnection& bus) : m_bus(bus)
{
    AddMatch(m_bus, "type='signal',sender='org.a11y.atspi.Registry',interface='org.a11y.atspi.DeviceEventListener'");
    // A reader that leaves the bus leaves its registrations behind, and the
    // registry that goes takes them all.
    AddMatch(m_bus, "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                    "member='NameOwnerChanged'");
    AskWhoListens();
    SetKeyListener(&AtspiKeyListeners::Offer, this);
}

AtspiKeyListeners::~AtspiKeyListeners() { SetKeyListener(nullptr, nullptr); }

void AtspiKeyListeners::AskWhoListens()
{
    // Registrations told before the answer are in the answer too: it
    // replaces what was known.
    const std::weak_ptr<State> state = m_state;
    m_bus.Call(
        DBusMessage::MethodCall(kRegistry, kControllerPath, kController, "GetKeystrokeListeners"),
        [state](const DBusMessage& reply) {
            const std::shared_ptr<State> s = state.lock();
            if (!s || reply.type != DBusMessageType::MethodReturn || reply.signature != "a" + std::string(kRegistration))
                return;
            std::map<std::string, int> listeners;
            DBusReader r = reply.Body();
            std::size_t end = 0;
            if (!r.BeginArray(8, end))
                return;
            std::string name;
            while (!r.AtEnd(end) && ReadRegistration(r, name))
                ++listeners[name];
            if (r.Ok())
                s->listeners = std::move(listeners);
        },
        CurrentHost().GetClock().Now() + kAnswerWithin);
}

void AtspiKeyListeners::Handle(const DBusMessage& signal)
{
    std::map<std::string, int>& listeners = m_state->listeners;
    DBusReader r = signal.Body();
    std::string name;
    if (signal.interface == kListenerInterface && signal.signature == kRegistration && ReadRegistration(r, name)) {
        if (signal.member == "KeystrokeListenerRegistered") {
            ++listeners[name];
        } else if (signal.member == "KeystrokeListenerDeregistered") {
            if (const auto found = listeners.find(name); found != listeners.end() && --found->second <= 0)
                listeners.erase(found);
        }
        return;
    }
    std::string oldOwner, newOwner;
    if (signal.member == "NameOwnerChanged" && signal.signature == "sss" && r.String(name) && r.String(oldOwner) &&
        r.String(newOwner)) {
        if (name == kRegistry) {
            listeners.clear();
            if (!newOwner.empty())
                AskWhoListens();
        } else if (newOwner.empty()) {
            listeners.erase(name);
        }
    }
}

bool AtspiKeyListeners::Offer(const HeardKey& key, void* context)
{
    auto* self = static_cast<AtspiKeyListeners*>(context);
    // A key the desktop did not name means nothing to a reader.
    if (!self->AnyListening() || key.desktop.keysym == 0)
        return false;
    // A reader tells a repeated press from the same press told twice by its
    // time, which therefore always moves on.
    self->m_lastTime = std::max(key.time, self->m_lastTime + 1);
    const DesktopKey& d = key.desktop;
    DBusMessage call = DBusMessage::MethodCall(kRegistry, kControllerPath, kController, "NotifyListenersSync");
    DBusWriter w;
    w.BeginStruct();
    w.Uint32(key.down ? kKeyPressed : kKeyReleased);
    w.Int32(static_cast<std::int32_t>(d.keysym));
    // Debian 12's registry takes the keycode and the modifiers as 16 bits;
    // newer ones take 32 and refuse the older form.
    const bool newer = self->m_state->newerForm;
    if (newer) {
        w.Uint32(d.keycode);
        w.Uint32(d.modifiers);
    } else {
        w.Int16(static_cast<std::int16_t>(d.keycode));
        w.Int16(static_cast<std::int16_t>(d.modifiers));
    }
    w.Int32(static_cast<std::int32_t>(self->m_lastTime));
    w.String(d.text);
    w.Boolean(d.typed);
    call.SetBody(newer ? "(uiuuisb)" : "(uinnisb)", std::move(w));
    const std::weak_ptr<State> state = self->m_state;
    const std::uint64_t serial = key.serial;
    self->m_bus.Call(
        std::move(call),
        [state, serial](const DBusMessage& reply) {
            bool taken = false;
            DBusReader r = reply.Body();
            if (reply.type == DBusMessageType::MethodReturn && reply.signature == "b")
                r.Boolean(taken);
            else if (const std::shared_ptr<State> s = state.lock();
                     s && reply.errorName == "org.freedesktop.DBus.Error.InvalidArgs")
                s->newerForm = !s->newerForm;
            // No answer in time, an error, or a registry that is gone:
            // the key is the program's.
            ReleaseKey(serial, !taken);
        },
        key.time + kAnswerWithin);
    // A bus that is gone answers no call: the keys that wait for one, and
    // those to come, are the program's.
    if (self->m_bus.Closed()) {
        SetKeyListener(nullptr, nullptr);
        return false;
    }
    return true;
}
