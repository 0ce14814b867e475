#pragma once

// A method call to one of our objects, as the handlers of AT-SPI's
// interfaces take it. Shared by the files of this folder only.

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <string_view>

struct AtspiServer::Call {
    const DBusMessage& message;
    AccessibleId id;
    DBusReader args;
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
};
