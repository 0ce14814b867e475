#pragma once

// The program's accessible objects on the accessibility bus: the methods
// and properties of AT-SPI's interfaces answered from the accessible
// objects (platform/accessibility/accessible.h), and the model's events
// sent as AT-SPI's signals. It sees the bus only through `send`, so that
// tests can play the other programs.
//
// What another program asks us to do (press, open, type) is answered at
// once and done afterwards, through `defer`: it may run a modal loop (a
// message box), and the caller must not wait for that. `defer` may refuse
// (return false) when too much waits already; the caller hears no then.

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class AtspiServer {
public:
    using Send = std::function<void(DBusMessage)>;
    using Defer = std::function<bool(std::function<void()>)>;

    // `busName` is our unique name on the bus, `applicationName` what the
    // application is called there.
    AtspiServer(std::string busName, std::string applicationName, Send send, Defer defer);
    ~AtspiServer();
    AtspiServer(const AtspiServer&) = delete;
    AtspiServer& operator=(const AtspiServer&) = delete;

    // The registry's root, which is our root's parent once we are embedded.
    void SetDesktop(std::string busName, std::string path);
    // A method call to one of our objects; the answer goes out through `send`.
    void Handle(const DBusMessage& call);

private:
    struct Call;
    void Answer(const DBusMessage& call, const std::string& signature, DBusWriter&& body);
    bool HandleProperties(Call& c);
    bool HandleAccessible(Call& c);
    bool HandleApplication(Call& c);
    bool HandleComponent(Call& c);
    bool HandleAction(Call& c);
    bool HandleText(Call& c);
    bool HandleEditableText(Call& c);
    bool HandleSelection(Call& c);
    std::vector<std::string> InterfacesOf(const AccessibleId& id) const;
    bool WriteProperty(const AccessibleId& id, std::string_view interface, std::string_view name, DBusWriter& w);
    void WriteReference(DBusWriter& w, const std::optional<AccessibleId>& id) const;

    // ---- events (atspi_events.cpp)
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
    std::string m_applicationName;
    Send m_send;
    Defer m_defer;
    std::string m_desktopName;
    std::string m_desktopPath = "/org/a11y/atspi/null";
    int m_applicationId = 0;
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
