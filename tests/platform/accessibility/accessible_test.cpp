// The accessible objects of a dialog with every control, driven as a user
// (or a screen reader's user) would drive it: what each object is, how the
// tree hangs together, the events that input raises, and the actions.

#include "platform/accessibility/accessible.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/standard_classes.h"
#include "platform/dialog/message_box.h"
#include "platform/headless/headless_host.h"
#include "platform/win/win_event.h"
#include "tests/platform/every_control_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace every_control;

namespace {

// Drives a dialog holding every control through a headless host and checks what the accessibility
// functions say of it. The fixture builds the dialog anew for each test; the test then presses
// keys, clicks or calls an action, lets the queue run empty where input was queued, and asks for
// descriptions, text or state. Two records are kept alongside: WM_COMMAND messages, which the
// dialog procedure puts into a static list, and window events, which a hook puts into the fixture
// once Record has been called. The static list outlives a test, so SetUp empties it.
struct Event {
    DWORD event;
    AccessibleId object;
    friend bool operator==(const Event&, const Event&) = default;
};

// Static because the dialog procedure is a plain function and has no fixture to write to. The
// commands of one test are still here in the next unless they are cleared.
std::vector<MSG>& Commands()
{
    static std::vector<MSG> commands;
    return commands;
}

// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager. A recorded WM_COMMAND still
// returns FALSE, so recording does not count as handling it.
INT_PTR RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        Commands().push_back({nullptr, message, wParam, lParam, 0, {}});
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The low word of wParam is the control or menu id, the high word the notification code. A menu
// command carries code 0, which is why Exit is looked for as Received(ID_FILE_EXIT, 0).
bool Received(int id, WORD code)
{
    return std::any_of(Commands().begin(), Commands().end(),
                       [&](const MSG& m) { return LOWORD(m.wParam) == id && HIWORD(m.wParam) == code; });
}

class AccessibleTest : public ::testing::Test {
protected:
    // The classes have to be registered before the template is turned into a dialog, as its
    // controls are created from them.
    void SetUp() override
    {
        RegisterStandardClasses();
        SetResourceModule(&kResources);
        // Cleared before the dialog exists, so what creating and filling it sends stays in the
        // list. A test that wants only its own commands clears the list again.
        Commands().clear();
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, RecordingProc, 0);
        // A fatal failure here makes gtest skip the test body, so tests may use m_dialog without
        // asking; TearDown runs all the same.
        ASSERT_TRUE(m_dialog);
        FillIn(m_dialog);
        // Handles what creating and filling left in the queue, so that it does not mix with the
        // test's own input.
        Pump();
    }
    // The reverse of SetUp's order: the resource module stays set until ResetWindowing is done.
    void TearDown() override
    {
        ResetWindowing();
        SetResourceModule(nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    // Only the window is given; object and child keep their defaults, which name the control
    // itself and not a part of it.
    AccessibleId Control(int id) const { return {Item(id)}; }
    // A snapshot: one kept in a variable does not follow later changes, so tests ask again after
    // each input.
    AccessibleInfo Info(int id) const { return DescribeAccessible(Control(id)); }
    void Pump() { m_host.PumpUntilIdle(m_dialog); }

    // Events from now on, as the tree names their objects.
    void Record(UINT flags = WINEVENT_INCONTEXT)
    {
        // The range takes in both the system events, which start at 0x0001, and the object events,
        // which start at 0x8000. The fixture's address comes back as the first argument of
        // Recorded.
        SetWinEventHook(0, 0xFFFF, &AccessibleTest::Recorded, this, flags);
    }
    // The hook takes a plain function, so the fixture arrives as a void pointer. The id is made
    // canonical before it is stored because Saw compares whole ids, and an object named in another
    // way would not be found.
    static void Recorded(void* self, DWORD event, HWND hwnd, LONG object, LONG child)
    {
        static_cast<AccessibleTest*>(self)->m_events.push_back({event, CanonicalAccessible({hwnd, object, child})});
    }
    // Finds the event anywhere in the record, whatever its order or number. To show that an event
    // came after a certain step, m_events has to be cleared before that step.
    bool Saw(DWORD event, const AccessibleId& object) const
    {
        return std::find(m_events.begin(), m_events.end(), Event{event, object}) != m_events.end();
    }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
    std::vector<Event> m_events;
};

TEST_F(AccessibleTest, EachControlIsWhatItShowsNamedByItsTextOrItsLabel)
{
    struct Case {
        int id;
        AccessibleRole role;
        std::string name;
        std::string mnemonic;
    };
    const Case cases[] = {
        {IDC_UNITS, AccessibleRole::Panel, "Units", ""},
        {IDC_AREA, AccessibleRole::RadioButton, "Area", "Alt+A"},
        {IDC_FROM_LABEL, AccessibleRole::Label, "Original Unit:", "Alt+O"},
        {IDC_FROM, AccessibleRole::ComboBox, "Original Unit:", "Alt+O"},
        {IDC_TO, AccessibleRole::ComboBox, "Destination Unit:", "Alt+U"},
        {IDC_VALUE, AccessibleRole::Text, "Enter Value:", "Alt+E"},
        {IDC_RESULT, AccessibleRole::Text, "Result:", "Alt+R"},
        {IDC_CALCULATE, AccessibleRole::PushButton, "Calculate", "Alt+C"},
        {IDC_EXIT, AccessibleRole::PushButton, "Exit", "Alt+X"},
        {IDC_CLOCK_LABEL, AccessibleRole::Label, "Current Time:", ""},
        {IDC_CLOCK, AccessibleRole::Label, "09:05:07", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AccessibleInfo info = Info(c.id);
        EXPECT_EQ(info.role, c.role);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.mnemonic, c.mnemonic);
        EXPECT_TRUE(info.states.Has(AccessibleState::Showing));
        RECT r;
        GetWindowRect(Item(c.id), &r);
        EXPECT_EQ(info.bounds, r);
    }
    EXPECT_EQ(Info(IDC_VALUE).labelledBy, Control(IDC_VALUE_LABEL));
    EXPECT_EQ(Info(IDC_VALUE_LABEL).labelFor, Control(IDC_VALUE));
    EXPECT_FALSE(Info(IDC_CLOCK_LABEL).labelFor);

    const AccessibleInfo dialog = DescribeAccessible({m_dialog});
    EXPECT_EQ(dialog.role, AccessibleRole::Frame);
    EXPECT_EQ(dialog.name, "Every Control");
    EXPECT_TRUE(dialog.states.Has(AccessibleState::Active));
}

TEST_F(AccessibleTest, TheControlsInAGroupBoxAreItsChildrenAndEachCategoryKnowsItsGroup)
{
    const std::vector<AccessibleId> categories{Control(IDC_AREA), Control(IDC_DISTANCE), Control(IDC_SPEED)};
    EXPECT_EQ(AccessibleChildren(Control(IDC_UNITS)), categories);
    for (const AccessibleId& category : categories)
        EXPECT_EQ(AccessibleParent(category), Control(IDC_UNITS));
    const std::vector<AccessibleId> top = AccessibleChildren({m_dialog});
    EXPECT_EQ(std::count(top.begin(), top.end(), Control(IDC_AREA)), 0);
    EXPECT_EQ(std::count(top.begin(), top.end(), Control(IDC_UNITS)), 1);
    // The group's buttons, the last first, for each of them.
    const std::vector<AccessibleId> group{Control(IDC_SPEED), Control(IDC_DISTANCE), Control(IDC_AREA)};
    EXPECT_EQ(Info(IDC_AREA).memberOf, group);
    EXPECT_EQ(Info(IDC_SPEED).memberOf, group);
    EXPECT_TRUE(Info(IDC_CALCULATE).memberOf.empty());
    // The group box's key reaches the first list, which its own label names.
    EXPECT_FALSE(Info(IDC_UNITS).labelFor);
    EXPECT_EQ(Info(IDC_FROM).labelledBy, Control(IDC_FROM_LABEL));
}

TEST_F(AccessibleTest, AControlsTipIsItsDescription)
{
    const HWND tips = CreateWindowEx(0, kToolTipClassName, "", WS_POPUP, 0, 0, 0, 0, m_dialog, 0);
    ASSERT_TRUE(tips);
    for (const auto& [id, text] : {std::pair{IDC_CALCULATE, "Perform the conversion"}, std::pair{IDC_TO, "Unit to convert to"}}) {
        TOOLINFO tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = m_dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
        tool.lpszText = text;
        SendMessage(tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    EXPECT_EQ(Info(IDC_CALCULATE).description, "Perform the conversion");
    EXPECT_EQ(Info(IDC_TO).description, "Unit to convert to");
    EXPECT_EQ(Info(IDC_EXIT).description, "");
}

TEST_F(AccessibleTest, AMessageBoxHasItsTextOnlyAsItsLabel)
{
    m_host.Then([&] {
        const HWND box = GetActiveWindow();
        const AccessibleInfo info = DescribeAccessible({box});
        EXPECT_EQ(info.role, AccessibleRole::Alert);
        EXPECT_EQ(info.name, "quantaro");
        EXPECT_EQ(info.description, "");
        const std::vector<AccessibleId> parts = AccessibleChildren({box});
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const AccessibleId& part) {
            const AccessibleInfo label = DescribeAccessible(part);
            return label.role == AccessibleRole::Label && label.name == "Please enter a number.";
        }));
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Please enter a number.", "quantaro", MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(m_host.ScriptFinished());
}

TEST_F(AccessibleTest, StatesFollowTheControls)
{
    const AccessibleInfo value = Info(IDC_VALUE);
    EXPECT_TRUE(value.states.Has(AccessibleState::Focused));
    EXPECT_TRUE(value.states.Has(AccessibleState::Editable));
    EXPECT_TRUE(value.states.Has(AccessibleState::SingleLine));
    // Read-only is not the same as disabled: the result box cannot be edited but can still take
    // the focus.
    const AccessibleInfo result = Info(IDC_RESULT);
    EXPECT_TRUE(result.states.Has(AccessibleState::ReadOnly));
    EXPECT_FALSE(result.states.Has(AccessibleState::Editable));
    EXPECT_FALSE(result.states.Has(AccessibleState::Focused));
    EXPECT_TRUE(result.states.Has(AccessibleState::Focusable));
    EXPECT_FALSE(Info(IDC_CLOCK).states.Has(AccessibleState::Focusable));
    EXPECT_TRUE(Info(IDC_DISTANCE).states.Has(AccessibleState::Checked));
    EXPECT_FALSE(Info(IDC_AREA).states.Has(AccessibleState::Checked));
    EXPECT_TRUE(Info(IDC_FROM).states.Has(AccessibleState::Collapsed));

    // One click has to change two objects, as the buttons form a group: Area becomes checked and
    // Distance loses its check.
    m_host.Click(Item(IDC_AREA));
    Pump();
    EXPECT_TRUE(Info(IDC_AREA).states.Has(AccessibleState::Checked));
    EXPECT_TRUE(Info(IDC_AREA).states.Has(AccessibleState::Focused));
    EXPECT_FALSE(Info(IDC_DISTANCE).states.Has(AccessibleState::Checked));

    EnableWindow(Item(IDC_CALCULATE), FALSE);
    // A disabled control loses both states, since it can no longer be given the focus.
    EXPECT_FALSE(Info(IDC_CALCULATE).states.Has(AccessibleState::Sensitive));
    EXPECT_FALSE(Info(IDC_CALCULATE).states.Has(AccessibleState::Focusable));
    // A control inside a window that takes no input takes none either.
    EnableWindow(m_dialog, FALSE);
    // Exit itself was not disabled, so the answer has to take the windows above it into account.
    EXPECT_FALSE(Info(IDC_EXIT).states.Has(AccessibleState::Sensitive));
}

TEST_F(AccessibleTest, EveryObjectIsTheChildOfItsParentAtItsIndex)
{
    std::vector<AccessibleId> all;
    std::vector<AccessibleId> open{AccessibleId{}};
    while (!open.empty()) {
        const AccessibleId id = open.back();
        open.pop_back();
        const std::vector<AccessibleId> children = AccessibleChildren(id);
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(AccessibleParent(children[i]), id);
            EXPECT_EQ(AccessibleIndexInParent(children[i]), static_cast<int>(i));
            EXPECT_TRUE(AccessibleExists(children[i]));
            open.push_back(children[i]);
            all.push_back(children[i]);
        }
    }
    // The dialog, its menu bar with 2 menus of 3 and 1 items, 16 controls and
    // the items of both lists (15 and 4), which are their combo boxes' own.
    EXPECT_EQ(all.size(), 1u + 1 + 2 + 3 + 1 + 16 + 15 + 4);
    EXPECT_EQ(AccessibleChildren({}), std::vector<AccessibleId>{{m_dialog}});
    EXPECT_FALSE(AccessibleExists({Item(IDC_FROM), kObjectListItems, 16}));
}

TEST_F(AccessibleTest, TheMenuBarShowsItsMenusWithTheirKeysAndStates)
{
    const AccessibleId bar{m_dialog, OBJID_MENU, CHILDID_SELF};
    // The menu bar comes before the controls among the dialog's children.
    ASSERT_EQ(AccessibleChildren({m_dialog}).front(), bar);
    EXPECT_EQ(DescribeAccessible(bar).role, AccessibleRole::MenuBar);
    const std::vector<AccessibleId> menus = AccessibleChildren(bar);
    ASSERT_EQ(menus.size(), 2u);
    const AccessibleInfo file = DescribeAccessible(menus[0]);
    EXPECT_EQ(file.role, AccessibleRole::Menu);
    EXPECT_EQ(file.name, "File");
    EXPECT_EQ(file.mnemonic, "Alt+F");
    const std::vector<AccessibleId> items = AccessibleChildren(menus[0]);
    // The separator counts as an item, so Exit is the third, at index 2.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(DescribeAccessible(items[0]).states.Has(AccessibleState::Sensitive)); // Save is greyed
    EXPECT_EQ(DescribeAccessible(items[1]).role, AccessibleRole::Separator);
    const AccessibleInfo exit = DescribeAccessible(items[2]);
    EXPECT_EQ(exit.role, AccessibleRole::MenuItem);
    EXPECT_EQ(exit.name, "Exit");
    // Just the letter, unlike the bar's "Alt+F": inside an open menu the key is pressed alone.
    EXPECT_EQ(exit.mnemonic, "X");
    EXPECT_FALSE(exit.states.Has(AccessibleState::Showing));

    // Opened from the keyboard: the menu is the bar item's, and its first
    // item that can be chosen has the focus. The menus run a loop of their
    // own, in which the steps below run.
    Record();
    // The steps are queued before the menu is opened, because its loop keeps control until the
    // menus close, and only there can they look at the open menu.
    m_host.Then([&] {
        EXPECT_TRUE(DescribeAccessible(menus[0]).states.Has(AccessibleState::Expanded));
        EXPECT_TRUE(DescribeAccessible(items[2]).states.Has(AccessibleState::Showing));
        EXPECT_FALSE(DescribeAccessible(items[2]).bounds.IsEmpty());
        EXPECT_TRUE(Saw(EVENT_SYSTEM_MENUSTART, AccessibleId{m_dialog, OBJID_MENU}));
        // The focus is expected on items[0], the greyed Save. One press of Down then passes over
        // the separator and reaches items[2].
        EXPECT_TRUE(Saw(EVENT_OBJECT_FOCUS, items[0]));
        m_host.Press(VK_DOWN);
    });
    m_host.Then([&] {
        EXPECT_TRUE(Saw(EVENT_OBJECT_FOCUS, items[2]));
        EXPECT_TRUE(DescribeAccessible(items[2]).states.Has(AccessibleState::Focused));
        // The first Escape closes the menu and leaves the bar active, the second leaves the bar.
        // With only one, the menu loop would go on.
        m_host.Press(VK_ESCAPE);
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt('f');
    Pump();
    // Without this, steps that never ran would leave their expectations untested and the test
    // would still pass.
    EXPECT_TRUE(m_host.ScriptFinished());
    EXPECT_TRUE(Saw(EVENT_SYSTEM_MENUEND, AccessibleId{m_dialog, OBJID_MENU}));
    EXPECT_FALSE(DescribeAccessible(menus[0]).states.Has(AccessibleState::Expanded));
}

TEST_F(AccessibleTest, InputRaisesTheEventsOfWhatItChanged)
{
    Record();
    m_host.Press(VK_TAB); // from the value box on to the result box
    Pump();
    EXPECT_TRUE(Saw(EVENT_OBJECT_FOCUS, Control(IDC_RESULT)));
    m_host.Click(Item(IDC_SPEED));
    Pump();
    // Both buttons raise the event, the one that gains the check and the one that loses it.
    EXPECT_TRUE(Saw(EVENT_OBJECT_STATECHANGE, Control(IDC_SPEED)));
    EXPECT_TRUE(Saw(EVENT_OBJECT_STATECHANGE, Control(IDC_DISTANCE)));
    m_host.Click(Item(IDC_VALUE));
    m_host.Type("7");
    Pump();
    EXPECT_TRUE(Saw(EVENT_OBJECT_VALUECHANGE, Control(IDC_VALUE)));
    EXPECT_TRUE(Saw(EVENT_OBJECT_TEXTSELECTIONCHANGED, Control(IDC_VALUE)));
    SetWindowText(Item(IDC_CLOCK), "09:05:08");
    // Checked without pumping: an in-context hook is called while SetWindowText is still running.
    EXPECT_TRUE(Saw(EVENT_OBJECT_NAMECHANGE, Control(IDC_CLOCK)));

    // The list drops and its items are on the screen under the field.
    m_events.clear();
    SetFocus(Item(IDC_TO));
    m_host.Press(VK_F4);
    Pump();
    EXPECT_TRUE(Saw(EVENT_OBJECT_STATECHANGE, Control(IDC_TO)));
    EXPECT_TRUE(Info(IDC_TO).states.Has(AccessibleState::Expanded));
    // Child 2 is the second item, at list index 1, as 0 would be the list itself.
    const AccessibleId second{Item(IDC_TO), kObjectListItems, 2};
    const AccessibleInfo item = DescribeAccessible(second);
    EXPECT_EQ(item.name, "Centimeters");
    EXPECT_TRUE(item.states.Has(AccessibleState::Selected));
    EXPECT_TRUE(item.states.Has(AccessibleState::Showing));
    EXPECT_GT(item.bounds.top, Info(IDC_TO).bounds.top);
    m_host.Press(VK_DOWN);
    Pump();
    // One key gives two events: the box has a new value, and the third item is the new selection.
    EXPECT_TRUE(Saw(EVENT_OBJECT_VALUECHANGE, Control(IDC_TO)));
    EXPECT_TRUE(Saw(EVENT_OBJECT_SELECTION, (AccessibleId{Item(IDC_TO), kObjectListItems, 3})));
}

TEST_F(AccessibleTest, AHookOutOfContextHearsOfEventsWhenTheProgramGoesIdle)
{
    Record(WINEVENT_OUTOFCONTEXT);
    m_host.Press(VK_TAB);
    // The key is queued; dispatching it and going idle delivers its events.
    EXPECT_TRUE(m_events.empty());
    m_host.PumpUntilIdle(m_dialog);
    EXPECT_TRUE(Saw(EVENT_OBJECT_FOCUS, Control(IDC_RESULT)));
    // A window that goes is named by its handle, which is never used again.
    m_events.clear();
    // Kept in a variable, as GetDlgItem can no longer find the button once it is destroyed.
    const HWND calculate = Item(IDC_CALCULATE);
    DestroyWindow(calculate);
    Pump();
    EXPECT_TRUE(Saw(EVENT_OBJECT_DESTROY, AccessibleId{calculate}));
    EXPECT_FALSE(AccessibleExists({calculate}));
}

TEST_F(AccessibleTest, TextIsReadAndSetAsTheUserWouldTypeIt)
{
    const std::optional<AccessibleText> before = AccessibleTextOf(Control(IDC_VALUE));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->text, "1234.5");
    // Offsets into "1234.5" with the end left out: 2 to 5 covers "34.", and the caret stands at
    // the end of it.
    EXPECT_EQ(before->selectionStart, 2u);
    EXPECT_EQ(before->selectionEnd, 5u);
    EXPECT_EQ(before->caret, 5u);
    EXPECT_TRUE(before->editable);
    EXPECT_EQ(AccessibleTextOf(Control(IDC_FROM))->text, "Feet");
    EXPECT_EQ(AccessibleTextOf(Control(IDC_FROM_LABEL))->text, "Original Unit:");
    // A button has a caption, yet offers it only as its name and not as text.
    EXPECT_FALSE(AccessibleTextOf(Control(IDC_CALCULATE)));

    Commands().clear();
    // The program has to hear of the change as if it had been typed, so EN_CHANGE is expected. The
    // commands were cleared just before, so it cannot be one left from filling the dialog.
    EXPECT_TRUE(SetAccessibleText(Control(IDC_VALUE), "12.5"));
    EXPECT_EQ(GetWindowText(Item(IDC_VALUE)), "12.5");
    EXPECT_TRUE(Received(IDC_VALUE, EN_CHANGE));
    // Undone as one edit, as a paste would be.
    SendMessage(Item(IDC_VALUE), EM_UNDO);
    EXPECT_EQ(GetWindowText(Item(IDC_VALUE)), "1234.5");

    EXPECT_FALSE(SetAccessibleText(Control(IDC_RESULT), "1"));
    EXPECT_EQ(GetWindowText(Item(IDC_RESULT)), "37627.56");
    // One control character refuses the whole text; the "1" before it is not put in either.
    EXPECT_FALSE(SetAccessibleText(Control(IDC_VALUE), "1\x01"));
    EXPECT_EQ(GetWindowText(Item(IDC_VALUE)), "1234.5");

    EXPECT_TRUE(SetAccessibleSelection(Control(IDC_VALUE), 0, 2));
    EXPECT_EQ(AccessibleTextOf(Control(IDC_VALUE))->selectionEnd, 2u);
    // The text has 6 characters, and an end of 99 is refused, not cut back to 6.
    EXPECT_FALSE(SetAccessibleSelection(Control(IDC_VALUE), 0, 99));
}

TEST_F(AccessibleTest, ActionsActAsTheUsersInputWould)
{
    EXPECT_EQ(AccessibleActions(Control(IDC_CALCULATE)).front().name, "press");
    EXPECT_EQ(AccessibleActions(Control(IDC_FROM)).front().name, "open");
    EXPECT_TRUE(AccessibleActions(Control(IDC_CLOCK)).empty());

    Commands().clear();
    EXPECT_TRUE(DoAccessibleAction(Control(IDC_CALCULATE), 0));
    EXPECT_TRUE(Received(IDC_CALCULATE, BN_CLICKED));
    // The button's one action has index 0, so 1 is past the end.
    EXPECT_FALSE(DoAccessibleAction(Control(IDC_CALCULATE), 1));
    EXPECT_TRUE(DoAccessibleAction(Control(IDC_AREA), 0));
    EXPECT_EQ(SendMessage(Item(IDC_AREA), BM_GETCHECK), BST_CHECKED);

    EXPECT_TRUE(DoAccessibleAction(Control(IDC_FROM), 0));
    EXPECT_EQ(GetFocus(), Item(IDC_FROM));
    EXPECT_TRUE(Received(IDC_FROM, CBN_DROPDOWN));
    // The list was opened by the action before. Child 9 counts from 1, so the selection becomes
    // index 8, and choosing also closes the list.
    EXPECT_TRUE(DoAccessibleAction({Item(IDC_FROM), kObjectListItems, 9}, 0));
    EXPECT_EQ(SendMessage(Item(IDC_FROM), CB_GETCURSEL), 8);
    EXPECT_FALSE(SendMessage(Item(IDC_FROM), CB_GETDROPPEDSTATE));

    // A menu's command reaches the window as a chosen item's does.
    EXPECT_TRUE(DoAccessibleAction({m_dialog, OBJID_MENU, 1 | (3 << 16)}, 0));
    // The button's click above could be checked at once; the menu's command is looked for only
    // after the queue has run.
    Pump();
    EXPECT_TRUE(Received(ID_FILE_EXIT, 0));
    // The child number holds the menu in its low word and the item in its high word, both from 1:
    // 1 | (1 << 16) is 0x10001, the first item of File. The 0x30001 used above is its third, Exit.
    EXPECT_FALSE(DoAccessibleAction({m_dialog, OBJID_MENU, 1 | (1 << 16)}, 0)); // greyed

    EnableWindow(Item(IDC_EXIT), FALSE);
    EXPECT_FALSE(DoAccessibleAction(Control(IDC_EXIT), 0));
    EXPECT_TRUE(FocusAccessible(Control(IDC_RESULT)));
    EXPECT_EQ(GetFocus(), Item(IDC_RESULT));
    // A label takes no focus, and the call says so by returning false.
    EXPECT_FALSE(FocusAccessible(Control(IDC_CLOCK)));
}

TEST_F(AccessibleTest, TheObjectAtAPointIsTheDeepestOneShowingThere)
{
    RECT r;
    GetWindowRect(Item(IDC_VALUE), &r);
    // Two pixels in from the corner, so that the point is inside the control and not on its edge.
    EXPECT_EQ(AccessibleAtPoint({r.left + 2, r.top + 2}), Control(IDC_VALUE));
    GetWindowRect(Item(IDC_AREA), &r);
    // The radio button lies inside the group box, which is its sibling.
    EXPECT_EQ(AccessibleAtPoint({r.left + 2, r.top + 2}), Control(IDC_AREA));
    // Nothing is shown at this point, so the id that comes back is empty.
    EXPECT_FALSE(AccessibleAtPoint({-50, -50}));
}

} // namespace
