#pragma once

// The readers that listen for keys, and the keys offered to them. A screen
// reader registers with the registry for the keys it acts on (its own key,
// Where Am I, flat review); on X11, and for toolkits on Wayland, it hears
// them only from the program that has the keyboard, which offers every
// press and release to the registry and drops the key when a reader took
// it. The key waits in the model's input queue for the answer (key_listener.h),
// never longer than a short deadline, so that a reader that is slow or hung
// never holds up the window for long. While no reader listens, or with the
// registry gone, keys go straight to the program.

#include "platform/accessibility/dbus/dbus_connection.h"
#include "platform/win/key_listener.h"

#include <map>
#include <memory>
#include <string>

class AtspiKeyListeners {
public:
    // How long a key waits for the registry's answer, in milliseconds.
    static constexpr std::int64_t kAnswerWithin = 400;

    // Asks the registry on `bus` who listens, and offers the program's keys
    // to them from then on, for as long as this lives.
    explicit AtspiKeyListeners(DBusConnection& bus);
    ~AtspiKeyListeners();
    AtspiKeyListeners(const AtspiKeyListeners&) = delete;
    AtspiKeyListeners& operator=(const AtspiKeyListeners&) = delete;

    // A signal on the bus: readers that register or deregister, and the
    // registry or a reader leaving the bus.
    void Handle(const DBusMessage& signal);
    bool AnyListening() const { return !m_state->listeners.empty(); }

private:
    // What the answers to our calls change, which may come after this is gone.
    struct State {
        std::map<std::string, int> listeners; // registrations by bus name
        // The registry wants the event in the form of newer releases.
        bool newerForm = false;
    };

    static bool Offer(const HeardKey& key, void* self);
    void AskWhoListens();

    DBusConnection& m_bus;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::int64_t m_lastTime = 0;
};
