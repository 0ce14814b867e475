/*
 * Sends keys to the test dialog and checks where the focus lands, which buttons are checked and
 * which commands reach the dialog. Keys given to m_host are handled when Pump runs, so the checks
 * come after it, while SendMessage and SetFocus act at once. ReceivedCommands gathers commands
 * until it is cleared, so tests that compare it clear it after their setup. Tests that open a
 * dialog for each case destroy it before the next.
 */
#include "tests/platform/test_dialog.h"

#include <functional>

namespace {

using KeyboardTest = DialogTest;

TEST_F(KeyboardTest, FocusStartsOnTheFirstTabStop)
{
    Open();
    EXPECT_EQ(GetFocus(), Item(IDC_PUSH));
}

TEST_F(KeyboardTest, TabVisitsTabStopsInOrderAndWrapsBothWays)
{
    Open();
    // The focus starts on Push, so the first Tab gives Other. The step from Cancel to Push is the
    // wrap, and the last entry shows that the round goes on from there.
    const int forward[] = {IDC_OTHER, IDC_TARGET, IDOK, IDCANCEL, IDC_PUSH, IDC_OTHER};
    for (int id : forward) {
        m_host.Press(VK_TAB);
        Pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Carries on from Other, where the forward round ended; the step from Push to Cancel wraps the
    // other way.
    const int backward[] = {IDC_PUSH, IDCANCEL, IDOK, IDC_TARGET};
    for (int id : backward) {
        m_host.PressShift(VK_TAB);
        Pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
}

TEST_F(KeyboardTest, TheProgramMovesTheFocusAsTabAndShiftTabDoOrToTheControlItNames)
{
    Open();
    // With FALSE as the last argument the first is a direction: 0 for the next tab stop, anything
    // else for the previous one.
    SendMessage(m_dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_OTHER);
    SendMessage(m_dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PUSH);
    // With TRUE the first argument is the handle of the control to focus.
    SendMessage(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDCANCEL)), TRUE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
}

TEST_F(KeyboardTest, TabPassesOverRadioButtonsEvenWhenOneIsChecked)
{
    Open();
    m_host.PressAlt('b');
    Pump();
    ASSERT_EQ(GetFocus(), Item(IDC_BETA));
    m_host.Press(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_PUSH));
    // Going back from Push gives Cancel, not the checked Beta that the focus came from.
    m_host.PressShift(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDCANCEL));
}

TEST_F(KeyboardTest, MnemonicsClickButtonsAndLabelsFocusTheControlAfterThem)
{
    // One mnemonic and its whole effect; an empty command list means that nothing at all may be
    // reported.
    struct Case {
        const char* keys; // a letter with Alt
        int focus;
        std::vector<Command> commands;
        int checked; // 0 for none
    };
    const Case cases[] = {
        {"b", IDC_BETA, {{IDC_BETA, BN_CLICKED, true}}, IDC_BETA},
        {"G", IDC_GAMMA, {{IDC_GAMMA, BN_CLICKED, true}}, IDC_GAMMA},
        {"l", IDC_TARGET, {}, 0},
        {"o", IDC_PUSH, {{IDC_OTHER, BN_CLICKED, true}}, 0}, // a push button is clicked, the focus stays
        {"z", IDC_PUSH, {}, 0},
        {"n", IDC_PUSH, {}, 0}, // "&No prefix" shows its "&": it has no mnemonic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new dialog for each case, so a radio button checked by one does not count in the next.
        Open();
        ReceivedCommands().clear();
        m_host.PressAlt(c.keys[0]);
        Pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        EXPECT_EQ(ReceivedCommands(), c.commands);
        // Checks the unchecked ones too: for "G" only Gamma may be set, and for "l", with 0, none
        // of the three.
        for (int id : {IDC_ALPHA, IDC_BETA, IDC_GAMMA})
            EXPECT_EQ(Checked(id), id == c.checked) << id;
        DestroyWindow(m_dialog);
    }
}

TEST_F(KeyboardTest, ALetterAloneIsAMnemonicWhileAButtonHasTheFocus)
{
    Open();
    m_host.Type("g"); // Gamma is the only "g"
    Pump();
    EXPECT_TRUE(Checked(IDC_GAMMA));
    EXPECT_EQ(GetFocus(), Item(IDC_GAMMA));
}

TEST_F(KeyboardTest, ArrowsMoveWithinTheRadioGroupAndCheckAsAClickWould)
{
    Open();
    m_host.PressAlt('a');
    Pump();
    // Drops the click on Alpha that the setup caused, leaving only those the arrows make.
    ReceivedCommands().clear();

    m_host.Press(VK_DOWN);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_BETA));
    EXPECT_TRUE(Checked(IDC_BETA));
    EXPECT_FALSE(Checked(IDC_ALPHA));

    // Right moves on just as Down does: Beta to Gamma here, then Gamma round to Alpha.
    m_host.Press(VK_RIGHT);
    m_host.Press(VK_DOWN); // wraps to the first of the group
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_ALPHA));
    EXPECT_TRUE(Checked(IDC_ALPHA));

    m_host.Press(VK_UP); // and back the other way
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_GAMMA));
    // One click for each of the four arrows. The first Gamma shows the step that the focus checks
    // above pass over, as both keys were pumped together.
    const std::vector<Command> clicks = {
        {IDC_BETA, BN_CLICKED, true}, {IDC_GAMMA, BN_CLICKED, true},
        {IDC_ALPHA, BN_CLICKED, true}, {IDC_GAMMA, BN_CLICKED, true}};
    EXPECT_EQ(ReceivedCommands(), clicks);
}

TEST_F(KeyboardTest, EnterGivesTheDefaultButtonOrOkAndEscapeGivesCancel)
{
    struct Case {
        bool defaultButton;
        int focus;
        UINT key;
        Command expected;
    };
    const Case cases[] = {
        {true, IDC_TARGET, VK_RETURN, {IDC_TARGET, BN_CLICKED, true}}, // a focused push button clicks itself
        {true, IDC_ALPHA, VK_RETURN, {IDOK, BN_CLICKED, true}},        // otherwise the default button
        {false, IDC_ALPHA, VK_RETURN, {IDOK, BN_CLICKED, false}},      // no default button: IDOK, not from a control
        {true, IDC_PUSH, VK_ESCAPE, {IDCANCEL, BN_CLICKED, true}},      // by the Cancel button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.id);
        Open(c.defaultButton);
        SetFocus(Item(c.focus));
        // Cleared after the focus is set, so only what the key itself causes is counted.
        ReceivedCommands().clear();
        m_host.Press(c.key);
        Pump();
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(ReceivedCommands().size(), 1u);
        EXPECT_EQ(ReceivedCommands().front(), c.expected);
        // The command may already have closed the dialog, so it is destroyed only if it still
        // exists.
        if (IsWindow(m_dialog))
            DestroyWindow(m_dialog);
    }

    // A disabled Cancel button means Escape does nothing.
    Open();
    EnableWindow(Item(IDCANCEL), FALSE);
    ReceivedCommands().clear();
    m_host.Press(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(ReceivedCommands().empty());
    EXPECT_FALSE(IsDialogEnded(m_dialog));
}

TEST_F(KeyboardTest, AFocusedPushButtonLooksLikeTheDefaultUntilTheFocusLeavesIt)
{
    Open();
    // The look is kept in the type bits of the button's style, so they are compared apart from the
    // other style flags.
    auto looksDefault = [&](int id) { return (GetStyle(Item(id)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
    struct Step {
        const char* name;
        std::function<void()> act;
        int looksDefault; // the only push button that does
    };
    // The steps share one dialog and each starts where the last one ended, so their order matters:
    // Shift+Tab reaches Cancel from Beta, and the next one OK from Cancel.
    const Step steps[] = {
        {"the first tab stop", [] {}, IDC_PUSH},
        {"Tab", [&] { m_host.Press(VK_TAB); }, IDC_OTHER},
        {"a click on Target", [&] { m_host.Click(Item(IDC_TARGET)); }, IDC_TARGET},
        {"the focus on a radio button", [&] { m_host.PressAlt('b'); }, IDOK},
        {"Shift+Tab back to Cancel", [&] { m_host.PressShift(VK_TAB); }, IDCANCEL},
        {"the focus to OK itself", [&] { m_host.PressShift(VK_TAB); }, IDOK},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        Pump();
        // The int{} casts give the list a single type, which the loop needs to deduce it. Testing
        // all five buttons also catches an old one that kept the default look.
        for (int id : {int{IDC_PUSH}, int{IDC_OTHER}, int{IDC_TARGET}, IDOK, IDCANCEL})
            EXPECT_EQ(looksDefault(id), id == step.looksDefault) << id;
    }
    // Enter clicks the focused button, and the default one with the focus elsewhere.
    ReceivedCommands().clear();
    SetFocus(Item(IDC_TARGET));
    m_host.Press(VK_RETURN);
    // Pumped before the focus moves on, so that the first Enter is handled while Target still has
    // it.
    Pump();
    SetFocus(Item(IDC_ALPHA));
    m_host.Press(VK_RETURN);
    Pump();
    EXPECT_EQ(ReceivedCommands(), (std::vector<Command>{{IDC_TARGET, BN_CLICKED, true}, {IDOK, BN_CLICKED, true}}));
}

TEST_F(KeyboardTest, RadioGroupsAreEachTheirOwnForClicksAndArrows)
{
    Open();
    m_host.PressAlt('b');
    m_host.PressAlt('d');
    Pump();
    EXPECT_TRUE(Checked(IDC_BETA)); // a check in the second group leaves the first alone
    EXPECT_TRUE(Checked(IDC_DELTA));
    m_host.Press(VK_DOWN);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_EPSILON));
    EXPECT_TRUE(Checked(IDC_EPSILON));
    EXPECT_FALSE(Checked(IDC_DELTA));
    EXPECT_TRUE(Checked(IDC_BETA));
    m_host.Press(VK_DOWN); // wraps within its own group, never into the first
    // The second group has two buttons: from Epsilon the first Down wraps to Delta and this one
    // returns to Epsilon.
    m_host.Press(VK_DOWN);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_EPSILON));
    m_host.Press(VK_UP);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_DELTA));
    // The reverse check: a click in the first group moves its mark from Beta to Alpha and leaves
    // Delta alone.
    m_host.Click(Item(IDC_ALPHA));
    Pump();
    EXPECT_TRUE(Checked(IDC_ALPHA));
    EXPECT_FALSE(Checked(IDC_BETA));
    EXPECT_TRUE(Checked(IDC_DELTA));
}

TEST_F(KeyboardTest, SpaceClicksTheFocusedButtonWhenReleased)
{
    Open();
    // Only the press is sent, so the button can be seen held down before any command is reported;
    // the release below makes the click.
    m_host.KeyDown(VK_SPACE, ' ');
    Pump();
    EXPECT_TRUE(SendMessage(Item(IDC_PUSH), BM_GETSTATE) & BST_PUSHED);
    EXPECT_TRUE(ReceivedCommands().empty());
    m_host.KeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(ReceivedCommands(), (std::vector<Command>{{IDC_PUSH, BN_CLICKED, true}}));
}

TEST_F(KeyboardTest, SettingACheckMarkIsNotAClick)
{
    Open();
    // BM_SETCHECK changes the mark without a BN_CLICKED, so a program can set a choice without
    // setting off its own click handling.
    SendMessage(Item(IDC_BETA), BM_SETCHECK, BST_CHECKED);
    EXPECT_TRUE(Checked(IDC_BETA));
    EXPECT_TRUE(ReceivedCommands().empty());
}

} // namespace
