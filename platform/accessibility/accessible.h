#pragma once

// What assistive technology sees of the program: every window, and the
// parts of windows that are no windows of their own (the menu bar, its
// menus and items, a drop-down list's items), as accessible objects with a
// role, a name, states, actions and text. All of it is derived from what
// the window model already knows (class, styles, text and state), so that
// a program needs no code of its own to be accessible.
//
// Texts are UTF-8, except where a text interface says otherwise.

#include "platform/win/win_event.h"
#include "platform/win/win_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Positive object identifiers are ours: the items of a drop-down list,
// which live in the combo box whether its list window exists or not.
inline constexpr LONG kObjectListItems = 1;

// Which object: the application (no window), a window (OBJID_CLIENT, child
// 0), or a part of one. With OBJID_MENU the window's menu bar (child 0),
// item i of the bar (child i + 1) and item j of that item's menu (child
// (i + 1) | (j + 1) << 16). A popup menu window's items are child i + 1 of
// their window, and a drop-down list's items child i + 1 of kObjectListItems
// of their combo box, whose children they are.
struct AccessibleId {
    HWND window = nullptr;
    LONG object = OBJID_CLIENT;
    LONG child = CHILDID_SELF;

    bool IsApplication() const { return window == nullptr; }
    friend bool operator==(const AccessibleId&, const AccessibleId&) = default;
};

enum class AccessibleRole {
    Application,
    Frame,
    Dialog,
    Alert,
    Window,
    PushButton,
    RadioButton,
    CheckBox,
    Panel,
    Label,
    Icon,
    Text, // a box of text, editable or not, as GTK reads its entries
    ComboBox,
    List,
    ListItem,
    MenuBar,
    Menu,
    PopupMenu,
    MenuItem,
    Separator,
    ToolTip,
};

enum class AccessibleState : std::uint32_t {
    Active = 1u << 0,
    Checkable = 1u << 1,
    Checked = 1u << 2,
    Collapsed = 1u << 3,
    Default = 1u << 4,
    Editable = 1u << 5,
    Enabled = 1u << 6,
    Expandable = 1u << 7,
    Expanded = 1u << 8,
    Focusable = 1u << 9,
    Focused = 1u << 10,
    HasPopup = 1u << 11,
    Iconified = 1u << 12,
    Modal = 1u << 13,
    ReadOnly = 1u << 14,
    Resizable = 1u << 15,
    Selectable = 1u << 16,
    Selected = 1u << 17,
    SelectableText = 1u << 18,
    Sensitive = 1u << 19,
    Showing = 1u << 20,
    SingleLine = 1u << 21,
    Visible = 1u << 22,
};

class AccessibleStates {
public:
    void Set(AccessibleState state, bool on = true)
    {
        m_bits = on ? m_bits | static_cast<std::uint32_t>(state) : m_bits & ~static_cast<std::uint32_t>(state);
    }
    bool Has(AccessibleState state) const { return (m_bits & static_cast<std::uint32_t>(state)) != 0; }
    std::uint32_t Bits() const { return m_bits; }
    friend bool operator==(const AccessibleStates&, const AccessibleStates&) = default;

private:
    std::uint32_t m_bits = 0;
};

struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::Window;
    std::string name;
    std::string description;
    AccessibleStates states;
    RECT bounds; // on the screen; empty when it is not on it
    // The key that reaches the object: "Alt+E" in a dialog or on the menu
    // bar, the letter alone in an open menu; empty when it has none.
    std::string mnemonic;
    // A shortcut that works without the menus ("Alt+F4"), if any.
    std::string shortcut;
    // The label that names it, and what a label names.
    std::optional<AccessibleId> labelledBy;
    std::optional<AccessibleId> labelFor;
    // A radio button's group, itself included, the last button first: a
    // reader counts a button's place in its group from the end, as GTK
    // lists its groups.
    std::vector<AccessibleId> memberOf;
};

struct AccessibleAction {
    std::string name;          // "press", "open", "activate"
    std::string localizedName; // what a reader says
    std::string description;
};

// The text of an edit box, a label or a drop-down list's field, in the
// platform's single-byte code page, so that an offset is a character.
struct AccessibleText {
    std::string text;
    std::size_t caret = 0;
    std::size_t selectionStart = 0, selectionEnd = 0;
    bool editable = false;
};

// ---- the tree

bool AccessibleExists(const AccessibleId& id);
std::vector<AccessibleId> AccessibleChildren(const AccessibleId& id);
// Nothing for the application.
std::optional<AccessibleId> AccessibleParent(const AccessibleId& id);
// -1 for the application or an object not in its parent's children.
int AccessibleIndexInParent(const AccessibleId& id);
// The object an event names, as the tree knows it: an open menu of the
// menu bar is that bar item's menu, an item of a drop-down list's window
// is an item of its combo box, and the window itself no object at all
// (kObjectListItems of the combo box, child 0).
AccessibleId CanonicalAccessible(const AccessibleId& id);
// The deepest object at a point on the screen, or nothing.
std::optional<AccessibleId> AccessibleAtPoint(POINT screen);
// A whole window: a top-level window, or a control in one.
bool IsAccessibleWindow(const AccessibleId& id);
bool IsAccessibleTopLevel(const AccessibleId& id);
bool IsAccessibleControl(const AccessibleId& id);
// The control with the keyboard, and the active top-level window.
std::optional<AccessibleId> FocusedAccessible();
std::optional<AccessibleId> ActiveAccessible();
// The chosen item of a drop-down list, for the combo box or its list.
std::optional<AccessibleId> ChosenListItem(const AccessibleId& id);
// The screen corner of the top-level window the object is in; with
// `opener`, of the window that a menu, list or tip opens from, which is
// placed beside it.
POINT AccessibleWindowCorner(const AccessibleId& id, bool opener);

// ---- what it is

AccessibleInfo DescribeAccessible(const AccessibleId& id);
std::vector<AccessibleAction> AccessibleActions(const AccessibleId& id);
std::optional<AccessibleText> AccessibleTextOf(const AccessibleId& id);
// Where each character of that text is on the screen, with one of no width
// where the text ends; nothing when the object is not on the screen.
std::vector<RECT> AccessibleCharacterBounds(const AccessibleId& id);
// The text a control's name is made of: without its "&" marks ("&&"
// stands for "&"), and without the shortcut that follows a tab.
std::string AccessibleNameOfText(std::string_view text);

// ---- doing: these act at once, as the user would; a bridge that answers
// another program calls them once it has answered, since what they set off
// may run a modal loop (a message box).

bool DoAccessibleAction(const AccessibleId& id, int index);
bool FocusAccessible(const AccessibleId& id);
// Replaces the whole text of an edit box as the user's own edit would:
// `codePageText` is checked as a paste is, and the program hears of the
// change and validates it as it does a typed one.
bool SetAccessibleText(const AccessibleId& id, std::string_view codePageText);
bool SetAccessibleSelection(const AccessibleId& id, std::size_t start, std::size_t end);

// ---- events: the model's events (EVENT_* of win_event.h), each naming the
// object as the tree knows it (CanonicalAccessible), for as long as this
// lives.

class AccessibleEvents {
public:
    using Handler = std::function<void(DWORD event, const AccessibleId& id)>;
    explicit AccessibleEvents(Handler handler);
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

private:
    static void OnWinEvent(void* self, DWORD event, HWND hwnd, LONG idObject, LONG idChild);
    Handler m_handler;
    HWINEVENTHOOK m_hook = nullptr;
};
