// Enter and Escape in the main window, in a dropped list and in the About
// box; the About box from both of its entries; tooltips; the minimized
// window's icon.

#include "platform/paint/icon.h"
#include "platform/win/icons.h"
#include "platform/win/menu.h"
#include "platform/win/menu_loop.h"
#include "platform/win/paint.h"
#include "resources/app_icon.h"
#include "tests/window/converter_fixture.h"

namespace {

// Sets up 60 minutes to hours without calculating, so that the result box tells what Enter did: it
// must stay "0" after Enter in the value box and change after Enter on the focused Calculate
// button. In between, the same keys are tried on a dropped list.
TEST_F(ConverterTest, EnterAndEscapeDoNothingInTheMainWindowButEnterClicksAFocusedButton)
{
    // Time comes first because the two indices below count rows of the time units.
    Step([this] { m_host.Click(Item(IDC_TIME)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 2); // Minutes
    ChooseUnitByMouse(IDC_TO_UNIT, 1);   // Hours
    PasteValue("60");
    Step([this] {
        m_host.Press(VK_RETURN); // in the value box: the OK command, which does nothing
        m_host.Press(VK_ESCAPE);
    });
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "0");
        EXPECT_EQ(GetFocus(), Item(IDC_VALUE));
        m_host.Click(Item(IDC_FROM_UNIT)); // dropped: Escape is swallowed before the list sees it
    });
    // Two presses, so that a first Escape that was merely swallowed and a second that closed the
    // list or the dialog would be noticed too.
    Step([this] {
        m_host.Press(VK_ESCAPE);
        m_host.Press(VK_ESCAPE);
    });
    Step([this] {
        EXPECT_NE(SendMessage(Item(IDC_FROM_UNIT), CB_GETDROPPEDSTATE), 0);
        // Opening the list refilled it, so the highlight starts above the first row: three Downs
        // go to rows 0, 1 and 2, and row 2 is Minutes.
        m_host.Press(VK_DOWN);
        m_host.Press(VK_DOWN);
        m_host.Press(VK_DOWN);
        m_host.Press(VK_RETURN); // closes the list and chooses, the dialog stays
    });
    Step([this] {
        EXPECT_EQ(SendMessage(Item(IDC_FROM_UNIT), CB_GETDROPPEDSTATE), 0);
        EXPECT_EQ(Text(IDC_FROM_UNIT), "Minutes");
        // The focus is set directly; a click on the button would already calculate and prove
        // nothing about Enter.
        SetFocus(Item(IDC_CALCULATE));
        m_host.Press(VK_RETURN);
    });
    // The program's own figure for 60 minutes in hours, which is not exactly 1; the test pins it
    // digit by digit.
    Step([this] { EXPECT_EQ(Text(IDC_RESULT), "1.00000005215406"); });
    // Run() adds a closing step behind the script and clears m_closedByScript there. False
    // therefore means that the dialog was still open after the Enters and Escapes above, and
    // IDCANCEL comes from that closing step.
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_FALSE(m_closedByScript);
}

TEST_F(ConverterTest, TheAboutBoxOpensFromBothEntriesAndClosesBackToTheSameState)
{
    struct Entry {
        const char* name;
        std::vector<std::function<void(ConverterTest&)>> open;
    };
    const Entry entries[] = {
        {"Help > About", {[](ConverterTest& t) { t.m_host.PressAlt('h'); }, [](ConverterTest& t) { t.m_host.Type("a"); }}},
        {"system menu", {[](ConverterTest& t) { t.m_host.PressAlt(' '); }, [](ConverterTest& t) { t.m_host.Type("a"); }}},
        {"a system command of 16 to 31",
         {[](ConverterTest& t) { PostMessage(t.Dlg().m_hWnd, WM_SYSCOMMAND, 31, 0); }}},
    };
    for (const Entry& entry : entries) {
        for (UINT closeKey : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE(std::string(entry.name) + (closeKey == VK_RETURN ? " / Enter" : " / Escape"));
            m_host.SetWallTime(9 * 3600 + 5 * 60 + 6);
            m_dialog.emplace(&ShowAboutBox);
            PasteValue("42");
            Step([this] { m_host.PressAlt('e'); });
            for (const auto& step : entry.open)
                Step([this, step] { step(*this); });
            m_host.Wait(2000);
            Step([this, closeKey] {
                const HWND about = GetActiveWindow();
                EXPECT_EQ(GetWindowText(about), "About Quantaro");
                EXPECT_EQ(GetWindow(about, GW_OWNER), Dlg().m_hWnd);
                EXPECT_FALSE(IsWindowEnabled(Dlg().m_hWnd));
                EXPECT_EQ(GetFocus(), GetDlgItem(about, IDOK));
                EXPECT_EQ(Text(IDC_CLOCK), "09:05:08"); // the clock goes on meanwhile
                m_host.Press(closeKey);
            });
            Step([this] {
                EXPECT_EQ(GetActiveWindow(), Dlg().m_hWnd);
                EXPECT_TRUE(IsWindowEnabled(Dlg().m_hWnd));
                EXPECT_EQ(GetFocus(), Item(IDC_VALUE));
                EXPECT_EQ(Text(IDC_VALUE), "42");
            });
            Run();
        }
    }
}

// The keyboard's menu with the pointer resting outside the window: a menu
// that opens takes the pointer, and the display then reports it where it
// rests, outside the menu. That is no move of the user's: the item that Down
// lit stays lit and Enter chooses it, whatever was opened and closed before.
TEST_F(ConverterTest, TheKeyboardsMenuKeepsItsHighlightWhileThePointerRestsOutside)
{
    const std::vector<std::vector<UINT>> before = {{}, {VK_F10, VK_ESCAPE}};
    for (const std::vector<UINT>& keys : before) {
        SCOPED_TRACE(keys.empty() ? "Alt first" : "F10, Escape, then Alt");
        m_dialog.emplace(&ShowAboutBox);
        Step([this, &keys] {
            m_host.MoveTo(Dlg().m_hWnd);
            InputMouseLeave();
            for (const UINT key : keys)
                m_host.Press(key);
            m_host.Press(VK_MENU);
            m_host.Press(VK_RIGHT);
            m_host.Press(VK_DOWN);
        });
        Step([this] {
            const HWND popup = GetCapture();
            ASSERT_EQ(GetClassName(popup), kPopupMenuClassName);
            RECT window, menu;
            GetWindowRect(Dlg().m_hWnd, &window);
            GetWindowRect(popup, &menu);
            const POINT rest{window.left - 30, window.top - 20};
            InputMouseMove(popup, {rest.x - menu.left, rest.y - menu.top});
        });
        Step([this] {
            const auto* menu = WindowExtraOf<PopupMenuState>(GetCapture());
            ASSERT_TRUE(menu);
            EXPECT_EQ(GetMenuString(menu->menu, static_cast<UINT>(menu->hot), MF_BYPOSITION), "&About");
            m_host.Press(VK_RETURN);
        });
        Step([this] {
            EXPECT_EQ(GetWindowText(GetActiveWindow()), "About Quantaro");
            m_host.Press(VK_ESCAPE);
        });
        Run();
    }
}

// Alt+Space on a desktop whose window manager binds it: the program sees
// Alt go down, but the press of Space, or the keyboard itself for a while,
// goes to the desktop. That Alt was not pressed alone: the menu bar stays
// dark, and the Down and Enter that follow (which in the bar would choose
// Exit) go to the window as usual.
TEST_F(ConverterTest, AnAltThatTheDesktopTookForItsOwnBindingLightsNoMenu)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessHost&)> keys;
    };
    const Case cases[] = {
        {"Space's release before Alt's",
         [](HeadlessHost& h) {
             h.KeyDown(VK_MENU);
             h.KeyUp(VK_SPACE);
             h.KeyUp(VK_MENU);
         }},
        {"Alt let go first",
         [](HeadlessHost& h) {
             h.KeyDown(VK_MENU);
             h.KeyUp(VK_MENU);
             h.KeyUp(VK_SPACE);
         }},
        {"the keyboard taken by the desktop meanwhile",
         [](HeadlessHost& h) {
             h.KeyDown(VK_MENU);
             InputKeyboardLeft();
             h.KeyUp(VK_MENU);
         }},
        {"the keyboard back after Alt was let go elsewhere",
         [](HeadlessHost& h) {
             h.KeyDown(VK_MENU);
             InputKeyboardLeft();
             h.Press('H', 'h'); // a plain h: no Alt is held any more
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.emplace(&ShowAboutBox);
        Step([this, &c] { c.keys(m_host); });
        Step([this] {
            EXPECT_EQ(MenuBarHighlight(Dlg().m_hWnd), -1);
            EXPECT_EQ(GetCapture(), nullptr);
            m_host.Press(VK_DOWN);
            m_host.Press(VK_RETURN);
        });
        Step([this] {
            EXPECT_EQ(MenuBarHighlight(Dlg().m_hWnd), -1);
            EXPECT_EQ(GetActiveWindow(), Dlg().m_hWnd);
        });
        Run();
        EXPECT_FALSE(m_closedByScript);
    }
}

TEST_F(ConverterTest, AltWithAnArrowOnAUnitListUsesTheAltAndLeavesTheMenuBarAlone)
{
    struct Case {
        const char* name;
        std::vector<UINT> keysBeforeAlt;
        UINT altArrow;
        bool droppedAfter;
    };
    const Case cases[] = {
        {"Alt+Down opens the list", {}, VK_DOWN, true},
        {"F4 then Alt+Up closes it", {VK_F4}, VK_UP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.emplace(&ShowAboutBox);
        Step([this, &c] {
            ASSERT_EQ(GetFocus(), Item(IDC_FROM_UNIT));
            for (UINT key : c.keysBeforeAlt)
                m_host.Press(key);
            m_host.KeyDown(VK_MENU);
            m_host.Press(c.altArrow);
            m_host.KeyUp(VK_MENU);
        });
        Step([this, &c] {
            EXPECT_EQ(MenuBarHighlight(Dlg().m_hWnd), -1);
            EXPECT_EQ(SendMessage(Item(IDC_FROM_UNIT), CB_GETDROPPEDSTATE) != 0, c.droppedAfter);
            m_host.Press(VK_DOWN); // the list's, not the menu bar's
        });
        Step([this, &c] {
            EXPECT_EQ(MenuBarHighlight(Dlg().m_hWnd), -1);
            EXPECT_EQ(Text(IDC_FROM_UNIT), "Acres");
            EXPECT_EQ(SendMessage(Item(IDC_FROM_UNIT), CB_GETDROPPEDSTATE) != 0, c.droppedAfter);
        });
        Run();
    }
}

TEST_F(ConverterTest, ThePointerTakesTheShapeOfWhatItIsOver)
{
    // `at` is a function because the points can be worked out only once the dialog has its window,
    // that is, while the script runs.
    struct Case {
        const char* name;
        std::function<POINT(HWND)> at; // a point of the main window, frame included
        CursorShape shape;
    };
    // Both rectangles are in screen coordinates; their difference is the control's place within
    // the window, and 4 more pixels lead inside the control.
    auto inItem = [this](int id) {
        return [this, id](HWND main) {
            RECT item, window;
            GetWindowRect(Item(id), &item);
            GetWindowRect(main, &window);
            return POINT{item.left - window.left + 4, item.top - window.top + 4};
        };
    };
    // Fractions of the window's size, with 1 meaning the last pixel inside it: in a width of 200,
    // 1 gives 199 and 0.5 gives 99.
    auto inWindow = [](double fx, double fy) {
        return [fx, fy](HWND main) {
            RECT window;
            GetWindowRect(main, &window);
            return POINT{static_cast<int>(fx * (window.Width() - 1)), static_cast<int>(fy * (window.Height() - 1))};
        };
    };
    const Case cases[] = {
        {"the value box", inItem(IDC_VALUE), CursorShape::IBeam},
        {"the read-only result box", inItem(IDC_RESULT), CursorShape::IBeam},
        {"a button", inItem(IDC_CALCULATE), CursorShape::Arrow},
        {"a unit list", inItem(IDC_FROM_UNIT), CursorShape::Arrow},
        {"a label", inItem(IDC_VALUE_LABEL), CursorShape::Arrow},
        {"the left edge", inWindow(0, 0.5), CursorShape::SizeWE},
        {"the right edge", inWindow(1, 0.5), CursorShape::SizeWE},
        {"the bottom edge", inWindow(0.5, 1), CursorShape::SizeNS},
        {"the top edge", inWindow(0.5, 0), CursorShape::SizeNS},
        {"the bottom right corner", inWindow(1, 1), CursorShape::SizeNWSE},
        {"the top right corner", inWindow(1, 0), CursorShape::SizeNESW},
        {"the caption", [](HWND main) {
             const RECT caption = LayoutNonClient(main).caption;
             return POINT{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
         }, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        // The steps hold references to the cases; that works because Run() below finishes before
        // `cases` goes out of scope.
        Step([this, &c] {
            SCOPED_TRACE(c.name);
            InputMouseMove(Dlg().m_hWnd, c.at(Dlg().m_hWnd));
            EXPECT_EQ(m_host.Cursor(), c.shape);
        });
    }
    // Under a modal box the main window takes no input: the arrow everywhere.
    Step([this] { m_host.PressAlt('h'); });
    Step([this] { m_host.Type("a"); });
    // The same point gave an IBeam in the first case, so the arrow here is due to the open box.
    // Escape closes it before Run()'s last step asks the main window to close.
    Step([this, inItem] {
        InputMouseMove(Dlg().m_hWnd, inItem(IDC_VALUE)(Dlg().m_hWnd));
        EXPECT_EQ(m_host.Cursor(), CursorShape::Arrow);
        m_host.Press(VK_ESCAPE);
    });
    Run();
}

TEST_F(ConverterTest, AModalBoxOpenedWhileATipShowsBelongsToTheMainWindow)
{
    struct Case {
        const char* name;
        int restOn;
        char key; // with Alt; the About box then needs an A
        const char* caption;
    };
    const Case cases[] = {
        {"About box", IDC_AREA, 'h', "About Quantaro"},
        {"message box", IDC_CALCULATE, 'c', "quantaro"}, // the value 0 is out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.emplace(&ShowAboutBox);
        Step([this, &c] {
            m_host.MoveTo(Dlg().m_hWnd, POINT{1, 1});
            m_host.MoveTo(Item(c.restOn), POINT{3, 3});
        });
        m_host.Wait(700);
        Step([this, &c] {
            ASSERT_TRUE(WindowExtraOf<ToolTipState>(Dlg().m_ToolTip.m_hWnd)->visible);
            m_host.PressAlt(c.key);
        });
        if (c.key == 'h')
            Step([this] { m_host.Type("a"); });
        Step([this, &c] {
            const HWND box = GetActiveWindow();
            ASSERT_EQ(GetWindowText(box), c.caption);
            EXPECT_EQ(GetWindow(box, GW_OWNER), Dlg().m_hWnd);
            EXPECT_FALSE(IsWindowEnabled(Dlg().m_hWnd));
            RECT main, over;
            GetWindowRect(Dlg().m_hWnd, &main);
            GetWindowRect(box, &over);
            EXPECT_NEAR((over.left + over.right) / 2, (main.left + main.right) / 2, 1);
            EXPECT_NEAR((over.top + over.bottom) / 2, (main.top + main.bottom) / 2, 1);
            // A click on the main window brings the box forward and checks nothing.
            m_host.Click(Item(IDC_WEIGHT));
        });
        Step([this, &c] {
            EXPECT_FALSE(Checked(IDC_WEIGHT));
            EXPECT_EQ(GetWindowText(GetActiveWindow()), c.caption);
            m_host.Press(VK_ESCAPE);
        });
        Step([this] {
            EXPECT_EQ(GetActiveWindow(), Dlg().m_hWnd);
            EXPECT_TRUE(IsWindowEnabled(Dlg().m_hWnd));
        });
        Run();
    }
}

TEST_F(ConverterTest, StandardSystemCommandsDoNotOpenTheAboutBox)
{
    Step([this] { PostMessage(Dlg().m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    // A minimized window stays the active one here; an About box would have become active in its
    // place.
    Step([this] {
        EXPECT_TRUE(IsIconic(Dlg().m_hWnd));
        EXPECT_EQ(GetActiveWindow(), Dlg().m_hWnd);
    });
    Run();
}

TEST_F(ConverterTest, EachOfTheTwelveInputControlsShowsItsTipAndNothingElseDoes)
{
    struct Case {
        int control;
        const char* tip; // nullptr: none
    };
    // The twelve input controls with their tips, then four others that must show none.
    const Case cases[] = {
        {IDC_CALCULATE, "Perform the conversion"}, {IDC_VALUE, "Number of units to convert"},
        {IDC_RESULT, "Conversion result"},         {IDC_FROM_UNIT, "Unit to convert from"},
        {IDC_TO_UNIT, "Unit to convert to"},       {IDC_AREA, "Area units"},
        {IDC_DISTANCE, "Distance units"},          {IDC_SPEED, "Speed units"},
        {IDC_TEMPERATURE, "Temperature units"},    {IDC_TIME, "Time units"},
        {IDC_VOLUME, "Volume units"},              {IDC_WEIGHT, "Weight units"},
        {IDC_EXIT, nullptr},                       {IDC_FROM_LABEL, nullptr},
        {IDC_UNITS_GROUP, nullptr},                {IDC_CLOCK, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Step([this, &c] {
            // Move on to the control (from off it), rest there past the delay.
            m_host.MoveTo(Dlg().m_hWnd, POINT{1, 1});
            m_host.MoveTo(Item(c.control), POINT{3, 3});
        });
        m_host.Wait(700);
        Step([this, &c] {
            // One tooltip window serves all the controls, so a tip left over from the control
            // before would be found here as well; its text in the failure output tells whose it
            // was.
            const auto* tip = WindowExtraOf<ToolTipState>(Dlg().m_ToolTip.m_hWnd);
            ASSERT_TRUE(tip);
            if (c.tip) {
                EXPECT_TRUE(tip->visible);
                EXPECT_EQ(tip->text, c.tip);
            } else {
                EXPECT_FALSE(tip->visible) << tip->text;
            }
        });
    }
    Run();
}

// Follows the activation from the main window to the About box, back, away to another program and
// back again, resting the pointer on a control with a tip each time except on the first return.
TEST_F(ConverterTest, NoTipShowsWhileAnotherWindowIsActiveAndOneCaptionLooksActive)
{
    Step([this] {
        EXPECT_TRUE(CaptionLooksActive(Dlg().m_hWnd));
        m_host.PressAlt('h');
    });
    Step([this] { m_host.Type("a"); });
    Step([this] {
        // The About box is active; the pointer rests on Calculate beneath it.
        const HWND about = GetActiveWindow();
        EXPECT_TRUE(CaptionLooksActive(about));
        EXPECT_FALSE(CaptionLooksActive(Dlg().m_hWnd));
        // Calculate does have a tip, so its absence after the wait is due to the About box being
        // active.
        m_host.MoveTo(Item(IDC_CALCULATE), POINT{3, 3});
    });
    m_host.Wait(700);
    Step([this] {
        EXPECT_FALSE(WindowExtraOf<ToolTipState>(Dlg().m_ToolTip.m_hWnd)->visible);
        m_host.Press(VK_ESCAPE);
    });
    Step([this] {
        EXPECT_TRUE(CaptionLooksActive(Dlg().m_hWnd));
        // Puts the focus in the value box, which must have it again after the switch to another
        // program and back.
        m_host.PressAlt('e');
    });
    Step([this] {
        // Another program comes forward: no caption of ours is active, no tip shows.
        InputDeactivate();
        m_host.MoveTo(Item(IDC_AREA), POINT{3, 3});
    });
    m_host.Wait(700);
    Step([this] {
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_FALSE(CaptionLooksActive(Dlg().m_hWnd));
        EXPECT_FALSE(WindowExtraOf<ToolTipState>(Dlg().m_ToolTip.m_hWnd)->visible);
        // Back to the converter: the focus where it was, and tips again.
        InputActivate(Dlg().m_hWnd);
        // The pointer has been resting on Area since before the switch; it has to leave and come
        // back to start a new delay.
        m_host.MoveTo(Dlg().m_hWnd, POINT{1, 1});
        m_host.MoveTo(Item(IDC_AREA), POINT{3, 3});
    });
    m_host.Wait(700);
    Step([this] {
        EXPECT_TRUE(CaptionLooksActive(Dlg().m_hWnd));
        EXPECT_EQ(GetFocus(), Item(IDC_VALUE));
        EXPECT_TRUE(WindowExtraOf<ToolTipState>(Dlg().m_ToolTip.m_hWnd)->visible);
    });
    Run();
}

TEST_F(ConverterTest, TheMinimizedWindowDrawsItsIconCentredInTheClientArea)
{
    Step([this] { InputMinimize(Dlg().m_hWnd); });
    Step([this] {
        ASSERT_TRUE(IsIconic(Dlg().m_hWnd));
        // Forces a complete repaint now, so that the surface read below shows the minimized look.
        InvalidateRect(Dlg().m_hWnd, nullptr, TRUE);
        UpdateAllWindows();
        RECT client;
        GetClientRect(Dlg().m_hWnd, &client);
        // The + 1 rounds an odd remainder up: a client width of 101 leaves 69, and (69 + 1) / 2
        // puts the icon at 35.
        const int x = (client.right - 32 + 1) / 2;
        const int y = (client.bottom - 32 + 1) / 2;
        // The surface covers the whole window with its frame, so the icon's place needs the offset
        // of the client area from the window's corner.
        POINT origin{0, 0};
        ClientToScreen(Dlg().m_hWnd, &origin);
        RECT window;
        GetWindowRect(Dlg().m_hWnd, &window);
        const Framebuffer* surface = WindowSurface(Dlg().m_hWnd);
        ASSERT_TRUE(surface);
        // Every opaque pixel of the icon is where the formula puts it.
        const Icon& icon = AppIconLarge();
        int compared = 0;
        for (int iy = 0; iy < 32; ++iy)
            for (int ix = 0; ix < 32; ++ix) {
                const Color want = icon.Pixels().At(ix, iy);
                // A pixel that is not fully opaque lets the background through, so its colour on
                // the surface need not equal the icon's.
                if (want.a != 255)
                    continue;
                const Color got = surface->At(origin.x - window.left + x + ix, origin.y - window.top + y + iy);
                EXPECT_EQ(got, want) << ix << "," << iy;
                ++compared;
            }
        // Makes sure that the loop really compared something; an icon with hardly an opaque pixel
        // among its 1024 would otherwise pass.
        EXPECT_GT(compared, 100);
        EXPECT_EQ(SendMessage(Dlg().m_hWnd, WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(Dlg().m_hIcon));
    });
    Run();
}

} // namespace
