#include "platform/accessibility/atspi_names.h"

#include <charconv>
#include <cstdio>

namespace {

// One of ours with AT-SPI's number and name for it.
template <typename Ours>
struct AtspiName {
    Ours ours;
    std::uint32_t number;
    std::string_view name;
};

// Scans the table in order and returns a pointer to the first match, or null. The pointer leads
// into a constexpr table at namespace scope, so it stays valid for the whole run.
template <typename Ours, std::size_t N>
const AtspiName<Ours>* Find(const AtspiName<Ours> (&table)[N], Ours ours)
{
    for (const AtspiName<Ours>& entry : table)
        if (entry.ours == ours)
            return &entry;
    return nullptr;
}

// The numbers are AT-SPI's role enumeration.
constexpr AtspiName<AccessibleRole> kRoles[] = {
    {AccessibleRole::Application, 75, "application"},
    {AccessibleRole::Frame, 23, "frame"},
    {AccessibleRole::Dialog, 16, "dialog"},
    {AccessibleRole::Alert, 2, "alert"},
    {AccessibleRole::Window, 69, "window"},
    {AccessibleRole::PushButton, 43, "push button"},
    {AccessibleRole::RadioButton, 44, "radio button"},
    {AccessibleRole::CheckBox, 7, "check box"},
    {AccessibleRole::Panel, 39, "panel"},
    {AccessibleRole::Label, 29, "label"},
    {AccessibleRole::Icon, 26, "icon"},
    {AccessibleRole::Text, 61, "text"},
    {AccessibleRole::ComboBox, 11, "combo box"},
    {AccessibleRole::List, 31, "list"},
    {AccessibleRole::ListItem, 32, "list item"},
    {AccessibleRole::MenuBar, 34, "menu bar"},
    {AccessibleRole::Menu, 33, "menu"},
    {AccessibleRole::PopupMenu, 41, "popup menu"},
    {AccessibleRole::MenuItem, 35, "menu item"},
    {AccessibleRole::Separator, 50, "separator"},
    {AccessibleRole::ToolTip, 64, "tool tip"},
};

// The numbers are AT-SPI's state enumeration.
constexpr AtspiName<AccessibleState> kStates[] = {
    {AccessibleState::Active, 1, "active"},
    {AccessibleState::Checked, 4, "checked"},
    {AccessibleState::Collapsed, 5, "collapsed"},
    {AccessibleState::Editable, 7, "editable"},
    {AccessibleState::Enabled, 8, "enabled"},
    {AccessibleState::Expandable, 9, "expandable"},
    {AccessibleState::Expanded, 10, "expanded"},
    {AccessibleState::Focusable, 11, "focusable"},
    {AccessibleState::Focused, 12, "focused"},
    {AccessibleState::Iconified, 15, "iconified"},
    {AccessibleState::Modal, 16, "modal"},
    {AccessibleState::Resizable, 21, "resizable"},
    {AccessibleState::Selectable, 22, "selectable"},
    {AccessibleState::Selected, 23, "selected"},
    {AccessibleState::Sensitive, 24, "sensitive"},
    {AccessibleState::Showing, 25, "showing"},
    {AccessibleState::SingleLine, 26, "single-line"},
    {AccessibleState::Visible, 30, "visible"},
    {AccessibleState::SelectableText, 38, "selectable-text"},
    {AccessibleState::Default, 39, "default"},
    {AccessibleState::Checkable, 41, "checkable"},
    {AccessibleState::HasPopup, 42, "has-popup"},
    {AccessibleState::ReadOnly, 43, "read-only"},
};

constexpr std::string_view kPrefix = "/org/a11y/atspi/accessible/";

} // namespace

std::uint32_t AtspiRole(AccessibleRole role)
{
    const auto* found = Find(kRoles, role);
    // A role without a row falls back to this number, and AtspiRoleName to the matching word; the
    // two fallbacks belong together.
    return found ? found->number : 67; // unknown
}

std::string_view AtspiRoleName(AccessibleRole role)
{
    const auto* found = Find(kRoles, role);
    return found ? found->name : "unknown";
}

AtspiStateSet AtspiStates(const AccessibleStates& states)
{
    AtspiStateSet set;
    for (const AtspiName<AccessibleState>& s : kStates) {
        if (!states.Has(s.ours))
            continue;
        // State n is bit n of a 64-bit set cut into two words: Focused, 12, sets 0x1000 in low,
        // and ReadOnly, 43, sets bit 11, 0x800, in high. Shifting a 32-bit value by 32 or more is
        // undefined, hence the subtraction.
        if (s.number < 32)
            set.low |= 1u << s.number;
        else
            set.high |= 1u << (s.number - 32);
    }
    return set;
}

std::string_view AtspiStateName(AccessibleState state)
{
    const auto* found = Find(kStates, state);
    return found ? found->name : std::string_view();
}

// A window is "w" and its handle in hex; a part of it adds the object and
// the child: "w1a2b_m_65537" for an item of the menu bar's first menu.
std::string AtspiPathOf(const AccessibleId& id)
{
    if (id.IsApplication())
        return std::string(kAtspiRootPath);
    char text[64];
    const auto handle = reinterpret_cast<std::uintptr_t>(id.window);
    // The window itself has the short form alone. The parser refuses "_c_0", so that one object
    // does not answer to two spellings.
    if (id.object == OBJID_CLIENT && id.child == CHILDID_SELF) {
        std::snprintf(text, sizeof text, "w%jx", static_cast<std::uintmax_t>(handle));
    } else {
        const char part = id.object == OBJID_MENU ? 'm' : id.object == kObjectListItems ? 'l' : 'c';
        std::snprintf(text, sizeof text, "w%jx_%c_%ld", static_cast<std::uintmax_t>(handle), part,
                      static_cast<long>(id.child));
    }
    return std::string(kPrefix) + text;
}

std::optional<AccessibleId> AccessibleOfAtspiPath(std::string_view path)
{
    if (path == kAtspiRootPath)
        return AccessibleId{};
    if (path.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    std::string_view rest = path.substr(kPrefix.size());
    if (rest.empty() || rest.front() != 'w')
        return std::nullopt;
    rest.remove_prefix(1);
    std::uintmax_t handle = 0;
    // Reads hex digits without "0x" and stops at the first other character. For "w1a2b_m_65537"
    // the handle is 0x1a2b and end points at the underscore, which is no hex digit.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), handle, 16);
    if (error != std::errc() || handle == 0)
        return std::nullopt;
    AccessibleId id{reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle))};
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (rest.empty())
        return id;
    // The shortest tail is two underscores, the letter between them and one digit, as in "_m_0".
    if (rest.size() < 4 || rest[0] != '_' || rest[2] != '_')
        return std::nullopt;
    switch (rest[1]) {
    case 'm': id.object = OBJID_MENU; break;
    case 'l': id.object = kObjectListItems; break;
    case 'c': id.object = OBJID_CLIENT; break;
    default: return std::nullopt;
    }
    rest.remove_prefix(3);
    long child = 0;
    auto [childEnd, childError] = std::from_chars(rest.data(), rest.data() + rest.size(), child);
    // The number must run to the end of the path, so "_m_12x" is refused, as are negative
    // children. Child 0 is allowed for the menu and the list items but not for 'c'.
    if (childError != std::errc() || childEnd != rest.data() + rest.size() || child < 0 ||
        (id.object == OBJID_CLIENT && child == 0))
        return std::nullopt;
    id.child = static_cast<LONG>(child);
    return id;
}
