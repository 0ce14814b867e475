#pragma once

// The converter as a user drives it: the real dialog, run modally through
// the headless host with a script of steps on a virtual clock.

#include "app/about_dlg.h"
#include "app/units_app.h"
#include "platform/controls/standard_classes.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/dialog.h"
#include "platform/headless/headless_host.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/system_colors.h"
#include "platform/win/message.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "window/units_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConverterTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The clock shows local time; the tests fix it to UTC.
#if defined(_WIN32)
        _putenv_s("TZ", "UTC");
        _tzset();
#else
        setenv("TZ", "UTC", 1);
        tzset();
#endif
        RegisterStandardClasses();
        SetResourceModule(&ProgramResources());
        m_app.m_pszAppName = "quantaro";
        m_host.SetWallTime(9 * 3600 + 5 * 60 + 6); // 1970-01-01 09:05:06 UTC
        // Constructed as the program does, once the resources are there.
        m_dialog.emplace(&ShowAboutBox);
    }
    void TearDown() override
    {
        SetResourceModule(nullptr);
        ResetWindowing();
    }

    // Queues a step; it runs when the program next waits for input.
    void Step(std::function<void()> step) { m_host.Then(std::move(step)); }

    // Runs the dialog through the queued steps. If the script leaves it
    // open, the dialog is closed as the title bar's close button would;
    // m_closedByScript tells whether the script's own steps ended it.
    INT_PTR Run()
    {
        m_host.Then([this] {
            m_closedByScript = false;
            InputCloseRequest(Dlg().m_hWnd);
        });
        m_closedByScript = true;
        m_app.m_pMainWnd = &Dlg();
        const INT_PTR result = Dlg().DoModal();
        EXPECT_FALSE(m_host.RanOutOfScript());
        m_host.ClearScript();
        return result;
    }

    CUnitsDlg& Dlg() { return *m_dialog; }
    const CUnitsDlg& Dlg() const { return *m_dialog; }
    HWND Item(int id) const { return GetDlgItem(Dlg().m_hWnd, id); }
    std::string Text(int id) const { return GetWindowText(Item(id)); }
    bool Checked(int id) const { return SendMessage(Item(id), BM_GETCHECK) == BST_CHECKED; }
    int Selection(int combo) const { return static_cast<int>(SendMessage(Item(combo), CB_GETCURSEL)); }
    int Count(int combo) const { return static_cast<int>(SendMessage(Item(combo), CB_GETCOUNT)); }
    std::vector<std::string> Items(int combo) const
    {
        const auto* state = WindowExtraOf<ComboBoxState>(Item(combo));
        return state ? state->items : std::vector<std::string>{};
    }
    std::pair<int, int> Selected(int edit) const
    {
        DWORD start = 0, end = 0;
        SendMessage(Item(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    // Whether the window's caption is drawn in the active colours, read off
    // the first pixel of its caption bar.
    static bool CaptionLooksActive(HWND hwnd)
    {
        const Framebuffer* surface = WindowSurface(hwnd);
        if (!surface)
            return false;
        const NonClientLayout layout = LayoutNonClient(hwnd);
        return surface->At(layout.caption.left, layout.caption.top) == SystemColor::ActiveCaption;
    }

    // The message box that is up now, if any.
    static bool MessageBoxUp()
    {
        const HWND active = GetActiveWindow();
        return active && GetWindowText(active) == "quantaro";
    }
    static std::string MessageText()
    {
        for (HWND c = GetWindow(GetActiveWindow(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetClassName(c) == "Static" && (GetStyle(c) & SS_NOPREFIX))
                return GetWindowText(c);
        return "(no message box)";
    }
    // A step that expects a message box with `text`, records it and closes it.
    void ExpectMessage(const std::string& text)
    {
        Step([this, text] {
            EXPECT_EQ(MessageText(), text);
            ++m_messages;
            m_host.Press(VK_RETURN);
        });
    }

    // Picks unit `index` of a list with the mouse: a click opens it (the
    // dialog refills it), a click on the row chooses.
    void ChooseUnitByMouse(int combo, int index)
    {
        Step([this, combo] { m_host.Click(Item(combo)); });
        Step([this, combo, index] {
            const auto* state = WindowExtraOf<ComboBoxState>(Item(combo));
            ASSERT_TRUE(state && state->dropped);
            const auto topIndex = static_cast<int>(SendMessage(state->list, LB_GETTOPINDEX));
            const POINT row{10, (index - topIndex) * state->fontHeight + state->fontHeight / 2 + 1};
            m_host.MoveTo(state->list, row);
            m_host.Click(state->list, row);
        });
    }
    // Replaces the value box's text in one change, as a paste does (an empty
    // text by deleting the selection).
    void PasteValue(const std::string& text)
    {
        Step([this, text] {
            m_host.PressAlt('e'); // the label's mnemonic focuses the box, all text selected
            if (text.empty()) {
                m_host.Press(VK_DELETE);
                return;
            }
            m_host.SetClipboardText(text);
            m_host.PressCtrl('v');
        });
    }

    HeadlessHost m_host;
    CUnitsApp m_app;
    std::optional<CUnitsDlg> m_dialog;
    int m_messages = 0;
    bool m_closedByScript = false;
};
