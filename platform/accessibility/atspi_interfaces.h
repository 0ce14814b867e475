#pragma once

// The handlers of AT-SPI's interfaces, each on its own in a file of its
// own. A handler is given a call that the server has found to be for its
// interface on an object that has it; it answers the methods it knows and
// returns true, or false for a method it does not know (or one with
// arguments of the wrong types), which the server answers with an error.
// What a handler reads it reads from the accessible objects alone
// (accessible.h); what it changes in the program it changes through them,
// once the caller has its answer.

#include "platform/accessibility/atspi_call.h"

#include <functional>
#include <string>

// The application object's own facts: what it is called, the registry's
// root that is its parent once it is embedded, and the number the registry
// gives it.
struct AtspiApplication {
    std::string name;
    std::string desktopName;
    std::string desktopPath = "/org/a11y/atspi/null";
    int id = 0;
};

// org.freedesktop.DBus.Properties (atspi_properties.cpp).
bool HandleAtspiProperties(AtspiCall& c, AtspiApplication& application);
// Accessible and Application (atspi_accessible.cpp). A reader that asks a
// window's states knows them from then on: `statesRead` hears of them, so
// that the events tell it only of later changes.
using StatesRead = std::function<void(HWND window, const AccessibleStates& states)>;
bool HandleAtspiAccessible(AtspiCall& c, const StatesRead& statesRead);
bool HandleAtspiApplication(AtspiCall& c);
// Component (atspi_component.cpp).
bool HandleAtspiComponent(AtspiCall& c);
// Action (atspi_action.cpp).
bool HandleAtspiAction(AtspiCall& c);
// Selection (atspi_selection.cpp).
bool HandleAtspiSelection(AtspiCall& c);
// Text and EditableText (atspi_text.cpp).
bool HandleAtspiText(AtspiCall& c);
bool HandleAtspiEditableText(AtspiCall& c);
