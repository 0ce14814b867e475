// The menu loop: one nested message loop shared by popup menus, the menu
// bar and the system menu. It reads the keyboard and the mouse itself and
// dispatches everything else.
//
//   1. The popup menu's window and its items
//   2. The loop: its run, and opening menus and the bar
//   3. What it takes from the queue; closing, choosing, the highlight
//   4. The keyboard and the mouse
//   5. The choice, and the runs: a popup menu, the bar, the system menu

#include "platform/win/menu_loop.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/mnemonic.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "platform/win/pump.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <utility>

namespace {


// ---- 1. The popup menu's window and its items ---------------------------------------

void PaintPopupMenu(HWND popup, const PopupMenuState& s)
{
    PaintScope paint(popup);
    ClassicStyle::PaintPopupMenu(paint.Painter(), paint.ClientRect(), MenuItemsOf(s.menu), s.hot,
                                 FontCache::DialogFont());
}

LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is attached at WM_NCCREATE, before the lookup below; messages that find no state
    // go to the default procedure. OpenPopup fills in the menu once the window exists.
    if (message == WM_NCCREATE) {
        SetWindowExtra(hwnd, std::make_unique<PopupMenuState>());
        SetWindowKind(hwnd, WindowKind::PopupMenu);
    }
    const PopupMenuState* s = WindowExtraOf<PopupMenuState>(hwnd);
    if (s && message == WM_ERASEBKGND)
        return 1; // the paint step fills the whole menu
    if (s && message == WM_PAINT) {
        PaintPopupMenu(hwnd, *s);
        return 0;
    }
    if (s && message == MN_GETHMENU)
        return reinterpret_cast<LRESULT>(s->menu);
    if (s && message == MN_GETHOTITEM)
        return s->hot;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Whether an item can end the loop as a choice. Index -1 turns into a position that is out of
// range, so passing "no item" is refused like a missing one.
bool Choosable(HMENU menu, int index)
{
    const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    return state != 0xFFFFFFFF && !(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP));
}

// Whether an item can be lit. Greyed items and submenus can be, though Choosable refuses them.
bool Selectable(HMENU menu, int index)
{
    const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    return state != 0xFFFFFFFF && !(state & MF_SEPARATOR);
}

// Bar walks the bar and the system menu as one ring; System is the system menu of a window without
// a bar; Popup is a free menu, which sends no menu start or end events.
enum class Kind { Popup, Bar, System };

// ---- 2. The loop: its run, and opening menus and the bar ----------------------------

class MenuLoop {
public:
    MenuLoop(Kind kind, HWND owner) : m_kind(kind), m_owner(owner) { GetCursorPos(&m_pointer); }

    // Runs until a choice or a dismissal; returns the chosen identifier or 0.
    UINT Run()
    {
        const LONG object = m_kind == Kind::Bar ? OBJID_MENU : OBJID_SYSMENU;
        if (m_kind != Kind::Popup)
            NotifyWinEvent(EVENT_SYSTEM_MENUSTART, m_owner, object, CHILDID_SELF);
        // Needed when only a bar item is lit: without a popup, the owner has to hold the mouse for
        // the loop to see presses elsewhere.
        SetCapture(m_popup ? m_popup : m_owner);
        while (!m_done) {
            MSG msg;
            if (PumpMessage(msg, &MenuLoop::TakeInput, this) == PumpResult::Quit)
                break;
            // A dispatched message may have destroyed the owner, and the menus cannot go on
            // without it.
            if (!IsWindow(m_owner))
                m_done = true;
        }
        // After a quit m_done is still false, so ClosePopup hands the capture to the owner; the
        // release below must therefore come after it.
        ClosePopup();
        SetBarIndex(-1);
        // Only the loop's own capture is released; a window that took the mouse in the meantime
        // keeps it.
        if (GetCapture() && (GetCapture() == m_owner || GetCapture() == m_popup))
            ReleaseCapture();
        // An Alt that left the menus is used: its release does not enter them again.
        State().altAlone = false;
        if (m_kind != Kind::Popup)
            NotifyWinEvent(EVENT_SYSTEM_MENUEND, m_owner, object, CHILDID_SELF);
        return m_chosen;
    }

    void OpenPopup(HMENU menu, POINT screen, bool keyboard, bool systemMenu = false, RECT anchor = {})
    {
        ClosePopup();
        m_popupIsSystem = systemMenu;
        RegisterWindowClass(kPopupMenuClassName, PopupMenuProc);
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(systemMenu ? 0 : std::max(m_barIndex, 0), systemMenu ? 1 : 0));
        const Size size = ClassicStyle::PopupMenuSize(MenuItemsOf(menu), FontCache::DialogFont());
        const RECT work = CurrentHost().WorkArea();
        const int x = std::max(work.left, std::min<int>(screen.x, work.right - size.width));
        const int y = std::max(work.top, std::min<int>(screen.y, work.bottom - size.height));
        m_popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupMenuClassName, "",
                                 WS_POPUP, x, y, size.width, size.height, m_owner, 0);
        if (!m_popup)
            return;
        m_menu = menu;
        m_pointerOnPopup = false;
        SetWindowAnchor(m_popup, anchor);
        if (PopupMenuState* state = PopupState()) {
            state->menu = menu;
            state->hot = -1;
        }
        ShowWindow(m_popup, SW_SHOWNA);
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, m_popup, OBJID_CLIENT, CHILDID_SELF);
        if (keyboard)
            MoveHot(+1);
        SetCapture(m_popup);
    }

    // The bar's places in the order the arrows walk them: its items, then
    // the system menu, which closes the ring back to the first item.
    int Places() const
    {
        // The count is -1 for a window without a menu, which would otherwise cancel out the system
        // menu's place.
        const int count = std::max(GetMenuItemCount(GetMenu(m_owner)), 0);
        return count + (GetSystemMenu(m_owner, FALSE) ? 1 : 0);
    }
    // One past the last bar item. With three items the bar has places 0 to 2 and the system menu
    // is 3; if the window has no system menu, Places is 3 and wrapping never yields 3.
    int SystemPlace() const { return GetMenuItemCount(GetMenu(m_owner)); }

    void OpenSystemMenu(bool keyboard)
    {
        const HMENU menu = GetSystemMenu(m_owner, FALSE);
        if (!menu)
            return;
        RECT window;
        GetWindowRect(m_owner, &window);
        const NonClientLayout layout = LayoutNonClient(m_owner);
        // Beside the window's icon, at the caption's left end.
        const RECT icon{window.left + layout.caption.left, window.top + layout.caption.top,
                        window.left + layout.caption.left + layout.caption.Height(), window.top + layout.caption.bottom};
        // The popup hangs below the caption, and its anchor is a square as wide as the caption is
        // high.
        OpenPopup(menu, {window.left + layout.frame, window.top + layout.caption.bottom}, keyboard, true, icon);
    }

    void OpenBarItem(int index, bool keyboard)
    {
        const HMENU bar = GetMenu(m_owner);
        const int places = Places();
        if (places <= 0)
            return;
        // The remainder keeps the sign in C++, hence the second step: with 4 places, -1 becomes 3
        // and 4 becomes 0.
        index = (index % places + places) % places;
        if (index == SystemPlace()) {
            SetBarIndex(index);
            OpenSystemMenu(keyboard);
            return;
        }
        SetBarIndex(index);
        const HMENU sub = GetSubMenu(bar, index);
        RECT window;
        GetWindowRect(m_owner, &window);
        // The item's rectangle is relative to the window with its frame, so the window's origin is
        // added to get screen coordinates.
        const RECT item = MenuBarItemRect(m_owner, index);
        if (sub)
            OpenPopup(sub, {window.left + item.left, window.top + item.bottom}, keyboard, false,
                      {window.left + item.left, window.top + item.top, window.left + item.right,
                       window.top + item.bottom});
    }

    // Moves the current place, with -1 for none. Only a Bar loop touches the highlight; other
    // kinds just store the index.
    void SetBarIndex(int index)
    {
        const bool moved = index != m_barIndex;
        m_barIndex = index;
        if (m_kind == Kind::Bar) {
            // On the system menu no bar item is lit.
            const int lit = index == SystemPlace() ? -1 : index;
            SetMenuBarHighlight(m_owner, lit);
            // Child identifiers start at 1 because 0 is CHILDID_SELF. Opening the place that is
            // already current sends no second focus event.
            if (moved && lit >= 0)
                NotifyWinEvent(EVENT_OBJECT_FOCUS, m_owner, OBJID_MENU, lit + 1);
        }
    }

    bool ChoseFromSystemMenu() const { return m_chosenFromSystem; }
    void StartAtSystemMenu(bool keyboard)
    {
        // Stays set for the whole run, so Escape also compares the current place: after an arrow
        // to a bar menu it steps back to the bar as usual.
        m_startedAtSystem = true;
        OpenBarItem(SystemPlace(), keyboard);
    }

private:
    // ---- 3. What it takes from the queue; closing, choosing, the highlight ----------

    // The menus read the keyboard and the mouse themselves; everything else
    // is dispatched. A request to close a window ends the menus first: a
    // desktop that keeps Alt+F4 for itself gives the window only the Alt,
    // whose release alone opened them, before it asks for the close.
    static bool TakeInput(MSG& msg, void* self)
    {
        auto& loop = *static_cast<MenuLoop*>(self);
        if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE) {
            loop.Dismiss();
            return false;
        }
        if (msg.message == WM_CANCELMODE)
            loop.Dismiss();
        else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            loop.OnKey(msg);
        else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            loop.OnMouse(msg);
        else
            return false;
        return true;
    }

    PopupMenuState* PopupState() const { return WindowExtraOf<PopupMenuState>(m_popup); }

    // Safe to call with nothing open. The capture returns to the owner while the loop goes on, so
    // a bar without a popup still gets the mouse.
    void ClosePopup()
    {
        // The popup may already be gone, for example together with its owner. The event goes out
        // before the destruction, while its window still exists.
        if (m_popup && IsWindow(m_popup)) {
            NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_popup, OBJID_CLIENT, CHILDID_SELF);
            DestroyWindow(m_popup);
        }
        m_popup = nullptr;
        m_menu = nullptr;
        if (IsWindow(m_owner) && !m_done)
            SetCapture(m_owner);
    }

    void Choose(int index)
    {
        // A press of Enter or a click on a separator, a greyed item or a submenu changes nothing,
        // and the menu stays open.
        if (!Choosable(m_menu, index))
            return;
        m_chosen = GetMenuItemID(m_menu, index);
        // Kept with the choice, because a system menu item has to be posted as WM_SYSCOMMAND
        // rather than WM_COMMAND.
        m_chosenFromSystem = m_popupIsSystem;
        m_done = true;
    }

    // Leaves m_chosen at 0, which Run returns as no choice.
    void Dismiss() { m_done = true; }

    // Lights an item, or none for -1. An unchanged index neither repaints nor notifies, so each
    // mouse move may call it.
    void SetHot(int index)
    {
        if (PopupMenuState* s = PopupState(); s && s->hot != index) {
            s->hot = index;
            InvalidateRect(m_popup, nullptr, FALSE);
            if (index >= 0)
                NotifyWinEvent(EVENT_OBJECT_FOCUS, m_popup, OBJID_CLIENT, index + 1);
        }
    }

    void MoveHot(int step)
    {
        const int count = GetMenuItemCount(m_menu);
        if (count <= 0)
            return;
        const PopupMenuState* state = PopupState();
        if (!state)
            return;
        int index = state->hot;
        // Tries each item at most once, so a menu of separators alone ends the search. With 5
        // items and a separator at 2, Down from 1 tries 2 and lights 3; Up from 0 gives (0 - 1 +
        // 5) % 5 = 4. From -1, Down starts at 0 and Up at 4.
        for (int n = 0; n < count; ++n) {
            index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
            if (Selectable(m_menu, index)) {
                SetHot(index);
                return;
            }
        }
    }

    // Gives -1 over a separator as well as between items, so pointing at a separator puts the
    // light out.
    int ItemAt(POINT screen) const
    {
        ScreenToClient(m_popup, &screen);
        for (int i = 0; i < GetMenuItemCount(m_menu); ++i)
            if (PopupMenuItemRect(m_popup, i).Contains(screen))
                return Selectable(m_menu, i) ? i : -1;
        return -1;
    }

    int BarItemAt(POINT screen) const
    {
        if (m_kind != Kind::Bar)
            return -1;
        RECT window;
        GetWindowRect(m_owner, &window);
        // The bar is hit-tested in window coordinates, frame included.
        return MenuBarItemAt(m_owner, {screen.x - window.left, screen.y - window.top});
    }

    // ---- 4. The keyboard and the mouse ----------------------------------------------

    void OnKey(const MSG& msg)
    {
        // The bar that Alt's release lit, before any key moved in it, goes
        // dark at the release of a key whose press the desktop kept: that
        // Alt was the start of the desktop's own binding (Alt+Space, with
        // Alt let go first).
        if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && !(msg.lParam & kKeyWasDown) &&
            m_kind == Kind::Bar && !m_popup && !m_keyPressed) {
            Dismiss();
            return;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            m_keyPressed = true;
            const auto typed = static_cast<char>((msg.lParam >> 16) & 0xFF);
            switch (msg.wParam) {
            case VK_ESCAPE:
                // Escape steps back to the bar, except from the system menu
                // that the loop began with: that is all the user opened.
                if (m_kind == Kind::Bar && m_popup && !(m_startedAtSystem && m_barIndex == SystemPlace()))
                    ClosePopup();
                else
                    Dismiss();
                return;
            case VK_MENU:
            case VK_F10:
                Dismiss();
                return;
            case VK_UP:
            case VK_DOWN:
                if (m_popup)
                    MoveHot(msg.wParam == VK_DOWN ? +1 : -1);
                else if (m_kind == Kind::Bar)
                    OpenBarItem(m_barIndex, true);
                return;
            case VK_LEFT:
            case VK_RIGHT:
                if (m_kind == Kind::Bar) {
                    const int places = Places();
                    const int next = ((m_barIndex + (msg.wParam == VK_RIGHT ? 1 : -1)) % places + places) % places;
                    // The system menu has no place of its own on the bar:
                    // reaching it opens it.
                    if (m_popup || next == SystemPlace())
                        OpenBarItem(next, true);
                    else
                        SetBarIndex(next);
                }
                return;
            case VK_RETURN:
                if (m_popup) {
                    const PopupMenuState* state = PopupState();
                    Choose(state ? state->hot : -1);
                } else if (m_kind == Kind::Bar) {
                    OpenBarItem(m_barIndex, true);
                }
                return;
            }
            if (typed)
                OnMnemonic(typed);
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            // Characters come with their keys; nothing more to do.
        }
    }

    void OnMnemonic(char typed)
    {
        // The cast matters: std::tolower is undefined for negative values, which a char above 127
        // may be.
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
        if (m_popup) {
            for (int i = 0; i < GetMenuItemCount(m_menu); ++i) {
                if (MnemonicOf(GetMenuString(m_menu, static_cast<UINT>(i), MF_BYPOSITION)) == letter &&
                    Selectable(m_menu, i)) {
                    // A greyed match is lit although Choose then refuses it, so the user sees
                    // where the letter led.
                    SetHot(i);
                    Choose(i);
                    return;
                }
            }
            // An open popup takes the letter even when nothing matches; the bar is not searched.
            return;
        }
        if (m_kind == Kind::Bar) {
            const HMENU bar = GetMenu(m_owner);
            for (int i = 0; i < GetMenuItemCount(bar); ++i)
                if (MnemonicOf(GetMenuString(bar, static_cast<UINT>(i), MF_BYPOSITION)) == letter) {
                    OpenBarItem(i, true);
                    return;
                }
        }
    }

    void OnMouse(const MSG& msg)
    {
        const POINT p = msg.pt;
        // A menu that opens or closes under a pointer at rest makes the
        // desktop report the pointer where it was; only a real move takes
        // the highlight from the keyboard.
        if (msg.message == WM_MOUSEMOVE) {
            if (p == m_pointer)
                return;
            m_pointer = p;
        }
        RECT popupRect{};
        if (m_popup)
            GetWindowRect(m_popup, &popupRect);
        if (m_popup && popupRect.Contains(p)) {
            const int item = ItemAt(p);
            if (msg.message == WM_MOUSEMOVE) {
                m_pointerOnPopup = true;
                SetHot(item);
            }
            else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP)
                Choose(item);
            return;
        }
        const int barItem = BarItemAt(p);
        if (barItem >= 0) {
            if (msg.message == WM_MOUSEMOVE && m_popup && barItem != m_barIndex)
                OpenBarItem(barItem, false);
            else if (msg.message == WM_LBUTTONDOWN) {
                if (barItem == m_barIndex && m_popup)
                    Dismiss();
                else
                    OpenBarItem(barItem, false);
            }
            return;
        }
        // A pointer that leaves the menu takes the highlight it gave. One
        // that was never on it leaves the keyboard's: the first report of a
        // pointer resting outside (the desktop tells where it is once the
        // opened menu holds it) is no move of the user's.
        if (msg.message == WM_MOUSEMOVE && m_popup && std::exchange(m_pointerOnPopup, false))
            SetHot(-1);
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
            Dismiss();
    }

    Kind m_kind;
    HWND m_owner;
    HWND m_popup = nullptr;
    HMENU m_menu = nullptr;
    int m_barIndex = -1;
    bool m_done = false;
    bool m_popupIsSystem = false;
    bool m_startedAtSystem = false;
    UINT m_chosen = 0;
    bool m_chosenFromSystem = false;
    POINT m_pointer{}; // where the pointer was last reported, on the screen
    bool m_pointerOnPopup = false; // the last report was on the open menu
    bool m_keyPressed = false;     // a key went down while the loop ran
};

// ---- 5. The choice, and the runs: a popup menu, the bar, the system menu ------------

// A chosen item is a menu command, which carries no control handle, or a
// system command.
void PostChoice(HWND owner, MenuLoop& loop)
{
    // Run has closed the popup and let go of the mouse by the time it returns. Posting leaves the
    // command to a later pump, so its handler does not run inside the menu loop.
    const UINT chosen = loop.Run();
    if (!chosen)
        return;
    if (loop.ChoseFromSystemMenu())
        PostMessage(owner, WM_SYSCOMMAND, chosen, 0);
    else
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return 0;
    MenuLoop loop(Kind::Popup, owner);
    loop.OpenPopup(menu, {x, y}, false);
    // The popup must be open before Run, because a Popup loop has no other way to open one.
    const UINT chosen = loop.Run();
    if (flags & TPM_RETURNCMD)
        return static_cast<int>(chosen);
    // TPM_NONOTIFY only holds back the message; the result still tells whether something was
    // chosen.
    if (chosen && !(flags & TPM_NONOTIFY))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen ? TRUE : FALSE;
}

void RunMenuBar(HWND owner, int index, bool open, bool keyboard)
{
    // An absent menu and an empty one both leave no place to light, so no loop starts.
    if (!GetMenu(owner) || GetMenuItemCount(GetMenu(owner)) <= 0)
        return;
    MenuLoop loop(Kind::Bar, owner);
    if (open)
        loop.OpenBarItem(index, keyboard);
    else
        loop.SetBarIndex(std::max(index, 0));
    PostChoice(owner, loop);
}

void RunSystemMenu(HWND owner, bool keyboard)
{
    if (!GetSystemMenu(owner, FALSE))
        return;
    // With a menu bar the system menu is one place of the bar's ring, so
    // the arrows go on from it to the bar's menus.
    const bool bar = GetMenu(owner) && GetMenuItemCount(GetMenu(owner)) > 0;
    MenuLoop loop(bar ? Kind::Bar : Kind::System, owner);
    if (bar)
        loop.StartAtSystemMenu(keyboard);
    else
        loop.OpenSystemMenu(keyboard);
    PostChoice(owner, loop);
}

RECT PopupMenuItemRect(HWND popup, int index)
{
    const PopupMenuState* state = WindowExtraOf<PopupMenuState>(popup);
    RECT client;
    if (!state || !GetClientRect(popup, &client))
        return {};
    const std::vector<MenuItemLook> items = MenuItemsOf(state->menu);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return {};
    return ToRECT(ClassicStyle::PopupMenuItemRect(ToRect(client), items, static_cast<std::size_t>(index),
                                                  FontCache::DialogFont()));
}
