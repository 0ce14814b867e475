/*
 * Checks LookupString by number: exact texts for chosen numbers, an empty answer for numbers
 * without a text, and no gap from 101 to 153.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, FindsTheProgramsTextsByNumber)
{
    EXPECT_EQ(LookupString(101), "&About Quantaro");
    EXPECT_EQ(LookupString(102), "Acres");
    EXPECT_EQ(LookupString(141), "Tons (US)");
    EXPECT_EQ(LookupString(142), "Perform the conversion");
    EXPECT_EQ(LookupString(153), "Weight units");
    EXPECT_EQ(LookupString(61473), "An unsupported operation was attempted.");
    EXPECT_EQ(LookupString(61704), "Internal application error.");
    EXPECT_EQ(LookupString(61713), "Please enter a number.");
    // The placeholders come back as they are; the lookup fills in nothing.
    EXPECT_EQ(LookupString(61715), "Please enter a number between %1 and %2.");
}

TEST(StringTable, AnswersEmptyForNumbersItDoesNotHold)
{
    // 57344 would be an application title; the program has none, so its name
    // comes from the program file.
    for (unsigned id : {0u, 100u, 154u, 57344u, 61472u, 61714u, 0xFFFFFFFFu})
        EXPECT_EQ(LookupString(id), "") << id;
}

TEST(StringTable, HoldsEveryNumberedRangeWhole)
{
    // Both ends are included; their outer neighbours, 100 and 154, are expected to be empty in the
    // test above.
    for (unsigned id = 101; id <= 153; ++id)
        EXPECT_FALSE(LookupString(id).empty()) << id;
}

} // namespace
