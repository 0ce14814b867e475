#pragma once

// A connection to a D-Bus bus over a unix socket that never blocks: the
// socket is non-blocking, the login (EXTERNAL, as the user the process runs
// as) and the bus's Hello proceed as the socket is read, and what the
// socket cannot take at once waits in the connection until it can. The
// thread that owns it watches Descriptor() and calls Receive() when it can
// be read; nothing here waits.

#include "platform/accessibility/dbus/dbus_message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DBusConnection {
public:
    using MessageHandler = std::function<void(const DBusMessage& message)>;

    // Connects to the first socket of `address` that takes the connection;
    // nothing when none does.
    static std::unique_ptr<DBusConnection> Open(std::string_view address);
    // A socket that is already connected to a bus (one end of a pair in tests).
    static std::unique_ptr<DBusConnection> Adopt(int socket);
    ~DBusConnection();
    DBusConnection(const DBusConnection&) = delete;
    DBusConnection& operator=(const DBusConnection&) = delete;

    int Descriptor() const { return m_socket; }
    // The bus has answered Hello: messages flow.
    bool Ready() const { return m_state == State::Ready; }
    bool Closed() const { return m_state == State::Closed; }
    // Our name on the bus, once Ready.
    const std::string& UniqueName() const { return m_uniqueName; }

    // Reads what the socket holds and handles it: replies go to the handler
    // of their call, other messages to `onMessage`. Handlers must not
    // destroy the connection. False once the connection is closed.
    bool Receive();
    // Sends a message (a signal or a reply); until the bus has said hello,
    // messages wait their turn. Returns the serial it was given.
    std::uint32_t Send(DBusMessage message);
    // Sends a method call; its reply or error goes to `onReply`. A call
    // whose connection closes first gets no answer.
    void Call(DBusMessage call, MessageHandler onReply);
    // Offers what waits to the socket; false once the connection is closed.
    bool Flush();
    // Bytes that the socket has not taken yet.
    std::size_t Backlog() const { return m_out.size() - m_outSent; }

    MessageHandler onMessage;
    std::function<void()> onReady;

    // A connection holds at most this much that the bus has not taken: a bus
    // that stops reading is given up rather than let to fill the memory.
    static constexpr std::size_t kMaxBacklog = 8u << 20;

private:
    enum class State { Login, Hello, Ready, Closed };

    explicit DBusConnection(int socket);
    void Close();
    void HandleLogin();
    void HandleMessages();
    void Dispatch(const DBusMessage& message);
    void Queue(const DBusMessage& message);

    int m_socket = -1;
    State m_state = State::Login;
    std::string m_uniqueName;
    std::uint32_t m_nextSerial = 1;
    std::vector<std::uint8_t> m_in;
    std::vector<std::uint8_t> m_out;
    std::size_t m_outSent = 0;
    std::vector<DBusMessage> m_waiting; // sent before the bus said hello
    std::map<std::uint32_t, MessageHandler> m_calls;
};
