#include "platform/accessibility/dbus/dbus_connection.h"

#include "platform/accessibility/dbus/dbus_address.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace {

int ConnectTo(const DBusSocketAddress& address)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // One byte stays free in either case: for the nul that ends a file path, or for the one that
    // leads an abstract name.
    const std::size_t room = sizeof(where.sun_path) - 1;
    if (address.path.size() > room)
        return -1;
    socklen_t length = 0;
    if (address.abstract) {
        // The abstract namespace: a leading nul, and the name's own length.
        std::memcpy(where.sun_path + 1, address.path.data(), address.path.size());
        // The length must be exact here, since in the abstract namespace trailing zero bytes would
        // count as part of the name. For a name of 3 bytes it is the offset of sun_path plus 4.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.path.size());
    } else {
        std::memcpy(where.sun_path, address.path.data(), address.path.size());
        length = static_cast<socklen_t>(sizeof(where));
    }
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // A unix socket connects at once or not at all; a bus too busy to take
    // us now is no bus to wait for.
    if (connect(s, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// EXTERNAL names the user by the decimal text of the uid, in hex.
std::string LoginLine()
{
    // Each decimal digit of the uid becomes two hex digits, those of its character code: uid 1000
    // gives "31303030".
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : std::to_string(getuid())) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0xF];
    }
    // The nul byte first, as the protocol asks of every client.
    return std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
}

} // namespace

std::unique_ptr<DBusConnection> DBusConnection::Open(std::string_view address, Deadline readyBy)
{
    for (const DBusSocketAddress& candidate : ParseDBusAddress(address))
        if (const int s = ConnectTo(candidate); s >= 0)
            return std::unique_ptr<DBusConnection>(new DBusConnection(s, readyBy));
    return nullptr;
}

std::unique_ptr<DBusConnection> DBusConnection::Adopt(int socket, Deadline readyBy)
{
    return std::unique_ptr<DBusConnection>(new DBusConnection(socket, readyBy));
}

DBusConnection::DBusConnection(int socket, Deadline readyBy) : m_socket(socket), m_readyBy(readyBy)
{
    const std::string login = LoginLine();
    // The login line goes out ahead of everything else. What the socket does not take now stays in
    // m_out for a later Flush.
    m_out.assign(login.begin(), login.end());
    Flush();
}

DBusConnection::~DBusConnection()
{
    if (m_socket >= 0)
        close(m_socket);
}

void DBusConnection::Close()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    m_state = State::Closed;
    // The handlers of open calls are dropped without being called. Dispatch and Expire move a
    // handler out of the map before they run it, so a handler may end up here without destroying
    // itself.
    m_calls.clear();
    m_waiting.clear();
    m_out.clear();
    m_outSent = 0;
}

bool DBusConnection::Receive()
{
    if (m_state == State::Closed)
        return false;
    bool ended = false;
    std::uint8_t buffer[65536];
    for (std::size_t read = 0; read < kMaxReadAtOnce;) {
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            m_in.insert(m_in.end(), buffer, buffer + got);
            read += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes mean that the peer has closed its end; an error other than "nothing to read
        // now" ends the connection too. Closing waits until the bytes already read have been
        // handled.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (m_state == State::Login)
        HandleLogin();
    if (m_state == State::Hello || m_state == State::Ready)
        HandleMessages();
    if (ended)
        Close();
    return Flush();
}

void DBusConnection::HandleLogin()
{
    static constexpr char kLineEnd[] = "\r\n";
    const auto end = std::search(m_in.begin(), m_in.end(), kLineEnd, kLineEnd + 2);
    if (end == m_in.end()) {
        // A line longer than any answer to a login is no answer.
        if (m_in.size() > 4096)
            Close();
        return;
    }
    const std::string line(m_in.begin(), end);
    m_in.erase(m_in.begin(), end + 2);
    if (line.rfind("OK ", 0) != 0) {
        Close();
        return;
    }
    const std::string begin = "BEGIN\r\n";
    // BEGIN must be in the buffer before Hello, because messages may only follow the end of the
    // login.
    m_out.insert(m_out.end(), begin.begin(), begin.end());
    m_state = State::Hello;
    // The state is already Hello, so HandleMessages can take the reply. Send lets this one message
    // past the queue by its member name.
    Call(DBusMessage::BusCall("Hello"),
         [this](const DBusMessage& reply) {
             std::string name;
             DBusReader r = reply.Body();
             if (reply.type != DBusMessageType::MethodReturn || reply.signature != "s" || !r.String(name)) {
                 Close();
                 return;
             }
             m_uniqueName = name;
             m_state = State::Ready;
             m_readyBy.reset();
             // The early messages go out in the order they were sent, with the serials they got
             // then, and ahead of whatever onReady sends. Queue only appends them; the Flush that
             // ends Receive offers them to the socket.
             for (DBusMessage& waiting : std::exchange(m_waiting, {}))
                 Queue(waiting);
             if (onReady)
                 onReady();
         });
}

void DBusConnection::HandleMessages()
{
    std::size_t used = 0;
    while (m_state == State::Hello || m_state == State::Ready) {
        if (m_skipping) {
            const std::size_t skipped = std::min(m_skipping, m_in.size() - used);
            used += skipped;
            m_skipping -= skipped;
            if (m_skipping)
                break;
        }
        const std::span<const std::uint8_t> rest(m_in.data() + used, m_in.size() - used);
        const std::optional<std::size_t> length = DBusMessageLength(rest);
        if (length && *length == 0) {
            // Bytes that are no message: where the next one starts is lost.
            Close();
            return;
        }
        if (!length)
            break;
        if (*length > kMaxIncoming) {
            // Its header tells who to answer; that much is waited for.
            const std::size_t header = DBusHeaderLength(rest).value_or(0);
            if (header <= kMaxIncoming && rest.size() < header)
                break;
            Refuse(header <= kMaxIncoming ? DecodeDBusHeader(rest) : std::nullopt);
            m_skipping = *length;
            continue;
        }
        if (rest.size() < *length)
            break;
        const std::optional<DBusMessage> message = DecodeDBusMessage(rest.first(*length));
        used += *length;
        if (message)
            Dispatch(*message);
        else
            Refuse(DecodeDBusHeader(rest));
    }
    if (m_state != State::Closed)
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(used));
}

void DBusConnection::Refuse(const std::optional<DBusMessage>& header)
{
    ++m_refused;
    if (header && header->WantsReply() && !header->sender.empty())
        Send(DBusMessage::ErrorFor(*header, "org.freedesktop.DBus.Error.LimitsExceeded",
                                   "The message is malformed or longer than anything this program is asked."));
}

void DBusConnection::Dispatch(const DBusMessage& message)
{
    if (message.type == DBusMessageType::MethodReturn || message.type == DBusMessageType::Error) {
        const auto found = m_calls.find(message.replySerial);
        // No call waits for this serial, for instance because Expire has already answered it with
        // an error; the late reply is ignored.
        if (found == m_calls.end())
            return;
        // Taken out of the map before it runs, so that the handler may make new calls or close the
        // connection.
        const MessageHandler handler = std::move(found->second.onReply);
        m_calls.erase(found);
        handler(message);
        return;
    }
    if (onMessage)
        onMessage(message);
}

void DBusConnection::Queue(const DBusMessage& message)
{
    const std::vector<std::uint8_t> bytes = EncodeDBusMessage(message);
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

std::uint32_t DBusConnection::Send(DBusMessage message)
{
    // Serials start at 1, so 0 can tell Call that nothing was sent.
    if (m_state == State::Closed)
        return 0;
    // The serial is given even to a message that has to wait, so that Call can register its
    // handler at once.
    message.serial = m_nextSerial++;
    const std::uint32_t serial = message.serial;
    // Hello goes first; the rest wait for its answer.
    if (m_state == State::Ready || message.member == "Hello")
        Queue(message);
    else
        m_waiting.push_back(std::move(message));
    Flush();
    return serial;
}

void DBusConnection::Call(DBusMessage call, MessageHandler onReply, Deadline answerBy)
{
    // Registering after sending is early enough: replies are dispatched only from Receive, never
    // from Send.
    const std::uint32_t serial = Send(std::move(call));
    if (serial)
        m_calls.emplace(serial, PendingCall{std::move(onReply), answerBy});
}

DBusConnection::Deadline DBusConnection::NextDeadline() const
{
    // The login's deadline counts only until the bus has said hello. With it at 5000 and a call
    // due at 3000, the result is 3000.
    Deadline next = m_state == State::Ready || m_state == State::Closed ? Deadline() : m_readyBy;
    for (const auto& [serial, call] : m_calls)
        if (call.answerBy && (!next || *call.answerBy < *next))
            next = call.answerBy;
    return next;
}

void DBusConnection::Expire(std::int64_t now)
{
    if (m_state != State::Ready && m_state != State::Closed && m_readyBy && *m_readyBy <= now) {
        // Without a hello in time the whole connection ends, and calls still open get no error.
        Close();
        return;
    }
    // A handler may call again: the expired calls are taken out first.
    std::vector<std::pair<std::uint32_t, MessageHandler>> expired;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (it->second.answerBy && *it->second.answerBy <= now) {
            expired.emplace_back(it->first, std::move(it->second.onReply));
            it = m_calls.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [serial, handler] : expired) {
        DBusMessage noReply;
        noReply.type = DBusMessageType::Error;
        noReply.replySerial = serial;
        noReply.errorName = "org.freedesktop.DBus.Error.NoReply";
        handler(noReply);
        // A handler has led to Close: the remaining expired calls get no answer, like the others
        // of a closed connection.
        if (m_state == State::Closed)
            return;
    }
}

bool DBusConnection::Flush()
{
    while (m_state != State::Closed && m_outSent < m_out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error here; otherwise SIGPIPE would
        // by default end the process.
        const ssize_t sent = send(m_socket, m_out.data() + m_outSent, m_out.size() - m_outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_outSent += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            Close();
        }
    }
    // The buffer is emptied only when all of it has been sent; until then m_outSent marks how far
    // the socket has got. After Close both are zero, and this changes nothing.
    if (m_outSent == m_out.size()) {
        m_out.clear();
        m_outSent = 0;
    }
    if (Backlog() > kMaxBacklog)
        Close();
    return m_state != State::Closed;
}
