/*
 * Sends mouse input to an open dialog and checks button states, focus and the commands its
 * procedure received. Input is only queued by m_host, so each test calls Pump before looking at
 * the outcome.
 */
#include "tests/platform/test_dialog.h"

namespace {

using MouseTest = DialogTest;

TEST_F(MouseTest, ClickingARadioButtonInsideItsGroupBoxChecksIt)
{
    Open();
    m_host.Click(Item(IDC_BETA));
    Pump();
    EXPECT_TRUE(Checked(IDC_BETA));
    EXPECT_EQ(GetFocus(), Item(IDC_BETA));
    m_host.Click(Item(IDC_GAMMA));
    Pump();
    EXPECT_FALSE(Checked(IDC_BETA));
    EXPECT_TRUE(Checked(IDC_GAMMA));
    const std::vector<Command> clicks = {{IDC_BETA, BN_CLICKED, true}, {IDC_GAMMA, BN_CLICKED, true}};
    EXPECT_EQ(ReceivedCommands(), clicks);
}

TEST_F(MouseTest, AButtonReleasedOutsideItselfIsNotClicked)
{
    Open();
    m_host.MouseDown(Item(IDC_OTHER));
    Pump();
    EXPECT_TRUE(SendMessage(Item(IDC_OTHER), BM_GETSTATE) & BST_PUSHED);
    // The release lands on a different button: the pressed one must drop its pushed look, and
    // neither may send a command.
    m_host.MoveTo(Item(IDC_PUSH));
    m_host.MouseUp(Item(IDC_PUSH));
    Pump();
    EXPECT_FALSE(SendMessage(Item(IDC_OTHER), BM_GETSTATE) & BST_PUSHED);
    EXPECT_TRUE(ReceivedCommands().empty());
}

TEST_F(MouseTest, ADisabledButtonTakesNoClick)
{
    Open();
    EnableWindow(Item(IDC_OTHER), FALSE);
    m_host.Click(Item(IDC_OTHER));
    // Tries the keyboard route too, since disabling has to stop both.
    m_host.PressAlt('o');
    Pump();
    EXPECT_TRUE(ReceivedCommands().empty());
}

TEST_F(MouseTest, ClicksOnLabelsReachNothing)
{
    Open();
    m_host.Click(Item(IDC_LABEL));
    Pump();
    EXPECT_TRUE(ReceivedCommands().empty());
    EXPECT_EQ(GetFocus(), Item(IDC_PUSH));
}

} // namespace
