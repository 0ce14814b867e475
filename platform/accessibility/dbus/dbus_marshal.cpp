#include "platform/accessibility/dbus/dbus_marshal.h"

#include <bit>

namespace {

// The limits of the format: 64 MiB for an array; 32 levels of arrays and
// 32 of structs, which we count together.
constexpr std::uint32_t kMaxArrayBytes = 64u << 20;
constexpr int kMaxDepth = 64;

// The types that may be the key of a dictionary entry; a variant is one character too, but not
// among them.
bool IsBasic(char code)
{
    switch (code) {
    case 'y': case 'b': case 'n': case 'q': case 'i': case 'u': case 'x': case 't': case 'd': case 'h':
    case 's': case 'o': case 'g': return true;
    default: return false;
    }
}

} // namespace

std::size_t DBusAlignmentOf(char code)
{
    // Strings, paths and arrays align as their 4-byte length does. Signatures and variants begin
    // with a length of one byte, so they need no padding.
    switch (code) {
    case 'y': case 'g': case 'v': return 1;
    case 'n': case 'q': return 2;
    case 'b': case 'i': case 'u': case 'h': case 's': case 'o': case 'a': return 4;
    case 'x': case 't': case 'd': case '(': case '{': return 8;
    default: return 1;
    }
}

// ---- writing ------------------------------------------------------------------------

void DBusWriter::Align(std::size_t alignment)
{
    // Counts from the start of the message, not of this buffer: with m_offset 0 and 5 bytes
    // written, an alignment of 4 adds 3 zeros. The alignment must not be 0.
    while ((m_offset + m_data.size()) % alignment != 0)
        m_data.push_back(0);
}

void DBusWriter::Put(std::uint64_t value, std::size_t size)
{
    Align(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t byte = m_bigEndian ? size - 1 - i : i;
        m_data.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
    }
}

void DBusWriter::Byte(std::uint8_t value) { m_data.push_back(value); }
void DBusWriter::Uint32(std::uint32_t value) { Put(value, 4); }
void DBusWriter::Int64(std::int64_t value) { Put(static_cast<std::uint64_t>(value), 8); }
void DBusWriter::Double(double value) { Put(std::bit_cast<std::uint64_t>(value), 8); }

void DBusWriter::String(std::string_view value)
{
    // The length leaves out the closing nul: "abc" has length 3 and takes 4 bytes after it.
    Uint32(static_cast<std::uint32_t>(value.size()));
    m_data.insert(m_data.end(), value.begin(), value.end());
    m_data.push_back(0);
}

void DBusWriter::Signature(std::string_view value)
{
    // The length has only one byte, so a signature must not be longer than 255 characters.
    m_data.push_back(static_cast<std::uint8_t>(value.size()));
    m_data.insert(m_data.end(), value.begin(), value.end());
    m_data.push_back(0);
}

DBusWriter::ArrayMark DBusWriter::BeginArray(std::size_t elementAlignment)
{
    Uint32(0);
    // Taken after the write, since Uint32 may have padded first. The mark holds indices, which
    // stay valid when the vector grows.
    const std::size_t lengthAt = m_data.size() - 4;
    // The padding before the first element is not part of the length; an
    // empty array has it too.
    Align(elementAlignment);
    return {lengthAt, m_data.size()};
}

void DBusWriter::EndArray(ArrayMark mark)
{
    const auto length = static_cast<std::uint32_t>(m_data.size() - mark.start);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t byte = m_bigEndian ? 3 - i : i;
        m_data[mark.lengthAt + i] = static_cast<std::uint8_t>(length >> (8 * byte));
    }
}

// ---- reading ------------------------------------------------------------------------

bool DBusReader::Align(std::size_t alignment)
{
    while (m_ok && (m_offset + m_at) % alignment != 0) {
        // Padding must be there and must be zero; any other byte makes the message malformed.
        if (m_at >= m_data.size() || m_data[m_at] != 0)
            return Fail();
        ++m_at;
    }
    return m_ok;
}

bool DBusReader::Get(std::uint64_t& value, std::size_t size)
{
    // m_at never passes the end of the data, so this subtraction cannot wrap around.
    if (!Align(size) || m_data.size() - m_at < size)
        return Fail();
    value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The place of byte i in the value: in big-endian data the first byte is the highest. The
        // bytes 0, 0, 1, 2 then give 258.
        const std::size_t byte = m_bigEndian ? size - 1 - i : i;
        value |= static_cast<std::uint64_t>(m_data[m_at + i]) << (8 * byte);
    }
    m_at += size;
    return true;
}

bool DBusReader::Byte(std::uint8_t& value)
{
    if (!m_ok || m_at >= m_data.size())
        return Fail();
    value = m_data[m_at++];
    return true;
}

bool DBusReader::Boolean(bool& value)
{
    std::uint32_t v = 0;
    // A boolean takes 4 bytes on the wire, and only 0 and 1 are valid.
    if (!Uint32(v) || v > 1)
        return Fail();
    value = v == 1;
    return true;
}

bool DBusReader::Uint32(std::uint32_t& value)
{
    std::uint64_t v = 0;
    if (!Get(v, 4))
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool DBusReader::Int32(std::int32_t& value)
{
    std::uint32_t v = 0;
    if (!Uint32(v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool DBusReader::Int64(std::int64_t& value)
{
    std::uint64_t v = 0;
    if (!Get(v, 8))
        return false;
    value = static_cast<std::int64_t>(v);
    return true;
}

bool DBusReader::Double(double& value)
{
    std::uint64_t v = 0;
    if (!Get(v, 8))
        return false;
    value = std::bit_cast<double>(v);
    return true;
}

bool DBusReader::String(std::string& value)
{
    std::uint32_t length = 0;
    // More than `length` bytes must remain, because the closing nul follows the text. This test
    // comes before the look at that nul, which would otherwise read past the data.
    if (!Uint32(length) || m_data.size() - m_at <= length || m_data[m_at + length] != 0)
        return Fail();
    value.assign(reinterpret_cast<const char*>(m_data.data() + m_at), length);
    m_at += length + 1;
    return true;
}

bool DBusReader::Signature(std::string& value)
{
    std::uint8_t length = 0;
    if (!Byte(length) || m_data.size() - m_at <= length || m_data[m_at + length] != 0)
        return Fail();
    value.assign(reinterpret_cast<const char*>(m_data.data() + m_at), length);
    m_at += static_cast<std::size_t>(length) + 1;
    return true;
}

bool DBusReader::BeginArray(std::size_t elementAlignment, std::size_t& end)
{
    std::uint32_t length = 0;
    // The order matters: the length does not count the padding, so the remaining size is compared
    // only after Align has passed it.
    if (!Uint32(length) || length > kMaxArrayBytes || !Align(elementAlignment) || m_data.size() - m_at < length)
        return Fail();
    end = m_at + length;
    return true;
}

bool DBusReader::Skip(std::string_view& signature, int depth)
{
    const std::size_t length = DBusCompleteTypeLength(signature);
    if (length == 0 || depth > kMaxDepth)
        return Fail();
    const std::string_view type = signature.substr(0, length);
    // The caller's signature moves on before the value is read, so that repeated calls walk
    // through a list of types.
    signature.remove_prefix(length);
    std::uint64_t ignored = 0;
    std::string text;
    switch (type.front()) {
    case 'y': return Get(ignored, 1);
    case 'n': case 'q': return Get(ignored, 2);
    case 'b': case 'i': case 'u': case 'h': return Get(ignored, 4);
    case 'x': case 't': case 'd': return Get(ignored, 8);
    case 's': case 'o': return String(text);
    case 'g': return Signature(text);
    case 'v': {
        if (!Signature(text))
            return false;
        std::string_view inner = text;
        // The signature inside a variant must be exactly one complete type: an empty one fails in
        // Skip, and one with anything left over fails here.
        return Skip(inner, depth + 1) && (inner.empty() || Fail());
    }
    case 'a': {
        const std::string_view element = type.substr(1);
        std::size_t end = 0;
        if (!BeginArray(DBusAlignmentOf(element.front()), end))
            return false;
        // Each round consumes at least one byte, since structs without fields are refused, so the
        // loop ends. AtEnd is also true once the reader has failed.
        while (!AtEnd(end)) {
            std::string_view each = element;
            if (!Skip(each, depth + 1))
                return false;
        }
        // An element that runs beyond the announced length leaves m_at past `end`, which makes the
        // array malformed.
        return m_at == end || Fail();
    }
    default: { // a struct or a dictionary entry
        if (!Align(8))
            return false;
        // Without its brackets, "(su)" leaves "su", whose types are skipped one after the other.
        std::string_view fields = type.substr(1, type.size() - 2);
        while (!fields.empty())
            if (!Skip(fields, depth + 1))
                return false;
        return true;
    }
    }
}

bool DBusReader::SkipAll(std::string_view signature)
{
    while (!signature.empty())
        if (!Skip(signature))
            return false;
    return m_ok;
}

std::size_t DBusCompleteTypeLength(std::string_view signature, int depth)
{
    // The depth limit bounds the recursion for a signature made of endless nested arrays or
    // structs.
    if (signature.empty() || depth > kMaxDepth)
        return 0;
    const char code = signature.front();
    if (IsBasic(code) || code == 'v')
        return 1;
    if (code == 'a') {
        // The element's own length plus the 'a': for "a{sv}as" the entry takes 4 characters, so
        // the result is 5 and "as" is left for the caller.
        const std::size_t element = DBusCompleteTypeLength(signature.substr(1), depth + 1);
        return element ? element + 1 : 0;
    }
    if (code != '(' && code != '{')
        return 0;
    const char close = code == '(' ? ')' : '}';
    std::size_t at = 1;
    int fields = 0;
    while (at < signature.size() && signature[at] != close) {
        // A dictionary entry's key is a basic type.
        if (code == '{' && fields == 0 && !IsBasic(signature[at]))
            return 0;
        const std::size_t field = DBusCompleteTypeLength(signature.substr(at), depth + 1);
        if (field == 0)
            return 0;
        at += field;
        ++fields;
    }
    // Refuses a bracket that is never closed, a struct without fields such as "()", and a
    // dictionary entry that is not one key and one value.
    if (at >= signature.size() || fields == 0 || (code == '{' && fields != 2))
        return 0;
    return at + 1;
}
