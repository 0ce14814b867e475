// The real dialog under random user events: keys with Alt, Shift and Ctrl,
// characters, clicks, double clicks, drags and right clicks at random points
// of whatever windows are up, and time passing. After every event:
// - never two message boxes at once;
// - the value changes only to the number of a text the box held just before
//   or just after the event, or to 1 (Exit);
// - the result changes only to a number that the result box then shows;
// - the program ends only by Exit (IDOK) or Close (IDCANCEL), and leaves no
//   window and no timer behind.
// Reproducible: the events come from a fixed pseudo-random sequence. The
// number of events is QUANTARO_MONKEY_EVENTS (a short pass by default; run
// 100000 under the asan preset for the long one).

#include "exchange/number_text.h"
#include "platform/win/input.h"
#include "tests/window/converter_fixture.h"

#include <bit>
#include <random>

namespace {

class MonkeyTest : public ConverterTest {
public:
    std::mt19937 m_random{1215};
    int m_done = 0;
    int m_target = 0;
    std::string m_valueTextBefore;
    float m_valueBefore = 0;
    double m_resultBefore = 0;
    int m_runs = 0;

    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    std::vector<HWND> VisibleWindows() const
    {
        std::vector<HWND> windows;
        for (HWND h : TopLevelWindows())
            if (IsWindowVisible(h))
                windows.push_back(h);
        return windows;
    }

    void Check()
    {
        int boxes = 0;
        for (HWND h : VisibleWindows())
            boxes += GetWindowText(h) == "quantaro" ? 1 : 0;
        ASSERT_LE(boxes, 1) << "two message boxes at event " << m_done;
        if (!Dlg().m_hWnd)
            return;
        const float value = Dlg().m_fValue;
        if (std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(m_valueBefore)) {
            auto narrowed = [](const std::string& text) -> std::optional<float> {
                const auto number = ParseNumberText(std::string_view(text).substr(0, NUMBER_TEXT_MAX));
                return number ? std::optional<float>(NarrowToFloat(*number)) : std::nullopt;
            };
            const auto same = [value](std::optional<float> f) {
                return f && std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(value);
            };
            EXPECT_TRUE(same(narrowed(m_valueTextBefore)) || same(narrowed(Text(IDC_VALUE))) || value == 1.0f)
                << "value " << value << " from \"" << m_valueTextBefore << "\" / \"" << Text(IDC_VALUE) << "\" at event "
                << m_done;
        }
        if (std::bit_cast<std::uint64_t>(Dlg().m_dResult) != std::bit_cast<std::uint64_t>(m_resultBefore)) {
            EXPECT_EQ(FormatNumberText(Dlg().m_dResult, RESULT_PRECISION), Text(IDC_RESULT)) << "at event " << m_done;
        }
        m_valueTextBefore = Text(IDC_VALUE);
        m_valueBefore = Dlg().m_fValue;
        m_resultBefore = Dlg().m_dResult;
    }

    void RandomEvent()
    {
        static constexpr char kLetters[] = "adstivwouercxfh 0123456789";
        static constexpr char kTyped[] = "0123456789.+-eEdD x,#\t\x01\x7f\xe9\xa4";
        static constexpr UINT kKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_RIGHT, VK_UP,
                                         VK_DOWN, VK_F4, VK_DELETE, VK_HOME, VK_END, VK_F10, VK_MENU};
        switch (Pick(10)) {
        case 0:
        case 1: {
            const UINT key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
            if (Pick(4) == 0)
                m_host.PressShift(key);
            else
                m_host.Press(key, key == VK_RETURN ? '\r' : key == VK_TAB ? '\t' : key == VK_SPACE ? ' ' : 0);
            break;
        }
        case 2:
            m_host.PressAlt(kLetters[Pick(static_cast<int>(std::size(kLetters)) - 1)]);
            break;
        case 3:
            m_host.PressCtrl("acvxz"[Pick(5)]);
            break;
        case 4:
        case 5:
            // One change of the text an event, so that the value can be
            // traced to the text it came from.
            if (Pick(3) == 0)
                m_host.Press(VK_BACK, '\b');
            else
                m_host.Type(std::string(1, kTyped[Pick(static_cast<int>(std::size(kTyped)) - 1)]));
            break;
        case 6:
        case 7: {
            const std::vector<HWND> windows = VisibleWindows();
            if (windows.empty())
                break;
            const HWND top = windows[static_cast<std::size_t>(Pick(static_cast<int>(windows.size())))];
            RECT r;
            GetWindowRect(top, &r);
            const POINT p{Pick(std::max(1, r.Width())), Pick(std::max(1, r.Height()))};
            const POINT q{Pick(std::max(1, r.Width())), Pick(std::max(1, r.Height()))};
            InputMouseMove(top, p);
            switch (Pick(4)) {
            case 0: // click
                InputMouseButton(top, p, MouseButton::Left, true);
                InputMouseButton(top, p, MouseButton::Left, false);
                break;
            case 1: // double click
                for (int i = 0; i < 2; ++i) {
                    InputMouseButton(top, p, MouseButton::Left, true);
                    InputMouseButton(top, p, MouseButton::Left, false);
                }
                break;
            case 2: // drag
                InputMouseButton(top, p, MouseButton::Left, true);
                InputMouseMove(top, q);
                InputMouseButton(top, q, MouseButton::Left, false);
                break;
            case 3:
                InputMouseButton(top, p, MouseButton::Right, true);
                InputMouseButton(top, p, MouseButton::Right, false);
                break;
            }
            break;
        }
        case 8:
            if (Pick(3) == 0)
                m_host.SetClipboardText(std::to_string(Pick(100000)) + (Pick(2) ? "e5" : ".25"));
            else
                m_host.ClearClipboard();
            break;
        case 9:
            m_host.Wait(Pick(1200));
            break;
        }
    }

    void Next()
    {
        Check();
        if (HasFatalFailure() || m_done >= m_target) {
            ResetWindowing(); // ends every loop at once
            PostQuitMessage(0);
            return;
        }
        ++m_done;
        RandomEvent();
        Step([this] { Next(); });
    }
};

TEST_F(MonkeyTest, RandomEventsKeepTheConvertersPromises)
{
    const char* configured = std::getenv("QUANTARO_MONKEY_EVENTS");
    m_target = configured ? std::atoi(configured) : 3000;
    while (m_done < m_target && !HasFatalFailure()) {
        m_dialog.emplace(&ShowAboutBox);
        m_valueTextBefore = "0";
        m_valueBefore = 0;
        m_resultBefore = 0;
        Step([this] { Next(); });
        m_app.m_pMainWnd = &Dlg();
        const INT_PTR result = Dlg().DoModal();
        m_host.ClearScript();
        ++m_runs;
        if (m_done < m_target) {
            EXPECT_TRUE(result == IDOK || result == IDCANCEL) << result;
        }
        EXPECT_TRUE(TopLevelWindows().empty());
        EXPECT_FALSE(NextTimerDue().has_value()) << "a timer outlived its window";
        ResetWindowing();
    }
    std::printf("%d events over %d runs of the dialog\n", m_done, m_runs);
}

} // namespace
