#pragma once

// A connection to a D-Bus bus over a unix socket that never blocks: the
// socket is non-blocking, the login (EXTERNAL, as the user the process runs
// as) and the bus's Hello proceed as the socket is read, and what the
// socket cannot take at once waits in the connection until it can. The
// thread that owns it watches Descriptor() and calls Receive() when it can
// be read; nothing here waits.
//
// Nor does anything wait without end: the login and a call may be given a
// deadline, in milliseconds on a clock that the owner keeps. The owner
// calls Expire when NextDeadline comes; a bus that has not said hello by
// then is given up, and a call that has no answer gets the error
// org.freedesktop.DBus.Error.NoReply, as a bus would give it.
//
// Why the project speaks D-Bus itself. The program needs a small part of it:
// the login, Hello, method calls both ways, signals and the marshalling of
// the types that AT-SPI uses. The libraries that speak all of it cost the
// program what it is made to avoid. The reference library (libdbus) is a
// shared library of its own with its own main loop to fit into ours, and
// its calls that want an answer wait for it, blocking the one thread that
// also runs the windows, with a default timeout of its own choosing rather
// than a deadline on the model's clock. GLib's GDBus brings GLib and GObject
// into a program that uses neither, and runs its connections on a worker
// thread of its own. Both would be loaded and initialised at every start,
// though most sessions never turn accessibility on. What is here is under
// a thousand lines in this folder, loaded with the program, that wait
// nowhere but in the thread's one wait (platform/win/wait_set.h).

#include "platform/accessibility/dbus/dbus_message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DBusConnection {
public:
    using MessageHandler = std::function<void(const DBusMessage& message)>;
    using Deadline = std::optional<std::int64_t>;

    // Connects to the first socket of `address` that takes the connection;
    // nothing when none does. The bus must say hello by `readyBy`.
    static std::unique_ptr<DBusConnection> Open(std::string_view address, Deadline readyBy = {});
    // A socket that is already connected to a bus (one end of a pair in tests).
    static std::unique_ptr<DBusConnection> Adopt(int socket, Deadline readyBy = {});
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
    // Sends a method call; its reply or error goes to `onReply`, by
    // `answerBy` if given. A call whose connection closes first gets no
    // answer.
    void Call(DBusMessage call, MessageHandler onReply, Deadline answerBy = {});
    // The earliest time that something here waits for, if anything does.
    Deadline NextDeadline() const;
    // Gives up whatever has waited past its deadline at `now`.
    void Expire(std::int64_t now);
    // Offers what waits to the socket; false once the connection is closed.
    bool Flush();
    // Bytes that the socket has not taken yet.
    std::size_t Backlog() const { return m_out.size() - m_outSent; }
    // How many messages were skipped, too long or malformed.
    unsigned Refused() const { return m_refused; }

    MessageHandler onMessage;
    std::function<void()> onReady;

    // A connection holds at most this much that the bus has not taken: a bus
    // that stops reading is given up rather than let to fill the memory.
    static constexpr std::size_t kMaxBacklog = 8u << 20;
    // Nor does it take a message longer than this, which nothing that it
    // is asked needs. Such a message, or one that is malformed but framed,
    // is skipped as its bytes arrive, and a call among them answered with
    // an error: refusing it costs the sender, not the connection.
    static constexpr std::size_t kMaxIncoming = 4u << 20;
    // One Receive reads at most this much, so that a peer that keeps
    // writing cannot keep the thread reading.
    static constexpr std::size_t kMaxReadAtOnce = 1u << 20;

private:
    enum class State { Login, Hello, Ready, Closed };

    struct PendingCall {
        MessageHandler onReply;
        Deadline answerBy;
    };

    DBusConnection(int socket, Deadline readyBy);
    void Close();
    void HandleLogin();
    void HandleMessages();
    void Dispatch(const DBusMessage& message);
    // Skips a message; answers it with an error when it is a call whose
    // header could be read.
    void Refuse(const std::optional<DBusMessage>& header);
    void Queue(const DBusMessage& message);

    int m_socket = -1;
    State m_state = State::Login;
    std::string m_uniqueName;
    std::uint32_t m_nextSerial = 1;
    std::vector<std::uint8_t> m_in;
    std::size_t m_skipping = 0; // bytes of a refused message still to come
    unsigned m_refused = 0;
    std::vector<std::uint8_t> m_out;
    std::size_t m_outSent = 0;
    std::vector<DBusMessage> m_waiting; // sent before the bus said hello
    Deadline m_readyBy;
    std::map<std::uint32_t, PendingCall> m_calls;
};
