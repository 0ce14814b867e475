/*
 * Runs dialog classes, message boxes and an application object on a headless host, and checks how
 * commands are routed, how data exchanges fail and how a program ends. Most tests set hooks on a
 * CDerivedDlg, queue steps on m_host and then call DoModal, which blocks while the steps run in
 * its loop. Counters in the dialog record which handlers were reached, and are read in a step or
 * after DoModal returns. The last test checks a plain function on paths and needs no window.
 */
#include "platform/controls/standard_classes.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/exchange_context.h"
#include "platform/framework/notify_lockout.h"
#include "tests/platform/test_dialog.h"

#include <string>

namespace {

constexpr UINT IDD_TEST = 500;
constexpr UINT ID_MENU_COMMAND = 300;

// Supplies the texts the framework looks up by number; other numbers give an empty view. The first
// one is the text expected when an exchange fails on a control that cannot be prepared.
std::string_view TestStrings(UINT id)
{
    switch (id) {
    case 61473: return "An unsupported operation was attempted.";
    case 61704: return "Internal application error.";
    }
    return {};
}

const DialogTemplate* TestDialogs(UINT id)
{
    // Static, because the caller receives a pointer that has to stay valid after this function
    // returns.
    static const DialogTemplate visible = TestTemplate(true);
    return id == IDD_TEST ? &visible : nullptr;
}

const ResourceModule kTestResources{&TestStrings, &TestDialogs};

struct Counts {
    int basePush = 0, derivedOther = 0, menu = 0, timer = 0, preTranslated = 0;
};

// Handles IDC_PUSH and the timer in its own table, so that a derived class without entries for
// them shows whether the lookup goes on to the base.
class CBaseDlg : public CDialog {
public:
    CBaseDlg() : CDialog(IDD_TEST) {}
    Counts counts;

protected:
    void OnPush() { ++counts.basePush; }
    void OnTimer(UINT_PTR) { ++counts.timer; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseDlg, CDialog)
    ON_BN_CLICKED(IDC_PUSH, &CBaseDlg::OnPush)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedDlg : public CBaseDlg {
public:
    // Runs inside the window's exchanges.
    std::function<void(CExchangeContext*)> exchange;
    // Runs inside the click handler after the count is raised, so a test can block there, for
    // example in a message box.
    std::function<void()> onOther;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        ++counts.preTranslated;
        return CBaseDlg::PreTranslateMessage(msg);
    }
    void DoDataExchange(CExchangeContext* context) override
    {
        // An unset hook is skipped, as calling an empty std::function would throw.
        if (exchange)
            exchange(context);
    }

protected:
    void OnOther()
    {
        ++counts.derivedOther;
        if (onOther)
            onOther();
    }
    void OnMenu() { ++counts.menu; }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseDlg here links the tables. With CDialog in its place, IDC_PUSH clicks and timer
// messages would no longer reach the handlers of CBaseDlg.
BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
    ON_BN_CLICKED(IDC_OTHER, &CDerivedDlg::OnOther)
    ON_COMMAND(ID_MENU_COMMAND, &CDerivedDlg::OnMenu)
END_MESSAGE_MAP()

class FrameworkTest : public ::testing::Test {
protected:
    // Classes and resources must be in place before a dialog is created, since CBaseDlg names its
    // template only by the number IDD_TEST.
    void SetUp() override
    {
        RegisterStandardClasses();
        SetResourceModule(&kTestResources);
    }
    void TearDown() override
    {
        // Both are process-wide, so they are cleared to keep one test's resources and windows out
        // of the next.
        SetResourceModule(nullptr);
        ResetWindowing();
    }
    // The text of the message box that is active now.
    static std::string MessageBoxText()
    {
        // Walks the children of the active window and takes the first static control with
        // SS_NOPREFIX, which tells the message text from other statics. If another window is
        // active, the fallback text makes a comparison fail readably.
        for (HWND c = GetWindow(GetActiveWindow(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetClassName(c) == "Static" && (GetStyle(c) & SS_NOPREFIX))
                return GetWindowText(c);
        return "(no message box)";
    }

    HeadlessHost m_host;
    // Its name is the caption expected on message boxes. A test that constructs another
    // application object puts that one in its place.
    CWinApp m_app{"TestApp"};
};

TEST_F(FrameworkTest, EventTablesFallBackToTheBaseClassAndThenToDefaultProcessing)
{
    CDerivedDlg dlg;
    m_host.Then([&] {
        m_host.Click(GetDlgItem(dlg.m_hWnd, IDC_PUSH));   // in the base class's table
        m_host.Click(GetDlgItem(dlg.m_hWnd, IDC_OTHER));  // in the derived class's table
        m_host.Click(GetDlgItem(dlg.m_hWnd, IDC_TARGET)); // in neither
    });
    m_host.Then([&] { m_host.Press(VK_ESCAPE); }); // CDialog's table: OnCancel
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.counts.basePush, 1);
    EXPECT_EQ(dlg.counts.derivedOther, 1);
    EXPECT_GT(dlg.counts.preTranslated, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr); // detached when its window went
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(FrameworkTest, NotificationsDuringAnExchangeReachNoHandlerButMenuCommandsDo)
{
    CDerivedDlg dlg;
    HWND lockedDuringExchange = nullptr;
    dlg.exchange = [&](CExchangeContext* context) {
        // Opening the dialog also runs an exchange, with m_bSave false; only the one started by
        // UpdateData(TRUE) is of interest.
        if (!context->m_bSave)
            return;
        lockedDuringExchange = NotifyLockout();
        const HWND other = GetDlgItem(dlg.m_hWnd, IDC_OTHER);
        // SendMessage delivers at once, so both commands arrive while the exchange is still
        // running. The first carries a control's handle in lParam and is held back; the second has
        // zero there, as a menu command does, and gets through.
        SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), reinterpret_cast<LPARAM>(other));
        SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_MENU_COMMAND, 0), 0);
    };
    m_host.Then([&] {
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(lockedDuringExchange, dlg.m_hWnd);
        EXPECT_EQ(NotifyLockout(), nullptr); // restored afterwards
        EXPECT_EQ(dlg.counts.derivedOther, 0);
        EXPECT_EQ(dlg.counts.menu, 1);
        // After the exchange, notifications flow again.
        m_host.Click(GetDlgItem(dlg.m_hWnd, IDC_OTHER));
    });
    m_host.Then([&] { m_host.Press(VK_ESCAPE); });
    dlg.DoModal();
    // The single count comes from the click queued after the exchange, not from the message sent
    // during it.
    EXPECT_EQ(dlg.counts.derivedOther, 1);
}

TEST_F(FrameworkTest, AFailedFirstExchangeIsReportedAndEndsTheDialog)
{
    CDerivedDlg dlg;
    // Does not look at m_bSave, so it already fails in the exchange that fills the new dialog. The
    // step below then finds the error box instead of the dialog, and closing it lets DoModal
    // return -1.
    dlg.exchange = [](CExchangeContext* context) { context->PrepareControl(999); };
    std::string shown, caption;
    m_host.Then([&] {
        shown = MessageBoxText();
        caption = GetWindowText(GetActiveWindow());
        m_host.Press(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(shown, "An unsupported operation was attempted.");
    EXPECT_EQ(caption, "TestApp");
}

TEST_F(FrameworkTest, AFailedSaveReturnsTheFocusToTheBoxAndStopsTheExchange)
{
    CDerivedDlg dlg;
    bool reachedAfterFailure = false;
    dlg.exchange = [&](CExchangeContext* context) {
        if (!context->m_bSave)
            return;
        // Marks the control that gets the focus if the exchange fails. FailExchange leaves by an
        // exception, so the line after it must not run.
        context->PrepareControl(IDC_TARGET);
        context->FailExchange();
        reachedAfterFailure = true;
    };
    m_host.Then([&] {
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        EXPECT_FALSE(reachedAfterFailure);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_TARGET));
        m_host.Press(VK_ESCAPE);
    });
    dlg.DoModal();
}

TEST_F(FrameworkTest, AMessageBoxFromAHandlerKeepsTheTimerTickingAndClosesByEachOfItsKeys)
{
    struct Close {
        const char* name;
        std::function<void(HeadlessHost&)> act;
    };
    // Each way of closing must give IDOK, even Escape and the close box, because the box has no
    // other button.
    const Close closers[] = {
        {"Enter", [](HeadlessHost& h) { h.Press(VK_RETURN); }},
        {"Space", [](HeadlessHost& h) { h.Press(VK_SPACE, ' '); }},
        {"Escape", [](HeadlessHost& h) { h.Press(VK_ESCAPE); }},
        {"OK", [](HeadlessHost& h) { h.Click(GetDlgItem(GetActiveWindow(), IDOK)); }},
        {"close box", [](HeadlessHost&) { InputCloseRequest(GetActiveWindow()); }},
        {"Alt+F4", [](HeadlessHost& h) {
             h.KeyDown(VK_MENU);
             h.Press(VK_F4);
             h.KeyUp(VK_MENU);
         }},
    };
    for (const Close& closer : closers) {
        SCOPED_TRACE(closer.name);
        // A new dialog for each closer, so its timer count starts from zero.
        CDerivedDlg dlg;
        int answer = 0;
        HWND box = nullptr;
        // The box runs its own loop inside the click handler, so answer is assigned only once the
        // box has closed.
        dlg.onOther = [&] { answer = AfxMessageBox("Something to say.", MB_OK); };
        m_host.Then([&] {
            SetTimer(dlg.m_hWnd, 1, 1000, nullptr);
            m_host.Click(GetDlgItem(dlg.m_hWnd, IDC_OTHER));
        });
        // The 1000 ms timer fires at 1000 and 2000 within this wait and would next fire at 3000,
        // which gives the 2 ticks checked below.
        m_host.Wait(2500);
        m_host.Then([&] {
            box = GetActiveWindow();
            EXPECT_EQ(MessageBoxText(), "Something to say.");
            EXPECT_EQ(GetWindow(box, GW_OWNER), dlg.m_hWnd);
            EXPECT_FALSE(IsWindowEnabled(dlg.m_hWnd));
            EXPECT_EQ(dlg.counts.timer, 2);
            closer.act(m_host);
        });
        // The closing input is only queued by most of the closers, so its effect is checked in a
        // separate step, when the loop has handled it.
        m_host.Then([&] {
            EXPECT_FALSE(IsWindow(box));
            EXPECT_EQ(answer, IDOK);
            EXPECT_EQ(GetActiveWindow(), dlg.m_hWnd);
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_OTHER));
            m_host.Press(VK_ESCAPE);
        });
        dlg.DoModal();
        EXPECT_FALSE(m_host.RanOutOfScript());
    }
}

class CTestApp : public CWinApp {
public:
    // Runs the whole program inside a modal dialog and returns FALSE, so no main message loop
    // follows. The dialog lives on this stack frame, so m_pMainWnd must not keep pointing at it
    // afterwards; its value is copied right after DoModal.
    BOOL InitInstance() override
    {
        AfxEnableControlContainer();
        Enable3dControlsStatic();
        CDerivedDlg dlg;
        m_pMainWnd = &dlg;
        mainDuringRun = AfxGetMainWnd();
        dlg.DoModal();
        mainAfterRun = m_pMainWnd;
        return FALSE;
    }
    int ExitInstance() override
    {
        exited = true;
        return 0;
    }
    CWnd* mainDuringRun = nullptr;
    // Starts as a non-null marker that is never dereferenced, so a null found later proves that
    // InitInstance stored it.
    CWnd* mainAfterRun = reinterpret_cast<CWnd*>(1);
    bool exited = false;
};

TEST_F(FrameworkTest, AnApplicationWhoseInitInstanceRunsADialogEndsWhenItCloses)
{
    CTestApp app; // the newest application object is the program's
    m_host.Then([&] {
        EXPECT_EQ(GetWindowText(GetActiveWindow()), "Test");
        InputCloseRequest(GetActiveWindow());
    });
    // Writable arrays, since argv takes char pointers. The dot in the directory name checks that
    // only the file name loses its extension: "converter.bin" becomes "converter".
    char program[] = "/opt/tools.d/converter.bin";
    char argument[] = "--ignored";
    char* argv[] = {program, argument};
    EXPECT_EQ(AfxWinMain(2, argv), 0);
    EXPECT_EQ(app.m_pszAppName, "converter");
    EXPECT_NE(app.mainDuringRun, nullptr);
    EXPECT_EQ(app.mainAfterRun, nullptr); // cleared when its window was destroyed
    EXPECT_TRUE(app.exited);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST(ExecutableName, IsTheFileNameWithoutDirectoryOrExtension)
{
    // Covers both kinds of slash, a dot in a directory, which is not an extension, and a name with
    // two dots, which loses only the part after the last.
    EXPECT_EQ(ExecutableNameFromPath("/usr/bin/quantaro"), "quantaro");
    EXPECT_EQ(ExecutableNameFromPath("C:\\Tools\\Units.exe"), "Units");
    EXPECT_EQ(ExecutableNameFromPath("/home/a.b/quantaro"), "quantaro");
    EXPECT_EQ(ExecutableNameFromPath("./my.converter.bin"), "my.converter");
    EXPECT_EQ(ExecutableNameFromPath("quantaro"), "quantaro");
}

} // namespace
