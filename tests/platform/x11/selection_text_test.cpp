/*
 * Checks the conversions between UTF-8 and the text forms that X selections carry: Latin-1 STRING,
 * compound text, and UTF-8 that may be damaged. Tables pair input bytes with the expected result,
 * and a loop per table names the failing row. Where a conversion can refuse its input, the
 * expected value is an optional and nullopt stands for the refusal. One further test sends the
 * Latin-1 characters through both STRING conversions and back.
 */
#include "platform/x11/selection_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ToStringCase {
    const char* name;
    std::string utf8;
    std::optional<std::string> latin1;
};

// Literals are split after some hex escapes because an escape takes in every hex digit that
// follows: "\x9F" "e" in one piece would be read as \x9Fe.
const ToStringCase kToStringCases[] = {
    {"ASCII as it is", "12.5 m", "12.5 m"},
    {"Latin-1 letters and signs", "Gr\xC3\xB6\xC3\x9F" "e \xC2\xB5m \xC2\xB0" "C", "Gr\xF6\xDF" "e \xB5m \xB0" "C"},
    {"no-break space and y with diaeresis", "\xC2\xA0\xC3\xBF", "\xA0\xFF"},
    {"tab and newline", "a\tb\nc", "a\tb\nc"},
    {"carriage return before newline dropped", "a\r\nb", "a\nb"},
    {"empty", "", ""},
    {"euro sign beyond Latin-1", "5 \xE2\x82\xAC", std::nullopt},
    {"ohm sign beyond Latin-1", "\xE2\x84\xA6", std::nullopt},
    {"character beyond the basic plane", "\xF0\x9F\x98\x80", std::nullopt},
    {"lone carriage return", "a\rb", std::nullopt},
    {"other control", std::string("a\x01" "b"), std::nullopt},
    {"delete", "a\x7F", std::nullopt},
    {"C1 control", "\xC2\x85", std::nullopt},
    {"invalid UTF-8", "\xC3", std::nullopt},
    {"overlong form", "\xC0\xAF", std::nullopt},
};

TEST(SelectionText, Utf8ToStringTargetHoldsOnlyWhatStringCan)
{
    for (const ToStringCase& c : kToStringCases)
        EXPECT_EQ(Utf8ToStringTarget(c.utf8), c.latin1) << c.name;
}

struct FromStringCase {
    const char* name;
    std::string latin1;
    std::string utf8;
};

// Rows with a NUL inside give their length, since building a string from a plain literal stops at
// the first NUL.
const FromStringCase kFromStringCases[] = {
    {"ASCII as it is", "1250", "1250"},
    {"high half", "\xB5\xE9\xFF", "\xC2\xB5\xC3\xA9\xC3\xBF"},
    {"list separators become newlines", std::string("one\0two", 7), "one\ntwo"},
    {"one terminating NUL goes", std::string("one\0", 4), "one"},
    {"empty", "", ""},
};

TEST(SelectionText, StringTargetToUtf8ConvertsEveryByte)
{
    for (const FromStringCase& c : kFromStringCases)
        EXPECT_EQ(StringTargetToUtf8(c.latin1), c.utf8) << c.name;
}

TEST(SelectionText, EveryLatin1CharacterRoundTrips)
{
    // Carriage return, the other controls, delete and 0x80 to 0x9F are left out, as the STRING
    // conversion refuses or drops them. That leaves 2 + 95 + 96 = 193 characters.
    std::string all = "\t\n";
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte < 0x7F || byte >= 0xA0)
            all.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(Utf8ToStringTarget(StringTargetToUtf8(all)), all);
}

struct ValidCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

// Each byte that fits no valid sequence gives its own U+FFFD (EF BF BD), so the two bytes of a
// truncated euro sign give two.
const ValidCase kValidCases[] = {
    {"valid text unchanged", "km\xC2\xB2 \xE2\x82\xAC \xF0\x9F\x98\x80", "km\xC2\xB2 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
    {"truncated sequence at the end", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"Latin-1 byte", "\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},
};

TEST(SelectionText, ValidUtf8ReplacesWhatIsNotUtf8)
{
    for (const ValidCase& c : kValidCases)
        EXPECT_EQ(ValidUtf8(c.bytes), c.utf8) << c.name;
}

struct CompoundCase {
    const char* name;
    std::string compound;
    std::optional<std::string> utf8;
};

// Text without a switch reads as Latin-1; ESC (1B) or CSI (9B) refuses the whole text.
const CompoundCase kCompoundCases[] = {
    {"Latin-1 without switches", "caf\xE9", "caf\xC3\xA9"},
    {"escape sequence", "\x1B-F\xE1", std::nullopt},
    {"control sequence", "\x9B" "1]", std::nullopt},
};

TEST(SelectionText, CompoundTextIsReadOnlyInItsInitialState)
{
    for (const CompoundCase& c : kCompoundCases)
        EXPECT_EQ(CompoundTextToUtf8(c.compound), c.utf8) << c.name;
}

} // namespace
