// The bridge against a session bus that the test plays: it asks for the
// session's setting, follows it, and when a peer does not answer or gives
// an address that leads nowhere it asks once for each time the setting is
// told, never in a loop, while the program goes on.

#include "platform/accessibility/accessibility_bridge.h"

#include "platform/controls/standard_classes.h"
#include "platform/dialog/message_box.h"
#include "platform/headless/headless_host.h"
#include "tests/platform/accessibility/fake_bus.h"
#include "tests/platform/every_control_dialog.h"

#include <gtest/gtest.h>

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
    void SetUp() override
    {
        char directory[] = "/tmp/quantaro-bridge-XXXXXX";
        ASSERT_TRUE(mkdtemp(directory));
        m_directory = directory;
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const std::string path = m_directory + "/bus";
        std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
        ASSERT_EQ(bind(m_listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        ASSERT_EQ(listen(m_listener, 4), 0);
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

} // namespace
