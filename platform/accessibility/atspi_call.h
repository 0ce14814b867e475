#pragma once

// A method call to one of our objects, as the handlers of AT-SPI's
// interfaces take it, and the names of those interfaces. The server
// (atspi_server.cpp) finds the object that the call's path names and the
// handler of the interface it asks (atspi_interfaces.h); the handler reads
// the arguments, answers through the call, and leaves what it must do to
// the program to be done once the caller has its answer. Shared by the
// files of this folder only.

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kAtspiAccessible = "org.a11y.atspi.Accessible";
inline constexpr std::string_view kAtspiApplication = "org.a11y.atspi.Application";
inline constexpr std::string_view kAtspiComponent = "org.a11y.atspi.Component";
inline constexpr std::string_view kAtspiAction = "org.a11y.atspi.Action";
inline constexpr std::string_view kAtspiText = "org.a11y.atspi.Text";
inline constexpr std::string_view kAtspiEditableText = "org.a11y.atspi.EditableText";
inline constexpr std::string_view kAtspiSelection = "org.a11y.atspi.Selection";

// The interfaces that an object has, Accessible first: what its
// accessible description offers.
std::vector<std::string> AtspiInterfacesOf(const AccessibleId& id);

// A reference to one of our objects (our bus name and its path), or the
// null reference.
void WriteAtspiReference(DBusWriter& w, std::string_view busName, const std::optional<AccessibleId>& id);

// The locale the readers are told: the program's messages' own, or en_US
// in the C locale.
std::string AtspiLocale();

struct AtspiCall {
    using Send = std::function<void(DBusMessage)>;
    using Defer = std::function<bool(std::function<void()>)>;

    const DBusMessage& message;
    AccessibleId id;
    DBusReader args;
    std::string_view busName; // ours, for references to our objects
    const Send& send;
    const Defer& defer;
    bool badArguments = false; // a known method with arguments of the wrong types

    // Whether this is `member` with arguments of `signature`.
    bool Is(std::string_view member, std::string_view signature)
    {
        if (message.member != member)
            return false;
        if (message.signature != signature) {
            badArguments = true;
            return false;
        }
        return true;
    }
    // Answers the call, where the caller wants an answer.
    void Answer(const std::string& signature, DBusWriter&& body) const;
    void Reference(DBusWriter& w, const std::optional<AccessibleId>& target) const
    {
        WriteAtspiReference(w, busName, target);
    }
    // What another program asks us to do (press, open, type) is done once
    // it has its answer, since it may run a modal loop; false when too much
    // waits already, and the caller hears no.
    bool Later(std::function<void()> work) const { return defer(std::move(work)); }
};
