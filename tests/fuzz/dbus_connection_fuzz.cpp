// The D-Bus connection's framing, against a bus that the input plays at the
// other end of a socket: what the bus writes arrives in pieces of any size
// and at any moment, messages among it declare any length, up to past the
// connection's limit, or carry a body that is not what their signature
// says; meanwhile the program sends and calls, and the bus may stop reading
// what it sends.
//
// What must hold: everything the connection writes is a login, then
// well-formed messages; it holds no more than its limit of what the bus
// has not taken; while the bus sends only framed messages and takes what
// it is sent, the connection stays open; and each refused call that
// expects an answer gets an error, and nothing else does.
//
// An input is a list of steps, each a byte that says what (its value
// modulo the number of steps) and the bytes that the step takes.

#include "platform/accessibility/dbus/dbus_connection.h"
#include "platform/accessibility/dbus/dbus_message.h"
#include "tests/fuzz/fuzz_bytes.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Body lengths that a message may declare: small ones, and around the
// connection's limit.
std::size_t BodyLength(std::uint8_t choice)
{
    constexpr std::size_t kLimit = DBusConnection::kMaxIncoming;
    switch (choice % 8) {
    case 5: return kLimit - 64;
    case 6: return kLimit + 1;
    case 7: return kLimit + (std::size_t{choice} << 12);
    default: return choice % 64;
    }
}

struct Bus {
    int socket = -1;
    std::vector<std::uint8_t> toClient; // written by the bus, not yet taken by the socket
    std::size_t toClientSent = 0;
    std::vector<std::uint8_t> fromClient; // read, not yet parsed
    int linesSeen = 0;                    // the login line, then BEGIN
    bool reading = true;
    bool answerHello = false;
    bool helloAnswered = false;
    // The bus has written only framed messages, and none that could be
    // taken for the answer to Hello before that came.
    bool wellBehaved = true;
    // What the program sent that the bus has not read: what the connection
    // still holds when the bus last read, and what it sent since.
    std::size_t sentUntaken = 0;
    std::set<std::uint32_t> refusedCalls;
    unsigned errorsSeen = 0;
    std::uint32_t serial = 100;

    void Append(std::span<const std::uint8_t> bytes) { toClient.insert(toClient.end(), bytes.begin(), bytes.end()); }

    // Offers the socket what it can take of what the bus has written.
    void Push(std::size_t most)
    {
        const std::size_t left = toClient.size() - toClientSent;
        const ssize_t put = send(socket, toClient.data() + toClientSent, std::min(left, most), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0)
            toClientSent += static_cast<std::size_t>(put);
        if (toClientSent == toClient.size()) {
            toClient.clear();
            toClientSent = 0;
        }
    }

    // Reads what the program wrote and checks its form.
    void Drain(const DBusConnection& client)
    {
        if (!reading)
            return;
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                break;
            fromClient.insert(fromClient.end(), buffer, buffer + got);
        }
        // Until the bus has answered Hello, what the program sends waits
        // in the connection uncounted.
        if (client.Ready())
            sentUntaken = client.Backlog();
        for (;;) {
            if (linesSeen < 2) {
                const std::string end = "\r\n";
                const auto at = std::search(fromClient.begin(), fromClient.end(), end.begin(), end.end());
                if (at == fromClient.end())
                    return;
                const std::string line(fromClient.begin(), at);
                Require(linesSeen == 0 ? line.rfind(std::string(1, '\0') + "AUTH EXTERNAL ", 0) == 0
                                       : line == "BEGIN");
                fromClient.erase(fromClient.begin(), at + 2);
                ++linesSeen;
                continue;
            }
            const std::optional<std::size_t> length = DBusMessageLength(fromClient);
            if (!length)
                return;
            Require(*length != 0);
            if (fromClient.size() < *length)
                return;
            const std::optional<DBusMessage> m = DecodeDBusMessage(std::span(fromClient).first(*length));
            Require(m.has_value());
            if (answerHello && m->member == "Hello")
                Welcome(*m);
            if (m->type == DBusMessageType::Error && m->errorName == "org.freedesktop.DBus.Error.LimitsExceeded") {
                Require(refusedCalls.count(m->replySerial) == 1);
                ++errorsSeen;
            }
            fromClient.erase(fromClient.begin(), fromClient.begin() + static_cast<std::ptrdiff_t>(*length));
        }
    }

    // Names the program, as a bus answers Hello.
    void Welcome(const DBusMessage& hello)
    {
        DBusMessage reply = DBusMessage::ReturnFor(hello);
        reply.serial = ++serial;
        DBusWriter w;
        w.String(":1.5");
        reply.SetBody("s", std::move(w));
        Append(EncodeDBusMessage(reply));
        helloAnswered = true;
    }

    // A message of the bus: a framed header, and a body that its signature
    // may or may not describe.
    void WriteMessage(FuzzBytes& bytes)
    {
        const std::uint8_t kind = bytes.Byte();
        DBusMessage m;
        m.type = static_cast<DBusMessageType>(kind % 4 + 1);
        m.flags = (kind >> 2) & kDBusNoReplyExpected;
        m.bigEndian = (kind >> 3) & 1;
        m.serial = ++serial;
        m.path = "/org/a11y/atspi/accessible/root";
        m.interface = "org.a11y.atspi.Accessible";
        m.member = "GetRole";
        m.errorName = "org.freedesktop.DBus.Error.Failed";
        m.replySerial = bytes.Byte();
        m.sender = ":1.66";
        m.signature = (kind >> 4) & 1 ? "s" : "ay";
        const std::size_t length = BodyLength(bytes.Byte());
        const std::span<const std::uint8_t> given = bytes.Take(length);
        m.body.assign(given.begin(), given.end());
        m.body.resize(length);
        const std::vector<std::uint8_t> wire = EncodeDBusMessage(m);
        const bool refused = wire.size() > DBusConnection::kMaxIncoming || !DecodeDBusMessage(wire);
        if (refused && m.WantsReply())
            refusedCalls.insert(m.serial);
        if (m.type == DBusMessageType::MethodReturn || m.type == DBusMessageType::Error)
            wellBehaved = wellBehaved && helloAnswered;
        Append(wire);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes bytes({data, size});
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    Bus bus;
    bus.socket = pair[1];
    const std::unique_ptr<DBusConnection> client = DBusConnection::Adopt(pair[0]);
    client->onMessage = [](const DBusMessage&) {};

    // Most inputs log in as a bus does, answering Hello when the bus reads
    // it; the others write the login themselves.
    const bool standardLogin = (bytes.Byte() & 7) != 0;
    if (standardLogin) {
        const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
        bus.Append({reinterpret_cast<const std::uint8_t*>(ok.data()), ok.size()});
        bus.answerHello = true;
    }

    std::int64_t now = 0;
    bool closed = false;
    while (!bytes.Empty()) {
        switch (bytes.Byte() % 8) {
        case 0: { // bytes of any kind
            bus.Append(bytes.Take(bytes.Byte()));
            bus.wellBehaved = false;
            break;
        }
        case 1: bus.WriteMessage(bytes); break;
        case 2: { // the socket carries a piece, and the program reads
            bus.Push((std::size_t{bytes.Byte()} + 1) << 12);
            client->Receive();
            break;
        }
        case 3: { // the program sends a signal, of up to a mebibyte
            DBusMessage signal = DBusMessage::Signal("/org/a11y/atspi/accessible/root", "org.a11y.atspi.Event.Object",
                                                     "StateChanged");
            DBusWriter w;
            w.String(std::string(std::size_t{bytes.Byte()} << 12, 'x'));
            signal.SetBody("s", std::move(w));
            bus.sentUntaken += EncodeDBusMessage(signal).size();
            client->Send(std::move(signal));
            break;
        }
        case 4: { // the program calls, with a deadline
            const std::int64_t by = now + bytes.Byte();
            client->Call(DBusMessage::BusCall("GetId"), [](const DBusMessage&) {}, by);
            break;
        }
        case 5: bus.Drain(*client); break;
        case 6: {
            now += bytes.Byte();
            client->Expire(now);
            break;
        }
        case 7: bus.reading = !bus.reading; break;
        }
        Require(client->Backlog() <= DBusConnection::kMaxBacklog);
        // A bus that writes framed messages and takes what it is sent is
        // never given up.
        if (client->Closed() && !closed) {
            closed = true;
            Require(!standardLogin || !bus.wellBehaved || bus.sentUntaken > DBusConnection::kMaxBacklog);
        }
    }

    // The bus writes the rest and reads everything: each refused call that
    // came whole has had its error by then.
    if (standardLogin && bus.wellBehaved && !client->Closed()) {
        bus.reading = true;
        for (int i = 0; i < 10000 && !client->Closed(); ++i) {
            bus.Push(1 << 20);
            client->Receive();
            bus.Drain(*client);
            if (bus.toClient.empty() && client->Backlog() == 0 && client->Ready())
                break;
        }
        client->Receive();
        bus.Drain(*client);
        if (!client->Closed())
            Require(bus.errorsSeen == bus.refusedCalls.size());
    }
    close(pair[1]);
    return 0;
}
