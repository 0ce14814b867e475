// The D-Bus that the bridge speaks: messages byte for byte as the protocol
// lays them out, malformed ones refused, addresses, and a connection that
// logs in and talks to a bus played by the test over a socket pair.

#include "platform/accessibility/dbus/dbus_address.h"
#include "platform/accessibility/dbus/dbus_connection.h"
#include "platform/accessibility/dbus/dbus_message.h"
#include "tests/platform/accessibility/fake_bus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the D-Bus layer at three levels. The message tests encode a DBusMessage whose body a
// DBusWriter filled, compare or damage the bytes, and read them back through DecodeDBusMessage and
// a DBusReader. The address tests turn address strings and the environment into sockets. The
// connection tests join a DBusConnection to a FakeBus over a socket pair and drive both ends in
// strict turn: the bus writes, Receive makes the client take it in, and the callbacks have run by
// the time Receive returns. Time is a plain number handed to Expire, so no deadline is really
// waited for.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DBusMessageTest, HelloIsLaidOutAsTheProtocolSays)
{
    DBusMessage hello =
        DBusMessage::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    // The serial is encoded as it stands here, in bytes 8 to 11. A message built by hand must be
    // given one, because 0 is not a valid serial.
    hello.serial = 1;
    using namespace std::string_literals;
    // The s suffix keeps the embedded nuls, which a plain C string would end at. The field array
    // is 0x6d = 109 bytes: the path takes 4 + 4 + 22 = 30, padded to 32, the interface 29, padded
    // to 32, the member 14, padded to 16, and the destination 29. The last three nuls pad the
    // header to a multiple of 8 and are not counted.
    const std::string expected = "l\1\0\1"s "\0\0\0\0"s "\1\0\0\0"s "\x6d\0\0\0"s
                                 "\1\1o\0"s "\x15\0\0\0"s "/org/freedesktop/DBus\0"s "\0\0"s
                                 "\2\1s\0"s "\x14\0\0\0"s "org.freedesktop.DBus\0"s "\0\0\0"s
                                 "\3\1s\0"s "\5\0\0\0"s "Hello\0"s "\0\0"s
                                 "\6\1s\0"s "\x14\0\0\0"s "org.freedesktop.DBus\0"s "\0\0\0"s;
    EXPECT_EQ(EncodeDBusMessage(hello), Bytes(expected));
}

TEST(DBusMessageTest, BodiesOfEveryShapeGoThereAndBack)
{
    DBusMessage signal = DBusMessage::Signal("/org/a11y/atspi/accessible/w1", "org.a11y.atspi.Event.Object", "StateChanged");
    signal.serial = 7;
    DBusWriter w;
    w.String("focused");
    w.Int32(1);
    w.Int32(-2);
    // A variant carries its own signature before its value. Here that signature ends at byte 26 of
    // the body (12 for the string, 8 for the integers, 6 for "(so)" with its length and nul), so
    // the struct has to be padded to byte 32.
    w.BeginVariant("(so)");
    w.BeginStruct();
    w.String(":1.5");
    w.ObjectPath("/x");
    // The 8 is the alignment of the elements. Dictionary entries align like structs, which is why
    // BeginStruct serves for both. What BeginArray returns has to be handed to EndArray once the
    // elements are written.
    const auto dict = w.BeginArray(8);
    for (const char* key : {"a", "b"}) {
        w.BeginStruct();
        w.String(key);
        w.BeginVariant("x");
        w.Int64(-5);
    }
    w.EndArray(dict);
    // Even without elements an array is padded to its element alignment after its length, so the
    // reader must step over that padding to find the double.
    const auto empty = w.BeginArray(8);
    w.EndArray(empty);
    w.Double(0.5);
    signal.SetBody("siiva{sv}a(ii)d", std::move(w));

    const std::vector<std::uint8_t> wire = EncodeDBusMessage(signal);
    // The length is worked out from the header alone and must come to exactly what the encoder
    // produced.
    ASSERT_EQ(DBusMessageLength(wire), wire.size());
    const std::optional<DBusMessage> back = DecodeDBusMessage(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->path, signal.path);
    EXPECT_EQ(back->interface, signal.interface);
    EXPECT_EQ(back->member, signal.member);
    EXPECT_EQ(back->serial, 7u);
    EXPECT_EQ(back->signature, "siiva{sv}a(ii)d");

    DBusReader r = back->Body();
    std::string text, variant;
    std::int32_t one = 0, two = 0;
    ASSERT_TRUE(r.String(text) && r.Int32(one) && r.Int32(two) && r.BeginVariant(variant));
    EXPECT_EQ(text, "focused");
    EXPECT_EQ(two, -2);
    EXPECT_EQ(variant, "(so)");
    // Skip takes one complete type off the front, here the struct inside the variant. The
    // dictionary after it stays unread, and the loop below goes through it by hand.
    std::string_view rest = "(so)a{sv}";
    ASSERT_TRUE(r.Skip(rest));
    std::size_t end = 0;
    ASSERT_TRUE(r.BeginArray(8, end));
    int entries = 0;
    while (!r.AtEnd(end)) {
        std::string key, type;
        std::int64_t value = 0;
        ASSERT_TRUE(r.BeginStruct() && r.String(key) && r.BeginVariant(type) && r.Int64(value));
        EXPECT_EQ(value, -5);
        ++entries;
    }
    EXPECT_EQ(entries, 2);
    double half = 0;
    ASSERT_TRUE(r.SkipAll("a(ii)") && r.Double(half));
    EXPECT_EQ(half, 0.5);
    // Ending exactly at the body's size shows that padding was counted alike in writing and
    // reading, with no byte left over.
    EXPECT_EQ(r.Position(), back->body.size());
}

TEST(DBusMessageTest, MalformedMessagesAreRefused)
{
    DBusMessage call = DBusMessage::MethodCall(":1.1", "/p", "i.f", "M");
    call.serial = 3;
    DBusWriter w;
    w.String("text");
    call.SetBody("s", std::move(w));
    const std::vector<std::uint8_t> good = EncodeDBusMessage(call);
    ASSERT_TRUE(DecodeDBusMessage(good));

    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The body is the last 9 bytes: 4 for the length, 4 for "text" and 1 for the nul. So size - 9
    // is the low byte of the length in little-endian order.
    const std::size_t body = good.size() - 9; // the string's length
    // Each case changes a single byte of a message known to decode, so that byte alone is what
    // gets it refused. The serial was 3, so clearing its low byte makes it 0, and 0xF0 claims 240
    // bytes of fields in a message much shorter than that.
    const Case cases[] = {
        {"an unknown byte order", 0, 'x'},
        {"another version", 3, 2},
        {"an unknown type", 1, 9},
        {"a serial of 0", 8, 0},
        {"a string longer than the body", body, 200},
        {"a string without its nul", good.size() - 1, 'x'},
        {"an array of fields past the end", 12, 0xF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(DecodeDBusMessage(bad));
    }
    // One byte short of the whole message is refused, and with 15 bytes not even a length can be
    // told, since the field array's length ends at byte 16.
    EXPECT_FALSE(DecodeDBusMessage(std::span(good).first(good.size() - 1)));
    EXPECT_FALSE(DBusMessageLength(std::span(good).first(15)));

    // A body that does not match its signature.
    DBusMessage wrong = call;
    // A "u" takes 4 bytes, but the body still holds the 9 of the string, so 5 are left that the
    // signature does not account for.
    wrong.signature = "u";
    EXPECT_FALSE(DecodeDBusMessage(EncodeDBusMessage(wrong)));
    // A call without a member.
    DBusMessage nameless = call;
    // The encoder writes such a message without complaint; it is the decoder that insists on the
    // fields a call needs.
    nameless.member.clear();
    EXPECT_FALSE(DecodeDBusMessage(EncodeDBusMessage(nameless)));
}

TEST(DBusMessageTest, ABigEndianMessageIsReadAndWrittenAgainAsItCame)
{
    using namespace std::string_literals;
    // A return (type 2) for serial 9 with an "i" body of 258, big-endian.
    const std::string wire = "B\2\0\1"s "\0\0\0\4"s "\0\0\0\5"s "\0\0\0\x0f"s
                             "\5\1u\0"s "\0\0\0\x09"s "\x08\1g\0"s "\1i\0"s "\0"s
                             "\0\0\1\2"s;
    const std::optional<DBusMessage> m = DecodeDBusMessage(Bytes(wire));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, DBusMessageType::MethodReturn);
    EXPECT_EQ(m->replySerial, 9u);
    std::int32_t value = 0;
    DBusReader r = m->Body();
    ASSERT_TRUE(r.Int32(value));
    EXPECT_EQ(value, 258);
    EXPECT_EQ(EncodeDBusMessage(*m), Bytes(wire));
}

TEST(DBusAddressTest, UnixSocketsAreFoundInAnAddress)
{
    EXPECT_EQ(ParseDBusAddress("unix:path=/run/user/1000/bus"),
              (std::vector<DBusSocketAddress>{{"/run/user/1000/bus", false}}));
    // Entries of other transports are passed over, the rest keep their order, and keys such as
    // guid are ignored. Escapes are decoded after the split at separators: %2c and %3B become a
    // comma and a semicolon inside the path without ending it.
    EXPECT_EQ(ParseDBusAddress("tcp:host=localhost,port=1;unix:abstract=/tmp/dbus-AbC,guid=0123;unix:path=/a%2cb%3Bc"),
              (std::vector<DBusSocketAddress>{{"/tmp/dbus-AbC", true}, {"/a,b;c", false}}));
    // A tmpdir names a place to listen in, not a socket to connect to, so it yields nothing. An
    // escape cut short, as in %2, discards its entry.
    EXPECT_TRUE(ParseDBusAddress("unix:tmpdir=/tmp").empty());
    EXPECT_TRUE(ParseDBusAddress("unix:path=/a%2").empty());
    EXPECT_TRUE(ParseDBusAddress("").empty());
}

TEST(DBusAddressTest, WithoutAnAddressTheSessionBusIsTheUsersSocketIfThereIsOne)
{
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because setenv and unsetenv may invalidate what getenv returned. Afterwards
    // the pointer only tells whether the variable was set, so that an unset one is not restored as
    // an empty one.
    const std::string address = saved ? saved : "";
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = savedRuntime ? savedRuntime : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A directory that does not exist has no bus socket in it, so the fallback finds nothing
    // whatever the machine running the test has.
    setenv("XDG_RUNTIME_DIR", "/nonexistent-quantaro-dir", 1);
    EXPECT_FALSE(SessionBusAddress());
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/x", 1);
    EXPECT_EQ(SessionBusAddress(), "unix:path=/x");
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (savedRuntime)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

class DBusConnectionTest : public ::testing::Test {
protected:
    // Also called by hand within a test to start again: the assignment and the emplace replace the
    // earlier client and bus, and the old FakeBus closes its socket as it goes.
    void SetUp() override
    {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        m_client = DBusConnection::Adopt(pair[0]);
        m_bus.emplace(pair[1]);
    }
    std::unique_ptr<DBusConnection> m_client;
    std::optional<FakeBus> m_bus;
};

TEST_F(DBusConnectionTest, LogsInSaysHelloThenCallsAndHears)
{
    bool ready = false;
    m_client->onReady = [&] { ready = true; };
    std::vector<std::string> heard;
    m_client->onMessage = [&](const DBusMessage& m) { heard.push_back(m.member); };
    // Sent before the bus has answered: it waits for Hello's answer.
    std::string answer;
    // The callback writes to a local by reference, so the answer must arrive before the test
    // returns.
    m_client->Call(DBusMessage::MethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
                   [&](const DBusMessage& reply) {
                       DBusReader r = reply.Body();
                       r.String(answer);
                   });
    // Welcome plays both halves of the login, and its second Receive takes in Hello's answer. That
    // makes the client ready and lets the waiting call out, which the bus can then read.
    m_bus->Welcome(*m_client, ":1.42");
    EXPECT_TRUE(ready);
    EXPECT_EQ(m_client->UniqueName(), ":1.42");

    const DBusMessage call = m_bus->ReadMessage();
    EXPECT_EQ(call.member, "GetAddress");
    EXPECT_EQ(call.destination, "org.a11y.Bus");
    DBusMessage reply = DBusMessage::ReturnFor(call);
    reply.serial = m_bus->NextSerial();
    DBusWriter w;
    w.String("unix:path=/tmp/at-spi");
    reply.SetBody("s", std::move(w));
    m_bus->Write(reply);
    DBusMessage signal = DBusMessage::Signal("/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal.serial = m_bus->NextSerial();
    m_bus->Write(signal);
    // One Receive takes in both messages. The reply goes to its call's callback by serial, and the
    // signal to onMessage, which is why only the signal's member is in heard.
    EXPECT_TRUE(m_client->Receive());
    EXPECT_EQ(answer, "unix:path=/tmp/at-spi");
    EXPECT_EQ(heard, std::vector<std::string>{"PropertiesChanged"});
}

TEST_F(DBusConnectionTest, NothingWaitsPastItsDeadline)
{
    // A bus that never finishes the login is given up at the deadline.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    FakeBus silent(pair[1]);
    // The second argument is the moment by which the login must be done. The silent bus merely
    // holds its end open, so it is the deadline and not a hangup that closes the connection.
    const std::unique_ptr<DBusConnection> waiting = DBusConnection::Adopt(pair[0], 5000);
    EXPECT_EQ(waiting->NextDeadline(), 5000);
    waiting->Expire(4999);
    EXPECT_FALSE(waiting->Closed());
    // The deadline itself counts as passed: 4999 leaves the connection open, 5000 closes it.
    waiting->Expire(5000);
    EXPECT_TRUE(waiting->Closed());

    // Calls that are not answered in time are answered with NoReply, each
    // at its own deadline; one that is, is not.
    m_bus->Welcome(*m_client, ":1.3");
    EXPECT_FALSE(m_client->NextDeadline());
    std::vector<std::string> answers;
    const auto call = [&](const char* member, std::optional<std::int64_t> by) {
        m_client->Call(DBusMessage::MethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", member),
                       [&answers, member](const DBusMessage& reply) {
                           answers.push_back(std::string(member) + " " +
                                             (reply.type == DBusMessageType::Error ? reply.errorName : "answered"));
                       },
                       by);
    };
    // The calls are made out of deadline order, so NextDeadline has to look for the earliest,
    // 1000, rather than report the first or the last.
    call("Late", 2000);
    call("Answered", 1000);
    call("Later", 3000);
    EXPECT_EQ(m_client->NextDeadline(), 1000);
    // Calls arrive in the order they were made. This reads and drops "Late", so the reply below
    // belongs to "Answered".
    m_bus->ReadMessage();
    DBusMessage reply = DBusMessage::ReturnFor(m_bus->ReadMessage());
    reply.serial = m_bus->NextSerial();
    m_bus->Write(reply);
    m_client->Receive();
    EXPECT_EQ(m_client->NextDeadline(), 2000);
    // 2500 is past the deadline of "Late" but not of "Later", which therefore stays pending with
    // its 3000.
    m_client->Expire(2500);
    EXPECT_EQ(answers, (std::vector<std::string>{"Answered answered", "Late org.freedesktop.DBus.Error.NoReply"}));
    EXPECT_EQ(m_client->NextDeadline(), 3000);
    // A call that times out fails alone; unlike a login that times out, it does not close the
    // connection.
    EXPECT_TRUE(m_client->Ready());
}

TEST_F(DBusConnectionTest, AMessageTooLongOrMalformedIsSkippedAndACallAmongThemAnswered)
{
    m_bus->Welcome(*m_client, ":1.4");
    std::vector<std::string> heard;
    m_client->onMessage = [&](const DBusMessage& m) { heard.push_back(m.member); };
    // A call of 5 MB from a rogue peer, a malformed signal (its body does
    // not hold what its signature says), then a signal that is fine; the
    // peer writes as fast as the socket takes it, the client reads as it
    // can.
    DBusMessage huge = DBusMessage::MethodCall(":1.4", "/x", "x.y", "Huge");
    huge.serial = m_bus->NextSerial();
    huge.sender = ":1.66";
    DBusWriter w;
    w.String(std::string(5u << 20, 'x'));
    huge.SetBody("s", std::move(w));
    DBusMessage malformed = DBusMessage::Signal("/x", "x.y", "Malformed");
    malformed.serial = m_bus->NextSerial();
    malformed.signature = "u";
    malformed.body = {1, 2};
    DBusMessage fine = DBusMessage::Signal("/x", "x.y", "Fine");
    fine.serial = m_bus->NextSerial();
    std::vector<std::uint8_t> bytes = EncodeDBusMessage(huge);
    for (const DBusMessage* m : {&malformed, &fine}) {
        const std::vector<std::uint8_t> more = EncodeDBusMessage(*m);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = send(m_bus->Socket(), bytes.data() + written, bytes.size() - written, MSG_DONTWAIT);
        if (put > 0)
            written += static_cast<std::size_t>(put);
        ASSERT_TRUE(m_client->Receive());
    }
    for (int i = 0; i < 8 && heard.empty(); ++i)
        ASSERT_TRUE(m_client->Receive());
    EXPECT_EQ(heard, std::vector<std::string>{"Fine"});
    EXPECT_EQ(m_client->Refused(), 2u);
    const DBusMessage error = m_bus->ReadMessage();
    EXPECT_EQ(error.type, DBusMessageType::Error);
    EXPECT_EQ(error.errorName, "org.freedesktop.DBus.Error.LimitsExceeded");
    EXPECT_EQ(error.replySerial, huge.serial);
    EXPECT_EQ(error.destination, ":1.66");
    EXPECT_FALSE(m_client->Closed());
}

TEST_F(DBusConnectionTest, ClosesWhenTheBusRefusesOrGoesOrSpeaksNonsense)
{
    m_bus->ReadLine();
    // The line read before this was the client's login request, and REJECTED is the bus's answer
    // in place of OK.
    m_bus->Write("REJECTED EXTERNAL\r\n");
    EXPECT_FALSE(m_client->Receive());
    EXPECT_TRUE(m_client->Closed());

    SetUp();
    m_bus->Welcome(*m_client, ":1.1");
    // The first byte passes for little-endian order, but the type and version after it are no
    // valid ones.
    m_bus->Write("lXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    EXPECT_FALSE(m_client->Receive());

    SetUp();
    m_bus->Welcome(*m_client, ":1.1");
    // Destroying the bus closes its socket, so the client meets the end of the stream.
    m_bus.reset();
    EXPECT_FALSE(m_client->Receive());
}

} // namespace
