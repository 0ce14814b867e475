#include "exchange/normal_limit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The limit is (2^54 - 1) × 2^-1076: halfway between 2^-1022 and the 53-bit
// number just below it, where a tie rounds to the even 2^-1022.
constexpr int kLimitBinaryExponent = 1076;
constexpr std::uint64_t kLimitNumerator = (std::uint64_t{1} << 54) - 1;

// Decimal digits, least significant first.
using Digits = std::vector<std::uint8_t>;

void MultiplyBy(Digits& digits, std::uint32_t factor)
{
    std::uint32_t carry = 0;
    for (std::uint8_t& digit : digits) {
        const std::uint32_t product = digit * factor + carry;
        digit = static_cast<std::uint8_t>(product % 10);
        carry = product / 10;
    }
    for (; carry != 0; carry /= 10)
        digits.push_back(static_cast<std::uint8_t>(carry % 10));
}

} // namespace

bool IsBelowNormalLimit(std::string_view mantissa, std::int64_t exponent)
{
    // The number is N × 10^scale for the integer N of the mantissa's digits.
    Digits digits;
    std::int64_t scale = exponent;
    bool afterPoint = false;
    for (const char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        digits.push_back(static_cast<std::uint8_t>(c - '0'));
        if (afterPoint)
            --scale;
    }
    std::reverse(digits.begin(), digits.end());
    while (!digits.empty() && digits.back() == 0)
        digits.pop_back();
    if (scale >= 0)
        return false;

    // x < L × 2^-1076 exactly when floor(x × 2^1076) < L, L being an integer.
    for (int bits = kLimitBinaryExponent; bits > 0; bits -= 16)
        MultiplyBy(digits, std::uint32_t{1} << std::min(bits, 16));
    const auto dropped = static_cast<std::uint64_t>(-scale);
    if (dropped >= digits.size())
        return true;
    constexpr std::size_t kLimitDigits = 17;
    const std::size_t kept = digits.size() - static_cast<std::size_t>(dropped);
    if (kept > kLimitDigits)
        return false;
    std::uint64_t whole = 0;
    for (std::size_t i = digits.size(); i-- > static_cast<std::size_t>(dropped);)
        whole = whole * 10 + digits[i];
    return whole < kLimitNumerator;
}
