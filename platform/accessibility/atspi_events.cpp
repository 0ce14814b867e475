// The model's events (platform/win/win_event.h) as AT-SPI's signals. It
// remembers what the readers last heard (the focus, the active
// window, states and texts) so that it tells them what changed: a text
// change as the text deleted and inserted, a state change as the states
// that differ.
//
// A label's text that the program changes (the clock) is a change of its
// name only: readers speak text changes of the focused control, and a
// label is never focused, so the clock's tick is never read out.
//
//   1. Joining the readers, and a signal
//   2. The model's events
//   3. Menus, the focus and activation
//   4. Windows shown and hidden
//   5. What changed: states, text, the caret

#include "platform/accessibility/atspi_events.h"

#include "platform/accessibility/atspi_call.h"
#include "platform/accessibility/atspi_names.h"

#include "platform/text/windows1252.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view kObject = "Object";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kFocus = "Focus";

// A whole window, or one that was: the events of a window being destroyed
// name it as it goes.
bool IsWindowObject(const AccessibleId& id)
{
    return !id.IsApplication() && id.object == OBJID_CLIENT && id.child == CHILDID_SELF;
}

bool HasKeyboard(const AccessibleId& id) { return FocusedAccessible() == id; }

// A window's title, the value of the events of its activation.
std::function<void(DBusWriter&)> TitleOf(HWND window)
{
    return [window](DBusWriter& w) {
        w.BeginVariant("s");
        w.String(DescribeAccessible({window}).name);
    };
}

// The top-level window that an object is in.
HWND WindowOf(AccessibleId id)
{
    while (!id.IsApplication() && !IsAccessibleTopLevel({id.window}))
        if (const std::optional<AccessibleId> parent = AccessibleParent(id))
            id = *parent;
        else
            break;
    return id.window;
}

// The states whose changes a reader hears of.
constexpr AccessibleState kFollowed[] = {
    AccessibleState::Checked,  AccessibleState::Enabled,   AccessibleState::Sensitive, AccessibleState::Expanded,
    AccessibleState::Collapsed, AccessibleState::Focusable, AccessibleState::Default,   AccessibleState::Selected,
    AccessibleState::Iconified, AccessibleState::Modal,     AccessibleState::Visible,   AccessibleState::Showing,
};

} // namespace

// ---- 1. Joining the readers, and a signal -------------------------------------------

AtspiEvents::AtspiEvents(std::string_view busName, Send send) : m_busName(busName), m_send(std::move(send))
{
    // The readers learn of changes when the program goes idle, when every
    // window that changed is whole again.
    m_events.emplace([this](DWORD event, const AccessibleId& id) { Event(event, id); });
    for (const AccessibleId& top : AccessibleChildren({}))
        m_announced.push_back(top.window);
}

AtspiEvents::~AtspiEvents() = default;

void AtspiEvents::Introduce()
{
    // They hear of the window that is active already, and its focused
    // control, as if it had just become active, whatever they were told
    // before.
    m_active = nullptr;
    if (const std::optional<AccessibleId> active = ActiveAccessible())
        Activated(active->window);
}

void AtspiEvents::StatesRead(HWND window, const AccessibleStates& states) { m_states[window] = states; }

void AtspiEvents::Emit(const AccessibleId& source, std::string_view kind, std::string_view member,
                       std::string_view detail, int detail1, int detail2,
                       const std::function<void(DBusWriter&)>& value)
{
    DBusMessage signal = DBusMessage::Signal(AtspiPathOf(source), "org.a11y.atspi.Event." + std::string(kind), member);
    DBusWriter w;
    w.String(detail);
    w.Int32(detail1);
    w.Int32(detail2);
    if (value) {
        value(w);
    } else {
        w.BeginVariant("i");
        w.Int32(0);
    }
    const auto properties = w.BeginArray(8);
    w.EndArray(properties);
    signal.SetBody("siiva{sv}", std::move(w));
    m_send(std::move(signal));
}

void AtspiEvents::EmitState(const AccessibleId& source, AccessibleState state, bool on)
{
    Emit(source, kObject, "StateChanged", AtspiStateName(state), on ? 1 : 0, 0);
}

// ---- 2. The model's events ----------------------------------------------------------

void AtspiEvents::Event(DWORD event, const AccessibleId& id)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        if (AccessibleExists(id))
            Focused(id);
        break;
    case EVENT_SYSTEM_FOREGROUND:
        Activated(id.window);
        break;
    case EVENT_OBJECT_SHOW:
        Shown(id);
        break;
    case EVENT_OBJECT_HIDE:
    case EVENT_OBJECT_DESTROY:
        Hidden(id);
        if (event == EVENT_OBJECT_DESTROY && IsWindowObject(id)) {
            m_states.erase(id.window);
            m_texts.erase(id.window);
            m_names.erase(id.window);
            m_carets.erase(id.window);
        }
        break;
    case EVENT_OBJECT_CREATE:
        // A control added to a window on the screen; those of a window
        // being made come with the window when it shows.
        if (IsAccessibleControl(id) && DescribeAccessible(id).states.Has(AccessibleState::Visible)) {
            const std::optional<AccessibleId> parent = AccessibleParent(id);
            Emit(*parent, kObject, "ChildrenChanged", "add", AccessibleIndexInParent(id), 0, [&](DBusWriter& w) {
                w.BeginVariant("(so)");
                WriteAtspiReference(w, m_busName, id);
            });
        }
        break;
    case EVENT_OBJECT_STATECHANGE:
        // A control that kept the keyboard while the readers followed a
        // part of it (an item of its dropped list) is followed again, and
        // then collapses: a reader that heard of the collapse first would
        // read the control once for it and once for the focus.
        if (IsWindowObject(id) && HasKeyboard(id) && m_focus && m_focus->window == id.window &&
            !IsWindowObject(*m_focus) && !DescribeAccessible(id).states.Has(AccessibleState::Expanded))
            Focused(id);
        EmitStateChanges(id);
        break;
    case EVENT_OBJECT_NAMECHANGE:
        // A window's text is the name only of what is named by its own
        // text: a box named by its label keeps its name as its text changes.
        if (AccessibleExists(id) && IsWindowObject(id)) {
            const AccessibleInfo info = DescribeAccessible(id);
            if (info.labelledBy)
                break;
            const auto [known, added] = m_names.try_emplace(id.window, info.name);
            if (added || known->second != info.name) {
                known->second = info.name;
                Emit(id, kObject, "PropertyChange", "accessible-name", 0, 0, [&](DBusWriter& w) {
                    w.BeginVariant("s");
                    w.String(info.name);
                });
            }
        }
        break;
    case EVENT_OBJECT_VALUECHANGE:
        EmitTextChange(id);
        // A drop-down list's choice, open or closed: the combo box tells
        // that its chosen item is another, which a reader reads as the
        // combo box's new value.
        if (AccessibleExists(id) && DescribeAccessible(id).role == AccessibleRole::ComboBox)
            Emit(id, kObject, "SelectionChanged", "", 0, 0);
        break;
    case EVENT_OBJECT_TEXTSELECTIONCHANGED:
        // A box that Tab reaches selects its text before it has the focus;
        // a reader takes the first event of a box for the focus, and must
        // hear of the focus first, to read the box's name and role.
        if (IsWindowObject(id) && HasKeyboard(id))
            Focused(id);
        EmitCaret(id);
        break;
    case EVENT_OBJECT_SELECTION:
        if (const std::optional<AccessibleId> list = AccessibleParent(id); list && AccessibleExists(id)) {
            // The item that the arrows reach in a dropped list is where the
            // user is, though the keyboard stays with the combo box.
            if (id.object == kObjectListItems && HasKeyboard({id.window}) &&
                DescribeAccessible(id).states.Has(AccessibleState::Showing))
                Focused(id);
            Emit(*list, kObject, "SelectionChanged", "", 0, 0);
        }
        break;
    case EVENT_SYSTEM_MENUPOPUPSTART:
        MenusChanged(id);
        break;
    case EVENT_SYSTEM_MENUPOPUPEND:
        MenusChanged(id);
        // A menu of the menu bar that closed with the bar still lit (the
        // first Escape) leaves the keyboard on its item of the bar. The
        // event names the menu's window, gone by now: the readers were in
        // the menu of the bar of the window they followed.
        if (m_focus && m_focus->object == OBJID_MENU && AccessibleExists({m_focus->window, OBJID_MENU}))
            for (const AccessibleId& item : AccessibleChildren({m_focus->window, OBJID_MENU}))
                if (DescribeAccessible(item).states.Has(AccessibleState::Focused))
                    Focused(item);
        break;
    case EVENT_SYSTEM_MENUEND:
        MenusChanged(id);
        // The menus gave the keyboard back to the control that had it.
        if (const std::optional<AccessibleId> focus = FocusedAccessible()) {
            m_focus.reset();
            Focused(*focus);
        }
        break;
    case EVENT_SYSTEM_MINIMIZESTART:
    case EVENT_SYSTEM_MINIMIZEEND:
        if (IsAccessibleTopLevel(id)) {
            Emit(id, kWindow, event == EVENT_SYSTEM_MINIMIZESTART ? "Minimize" : "Restore", "", 0, 0);
            EmitStateChanges(id);
        }
        break;
    default: break;
    }
}

// ---- 3. Menus, the focus and activation ---------------------------------------------

// An open menu of the menu bar is its bar item expanded. The events of a
// menu that closed name its window, which is gone or shows another menu by
// the time they are told: what the readers hear is the change from what
// they heard last.
void AtspiEvents::MenusChanged(const AccessibleId& id)
{
    const auto expanded = [](const AccessibleId& item) {
        return AccessibleExists(item) && DescribeAccessible(item).states.Has(AccessibleState::Expanded);
    };
    if (m_expandedMenu && !expanded(*m_expandedMenu)) {
        EmitState(*m_expandedMenu, AccessibleState::Expanded, false);
        m_expandedMenu.reset();
    }
    if (id.object == OBJID_MENU && id.child != CHILDID_SELF && id != m_expandedMenu && expanded(id)) {
        if (m_expandedMenu)
            EmitState(*m_expandedMenu, AccessibleState::Expanded, false);
        EmitState(id, AccessibleState::Expanded, true);
        m_expandedMenu = id;
    }
}

void AtspiEvents::Focused(const AccessibleId& id)
{
    // A window that takes the keyboard before it shows (a dialog shown when
    // its modal run goes idle) is told of with its focus once it shows.
    if (m_focus == id || !DescribeAccessible({WindowOf(id)}).states.Has(AccessibleState::Showing))
        return;
    if (m_focus && AccessibleExists(*m_focus))
        EmitState(*m_focus, AccessibleState::Focused, false);
    m_focus = id;
    EmitState(id, AccessibleState::Focused, true);
    Emit(id, kFocus, "Focus", "", 0, 0);
    // A reader reads the text of what gets the focus: its changes are told
    // from here on.
    if (IsWindowObject(id))
        if (const std::optional<AccessibleText> text = AccessibleTextOf(id))
            m_texts[id.window] = text->text;
}

void AtspiEvents::Activated(HWND window)
{
    if (window == m_active)
        return;
    if (m_active && IsAccessibleWindow({m_active})) {
        Emit({m_active}, kWindow, "Deactivate", "", 0, 0, TitleOf(m_active));
        EmitState({m_active}, AccessibleState::Active, false);
    }
    m_active = window;
    // The readers left the focus with the window: the control that gets it
    // back when the window is active again is told once more, after the
    // window.
    m_focus.reset();
    if (!window || !IsAccessibleWindow({window}))
        return;
    // A window the readers do not know yet is told of as it shows, and
    // then as active.
    if (std::find(m_announced.begin(), m_announced.end(), window) == m_announced.end())
        Shown({window});
    else
        ActiveShown(window);
}

void AtspiEvents::ActiveShown(HWND window)
{
    EmitState({window}, AccessibleState::Active, true);
    Emit({window}, kWindow, "Activate", "", 0, 0, TitleOf(window));
    if (const std::optional<AccessibleId> focus = FocusedAccessible(); focus && WindowOf(*focus) == window)
        Focused(*focus);
}

// ---- 4. Windows shown and hidden ----------------------------------------------------

void AtspiEvents::Shown(const AccessibleId& id)
{
    if (!IsAccessibleWindow(id))
        return;
    if (IsAccessibleControl(id)) {
        EmitStateChanges(id);
        return;
    }
    // A top-level window: one of the application's children if it is an
    // object of its own (not a list or a menu of the menu bar).
    const std::vector<AccessibleId> tops = AccessibleChildren({});
    const auto at = std::find(tops.begin(), tops.end(), id);
    if (at == tops.end() || std::find(m_announced.begin(), m_announced.end(), id.window) != m_announced.end())
        return;
    m_announced.push_back(id.window);
    Emit({}, kObject, "ChildrenChanged", "add", static_cast<int>(at - tops.begin()), 0, [&](DBusWriter& w) {
        w.BeginVariant("(so)");
        WriteAtspiReference(w, m_busName, id);
    });
    Emit(id, kWindow, "Create", "", 0, 0);
    EmitState(id, AccessibleState::Showing, true);
    if (id.window == m_active)
        ActiveShown(id.window);
}

void AtspiEvents::Hidden(const AccessibleId& id)
{
    if (!IsWindowObject(id))
        return;
    const auto announced = std::find(m_announced.begin(), m_announced.end(), id.window);
    if (announced == m_announced.end()) {
        if (IsAccessibleControl(id))
            EmitStateChanges(id);
        return;
    }
    m_announced.erase(announced);
    EmitState(id, AccessibleState::Showing, false);
    Emit(id, kWindow, "Destroy", "", 0, 0);
    Emit({}, kObject, "ChildrenChanged", "remove", -1, 0, [&](DBusWriter& w) {
        w.BeginVariant("(so)");
        WriteAtspiReference(w, m_busName, id);
    });
    if (m_active == id.window)
        Activated(nullptr);
}

// ---- 5. What changed: states, text, the caret ---------------------------------------

void AtspiEvents::EmitStateChanges(const AccessibleId& id)
{
    if (!AccessibleExists(id) || id.IsApplication())
        return;
    const AccessibleStates now = DescribeAccessible(id).states;
    if (!IsWindowObject(id)) {
        for (const AccessibleState state : {AccessibleState::Expanded, AccessibleState::Selected})
            EmitState(id, state, now.Has(state));
        return;
    }
    const auto known = m_states.find(id.window);
    for (const AccessibleState state : kFollowed) {
        // Without a record of what the readers know, the states that input
        // changes are told as they are.
        const bool told = known == m_states.end()
                              ? (state == AccessibleState::Checked && now.Has(AccessibleState::Checkable)) ||
                                    (state == AccessibleState::Expanded && now.Has(AccessibleState::Expandable)) ||
                                    state == AccessibleState::Sensitive
                              : known->second.Has(state) != now.Has(state);
        if (told)
            EmitState(id, state, now.Has(state));
    }
    m_states[id.window] = now;
}

void AtspiEvents::EmitTextChange(const AccessibleId& id)
{
    const std::optional<AccessibleText> text = AccessibleExists(id) ? AccessibleTextOf(id) : std::nullopt;
    if (!text)
        return;
    const auto known = m_texts.find(id.window);
    const std::string before = known == m_texts.end() ? std::string() : known->second;
    const std::string& after = text->text;
    m_texts[id.window] = after;
    if (before == after)
        return;
    // The part that differs, between what both texts begin and end with.
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    std::size_t tail = 0;
    while (tail < before.size() - start && tail < after.size() - start &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::string deleted = before.substr(start, before.size() - start - tail);
    const std::string inserted = after.substr(start, after.size() - start - tail);
    const auto text8 = [](const std::string& t) {
        return [t](DBusWriter& w) {
            w.BeginVariant("s");
            w.String(Windows1252ToUtf8(t));
        };
    };
    if (!deleted.empty())
        Emit(id, kObject, "TextChanged", "delete", static_cast<int>(start), static_cast<int>(deleted.size()), text8(deleted));
    if (!inserted.empty())
        Emit(id, kObject, "TextChanged", "insert", static_cast<int>(start), static_cast<int>(inserted.size()),
             text8(inserted));
}

void AtspiEvents::EmitCaret(const AccessibleId& id)
{
    const std::optional<AccessibleText> text = AccessibleExists(id) ? AccessibleTextOf(id) : std::nullopt;
    if (!text)
        return;
    const Caret now{text->caret, text->selectionStart, text->selectionEnd};
    const auto known = m_carets.find(id.window);
    const bool moved = known == m_carets.end() || known->second.caret != now.caret;
    const bool selected = known == m_carets.end() || known->second.start != now.start || known->second.end != now.end;
    m_carets[id.window] = now;
    if (moved)
        Emit(id, kObject, "TextCaretMoved", "", static_cast<int>(now.caret), 0);
    if (selected)
        Emit(id, kObject, "TextSelectionChanged", "", 0, 0);
}
