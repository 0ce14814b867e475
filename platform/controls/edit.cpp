// The single-line edit box: the behaviour of each message as a new state of
// its text model and notifications to the parent. Painting only reads the
// state.
//
// Sections:
//   Geometry     the text area, client x to text position, scrolling
//   Caret        the blink
//   Changes      what follows a change of the selection or of the text
//   Text rules   which characters the box holds, and the width rule
//   Edits        typing, deleting, the clipboard and undo
//   Keyboard     virtual keys and characters
//   Mouse        clicks, drags, double-clicks and the context menu
//   Messages     the text and the selection as the program reads and sets them
//   Painting     the field as its state shows it
//   Procedure    the window procedure

#include "platform/controls/edit.h"

#include "platform/controls/control.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/text_buffer.h"
#include "platform/win/text_metrics.h"
#include "platform/win/window.h"
#include "platform/text/windows1252.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using EditKind = EditTextModel::EditKind;

bool HasStyle(HWND hwnd, DWORD style) { return (GetStyle(hwnd) & style) != 0; }

// ---------------------------------------------------------------- Geometry

int VisibleWidth(HWND hwnd) { return std::max(0, EditTextRect(hwnd).Width()); }

int WidthUpTo(const EditTextModel& model, std::size_t position)
{
    return MeasureTextWidth(std::string_view(model.Text()).substr(0, position));
}

// The last position whose prefix is no wider than `x` (in text
// coordinates). Widths only grow with the prefix, so a binary search
// measures a long text a few dozen times rather than once per character.
std::size_t LastPositionAtOrBefore(const EditTextModel& model, int x)
{
    std::size_t low = 0;
    std::size_t high = model.Length();
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (WidthUpTo(model, middle) <= x)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int TextX(HWND hwnd, const EditState& s, int clientX) { return clientX - EditTextRect(hwnd).left + s.scrollX; }

// The character boundary nearest to a client x: where a click puts the caret.
std::size_t CaretPositionAt(HWND hwnd, const EditState& s, int clientX)
{
    const int x = TextX(hwnd, s, clientX);
    const std::size_t before = LastPositionAtOrBefore(s.model, x);
    if (before == s.model.Length())
        return before;
    const int left = WidthUpTo(s.model, before);
    const int right = WidthUpTo(s.model, before + 1);
    return right - x < x - left ? before + 1 : before;
}

// The character under a client x: what a double-click picks its word from.
std::size_t CharacterAt(HWND hwnd, const EditState& s, int clientX)
{
    return LastPositionAtOrBefore(s.model, TextX(hwnd, s, clientX));
}

void KeepCaretInView(HWND hwnd, EditState& s)
{
    if (!HasStyle(hwnd, ES_AUTOHSCROLL)) {
        s.scrollX = 0;
        return;
    }
    const int visible = VisibleWidth(hwnd);
    const int caretX = WidthUpTo(s.model, s.model.Caret());
    if (caretX < s.scrollX)
        s.scrollX = caretX;
    else if (caretX > s.scrollX + visible)
        s.scrollX = caretX - visible;
    // No empty space is left at the right while text is hidden at the left.
    s.scrollX = std::clamp(s.scrollX, 0, std::max(0, MeasureTextWidth(s.model.Text()) - visible));
}

// Where character `index` begins, in client coordinates, as EM_POSFROMCHAR
// answers: the text is drawn from the text area's left, less what is
// scrolled out.
LRESULT PositionOfCharacter(HWND hwnd, const EditState& s, WPARAM index)
{
    if (index > s.model.Length())
        return -1;
    const RECT area = EditTextRect(hwnd);
    return MAKELPARAM(area.left - s.scrollX + WidthUpTo(s.model, index), area.top);
}

// ---------------------------------------------------------------- Caret

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// After a move or an edit the caret shows at once, for at least a whole
// period, so that it never vanishes just as the user looks for it. Only a
// focused box runs the timer: an idle program wakes only for what it shows,
// and the blink keeps step with a timer of the program's that ticks each
// second or so (a clock), so that both wake it together.
void ShowCaretNow(HWND hwnd, EditState& s)
{
    if (!s.focused)
        return;
    s.caretShown = true;
    SetTimerInStep(hwnd, kCaretBlinkTimer, kCaretBlinkPeriod);
}

void Blink(HWND hwnd, EditState& s)
{
    if (!s.focused) {
        KillTimer(hwnd, kCaretBlinkTimer);
        return;
    }
    s.caretShown = !s.caretShown;
    Redraw(hwnd);
}

void StopCaret(HWND hwnd, EditState& s)
{
    KillTimer(hwnd, kCaretBlinkTimer);
    s.caretShown = false;
}

// ---------------------------------------------------------------- Changes

void SelectionMoved(HWND hwnd, EditState& s)
{
    KeepCaretInView(hwnd, s);
    ShowCaretNow(hwnd, s);
    Redraw(hwnd);
    NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// The parent may do anything when it hears of the change, even destroy the
// box, so the notification is the last thing an edit does.
void TextChanged(HWND hwnd, EditState& s)
{
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    SelectionMoved(hwnd, s);
    NotifyParent(hwnd, EN_CHANGE);
}

void MoveCaret(HWND hwnd, EditState& s, std::size_t position, bool extend)
{
    s.model.MoveCaret(position, extend);
    SelectionMoved(hwnd, s);
}

void Select(HWND hwnd, EditState& s, std::size_t anchor, std::size_t caret)
{
    s.model.Select(anchor, caret);
    SelectionMoved(hwnd, s);
}

// ---------------------------------------------------------------- Text rules

// A byte that the box holds as text: a printable character of the code page.
// Control characters and the five bytes that the code page leaves undefined
// (they stand for C1 controls) are refused.
bool IsTextCharacter(char ch)
{
    const char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(ch));
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F);
}

// Without ES_AUTOHSCROLL the text must fit the visible width, and an
// insertion that would make it wider is refused whole. A text that the
// program set wider than the box can still be edited as long as it does not
// grow wider.
int WidthLimit(HWND hwnd, const EditState& s)
{
    return std::max(VisibleWidth(hwnd), MeasureTextWidth(s.model.Text()));
}

bool Fits(HWND hwnd, const EditState& s, std::string_view insert)
{
    return HasStyle(hwnd, ES_AUTOHSCROLL) ||
           MeasureTextWidth(s.model.TextWithSelectionReplacedBy(insert)) <= WidthLimit(hwnd, s);
}

void ReplaceIfFits(HWND hwnd, EditState& s, std::string_view insert, EditKind kind)
{
    if (Fits(hwnd, s, insert) && s.model.ReplaceSelection(insert, kind))
        TextChanged(hwnd, s);
}

std::string_view FirstLine(std::string_view text)
{
    return text.substr(0, std::min(text.find('\r'), text.find('\n')));
}

// The first `count` characters of a UTF-8 text, or all of it.
std::string_view Utf8Head(std::string_view utf8, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < utf8.size(); ++at) {
        const bool lead = (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80;
        if (lead && seen++ == count)
            break;
    }
    return utf8.substr(0, at);
}

// A paste that is refused by its first characters already: in a box that
// does not scroll, the result is at least as wide as they are, and a
// character is at least a pixel wide. A very long paste is thus refused
// without converting, building or measuring anything of its full length.
bool RefusedByItsHead(HWND hwnd, const EditState& s, std::string_view utf8Line)
{
    if (HasStyle(hwnd, ES_AUTOHSCROLL))
        return false;
    const int limit = WidthLimit(hwnd, s);
    const std::string_view head = Utf8Head(utf8Line, static_cast<std::size_t>(limit) + 1);
    if (head.size() == utf8Line.size())
        return false;
    const std::optional<std::string> text = Utf8ToWindows1252(head);
    return !text || MeasureTextWidth(*text) > limit;
}

// A pasted text keeps its tabs, which the box shows as blanks: a number
// copied from a table arrives with them, and the number rules read them as
// blanks too. Typing a tab moves the focus instead.
bool IsPastableCharacter(char ch) { return ch == '\t' || IsTextCharacter(ch); }

// The first line of the clipboard's text in the box's code page, or nothing
// when the clipboard holds no text or the line cannot be pasted whole.
std::optional<std::string> PastableLine(HWND hwnd, const EditState& s, ClipboardKind kind)
{
    const std::optional<std::string> clipboard = CurrentHost().GetClipboardText(kind);
    if (!clipboard)
        return std::nullopt;
    const std::string_view utf8 = FirstLine(*clipboard);
    if (RefusedByItsHead(hwnd, s, utf8))
        return std::nullopt;
    std::optional<std::string> line = Utf8ToWindows1252(utf8);
    if (!line || !std::all_of(line->begin(), line->end(), IsPastableCharacter))
        return std::nullopt;
    return line;
}

// ---------------------------------------------------------------- Edits

void TypeCharacter(HWND hwnd, EditState& s, char ch)
{
    if (s.readOnly || !IsTextCharacter(ch))
        return;
    if (HasStyle(hwnd, ES_NUMBER) && !(ch >= '0' && ch <= '9'))
        return;
    ReplaceIfFits(hwnd, s, std::string_view(&ch, 1), EditKind::Typing);
}

void DeleteBackward(HWND hwnd, EditState& s)
{
    if (!s.readOnly && s.model.DeleteBackward())
        TextChanged(hwnd, s);
}

void DeleteForward(HWND hwnd, EditState& s)
{
    if (!s.readOnly && s.model.DeleteForward())
        TextChanged(hwnd, s);
}

void Copy(const EditState& s)
{
    if (s.model.HasSelection())
        CurrentHost().SetClipboardText(Windows1252ToUtf8(s.model.SelectedText()));
}

void Clear(HWND hwnd, EditState& s)
{
    if (!s.readOnly && s.model.HasSelection() && s.model.ReplaceSelection({}, EditKind::Replacing))
        TextChanged(hwnd, s);
}

void Cut(HWND hwnd, EditState& s)
{
    if (s.readOnly)
        return;
    Copy(s);
    Clear(hwnd, s);
}

void Paste(HWND hwnd, EditState& s, ClipboardKind kind = ClipboardKind::Clipboard)
{
    if (s.readOnly)
        return;
    if (const std::optional<std::string> text = PastableLine(hwnd, s, kind); text && !text->empty())
        ReplaceIfFits(hwnd, s, *text, EditKind::Replacing);
}

// Text that another program puts in, as a paste of it would: the same
// characters are refused, and it must fit as a paste must.
bool ReplaceSelection(HWND hwnd, EditState& s, std::string_view text)
{
    if (s.readOnly || !std::all_of(text.begin(), text.end(), IsPastableCharacter) || !Fits(hwnd, s, text))
        return false;
    if (s.model.ReplaceSelection(text, EditKind::Replacing))
        TextChanged(hwnd, s);
    return true;
}

// What the user selects becomes the desktop's selection of the moment,
// which a middle click elsewhere pastes. A selection the program makes (the
// value box selects its text when it takes the focus) does not.
void OfferSelection(const EditState& s)
{
    if (s.model.HasSelection())
        CurrentHost().SetClipboardText(Windows1252ToUtf8(s.model.SelectedText()), ClipboardKind::Primary);
}

bool Undo(HWND hwnd, EditState& s)
{
    if (s.readOnly || !s.model.CanUndo())
        return false;
    if (s.model.Undo())
        TextChanged(hwnd, s);
    else
        SelectionMoved(hwnd, s);
    return true;
}

// ---------------------------------------------------------------- Keyboard

void MoveByKey(HWND hwnd, EditState& s, WPARAM key);

void KeyDown(HWND hwnd, EditState& s, WPARAM key)
{
    MoveByKey(hwnd, s, key);
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    if (shift && key != VK_DELETE && key != VK_INSERT)
        OfferSelection(s);
}

void MoveByKey(HWND hwnd, EditState& s, WPARAM key)
{
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool control = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    const EditTextModel& m = s.model;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        if (control)
            MoveCaret(hwnd, s, m.PreviousWordStart(m.Caret()), shift);
        else if (m.HasSelection() && !shift)
            MoveCaret(hwnd, s, m.SelectionStart(), false);
        else
            MoveCaret(hwnd, s, m.Caret() > 0 ? m.Caret() - 1 : 0, shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (control)
            MoveCaret(hwnd, s, m.NextWordStart(m.Caret()), shift);
        else if (m.HasSelection() && !shift)
            MoveCaret(hwnd, s, m.SelectionEnd(), false);
        else
            MoveCaret(hwnd, s, std::min(m.Caret() + 1, m.Length()), shift);
        break;
    case VK_HOME:
        MoveCaret(hwnd, s, 0, shift);
        break;
    case VK_END:
        MoveCaret(hwnd, s, m.Length(), shift);
        break;
    case VK_DELETE:
        if (shift)
            Cut(hwnd, s);
        else
            DeleteForward(hwnd, s);
        break;
    case VK_INSERT:
        if (control)
            Copy(s);
        else if (shift)
            Paste(hwnd, s);
        break;
    default:
        break;
    }
}

constexpr char ControlCode(char letter) { return static_cast<char>(letter - 'A' + 1); }

// Characters, including the control codes that Ctrl with a letter produces.
void Character(HWND hwnd, EditState& s, char ch)
{
    switch (ch) {
    case '\b': DeleteBackward(hwnd, s); break;
    case ControlCode('A'):
        Select(hwnd, s, 0, s.model.Length());
        OfferSelection(s);
        break;
    case ControlCode('C'): Copy(s); break;
    case ControlCode('V'): Paste(hwnd, s); break;
    case ControlCode('X'): Cut(hwnd, s); break;
    case ControlCode('Z'): Undo(hwnd, s); break;
    default: TypeCharacter(hwnd, s, ch); break;
    }
}

// ---------------------------------------------------------------- Mouse

// The items of the context menu carry the message that carries them out;
// Select All is EM_SETSEL from the first character to the end. A zero
// command is a separator.
struct ContextMenuItem {
    UINT command = 0;
    std::string_view text;
};

constexpr ContextMenuItem kContextMenu[] = {
    {WM_UNDO, "&Undo"},
    {},
    {WM_CUT, "Cu&t"},
    {WM_COPY, "&Copy"},
    {WM_PASTE, "&Paste"},
    {WM_CLEAR, "&Delete"},
    {},
    {EM_SETSEL, "Select &All"},
};

bool IsAvailable(const EditState& s, UINT command)
{
    const bool selected = s.model.HasSelection();
    switch (command) {
    case WM_UNDO: return !s.readOnly && s.model.CanUndo();
    case WM_CUT:
    case WM_CLEAR: return !s.readOnly && selected;
    case WM_COPY: return selected;
    // Whether there is text to paste, not the text: fetching it could keep
    // the menu waiting on another program.
    case WM_PASTE: return !s.readOnly && CurrentHost().ClipboardHasText();
    case EM_SETSEL: return !s.model.IsAllSelected();
    }
    return false;
}

void ShowContextMenu(HWND hwnd, LPARAM clientPoint)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    const EditState* s = WindowExtraOf<EditState>(hwnd);
    if (!s || GetFocus() != hwnd)
        return;
    const HMENU menu = CreatePopupMenu();
    for (const ContextMenuItem& item : kContextMenu) {
        if (item.command == 0)
            AppendMenu(menu, MF_SEPARATOR, 0, {});
        else
            AppendMenu(menu, MF_STRING | (IsAvailable(*s, item.command) ? MF_ENABLED : MF_GRAYED), item.command,
                       item.text);
    }
    POINT screen{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ClientToScreen(hwnd, &screen);
    const int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, hwnd);
    DestroyMenu(menu);
    if (command == static_cast<int>(EM_SETSEL)) {
        // The user's own choice: what it selects is offered as the user's.
        SendMessage(hwnd, EM_SETSEL, 0, -1);
        if (const EditState* selected = WindowExtraOf<EditState>(hwnd))
            OfferSelection(*selected);
    } else if (command != 0)
        SendMessage(hwnd, static_cast<UINT>(command), 0, 0);
}

// Focuses the box as a click does. Null if the focus did not stay (the
// parent's focus handler may move it on) or the box went away.
EditState* FocusForClick(HWND hwnd)
{
    SetFocus(hwnd);
    EditState* s = WindowExtraOf<EditState>(hwnd);
    return s && GetFocus() == hwnd ? s : nullptr;
}

void ButtonDown(HWND hwnd, WPARAM keys, LPARAM point)
{
    // The focus comes first, so that a click also wins over a focus handler
    // that selects the whole text.
    EditState* s = FocusForClick(hwnd);
    if (!s)
        return;
    MoveCaret(hwnd, *s, CaretPositionAt(hwnd, *s, GET_X_LPARAM(point)), (keys & MK_SHIFT) != 0);
    s->tracking = true;
    SetCapture(hwnd);
}

void Drag(HWND hwnd, EditState& s, LPARAM point)
{
    const std::size_t position = CaretPositionAt(hwnd, s, GET_X_LPARAM(point));
    if (position != s.model.Caret())
        MoveCaret(hwnd, s, position, true);
}

void DoubleClick(HWND hwnd, LPARAM point)
{
    EditState* s = FocusForClick(hwnd);
    if (!s)
        return;
    const auto [start, end] = s->model.WordAt(CharacterAt(hwnd, *s, GET_X_LPARAM(point)));
    Select(hwnd, *s, start, end);
    OfferSelection(*s);
}

// ---------------------------------------------------------------- Messages

LRESULT GetSelection(const EditState& s, WPARAM startOut, LPARAM endOut)
{
    const std::size_t start = s.model.SelectionStart();
    const std::size_t end = s.model.SelectionEnd();
    if (startOut)
        *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
    if (endOut)
        *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
    // Packed into one result only while both fit in a word.
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return MAKELPARAM(static_cast<int>(start), static_cast<int>(end));
}

// Start -1 takes the selection away and leaves the caret; an end of -1 is
// the end of the text. The caret goes to the end given, which may lie
// before the start.
void SetSelection(HWND hwnd, EditState& s, WPARAM startParam, LPARAM endParam)
{
    const auto start = static_cast<std::intptr_t>(startParam);
    if (start < 0) {
        s.model.Select(s.model.Caret(), s.model.Caret());
    } else {
        const std::size_t end = endParam < 0 ? s.model.Length() : static_cast<std::size_t>(endParam);
        s.model.Select(static_cast<std::size_t>(start), end);
    }
    ShowCaretNow(hwnd, s);
    Redraw(hwnd);
    NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// ---------------------------------------------------------------- Painting

Rect ClientRectOf(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return ToRect(client);
}

void Paint(HWND hwnd, const EditState& s)
{
    PaintScope paint(hwnd);
    const EditLook look{.text = s.model.Text(),
                        .selectionStart = s.model.SelectionStart(),
                        .selectionEnd = s.model.SelectionEnd(),
                        .caret = s.model.Caret(),
                        .focused = s.focused,
                        .caretVisible = s.caretShown,
                        .readOnly = s.readOnly,
                        .enabled = IsWindowEnabled(hwnd) != FALSE,
                        .border = HasStyle(hwnd, WS_BORDER),
                        .scrollX = s.scrollX};
    ClassicStyle::PaintEdit(paint.Painter(), paint.ClientRect(), FontCache::DialogFont(), look);
}

} // namespace

// ---------------------------------------------------------------- Procedure

RECT EditTextRect(HWND hwnd)
{
    return ToRECT(ClassicStyle::EditTextArea(ClientRectOf(hwnd), HasStyle(hwnd, WS_BORDER)));
}

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* s = ControlState<EditState>(hwnd, message, lParam, [](const CREATESTRUCT* cs) {
        auto state = std::make_unique<EditState>();
        state->model.SetText(cs && cs->lpszName ? cs->lpszName : "");
        state->readOnly = cs && (cs->style & ES_READONLY);
        return state;
    });
    if (!s || message == WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        // The platform reports every WM_SETTEXT as a change, even of an
        // unchanged text; callers that mind compare first.
        s->model.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        s->scrollX = 0;
        ShowCaretNow(hwnd, *s);
        Redraw(hwnd);
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
        NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT:
        return CopyTextToBuffer(s->model.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->model.Length());
    case EM_GETSEL:
        return GetSelection(*s, wParam, lParam);
    case EM_GETCARETINDEX:
        return static_cast<LRESULT>(s->model.Caret());
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = EditTextRect(hwnd);
        return 0;
    case EM_POSFROMCHAR:
        return PositionOfCharacter(hwnd, *s, wParam);
    case EM_SETSEL:
        SetSelection(hwnd, *s, wParam, lParam);
        return 0;
    case EM_SCROLLCARET:
        SelectionMoved(hwnd, *s);
        return TRUE;
    case EM_REPLACESEL:
        return ReplaceSelection(hwnd, *s, lParam ? reinterpret_cast<const char*>(lParam) : "") ? TRUE : FALSE;
    case EM_CANUNDO:
        return s->model.CanUndo() ? TRUE : FALSE;
    case WM_UNDO:
    case EM_UNDO:
        return Undo(hwnd, *s) ? TRUE : FALSE;
    case WM_CUT:
        Cut(hwnd, *s);
        return 0;
    case WM_COPY:
        Copy(*s);
        return 0;
    case WM_PASTE:
        Paste(hwnd, *s);
        return 0;
    case WM_CLEAR:
        Clear(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *s, wParam);
        return 0;
    case WM_CHAR:
        Character(hwnd, *s, static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown(hwnd, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking)
            Drag(hwnd, *s, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            ReleaseCapture();
            OfferSelection(*s);
        }
        return 0;
    case WM_MBUTTONUP:
        // The desktop's selection goes in where the pointer is, as a paste.
        if ((s = FocusForClick(hwnd))) {
            MoveCaret(hwnd, *s, CaretPositionAt(hwnd, *s, GET_X_LPARAM(lParam)), false);
            Paste(hwnd, *s, ClipboardKind::Primary);
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(hwnd, lParam);
        return 0;
    case WM_RBUTTONUP:
        ShowContextMenu(hwnd, lParam);
        return 0;
    case WM_DPICHANGED_AFTERPARENT:
        // The text is measured in the new density's font now.
        KeepCaretInView(hwnd, *s);
        Redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        ShowCaretNow(hwnd, *s);
        Redraw(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        StopCaret(hwnd, *s);
        if (s->tracking && GetCapture() == hwnd)
            ReleaseCapture();
        Redraw(hwnd);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretBlinkTimer)
            Blink(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint step fills the whole field
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_SIZE:
        KeepCaretInView(hwnd, *s);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
