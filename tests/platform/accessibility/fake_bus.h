#pragma once

// A bus, or the peers on it, played by a test at the other end of a socket:
// it reads what the program sends and writes what a bus would. Every read
// waits at most a few seconds, so that a program that sends nothing fails
// the test rather than hangs it.

#include "platform/accessibility/dbus/dbus_connection.h"
#include "platform/accessibility/dbus/dbus_message.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class FakeBus {
public:
    explicit FakeBus(int socket) : m_socket(socket) {}
    ~FakeBus() { close(m_socket); }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

    // Whether the program has sent something that waits to be read, after
    // waiting up to `ms` for it.
    bool Pending(int ms = 0)
    {
        pollfd p{m_socket, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    // Whether the program has closed its end.
    bool HungUp()
    {
        char byte = 0;
        return Pending(kPatienceMs) && recv(m_socket, &byte, 1, MSG_PEEK) == 0;
    }

    std::string ReadLine()
    {
        std::string line;
        char c = 0;
        while (Pending(kPatienceMs) && read(m_socket, &c, 1) == 1) {
            line += c;
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
                return line;
        }
        return line;
    }
    void Write(std::string_view bytes)
    {
        ASSERT_EQ(write(m_socket, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Write(const DBusMessage& m)
    {
        const std::vector<std::uint8_t> bytes = EncodeDBusMessage(m);
        Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // The next message; an empty one when none comes.
    DBusMessage ReadMessage()
    {
        std::vector<std::uint8_t> data(16);
        if (!ReadFully(data.data(), 16))
            return {};
        const std::size_t length = DBusMessageLength(data).value_or(0);
        if (length < 16)
            return {};
        data.resize(length);
        if (!ReadFully(data.data() + 16, length - 16))
            return {};
        return DecodeDBusMessage(data).value_or(DBusMessage{});
    }
    // Answers a call, with a body if one is written.
    void Reply(const DBusMessage& call, std::string_view signature = "", DBusWriter body = DBusWriter())
    {
        DBusMessage reply = DBusMessage::ReturnFor(call);
        reply.serial = NextSerial();
        reply.SetBody(signature, std::move(body));
        Write(reply);
    }

    // The login as a bus takes it; the client then sends BEGIN and Hello.
    void AcceptLogin()
    {
        EXPECT_EQ(ReadLine(), std::string(1, '\0') + "AUTH EXTERNAL " + HexUid() + "\r\n");
        Write("OK 0123456789abcdef0123456789abcdef\r\n");
    }
    // Answers BEGIN and Hello, naming the client `name`.
    void SayHello(const std::string& name)
    {
        EXPECT_EQ(ReadLine(), "BEGIN\r\n");
        const DBusMessage hello = ReadMessage();
        EXPECT_EQ(hello.member, "Hello");
        DBusWriter w;
        w.String(name);
        Reply(hello, "s", std::move(w));
    }
    // Logs a client in that the test drives itself, and says hello to it.
    void Welcome(DBusConnection& client, const std::string& name)
    {
        AcceptLogin();
        client.Receive();
        SayHello(name);
        client.Receive();
    }
    std::uint32_t NextSerial() { return m_serial++; }
    int Socket() const { return m_socket; }

private:
    static constexpr int kPatienceMs = 5000;

    bool ReadFully(std::uint8_t* into, std::size_t size)
    {
        std::size_t have = 0;
        while (have < size && Pending(kPatienceMs)) {
            const ssize_t got = read(m_socket, into + have, size - have);
            if (got <= 0)
                return false;
            have += static_cast<std::size_t>(got);
        }
        return have == size;
    }

    static std::string HexUid()
    {
        std::string hex;
        char digits[3];
        for (const char c : std::to_string(getuid())) {
            std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
            hex += digits;
        }
        return hex;
    }

    int m_socket;
    std::uint32_t m_serial = 1;
};
