// The program's keys offered to the readers that listen for them, with the
// test playing the registry on the accessibility bus: each press and
// release waits for the registry's answer and is dropped when a reader took
// it, in order, never past a short deadline; while no reader listens keys
// go straight to the program.

#include "platform/accessibility/atspi_keys.h"

#include "platform/controls/standard_classes.h"
#include "platform/headless/headless_host.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/accessibility/fake_bus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kReader = ":1.5";

// A key as a host on X11 names it.
DesktopKey Named(std::uint32_t keycode, std::uint32_t keysym, std::string text, bool typed)
{
    return {keycode, keysym, 0, std::move(text), typed};
}
const DesktopKey kInsert = Named(118, 0xFF63, "Insert", false);
const DesktopKey kH = Named(43, 'h', "h", true);
const DesktopKey kI = Named(31, 'i', "i", true);

// One NotifyListenersSync as the registry reads it.
struct Offered {
    DBusMessage call;
    std::uint32_t type = 99;
    std::int32_t keysym = 0, time = 0;
    std::int16_t keycode = 0, modifiers = 0;
    std::string text;
    bool typed = false;
};

class AtspiKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        m_box = CreateWindowEx(0, "Edit", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 30, nullptr, 0);
        SetActiveWindow(m_box);
        SetFocus(m_box);
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        m_connection = DBusConnection::Adopt(pair[0]);
        m_registry.emplace(pair[1]);
        m_registry->Welcome(*m_connection, ":1.9");
    }
    void TearDown() override
    {
        m_keys.reset();
        m_connection.reset();
        ResetWindowing();
    }

    // The listeners start, and the registry says who listens.
    void Start(int registrations)
    {
        m_keys.emplace(*m_connection);
        // As the bridge hands them on.
        m_connection->onMessage = [this](const DBusMessage& m) {
            if (m.type == DBusMessageType::Signal)
                m_keys->Handle(m);
        };
        for (int rule = 0; rule < 2; ++rule)
            EXPECT_EQ(m_registry->ReadMessage().member, "AddMatch");
        const DBusMessage ask = m_registry->ReadMessage();
        ASSERT_EQ(ask.member, "GetKeystrokeListeners");
        DBusWriter w;
        const auto all = w.BeginArray(8);
        for (int i = 0; i < registrations; ++i)
            WriteRegistration(w, kReader);
        w.EndArray(all);
        m_registry->Reply(ask, "a(souua(iisi)u(bbb))", std::move(w));
        m_connection->Receive();
    }
    static void WriteRegistration(DBusWriter& w, const char* name)
    {
        w.BeginStruct();
        w.String(name);
        w.ObjectPath("/org/a11y/atspi/listeners/0");
        w.Uint32(0);
        w.Uint32(3);
        w.EndArray(w.BeginArray(8));
        w.Uint32(0);
        w.BeginStruct();
        w.Boolean(true);
        w.Boolean(true);
        w.Boolean(false);
    }
    void Signal(const char* interface, const char* member, const std::function<void(DBusWriter&)>& body,
                const char* signature)
    {
        DBusMessage s = DBusMessage::Signal("/org/a11y/atspi/registry/deviceeventcontroller", interface, member);
        s.serial = m_registry->NextSerial();
        DBusWriter w;
        body(w);
        s.SetBody(signature, std::move(w));
        m_registry->Write(s);
        m_connection->Receive();
    }
    void Registered(const char* member)
    {
        Signal("org.a11y.atspi.DeviceEventListener", member, [](DBusWriter& w) { WriteRegistration(w, kReader); },
               "(souua(iisi)u(bbb))");
    }
    void OwnerChanged(const char* name, const char* newOwner)
    {
        Signal("org.freedesktop.DBus", "NameOwnerChanged",
               [&](DBusWriter& w) {
                   w.String(name);
                   w.String(name);
                   w.String(newOwner);
               },
               "sss");
    }

    Offered ReadOffer()
    {
        Offered o;
        o.call = m_registry->ReadMessage();
        EXPECT_EQ(o.call.member, "NotifyListenersSync");
        EXPECT_EQ(o.call.destination, "org.a11y.atspi.Registry");
        EXPECT_EQ(o.call.path, "/org/a11y/atspi/registry/deviceeventcontroller");
        DBusReader r = o.call.Body();
        if (o.call.signature == "(uinnisb)") {
            // Two 16-bit values: the halves of one 32-bit word.
            std::int32_t both = 0;
            EXPECT_TRUE(r.BeginStruct() && r.Uint32(o.type) && r.Int32(o.keysym) && r.Int32(both));
            o.keycode = static_cast<std::int16_t>(both & 0xFFFF);
            o.modifiers = static_cast<std::int16_t>(both >> 16);
        } else {
            std::uint32_t keycode = 0, modifiers = 0;
            EXPECT_TRUE(r.BeginStruct() && r.Uint32(o.type) && r.Int32(o.keysym) && r.Uint32(keycode) &&
                        r.Uint32(modifiers));
            o.keycode = static_cast<std::int16_t>(keycode);
            o.modifiers = static_cast<std::int16_t>(modifiers);
        }
        EXPECT_TRUE(r.Int32(o.time) && r.String(o.text) && r.Boolean(o.typed));
        return o;
    }
    void Answer(const Offered& offer, bool taken)
    {
        DBusWriter w;
        w.Boolean(taken);
        m_registry->Reply(offer.call, "b", std::move(w));
    }
    // The registry's answers read, and the program gone idle.
    void Settle()
    {
        m_connection->Receive();
        m_host.PumpUntilIdle();
    }
    void Press(UINT vk, char character, const DesktopKey& key)
    {
        InputKeyDown(vk, character, key);
        InputKeyUp(vk, key);
    }
    std::string Text() const { return GetWindowText(m_box); }

    HeadlessHost m_host;
    HWND m_box = nullptr;
    std::unique_ptr<DBusConnection> m_connection;
    std::optional<FakeBus> m_registry;
    std::optional<AtspiKeyListeners> m_keys;
};

TEST_F(AtspiKeysTest, EachKeyWaitsForTheRegistryAndIsDroppedWhenAReaderTookIt)
{
    Start(1);
    Press(VK_INSERT, 0, kInsert);
    Press('H', 'h', kH);
    Press('I', 'i', kI);
    Offered offers[6];
    for (Offered& o : offers)
        o = ReadOffer();
    EXPECT_EQ(offers[0].call.signature, "(uinnisb)");
    EXPECT_EQ(offers[0].type, 0u);
    EXPECT_EQ(offers[1].type, 1u);
    EXPECT_EQ(offers[0].keysym, 0xFF63);
    EXPECT_EQ(offers[0].keycode, 118);
    EXPECT_EQ(offers[0].text, "Insert");
    EXPECT_FALSE(offers[0].typed);
    EXPECT_EQ(offers[2].text, "h");
    EXPECT_TRUE(offers[2].typed);
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_GT(offers[i].time, offers[i - 1].time) << "a press told twice looks like one press";

    // Nothing reaches the box before the answers, which come out of order.
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "");
    for (const std::size_t i : {std::size_t{5}, std::size_t{4}})
        Answer(offers[i], false);
    Settle();
    EXPECT_EQ(Text(), "");
    // The reader takes its own key and "h"; "i" is the program's.
    for (std::size_t i = 0; i < 4; ++i)
        Answer(offers[i], true);
    Settle();
    EXPECT_EQ(Text(), "i");
}

TEST_F(AtspiKeysTest, KeysGoStraightToTheProgramWhileNoReaderListens)
{
    Start(0);
    const auto offered = [&](char letter) {
        Press(static_cast<UINT>(std::toupper(letter)), letter, Named(40, static_cast<std::uint32_t>(letter), std::string(1, letter), true));
        m_host.PumpUntilIdle();
        const bool asked = m_registry->Pending(50);
        if (asked) {
            for (int i = 0; i < 2; ++i)
                Answer(ReadOffer(), false);
            Settle();
        }
        return asked;
    };
    EXPECT_FALSE(offered('a'));
    Registered("KeystrokeListenerRegistered");
    EXPECT_TRUE(offered('b'));
    Registered("KeystrokeListenerDeregistered");
    EXPECT_FALSE(offered('c'));
    // A reader that leaves the bus leaves with its registrations.
    Registered("KeystrokeListenerRegistered");
    OwnerChanged(kReader, "");
    EXPECT_FALSE(offered('d'));
    // The registry that goes takes them all; one that comes is asked anew.
    Registered("KeystrokeListenerRegistered");
    OwnerChanged("org.a11y.atspi.Registry", "");
    EXPECT_FALSE(offered('e'));
    OwnerChanged("org.a11y.atspi.Registry", ":1.20");
    EXPECT_EQ(m_registry->ReadMessage().member, "GetKeystrokeListeners");
    // A key the host did not name means nothing to a reader.
    Registered("KeystrokeListenerRegistered");
    Press('F', 'f', {});
    m_host.PumpUntilIdle();
    EXPECT_FALSE(m_registry->Pending(50));
    EXPECT_EQ(Text(), "abcdef");
}

TEST_F(AtspiKeysTest, AKeyWaitsNoLongerThanTheDeadlineNorOutlivesTheListeners)
{
    Start(1);
    Press('H', 'h', kH);
    ReadOffer();
    ReadOffer();
    m_host.AdvanceTime(AtspiKeyListeners::kAnswerWithin - 1);
    m_connection->Expire(m_host.GetClock().Now());
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "");
    m_host.AdvanceTime(1);
    m_connection->Expire(m_host.GetClock().Now());
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "h");

    // A registry that refuses the event's form lets the key go, and is
    // offered the other form from then on.
    Press('I', 'i', kI);
    const Offered refused = ReadOffer();
    m_registry->Write([&] {
        DBusMessage error = DBusMessage::ErrorFor(refused.call, "org.freedesktop.DBus.Error.InvalidArgs", "no");
        error.serial = m_registry->NextSerial();
        return error;
    }());
    Settle();
    EXPECT_EQ(ReadOffer().call.signature, "(uinnisb)");
    Press('H', 'h', kH);
    const Offered newer = ReadOffer();
    EXPECT_EQ(newer.call.signature, "(uiuuisb)");
    EXPECT_EQ(newer.keycode, 43);
    ReadOffer();
    Settle();
    EXPECT_EQ(Text(), "hi") << "the release is still held";

    // The listeners go (the bus is left) while keys are held: the keys are
    // the program's.
    m_keys.reset();
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "hih");
}

TEST_F(AtspiKeysTest, KeysHeldWhenTheBusGoesAreTheProgramsAtOnce)
{
    Start(1);
    Press('H', 'h', kH);
    ReadOffer();
    ReadOffer();
    // The registry's bus goes away; the next key finds it gone.
    m_registry.reset();
    Press('I', 'i', kI);
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "hi");
    Press('H', 'h', kH);
    m_host.PumpUntilIdle();
    EXPECT_EQ(Text(), "hih");
}

} // namespace
