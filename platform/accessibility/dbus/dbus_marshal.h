#pragma once

// The D-Bus wire format of values: each type aligned to its size from the
// start of the message, strings with a length and a terminating nul,
// arrays with their length in bytes, variants with their signature. We
// write little-endian unless asked for the other order, and read either. A reader never reads past
// its data: a malformed value makes it fail, and it stays failed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DBusWriter {
public:
    // `offset` is where the data starts in the message: alignment counts
    // from the message's first byte (a body starts at a multiple of 8).
    explicit DBusWriter(std::size_t offset = 0, bool bigEndian = false) : m_offset(offset), m_bigEndian(bigEndian) {}

    void Byte(std::uint8_t value);
    void Boolean(bool value) { Uint32(value ? 1u : 0u); }
    void Int16(std::int16_t value) { Put(static_cast<std::uint16_t>(value), 2); }
    void Int32(std::int32_t value) { Uint32(static_cast<std::uint32_t>(value)); }
    void Uint32(std::uint32_t value);
    void Int64(std::int64_t value);
    void Double(double value);
    void String(std::string_view value);
    void ObjectPath(std::string_view value) { String(value); }
    void Signature(std::string_view value);

    // An array of elements aligned to `elementAlignment` (8 for structs and
    // dictionary entries): Begin, the elements, End with what Begin gave.
    struct ArrayMark {
        std::size_t lengthAt; // where the length goes
        std::size_t start;    // where the first element begins, past the padding
    };
    ArrayMark BeginArray(std::size_t elementAlignment);
    void EndArray(ArrayMark mark);
    void BeginStruct() { Align(8); }
    void BeginVariant(std::string_view signature) { Signature(signature); }

    void Align(std::size_t alignment);
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    std::vector<std::uint8_t> Take() { return std::move(m_data); }

private:
    void Put(std::uint64_t value, std::size_t size);

    std::size_t m_offset;
    bool m_bigEndian;
    std::vector<std::uint8_t> m_data;
};

class DBusReader {
public:
    DBusReader(std::span<const std::uint8_t> data, bool bigEndian, std::size_t offset = 0)
        : m_data(data), m_bigEndian(bigEndian), m_offset(offset)
    {
    }

    bool Byte(std::uint8_t& value);
    bool Boolean(bool& value);
    bool Int32(std::int32_t& value);
    bool Uint32(std::uint32_t& value);
    bool Int64(std::int64_t& value);
    bool Double(double& value);
    bool String(std::string& value);
    bool ObjectPath(std::string& value) { return String(value); }
    bool Signature(std::string& value);

    // Reads an array's length and moves to its first element; `end` is
    // where the array ends, for AtEnd.
    bool BeginArray(std::size_t elementAlignment, std::size_t& end);
    bool AtEnd(std::size_t end) const { return !m_ok || m_at >= end; }
    bool BeginStruct() { return Align(8); }
    // Reads a variant's signature; the value follows.
    bool BeginVariant(std::string& signature) { return Signature(signature); }

    // Skips one complete value of the type that `signature` begins with,
    // and that type's signature from `signature`.
    bool Skip(std::string_view& signature, int depth = 0);
    bool SkipAll(std::string_view signature);

    bool Ok() const { return m_ok; }
    bool Fail() { return m_ok = false; }
    std::size_t Position() const { return m_at; }
    bool Align(std::size_t alignment);

private:
    bool Get(std::uint64_t& value, std::size_t size);

    std::span<const std::uint8_t> m_data;
    bool m_bigEndian;
    std::size_t m_offset;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The alignment of the type that a signature begins with.
std::size_t DBusAlignmentOf(char typeCode);
// How many characters of `signature` its first complete type takes; 0 when
// it does not begin with one.
std::size_t DBusCompleteTypeLength(std::string_view signature, int depth = 0);
