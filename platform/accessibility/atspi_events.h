#pragma once

// The model's events as AT-SPI's signals, told as what changed since the
// readers last heard (atspi_events.cpp). It sees the bus only through
// `send`.

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AtspiEvents {
public:
    using Send = std::function<void(DBusMessage)>;

    // `busName` is our unique name on the bus, in the references that the
    // signals carry.
    AtspiEvents(std::string_view busName, Send send);
    ~AtspiEvents();
    AtspiEvents(const AtspiEvents&) = delete;
    AtspiEvents& operator=(const AtspiEvents&) = delete;

    // The readers know the program from now on (it has been embedded).
    void Introduce();
    // A reader asked for a window's states: it knows them from now on.
    void StatesRead(HWND window, const AccessibleStates& states);

private:
    void Event(DWORD event, const AccessibleId& id);
    void Emit(const AccessibleId& source, std::string_view kind, std::string_view member, std::string_view detail,
              int detail1, int detail2, const std::function<void(DBusWriter&)>& value = {});
    void EmitState(const AccessibleId& source, AccessibleState state, bool on);
    void EmitStateChanges(const AccessibleId& id);
    void EmitTextChange(const AccessibleId& id);
    void EmitCaret(const AccessibleId& id);
    void Shown(const AccessibleId& id);
    void Hidden(const AccessibleId& id);
    void Focused(const AccessibleId& id);
    void MenusChanged(const AccessibleId& id);
    void Activated(HWND window);
    // The active window is on the screen: the readers hear it is active,
    // and where its keyboard is.
    void ActiveShown(HWND window);

    std::string m_busName;
    Send m_send;
    std::optional<AccessibleEvents> m_events;

    // What the readers last heard of, to tell them what changed.
    std::optional<AccessibleId> m_focus;
    std::optional<AccessibleId> m_expandedMenu; // a menu of the menu bar
    HWND m_active = nullptr;
    std::vector<HWND> m_announced; // top-level windows the readers know of
    std::map<HWND, AccessibleStates> m_states;
    std::map<HWND, std::string> m_texts;
    std::map<HWND, std::string> m_names;
    struct Caret {
        std::size_t caret, start, end;
    };
    std::map<HWND, Caret> m_carets;
};
