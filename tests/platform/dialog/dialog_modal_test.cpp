/*
 * Drives dialogs with scripted input and checks modal runs, placement and sizes. The modal tests
 * queue steps on m_host before calling DialogBoxIndirectParam, because that call does not return
 * until the box closes and the steps have to run from inside its message loop. A step can start
 * another modal run, which then takes the following steps. The placement and size tests need no
 * script: they create a dialog and read its rectangles back at once.
 */
#include "tests/platform/test_dialog.h"

namespace {

using ModalTest = DialogTest;

int g_ownerTicks = 0;

// Swallows WM_TIMER after counting it and leaves the rest to DefDlgProc, so a window of this class
// still behaves as a dialog.
LRESULT CountingOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        ++g_ownerTicks;
        return 0;
    }
    return DefDlgProc(hwnd, message, wParam, lParam);
}

TEST_F(ModalTest, AModalBoxDisablesItsOwnerWhileTheOwnersTimerKeepsTicking)
{
    RegisterWindowClass("TickingDialog", CountingOwnerProc);
    DialogTemplate ownerTemplate = TestTemplate(true);
    ownerTemplate.windowClass = "TickingDialog";
    const HWND owner = CreateDialogIndirectParam(ownerTemplate, nullptr, TestDialogProc, 0);
    ASSERT_TRUE(owner);
    // Focus is put on a chosen control first, so the check after the run can tell a restored focus
    // from a default one.
    SetFocus(GetDlgItem(owner, IDC_TARGET));
    SetTimer(owner, 1, 1000, nullptr);
    // The counter is a global that outlives a test, so it is zeroed before the run whose ticks are
    // compared.
    g_ownerTicks = 0;

    HWND box = nullptr;
    m_host.Then([&] {
        box = GetActiveWindow();
        EXPECT_NE(box, owner);
        EXPECT_TRUE(IsWindowVisible(box)); // shown once the run went idle
        EXPECT_FALSE(IsWindowEnabled(owner));
        // Input to the disabled owner goes nowhere.
        m_host.Click(GetDlgItem(owner, IDC_OTHER));
    });
    // With a 1000 ms timer, 3500 ms covers the ticks at 1000, 2000 and 3000; the fourth would come
    // at 4000, so the count is exactly 3.
    m_host.Wait(3500);
    m_host.Then([&] {
        EXPECT_EQ(g_ownerTicks, 3);
        m_host.Press(VK_ESCAPE);
    });
    // Emptied before the run, so that the last comparison sees only the commands the box itself
    // caused.
    ReceivedCommands().clear();
    const INT_PTR result = DialogBoxIndirectParam(TestTemplate(false, 0), owner, TestDialogProc, 0);

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(m_host.ScriptFinished());
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), GetDlgItem(owner, IDC_TARGET)); // where it was before the box
    EXPECT_EQ(ReceivedCommands(), (std::vector<Command>{{IDCANCEL, BN_CLICKED, true}})); // by its Cancel button
}

TEST_F(ModalTest, ModalRunsNestInsideAHandler)
{
    const HWND owner = Open();
    int depthReached = 0;
    m_host.Then([&] {
        // Inside the first box, open a second one owned by it.
        const HWND first = GetActiveWindow();
        // Both steps must be queued before the nested call blocks. The first Escape closes the
        // inner box; the second is left for the outer box once the inner call has returned.
        m_host.Then([&] {
            depthReached = 2;
            EXPECT_FALSE(IsWindowEnabled(first));
            m_host.Press(VK_ESCAPE);
        });
        m_host.Then([&] { m_host.Press(VK_ESCAPE); });
        DialogBoxIndirectParam(TestTemplate(false, 0), first, TestDialogProc, 0);
        EXPECT_TRUE(IsWindowEnabled(first));
        EXPECT_EQ(GetActiveWindow(), first);
    });
    DialogBoxIndirectParam(TestTemplate(false, 0), owner, TestDialogProc, 0);
    EXPECT_EQ(depthReached, 2);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(ModalTest, DialogsAreCentredOnTheirOwnerOrTheWorkAreaAndKeptInside)
{
    // The centre of this work area is (500, 350), hence the expected corner of half the dialog's
    // size up and left of it.
    m_host.SetWorkArea({0, 0, 1000, 700});
    const HWND alone = Open();
    RECT r;
    GetWindowRect(alone, &r);
    EXPECT_EQ(r.left, 500 - r.Width() / 2);
    EXPECT_EQ(r.top, 350 - r.Height() / 2);

    // Over an owner near the corner, the box would reach outside: it is moved in.
    MoveWindow(alone, 900, -20, r.Width(), r.Height());
    const HWND owned = CreateDialogIndirectParam(TestTemplate(false), alone, TestDialogProc, 0);
    RECT o;
    GetWindowRect(owned, &o);
    EXPECT_EQ(o.right, 1000);
    EXPECT_EQ(o.top, 0);
}

INT_PTR MovingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // The move happens during WM_INITDIALOG, before creation finishes, and must survive the
        // placement step. The right and bottom edges follow as 7 + 300 = 307 and 9 + 200 = 209.
        MoveWindow(dialog, 7, 9, 300, 200);
        return TRUE;
    }
    return FALSE;
}

TEST_F(ModalTest, ADialogThatPlacesItselfIsNotCentred)
{
    const HWND dialog = CreateDialogIndirectParam(TestTemplate(false), nullptr, MovingDialogProc, 0);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r, (RECT{7, 9, 307, 209}));
}

TEST_F(ModalTest, DialogUnitsFollowTheFontsBaseUnits)
{
    // The measure is shared by later dialogs, so it is put back as soon as Open has used it. With
    // base units of 8 by 16, a horizontal unit is 8/4 = 2 pixels and a vertical one 16/8 = 2, so
    // 200 by 106 units become 400 by 212 pixels.
    SetDialogFontMeasure([](const DialogFont&) { return SIZE{8, 16}; });
    Open();
    SetDialogFontMeasure(nullptr);
    RECT client;
    GetClientRect(m_dialog, &client);
    EXPECT_EQ(client.right, 200 * 8 / 4);
    EXPECT_EQ(client.bottom, 106 * 16 / 8);
    RECT push;
    GetWindowRect(Item(IDC_PUSH), &push);
    EXPECT_EQ(push.Width(), 50 * 8 / 4);
    EXPECT_EQ(push.Height(), 14 * 16 / 8);
}

} // namespace
