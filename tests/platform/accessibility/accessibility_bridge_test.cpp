// The bridge against a session bus that the test plays: it asks for the
// session's setting, follows it, and when a peer does not answer or gives
// an address that leads nowhere it asks once for each time the setting is
// told, never in a loop, while the program goes on. On an accessibility bus
// that the test plays too, a rogue peer's message too long to take costs
// the bridge nothing, and a connection lost is joined again by itself.

#include "platform/accessibility/accessibility_bridge.h"

#include "platform/controls/standard_classes.h"
#include "platform/dialog/message_box.h"
#include "platform/headless/headless_host.h"
#include "tests/platform/accessibility/fake_bus.h"
#include "tests/platform/every_control_dialog.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

INT_PTR Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// Puts an environment variable back as it was when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~SavedVariable()
    {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

class AccessibilityBridgeTest : public ::testing::Test {
protected:
    static int Listen(const std::string& path)
    {
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
        EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        EXPECT_EQ(listen(listener, 4), 0);
        return listener;
    }

    void SetUp() override
    {
        char directory[] = "/tmp/quantaro-bridge-XXXXXX";
        ASSERT_TRUE(mkdtemp(directory));
        m_directory = directory;
        const std::string path = m_directory + "/bus";
        m_listener = Listen(path);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
        unsetenv("NO_AT_BRIDGE");

        RegisterStandardClasses();
        SetResourceModule(&every_control::kResources);
        m_dialog = CreateDialogIndirectParam(every_control::Template(), nullptr, Proc, 0);
        ASSERT_TRUE(m_dialog);
    }
    void TearDown() override
    {
        m_bus.reset();
        ResetWindowing();
        SetResourceModule(nullptr);
        close(m_listener);
        unlink((m_directory + "/bus").c_str());
        unlink((m_directory + "/a11y").c_str());
        rmdir(m_directory.c_str());
    }

    // The bridge, connected to the test's bus.
    std::unique_ptr<AccessibilityBridge> Start()
    {
        std::unique_ptr<AccessibilityBridge> bridge = AccessibilityBridge::Start("every");
        EXPECT_TRUE(bridge);
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        EXPECT_GE(connection, 0);
        m_bus.emplace(connection);
        return bridge;
    }

    // The dictionary of org.a11y.Status, as GetAll answers it and
    // PropertiesChanged tells it: the desktop's switch, and whether a
    // screen reader runs.
    static void WriteStatus(DBusWriter& w, bool enabled, bool screenReader = false)
    {
        const auto all = w.BeginArray(8);
        for (const auto& [name, value] : {std::pair{"IsEnabled", enabled}, std::pair{"ScreenReaderEnabled", screenReader}}) {
            w.BeginStruct();
            w.String(name);
            w.BeginVariant("b");
            w.Boolean(value);
        }
        w.EndArray(all);
    }
    void AnswerStatus(const DBusMessage& getAll, bool enabled, bool screenReader)
    {
        DBusWriter w;
        WriteStatus(w, enabled, screenReader);
        m_bus->Reply(getAll, "a{sv}", std::move(w));
    }
    void SendStatusChanged(bool on)
    {
        DBusMessage changed = DBusMessage::Signal("/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged");
        changed.serial = m_bus->NextSerial();
        changed.sender = "org.a11y.Bus";
        DBusWriter w;
        w.String("org.a11y.Status");
        WriteStatus(w, on);
        w.EndArray(w.BeginArray(4));
        changed.SetBody("sa{sv}as", std::move(w));
        m_bus->Write(changed);
    }

    HeadlessHost m_host;
    SavedVariable m_savedAddress{"DBUS_SESSION_BUS_ADDRESS"};
    SavedVariable m_savedSwitch{"NO_AT_BRIDGE"};
    std::string m_directory;
    int m_listener = -1;
    std::optional<FakeBus> m_bus;
    HWND m_dialog = nullptr;
};

TEST_F(AccessibilityBridgeTest, WithoutASessionBusThereIsNoBridge)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quantaro/bus", 1);
    EXPECT_FALSE(AccessibilityBridge::Start("every"));
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_directory + "/bus").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    EXPECT_FALSE(AccessibilityBridge::Start("every"));
}

TEST_F(AccessibilityBridgeTest, APeerThatDoesNotAnswerIsAskedOnceEachTimeTheSettingIsTold)
{
    const std::unique_ptr<AccessibilityBridge> bridge = Start();
    std::string asked;
    const auto next = [&] {
        const DBusMessage m = m_bus->ReadMessage();
        asked = m.member;
        return m;
    };
    // The program runs a modal loop meanwhile: the bridge is read in its waits.
    m_host.Then([&] { m_bus->AcceptLogin(); });
    m_host.Then([&] { m_bus->SayHello(":1.9"); });
    m_host.Then([&] {
        EXPECT_EQ(next().member, "AddMatch");
        const DBusMessage getAll = next();
        ASSERT_EQ(getAll.member, "GetAll");
        AnswerStatus(getAll, false, true);
    });
    m_host.Then([&] {
        // A screen reader runs: the bridge asks where its bus is, and no
        // answer comes.
        EXPECT_EQ(next().member, "GetAddress");
        EXPECT_FALSE(bridge->Serving());
    });
    m_host.Wait(60000);
    m_host.Then([&] {
        // Given up at its deadline, and not asked again.
        EXPECT_FALSE(m_bus->Pending());
        SendStatusChanged(true);
    });
    m_host.Then([&] {
        // Told again: asked once more; this time the address leads nowhere.
        const DBusMessage getAddress = next();
        ASSERT_EQ(getAddress.member, "GetAddress");
        DBusWriter w;
        w.String("unix:path=" + m_directory + "/no-such-bus");
        m_bus->Reply(getAddress, "s", std::move(w));
    });
    m_host.Wait(60000);
    m_host.Then([&] {
        EXPECT_FALSE(m_bus->Pending()) << "asked again: " << next().member;
        EXPECT_FALSE(bridge->Serving());
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Waiting.", "Test", MB_OK);
    EXPECT_TRUE(m_host.ScriptFinished());
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(AccessibilityBridgeTest, ASessionBusThatNeverLogsInIsLeftAtTheDeadline)
{
    const std::unique_ptr<AccessibilityBridge> bridge = Start();
    m_host.Wait(60000);
    m_host.Then([&] {
        // The login line came, and then the bridge hung up.
        EXPECT_EQ(m_bus->ReadLine().substr(1, 4), "AUTH");
        EXPECT_TRUE(m_bus->HungUp());
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Waiting.", "Test", MB_OK);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(AccessibilityBridgeTest, ARoguePeerCostsNothingAndALostBusIsJoinedAgainAfterAPauseThatDoubles)
{
    const std::unique_ptr<AccessibilityBridge> bridge = Start();
    const int a11yListener = Listen(m_directory + "/a11y");
    std::optional<FakeBus> a11y;
    const auto answerAddress = [&](const std::string& socket) {
        const DBusMessage getAddress = m_bus->ReadMessage();
        ASSERT_EQ(getAddress.member, "GetAddress");
        DBusWriter w;
        w.String("unix:path=" + m_directory + "/" + socket);
        m_bus->Reply(getAddress, "s", std::move(w));
    };
    // The steps of joining the accessibility bus once the bridge has its
    // address: the login, hello, and the registry's answer to Embed.
    const auto join = [&] {
        m_host.Then([&] {
            pollfd incoming{a11yListener, POLLIN, 0};
            ASSERT_EQ(poll(&incoming, 1, 5000), 1) << "the bridge did not connect to the accessibility bus";
            const int connection = accept4(a11yListener, nullptr, nullptr, SOCK_CLOEXEC);
            ASSERT_GE(connection, 0);
            a11y.emplace(connection);
            a11y->AcceptLogin();
        });
        m_host.Then([&] { a11y->SayHello(":1.10"); });
        m_host.Then([&] {
            // The bridge may ask first to hear of the readers' key listeners.
            DBusMessage embed = a11y->ReadMessage();
            for (int i = 0; i < 8 && embed.member != "Embed"; ++i)
                embed = a11y->ReadMessage();
            ASSERT_EQ(embed.member, "Embed");
            DBusWriter w;
            w.BeginStruct();
            w.String(":1.1");
            w.ObjectPath("/org/a11y/atspi/accessible/root");
            a11y->Reply(embed, "(so)", std::move(w));
        });
        m_host.Then([&] { EXPECT_TRUE(bridge->Serving()); });
    };
    m_host.Then([&] { m_bus->AcceptLogin(); });
    m_host.Then([&] { m_bus->SayHello(":1.9"); });
    m_host.Then([&] {
        EXPECT_EQ(m_bus->ReadMessage().member, "AddMatch");
        const DBusMessage getAll = m_bus->ReadMessage();
        ASSERT_EQ(getAll.member, "GetAll");
        AnswerStatus(getAll, true, true);
    });
    m_host.Then([&] { answerAddress("a11y"); });
    join();

    // A call of 5 MB from a peer on the bus, written as fast as the bridge
    // reads it, then a call of the protocol's own size.
    DBusMessage huge = DBusMessage::MethodCall(":1.10", "/org/a11y/atspi/accessible/root",
                                               "org.a11y.atspi.Accessible", "GetRole");
    huge.sender = ":1.66";
    huge.serial = 77;
    DBusWriter text;
    text.String(std::string(5u << 20, 'x'));
    huge.SetBody("s", std::move(text));
    std::vector<std::uint8_t> bytes = EncodeDBusMessage(huge);
    DBusMessage role = DBusMessage::MethodCall(":1.10", "/org/a11y/atspi/accessible/root",
                                               "org.a11y.atspi.Accessible", "GetRole");
    role.sender = ":1.66";
    role.serial = 78;
    const std::vector<std::uint8_t> more = EncodeDBusMessage(role);
    bytes.insert(bytes.end(), more.begin(), more.end());
    std::size_t written = 0;
    for (int i = 0; i < 400; ++i)
        m_host.Then([&] {
            if (written == bytes.size())
                return;
            const ssize_t put = send(a11y->Socket(), bytes.data() + written, bytes.size() - written, MSG_DONTWAIT);
            if (put > 0)
                written += static_cast<std::size_t>(put);
        });
    m_host.Then([&] {
        EXPECT_EQ(written, bytes.size());
        EXPECT_TRUE(bridge->Serving());
        // The huge call is refused, the next one answered.
        std::vector<std::string> answers;
        for (int i = 0; i < 8 && answers.size() < 2; ++i) {
            const DBusMessage m = a11y->ReadMessage();
            if (m.destination == ":1.66")
                answers.push_back(std::to_string(m.replySerial) + " " +
                                  (m.type == DBusMessageType::Error ? m.errorName : "answered"));
        }
        EXPECT_EQ(answers, (std::vector<std::string>{"77 org.freedesktop.DBus.Error.LimitsExceeded", "78 answered"}));
    });

    // The accessibility bus goes away: asked again after 1 s, and when
    // that address leads nowhere, after 2 s more.
    Millis lostAt = 0;
    m_host.Then([&] {
        a11y.reset();
        lostAt = m_host.GetClock().Now();
    });
    m_host.Then([&] { EXPECT_FALSE(bridge->Serving()); });
    m_host.Wait(999);
    m_host.Then([&] { EXPECT_FALSE(m_bus->Pending()); });
    m_host.Wait(1);
    m_host.Then([&] {
        EXPECT_EQ(m_host.GetClock().Now() - lostAt, 1000);
        answerAddress("nowhere");
    });
    m_host.Wait(1999);
    m_host.Then([&] { EXPECT_FALSE(m_bus->Pending()); });
    m_host.Wait(1);
    m_host.Then([&] {
        EXPECT_EQ(m_host.GetClock().Now() - lostAt, 3000);
        answerAddress("a11y");
    });
    join();
    m_host.Then([&] { m_host.Press(VK_RETURN); });
    MessageBox(m_dialog, "Waiting.", "Test", MB_OK);
    EXPECT_TRUE(m_host.ScriptFinished());
    EXPECT_FALSE(m_host.RanOutOfScript());
    close(a11yListener);
}

} // namespace
