// A listener outside the program that hears of keys first: the keys it
// holds wait in the queue with all input behind them, while the rest of the
// program goes on; they reach the program in their order once it decides,
// or never if it keeps them.

#include "platform/win/key_listener.h"

#include "tests/platform/test_dialog.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: g_log.push_back("down " + std::to_string(wParam)); return 0;
    case WM_KEYUP: g_log.push_back("up " + std::to_string(wParam)); return 0;
    case WM_CHAR: g_log.push_back(std::string("char ") + static_cast<char>(wParam)); return 0;
    case WM_TIMER: g_log.push_back("timer"); return 0;
    case WM_USER: g_log.push_back("posted"); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Holds every key it is told of, and keeps what it heard; with
// `decideAtOnce` it keeps Insert for itself while it is told, as a reader
// keeps its own key, and lets every other key go on.
struct Listener {
    std::vector<HeardKey> heard;
    bool decideAtOnce = false;

    static bool Hear(const HeardKey& key, void* self)
    {
        auto* listener = static_cast<Listener*>(self);
        listener->heard.push_back(key);
        if (listener->decideAtOnce)
            ReleaseKey(key.serial, key.virtualKey != VK_INSERT);
        return true;
    }
};

class KeyListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWindowClass("KeyLogging", LoggingProc);
        m_window = CreateWindowEx(0, "KeyLogging", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0);
        SetFocus(m_window);
        m_host.PumpUntilIdle();
        g_log.clear();
        SetKeyListener(&Listener::Hear, &m_listener);
    }
    void TearDown() override
    {
        SetKeyListener(nullptr, nullptr);
        ResetWindowing();
    }

    HeadlessHost m_host;
    HWND m_window = nullptr;
    Listener m_listener;
};

TEST_F(KeyListenerTest, HeldKeysWaitWithTheInputBehindThemWhileTheRestGoesOn)
{
    const DesktopKey tab{23, 0xFF09, 0, "Tab", false};
    InputKeyDown(VK_TAB, '\t', tab);
    InputKeyUp(VK_TAB, tab);
    InputCharacter('x');
    PostMessage(m_window, WM_USER);
    SetTimer(m_window, 1, 100, nullptr);
    m_host.AdvanceTime(100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"posted", "timer"}));
    ASSERT_EQ(m_listener.heard.size(), 2u);
    EXPECT_TRUE(m_listener.heard[0].down);
    EXPECT_FALSE(m_listener.heard[1].down);
    EXPECT_EQ(m_listener.heard[0].virtualKey, UINT{VK_TAB});
    EXPECT_EQ(m_listener.heard[0].desktop, tab);
    EXPECT_NE(m_listener.heard[0].serial, m_listener.heard[1].serial);

    // Decided the other way round: the release waits for its press.
    g_log.clear();
    ReleaseKey(m_listener.heard[1].serial, true);
    m_host.PumpUntilIdle();
    EXPECT_TRUE(g_log.empty());
    ReleaseKey(m_listener.heard[0].serial, true);
    m_host.PumpUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"down 9", "char \t", "up 9", "char x"}));
}

TEST_F(KeyListenerTest, AKeyTheListenerKeepsNeverReachesTheProgram)
{
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "decided while it is told" : "decided later");
        m_listener = {};
        m_listener.decideAtOnce = atOnce;
        g_log.clear();
        m_host.Press(VK_INSERT);
        m_host.Press('A', 'a');
        ASSERT_EQ(m_listener.heard.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            ReleaseKey(m_listener.heard[i].serial, i >= 2);
        // A decision on a key that is no longer held changes nothing.
        ReleaseKey(m_listener.heard[3].serial, false);
        m_host.PumpUntilIdle();
        EXPECT_EQ(g_log, (std::vector<std::string>{"down 65", "char a", "up 65"}));
    }
}

TEST_F(KeyListenerTest, TheKeysOfAListenerThatGoesReachTheProgram)
{
    m_host.Press('A', 'a');
    m_host.PumpUntilIdle();
    EXPECT_TRUE(g_log.empty());
    SetKeyListener(nullptr, nullptr);
    m_host.Press('B', 'b');
    m_host.PumpUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"down 65", "char a", "up 65", "down 66", "char b", "up 66"}));
    EXPECT_EQ(m_listener.heard.size(), 2u);
}

} // namespace
