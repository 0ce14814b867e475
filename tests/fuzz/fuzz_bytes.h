#pragma once

// A fuzz target's input, taken from the front a piece at a time; past its
// end every piece is zero or empty, so that any input is a whole one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class FuzzBytes {
public:
    explicit FuzzBytes(std::span<const std::uint8_t> data) : m_data(data) {}
    bool Empty() const { return m_data.empty(); }
    std::uint8_t Byte()
    {
        if (m_data.empty())
            return 0;
        const std::uint8_t b = m_data.front();
        m_data = m_data.subspan(1);
        return b;
    }
    // Four bytes, the first the highest.
    std::uint32_t Word()
    {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | Byte();
        return w;
    }
    // A text of as many bytes as its first byte says.
    std::string Text()
    {
        std::string text;
        for (std::size_t n = Byte(); n > 0 && !m_data.empty(); --n)
            text += static_cast<char>(Byte());
        return text;
    }
    // The next `n` bytes, or what is left.
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        const std::span<const std::uint8_t> taken = m_data.first(std::min(n, m_data.size()));
        m_data = m_data.subspan(taken.size());
        return taken;
    }

private:
    std::span<const std::uint8_t> m_data;
};
