// The accessible objects as AT-SPI clients see them on the bus, with the
// test playing the clients: method calls answered from the dialog with
// every control, requests carried out only once answered, and the model's
// events as AT-SPI's signals.

#include "platform/accessibility/atspi_names.h"
#include "platform/accessibility/atspi_server.h"

#include "platform/controls/standard_classes.h"
#include "platform/headless/headless_host.h"
#include "tests/platform/every_control_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <limits>
#include <string>
#include <vector>

using namespace every_control;

namespace {

// Hands an AtspiServer method calls made by the test and checks what it sends back, with no bus in
// between. The server gets two callbacks: one puts the messages it sends into m_sent, the other
// puts the work it wants done later into m_deferred. Call empties m_sent, passes one call in and
// returns the reply; Signals empties it, acts on the dialog and returns the signals as short
// texts. Deferred work waits for RunDeferred, so a test can look at the dialog between an answer
// and its effect.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// Records nothing, as these tests read the controls themselves. TRUE for WM_INITDIALOG leaves the
// first focus to the dialog manager.
INT_PTR Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

class AtspiServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        SetResourceModule(&kResources);
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, Proc, 0);
        ASSERT_TRUE(m_dialog);
        FillIn(m_dialog);
        m_host.PumpUntilIdle(m_dialog);
        // Made only after the dialog is filled and the queue is empty, so nothing from building it
        // gets into m_sent. ":1.7" is the bus name that calls are addressed to and object
        // references carry; "every" is the name the root object answers with.
        m_server.emplace(
            ":1.7", "every", [this](DBusMessage m) { m_sent.push_back(std::move(m)); },
            [this](std::function<void()> action) {
                // Kept and not run, so that the answer can be checked before anything changes. The
                // callback reports true every time, so these tests do not cover work that could
                // not be queued.
                m_deferred.push_back(std::move(action));
                return true;
            });
    }
    void TearDown() override
    {
        // The server goes first. Its callbacks write into m_sent and m_deferred, which are
        // declared after m_server and would otherwise be destroyed before it.
        m_server.reset();
        ResetWindowing();
        SetResourceModule(nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    AccessibleId Control(int id) const { return {Item(id)}; }
    std::string Path(int id) const { return AtspiPathOf({Item(id)}); }

    // Calls a method and returns the answer.
    DBusMessage Call(const std::string& path, const std::string& interface, const std::string& member,
                     const std::string& signature = "", const std::function<void(DBusWriter&)>& args = {})
    {
        DBusMessage call = DBusMessage::MethodCall(":1.7", path, interface, member);
        // Counted up before use, so the first call has serial 1: D-Bus does not allow 0, and the
        // reply refers to the call by this number.
        call.serial = ++m_serial;
        call.sender = ":1.99";
        DBusWriter w;
        // Calls without arguments leave `args` empty, and calling an empty std::function would
        // throw.
        if (args)
            args(w);
        // The signature and the arguments are given separately, so the caller has to keep them in
        // agreement.
        call.SetBody(signature, std::move(w));
        // Drops signals and replies from earlier, so that the count below is of this call alone.
        m_sent.clear();
        m_server->Handle(call);
        // Exactly one message: a call that also sent a signal before it returned would fail here.
        EXPECT_EQ(m_sent.size(), 1u);
        // back() on an empty vector is undefined, so a missing reply becomes an empty message and
        // the test fails by its expectations.
        return m_sent.empty() ? DBusMessage{} : m_sent.back();
    }
    std::string StringAnswer(const DBusMessage& reply)
    {
        std::string text;
        DBusReader r = reply.Body();
        // A property comes wrapped in a variant, which has to be opened before the string; a
        // method such as GetText answers with the string itself.
        if (reply.signature == "v") {
            std::string type;
            r.BeginVariant(type);
        }
        r.String(text);
        return text;
    }
    std::string Property(const std::string& path, const std::string& interface, const std::string& name)
    {
        return StringAnswer(Call(path, "org.freedesktop.DBus.Properties", "Get", "ss", [&](DBusWriter& w) {
            w.String(interface);
            w.String(name);
        }));
    }
    bool BoolAnswer(const DBusMessage& reply)
    {
        bool value = false;
        DBusReader r = reply.Body();
        r.Boolean(value);
        // A reply of any other signature also counts as false, so a false result does not tell a
        // refusal from an error.
        return reply.signature == "b" && value;
    }
    void RunDeferred()
    {
        // The list is emptied before the first action runs. An action that defers another then
        // adds to the new list, not to the one being walked, and the new one waits for the next
        // RunDeferred.
        for (auto& action : std::exchange(m_deferred, {}))
            action();
        m_host.PumpUntilIdle(m_dialog);
    }

    // The signals sent while `act` runs and the program goes idle, as
    // "Member:detail:detail1 path".
    std::vector<std::string> Signals(const std::function<void()>& act)
    {
        m_sent.clear();
        act();
        m_host.PumpUntilIdle(m_dialog);
        return Told();
    }
    // The signals sent since the last Signals or Call.
    std::vector<std::string> Told() const
    {
        std::vector<std::string> signals;
        for (const DBusMessage& m : m_sent) {
            if (m.type != DBusMessageType::Signal)
                continue;
            std::string detail;
            std::int32_t one = 0;
            DBusReader r = m.Body();
            r.String(detail);
            r.Int32(one);
            signals.push_back(m.member + ":" + detail + ":" + std::to_string(one) + " " + m.path);
        }
        return signals;
    }
    static bool Has(const std::vector<std::string>& all, const std::string& one)
    {
        return std::find(all.begin(), all.end(), one) != all.end();
    }
    // Whether `first` was sent, and before `then`, if `then` was sent at all.
    static bool Before(const std::vector<std::string>& all, const std::string& first, const std::string& then)
    {
        const auto a = std::find(all.begin(), all.end(), first);
        return a != all.end() && std::find(all.begin(), a, then) == a;
    }
    // The targets of each relation of an object, by the relation's type.
    std::map<std::uint32_t, std::vector<std::string>> Relations(const std::string& path)
    {
        const DBusMessage reply = Call(path, kAccessible, "GetRelationSet");
        EXPECT_EQ(reply.signature, "a(ua(so))");
        std::map<std::uint32_t, std::vector<std::string>> relations;
        DBusReader r = reply.Body();
        std::size_t end = 0;
        r.BeginArray(8, end);
        while (!r.AtEnd(end)) {
            std::uint32_t type = 0;
            std::size_t targetsEnd = 0;
            r.BeginStruct();
            r.Uint32(type);
            r.BeginArray(8, targetsEnd);
            while (!r.AtEnd(targetsEnd)) {
                std::string name, target;
                r.BeginStruct();
                r.String(name);
                r.ObjectPath(target);
                relations[type].push_back(target);
            }
        }
        EXPECT_TRUE(r.Ok());
        return relations;
    }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
    // Optional because it can be made only once the dialog stands, and has to be ended by hand in
    // TearDown.
    std::optional<AtspiServer> m_server;
    std::vector<DBusMessage> m_sent;
    std::vector<std::function<void()>> m_deferred;
    std::uint32_t m_serial = 0;
};

TEST(AtspiNamesTest, EveryObjectHasAPathThatNamesItAgain)
{
    // An invented handle is enough, as the path is made from its value and no window is needed.
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1a2b});
    // One of each kind: the root, a window, its menu bar, a menu item, a list, a list item and a
    // child of the client area.
    const AccessibleId ids[] = {
        {}, {window}, {window, OBJID_MENU, 0}, {window, OBJID_MENU, 1 | (3 << 16)}, {window, kObjectListItems, 0},
        {window, kObjectListItems, 12}, {window, OBJID_CLIENT, 4},
    };
    for (const AccessibleId& id : ids)
        EXPECT_EQ(AccessibleOfAtspiPath(AtspiPathOf(id)), id) << AtspiPathOf(id);
    // Each of these is near a good path but spoiled in one place: no number after the w, an
    // unknown letter x, a child 0 of the client area, a z after the number, or another beginning.
    // All must be refused, not read in part.
    for (const char* path : {"/org/a11y/atspi/null", "/org/a11y/atspi/accessible/", "/org/a11y/atspi/accessible/w",
                             "/org/a11y/atspi/accessible/w12_x_1", "/org/a11y/atspi/accessible/w12_c_0",
                             "/org/a11y/atspi/accessible/w12_m_1z", "/elsewhere/w12"})
        EXPECT_FALSE(AccessibleOfAtspiPath(path)) << path;
}

TEST_F(AtspiServerTest, MethodsAndPropertiesAnswerFromTheObjects)
{
    EXPECT_EQ(Property(std::string(kAtspiRootPath), kAccessible, "Name"), "every");
    EXPECT_EQ(Property(Path(IDC_VALUE), kAccessible, "Name"), "Enter Value:");

    // The box's key, which it has no action to tell.
    const DBusMessage attributes = Call(Path(IDC_VALUE), kAccessible, "GetAttributes");
    ASSERT_EQ(attributes.signature, "a{ss}");
    DBusReader a = attributes.Body();
    std::size_t attributesEnd = 0;
    std::string key, value;
    ASSERT_TRUE(a.BeginArray(8, attributesEnd) && a.BeginStruct() && a.String(key) && a.String(value));
    EXPECT_EQ(key + "=" + value, "keyshortcuts=Alt+E");

    std::uint32_t role = 0;
    Call(Path(IDC_CALCULATE), kAccessible, "GetRole").Body().Uint32(role);
    EXPECT_EQ(role, 43u); // push button

    // The focused, editable value box: states 7, 8, 11, 12 ... in the first word.
    const DBusMessage states = Call(Path(IDC_VALUE), kAccessible, "GetState");
    ASSERT_EQ(states.signature, "au");
    DBusReader r = states.Body();
    std::size_t end = 0;
    std::uint32_t low = 0, high = 0;
    ASSERT_TRUE(r.BeginArray(4, end) && r.Uint32(low) && r.Uint32(high));
    for (const unsigned bit : {7u, 8u, 11u, 12u, 24u, 25u, 26u, 30u})
        EXPECT_TRUE(low & (1u << bit)) << bit;
    EXPECT_FALSE(high & (1u << (43 - 32))); // not read-only

    // The root's children are the dialog; a child past the end is the null object.
    const DBusMessage children = Call(std::string(kAtspiRootPath), kAccessible, "GetChildren");
    DBusReader c = children.Body();
    std::string name, path;
    ASSERT_TRUE(c.BeginArray(8, end) && c.BeginStruct() && c.String(name) && c.ObjectPath(path));
    EXPECT_EQ(name, ":1.7");
    EXPECT_EQ(path, AtspiPathOf({m_dialog}));
    const DBusMessage none = Call(AtspiPathOf({m_dialog}), kAccessible, "GetChildAtIndex", "i", [](DBusWriter& w) { w.Int32(99); });
    DBusReader n = none.Body();
    ASSERT_TRUE(n.BeginStruct() && n.String(name) && n.ObjectPath(path));
    EXPECT_EQ(path, kAtspiNullPath);
    // A reader may send any index, the largest too: it chooses nothing.
    bool chose = true;
    const DBusMessage select = Call(Path(IDC_TO), "org.a11y.atspi.Selection", "SelectChild", "i",
                                    [](DBusWriter& w) { w.Int32(std::numeric_limits<std::int32_t>::max()); });
    EXPECT_EQ(select.signature, "b");
    EXPECT_TRUE(select.Body().Boolean(chose));
    EXPECT_FALSE(chose);

    struct Case {
        std::string path, interface, member, signature, error;
    };
    const Case errors[] = {
        {AtspiPathOf({reinterpret_cast<HWND>(std::uintptr_t{0x7777})}), kAccessible, "GetRole", "",
         "org.freedesktop.DBus.Error.UnknownObject"},
        {Path(IDC_VALUE), kAccessible, "GetChildAtIndex", "s", "org.freedesktop.DBus.Error.InvalidArgs"},
        {Path(IDC_VALUE), kAccessible, "Explode", "", "org.freedesktop.DBus.Error.UnknownMethod"},
        // A label has no actions.
        {Path(IDC_CLOCK), "org.a11y.atspi.Action", "DoAction", "i", "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const Case& e : errors) {
        SCOPED_TRACE(e.member);
        const DBusMessage reply = Call(e.path, e.interface, e.member, e.signature, [&](DBusWriter& w) {
            if (e.signature == "s")
                w.String("x");
            else if (e.signature == "i")
                w.Int32(0);
        });
        EXPECT_EQ(reply.type, DBusMessageType::Error);
        EXPECT_EQ(reply.errorName, e.error);
    }
}

TEST_F(AtspiServerTest, ACategoryIsAMemberOfItsGroupAndEachLabelLabelsOneBox)
{
    // The group's buttons as readers count them, from the last.
    EXPECT_EQ(Relations(Path(IDC_DISTANCE))[5],
              (std::vector<std::string>{Path(IDC_SPEED), Path(IDC_DISTANCE), Path(IDC_AREA)}));
    EXPECT_EQ(Relations(Path(IDC_FROM_LABEL))[1], std::vector<std::string>{Path(IDC_FROM)});
    EXPECT_EQ(Relations(Path(IDC_FROM))[2], std::vector<std::string>{Path(IDC_FROM_LABEL)});
    EXPECT_TRUE(Relations(Path(IDC_UNITS)).empty());
}

TEST_F(AtspiServerTest, ReadersHearOfTheActiveWindowAndItsFocusedControlEachTimeItBecomesActive)
{
    const std::string dialog = AtspiPathOf({m_dialog});
    const std::string activated = "Activate::0 " + dialog, focused = "Focus::0 " + Path(IDC_VALUE);
    // Once the registry has embedded the program, under a window that is
    // active already.
    const auto embedded = Signals([&] { m_server->SetDesktop(":1.1", "/org/a11y/atspi/accessible/root"); });
    EXPECT_TRUE(Before(embedded, activated, focused));
    EXPECT_TRUE(Has(embedded, focused));
    // Another program's window, and back.
    const auto away = Signals([&] { InputDeactivate(); });
    EXPECT_TRUE(Has(away, "Deactivate::0 " + dialog));
    const auto back = Signals([&] { InputActivate(m_dialog); });
    EXPECT_TRUE(Before(back, activated, focused));
    EXPECT_TRUE(Has(back, focused));
    EXPECT_TRUE(Has(back, "StateChanged:focused:1 " + Path(IDC_VALUE)));
}

TEST_F(AtspiServerTest, ADialogActiveBeforeItShowsIsToldAsItShowsAndThenItsFocus)
{
    // A box made hidden, active with its button focused, and shown only
    // later, as a dialog's modal run shows it once it goes idle.
    static constexpr DialogItemTemplate kButton[] = {
        {0, 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 40, 50, 14, IDOK, "Button", "OK"},
    };
    DialogTemplate about;
    about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    about.cx = 140;
    about.cy = 80;
    about.title = "About";
    about.items = kButton;
    about.cDlgItems = 1;
    Signals([&] { m_server->SetDesktop(":1.1", "/org/a11y/atspi/accessible/root"); });
    HWND box = nullptr;
    const auto hidden = Signals([&] {
        box = CreateDialogIndirectParam(about, m_dialog, Proc, 0);
        SetActiveWindow(box);
        SetFocus(GetDlgItem(box, IDOK));
    });
    ASSERT_TRUE(box);
    const std::string dialog = AtspiPathOf({box}), ok = AtspiPathOf({GetDlgItem(box, IDOK)});
    EXPECT_FALSE(Has(hidden, "Activate::0 " + dialog));
    EXPECT_FALSE(Has(hidden, "Focus::0 " + ok));
    const auto shown = Signals([&] { ShowWindow(box, SW_SHOW); });
    EXPECT_TRUE(Before(shown, "Create::0 " + dialog, "Activate::0 " + dialog));
    EXPECT_TRUE(Before(shown, "Activate::0 " + dialog, "Focus::0 " + ok));
    EXPECT_TRUE(Has(shown, "Focus::0 " + ok));
}

TEST_F(AtspiServerTest, ABoxThatTabReachesIsFocusedBeforeItsCaretAndSelectionAreTold)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        const auto reached = Signals([&] { back ? m_host.PressShift(VK_TAB) : m_host.Press(VK_TAB); });
        const std::string box = Path(back ? IDC_VALUE : IDC_RESULT);
        EXPECT_TRUE(Before(reached, "Focus::0 " + box, "TextSelectionChanged::0 " + box));
        const auto caret = std::find_if(reached.begin(), reached.end(), [&](const std::string& s) {
            return s.rfind("TextCaretMoved:", 0) == 0 && s.ends_with(" " + box);
        });
        ASSERT_NE(caret, reached.end()) << ::testing::PrintToString(reached);
        EXPECT_TRUE(Before(reached, "Focus::0 " + box, *caret));
    }
}

TEST_F(AtspiServerTest, WhatAClientAsksIsDoneOnlyOnceItHasItsAnswer)
{
    const DBusMessage pressed =
        Call(Path(IDC_AREA), "org.a11y.atspi.Action", "DoAction", "i", [](DBusWriter& w) { w.Int32(0); });
    // The reply already says true although nothing has happened yet; the next lines find the
    // button unchecked until the deferred work is run.
    EXPECT_TRUE(BoolAnswer(pressed));
    EXPECT_EQ(SendMessage(Item(IDC_AREA), BM_GETCHECK), BST_UNCHECKED);
    RunDeferred();
    EXPECT_EQ(SendMessage(Item(IDC_AREA), BM_GETCHECK), BST_CHECKED);

    // Gives back only the server's answer. The box itself changes at the next RunDeferred.
    const auto set = [&](int id, const std::string& text) {
        return BoolAnswer(Call(Path(id), "org.a11y.atspi.EditableText", "SetTextContents", "s",
                               [&](DBusWriter& w) { w.String(text); }));
    };
    EXPECT_TRUE(set(IDC_VALUE, "9.5"));
    EXPECT_EQ(GetWindowText(Item(IDC_VALUE)), "1234.5");
    RunDeferred();
    EXPECT_EQ(GetWindowText(Item(IDC_VALUE)), "9.5");
    // A character the box cannot hold is refused at once.
    EXPECT_FALSE(set(IDC_VALUE, "\xE2\x82\xAC\xE6\x97\xA5")); // the euro fits the code page, the second does not
    // A refused text leaves no work behind, so a later RunDeferred could not put it in after all.
    EXPECT_TRUE(m_deferred.empty());

    const DBusMessage text = Call(Path(IDC_VALUE), "org.a11y.atspi.Text", "GetText", "ii", [](DBusWriter& w) {
        w.Int32(0);
        // An end of -1 asks for the text up to its end.
        w.Int32(-1);
    });
    EXPECT_EQ(StringAnswer(text), "9.5");
    const DBusMessage extents =
        Call(Path(IDC_VALUE), "org.a11y.atspi.Text", "GetCharacterExtents", "iu", [](DBusWriter& w) {
            // Character 1 of "9.5" is the point; the 0 after it asks for screen coordinates.
            w.Int32(1);
            w.Uint32(0);
        });
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    DBusReader e = extents.Body();
    // Four plain numbers here, with no struct around them as in the reply to GetExtents.
    ASSERT_TRUE(e.Int32(x) && e.Int32(y) && e.Int32(width) && e.Int32(height));
    RECT box;
    GetWindowRect(Item(IDC_VALUE), &box);
    // The right and bottom edges lie outside a rectangle, so the character's last pixel is at x +
    // width - 1 and y + height - 1.
    EXPECT_TRUE(box.Contains({x, y}) && box.Contains({x + width - 1, y + height - 1}));
    EXPECT_GT(width, 0);
}

TEST_F(AtspiServerTest, ExtentsAreOnTheScreenOrWhereWindowPlacesAreUnknownInTheWindowTheyAreSeenIn)
{
    // The list dropped, so that a popup's item is among the objects.
    SetFocus(Item(IDC_TO));
    m_host.Press(VK_F4);
    m_host.PumpUntilIdle(m_dialog);
    const AccessibleId item{Item(IDC_TO), kObjectListItems, 2};
    // Asserted, as the bounds of an item that is not on the screen would make the comparisons
    // below worthless.
    ASSERT_TRUE(DescribeAccessible(item).states.Has(AccessibleState::Showing));

    const auto extents = [&](const AccessibleId& id, std::uint32_t type) {
        const DBusMessage reply =
            Call(AtspiPathOf(id), "org.a11y.atspi.Component", "GetExtents", "u", [&](DBusWriter& w) { w.Uint32(type); });
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        DBusReader r = reply.Body();
        EXPECT_TRUE(r.BeginStruct() && r.Int32(x) && r.Int32(y) && r.Int32(width) && r.Int32(height));
        // The reply gives width and height, a RECT holds edges: x = 30 and width = 80 become left
        // 30 and right 110.
        return RECT{x, y, x + width, y + height};
    };
    // Moves a rectangle from screen to window coordinates. With the window's corner at (100, 50),
    // a left top of (130, 70) becomes (30, 20).
    const auto shifted = [](RECT r, POINT by) { return RECT{r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y}; };
    RECT dialog;
    GetWindowRect(m_dialog, &dialog);
    const POINT corner{dialog.left, dialog.top};
    // At (0, 0) screen and window coordinates would be equal, and the test could not tell them
    // apart. The parentheses keep the macro from splitting the argument at the comma.
    ASSERT_NE(corner, (POINT{0, 0}));

    struct Case {
        AccessibleId id;
        RECT screen;
    };
    // The screen rectangles are taken once, before the host is told that places are unknown, so
    // both rounds are measured against the same values.
    const Case cases[] = {
        {{m_dialog}, dialog},
        {Control(IDC_CALCULATE), DescribeAccessible(Control(IDC_CALCULATE)).bounds},
        {item, DescribeAccessible(item).bounds},
    };
    for (const bool known : {true, false}) {
        m_host.SetWindowPlacesKnown(known);
        for (const Case& c : cases) {
            SCOPED_TRACE(AtspiPathOf(c.id) + (known ? " on a desktop that places windows" : " on one that does not say"));
            // Type 0 asks for screen coordinates. When window places are unknown the answer is
            // measured from the dialog's corner instead.
            EXPECT_EQ(extents(c.id, 0), known ? c.screen : shifted(c.screen, corner));
            if (c.id.window != m_dialog) {
                // Type 1 asks for window coordinates and gives the same answer in both rounds. The
                // item of the dropped list is measured from the dialog's corner too, though it
                // shows in a popup.
                EXPECT_EQ(extents(c.id, 1), shifted(c.screen, corner)) << "in the window";
            }
        }
        // Points come back the same way: the middle of Calculate is Calculate.
        const RECT calculate = extents(Control(IDC_CALCULATE), 0);
        const DBusMessage at = Call(AtspiPathOf({m_dialog}), "org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu",
                                    [&](DBusWriter& w) {
                                        w.Int32((calculate.left + calculate.right) / 2);
                                        w.Int32((calculate.top + calculate.bottom) / 2);
                                        w.Uint32(0);
                                    });
        std::string name, path;
        DBusReader r = at.Body();
        ASSERT_TRUE(r.BeginStruct() && r.String(name) && r.ObjectPath(path));
        EXPECT_EQ(path, Path(IDC_CALCULATE));
    }
}

TEST_F(AtspiServerTest, EventsGoOutAsSignalsOfWhatChanged)
{
    // Focus: the old control loses it, the new one gains it.
    const auto tab = Signals([&] { m_host.Press(VK_TAB); });
    EXPECT_TRUE(Has(tab, "StateChanged:focused:1 " + Path(IDC_RESULT)));
    EXPECT_TRUE(Has(tab, "Focus::0 " + Path(IDC_RESULT)));
    const auto back = Signals([&] { m_host.PressShift(VK_TAB); });
    // The other half of a focus change: the result box, which had the focus, reports that it lost
    // it.
    EXPECT_TRUE(Has(back, "StateChanged:focused:0 " + Path(IDC_RESULT)));

    // Back in the value box its whole text is selected; typing over it
    // deletes it, then inserts what was typed.
    const auto typed = Signals([&] { m_host.Type("7"); });
    // All of "1234.5" goes and "7" comes, both at offset 0, and the caret ends after the new
    // character, at 1.
    EXPECT_TRUE(Has(typed, "TextChanged:delete:0 " + Path(IDC_VALUE)));
    EXPECT_TRUE(Has(typed, "TextChanged:insert:0 " + Path(IDC_VALUE)));
    EXPECT_TRUE(Has(typed, "TextCaretMoved::1 " + Path(IDC_VALUE)));

    const auto checked = Signals([&] { m_host.Click(Item(IDC_SPEED)); });
    EXPECT_TRUE(Has(checked, "StateChanged:checked:1 " + Path(IDC_SPEED)));
    EXPECT_TRUE(Has(checked, "StateChanged:checked:0 " + Path(IDC_DISTANCE)));

    // The clock's tick renames its label, and is no text change; a box
    // named by its label keeps its name as the program rewrites it.
    const auto tick = Signals([&] {
        SetWindowText(Item(IDC_CLOCK), "09:05:08");
        SetWindowText(Item(IDC_RESULT), "37627.5");
    });
    // The whole list is compared, so any further signal fails the test: no text change for the
    // clock and no new name for the result box. "37627.56" and "37627.5" share their first 7
    // characters, so only the last "6" is reported, deleted at offset 7.
    EXPECT_EQ(tick, (std::vector<std::string>{"PropertyChange:accessible-name:0 " + Path(IDC_CLOCK),
                                              "TextChanged:delete:7 " + Path(IDC_RESULT)}));

    // A window that shows joins the application; the menus say when they open.
    const auto menu = Signals([&] {
        // Queued before the key is pressed, as the menu's own loop runs the step and ends only
        // when the menus are left.
        m_host.Then([&] {
            m_host.Press(VK_ESCAPE); // back to the bar
            m_host.Press(VK_ESCAPE); // out of the menus
        });
        m_host.PressAlt('f');
    });
    // Child 1 has only its low word set, the menu's number, so it names the File menu and not an
    // item in it.
    EXPECT_TRUE(Has(menu, "StateChanged:expanded:1 " + AtspiPathOf({m_dialog, OBJID_MENU, 1})));
    EXPECT_TRUE(Has(menu, "StateChanged:expanded:0 " + AtspiPathOf({m_dialog, OBJID_MENU, 1})));
    EXPECT_TRUE(Has(menu, "StateChanged:focused:1 " + Path(IDC_SPEED))); // back where it was

    // A drop-down list: the arrows choose in the closed list, which tells
    // it; in the dropped one the reader follows the item that they reach,
    // and the combo box again when the list closes.
    const auto listItem = [&](int index) { return AtspiPathOf({Item(IDC_TO), kObjectListItems, index + 1}); };
    // Moves the focus in a round of its own and drops the result, so its signals do not mix with
    // those of the arrow key.
    Signals([&] { SetFocus(Item(IDC_TO)); });
    const auto chosen = Signals([&] { m_host.Press(VK_DOWN); });
    EXPECT_TRUE(Has(chosen, "SelectionChanged::0 " + Path(IDC_TO)));
    const auto dropped = Signals([&] {
        m_host.Press(VK_F4);
        m_host.Press(VK_DOWN);
    });
    EXPECT_TRUE(Has(dropped, "StateChanged:expanded:1 " + Path(IDC_TO)));
    // The box starts at index 1. Down in the closed list made it 2, and Down in the dropped list
    // makes it 3, whose path carries child number 4.
    EXPECT_TRUE(Has(dropped, "Focus::0 " + listItem(3)));
    // Return closes the list and keeps the item reached, which the call below confirms.
    const auto closed = Signals([&] { m_host.Press(VK_RETURN); });
    EXPECT_TRUE(Has(closed, "StateChanged:expanded:0 " + Path(IDC_TO)));
    EXPECT_TRUE(Has(closed, "Focus::0 " + Path(IDC_TO)));
    // The argument counts among the selected children, not among all items: 0 is the first
    // selected one, which is the item at index 3.
    const DBusMessage selected = Call(Path(IDC_TO), "org.a11y.atspi.Selection", "GetSelectedChild", "i",
                                      [](DBusWriter& w) { w.Int32(0); });
    std::string name, path;
    DBusReader r = selected.Body();
    ASSERT_TRUE(r.BeginStruct() && r.String(name) && r.ObjectPath(path));
    EXPECT_EQ(path, listItem(3));
}

TEST_F(AtspiServerTest, ListsAndMenusTellWhereTheKeyboardIsAsTheyOpenAndClose)
{
    const auto focusOf = [](const std::vector<std::string>& signals) {
        std::vector<std::string> focus;
        for (const std::string& s : signals)
            if (s.rfind("Focus::", 0) == 0)
                focus.push_back(s.substr(s.find(' ') + 1));
        return focus;
    };
    Signals([&] { SetFocus(Item(IDC_TO)); });
    // In the closed list the arrows change the combo box's choice, and
    // nothing else: the hidden list is not where the user is.
    const auto chosen = Signals([&] { m_host.Press(VK_DOWN); });
    EXPECT_TRUE(Has(chosen, "SelectionChanged::0 " + Path(IDC_TO)));
    EXPECT_TRUE(focusOf(chosen).empty());
    EXPECT_EQ(std::count_if(chosen.begin(), chosen.end(), [](const std::string& s) { return s.rfind("SelectionChanged", 0) == 0; }), 1);

    // Dropped with nothing chosen (a list that the program fills as it
    // drops), the list starts on the row under the pointer, which is the
    // row that Enter would choose: the list's selection.
    SendMessage(Item(IDC_TO), CB_SETCURSEL, static_cast<WPARAM>(-1));
    Signals([&] { m_host.Press(VK_F4); });
    COMBOBOXINFO combo;
    ASSERT_TRUE(SendMessage(Item(IDC_TO), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&combo)));
    RECT row{};
    SendMessage(combo.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    const auto pointed = Signals([&] { m_host.MoveTo(combo.hwndList, POINT{row.left + 2, row.top + 2}); });
    const AccessibleId third{Item(IDC_TO), kObjectListItems, 3};
    EXPECT_EQ(focusOf(pointed), std::vector<std::string>{AtspiPathOf(third)});
    EXPECT_EQ(SendMessage(Item(IDC_TO), CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(DescribeAccessible(third).states.Has(AccessibleState::Selected));
    EXPECT_FALSE(DescribeAccessible({Item(IDC_TO), kObjectListItems, 1}).states.Has(AccessibleState::Selected));

    // Closed, the combo box has the keyboard again before it collapses.
    const auto closed = Signals([&] { m_host.Press(VK_RETURN); });
    EXPECT_TRUE(Before(closed, "Focus::0 " + Path(IDC_TO), "StateChanged:expanded:0 " + Path(IDC_TO)));
    EXPECT_TRUE(Has(closed, "StateChanged:expanded:0 " + Path(IDC_TO)));

    // The first Escape in a menu of the bar leaves the keyboard on the bar.
    const std::string file = AtspiPathOf({m_dialog, OBJID_MENU, 1});
    Signals([&] {
        m_host.Then([&] {
            m_sent.clear();
            m_host.Press(VK_ESCAPE);
        });
        m_host.Then([&] {
            EXPECT_EQ(focusOf(Told()), std::vector<std::string>{file});
            m_host.Press(VK_ESCAPE);
        });
        m_host.PressAlt('f');
    });
    EXPECT_TRUE(m_host.ScriptFinished());
}

} // namespace
