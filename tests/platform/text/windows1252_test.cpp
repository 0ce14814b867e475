#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Windows1252, ConvertsUtf8WholeOrNotAtAll)
{
    struct Case {
        const char* utf8;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"12.5", "12.5"},
        {"\xE2\x82\xAC 5", "\x80 5"},          // euro sign, in the code page's 0x80 row
        {"caf\xC3\xA9", "caf\xE9"},            // Latin-1 letter
        {"\xC5\xB8", "\x9F"},                  // Y with diaeresis
        {"\xC2\x81", "\x81"},                  // an undefined byte stands for its C1 control
        {"a\xE2\x86\x92" "b", std::nullopt},   // right arrow: not in the code page
        {"\xF0\x9F\x98\x80", std::nullopt},    // outside the Basic Multilingual Plane
        {"\xC3", std::nullopt},                // cut short
        {"\xC0\xB1", std::nullopt},            // overlong "1"
        {"\xED\xA0\x80", std::nullopt},        // a surrogate
        {"\x80", std::nullopt},                // a continuation byte alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.text);
    }
}

TEST(Windows1252, EveryByteRoundTripsThroughUtf8)
{
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(text)), text) << byte;
    }
    EXPECT_EQ(Windows1252ToUtf8("\x80\x99"), "\xE2\x82\xAC\xE2\x84\xA2");
}

} // namespace
