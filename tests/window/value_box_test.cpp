// Every change of the value box is validated at once: the message, the
// focus back on the box with all its text selected, and the value kept or
// replaced.

#include "tests/window/converter_fixture.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kNotANumber = "Please enter a number.";
constexpr const char* kOutOfRange = "Please enter a number between 1e-012 and 1e+012.";

TEST_F(ConverterTest, EachTextPutInTheValueBoxIsJudgedAsItArrives)
{
    struct Case {
        std::string text;
        const char* message; // nullptr: accepted in range
        std::optional<float> value; // nullopt: the previous value (7) is kept
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"12.5", nullptr, 12.5f},
        {"  12.5  ", nullptr, 12.5f},
        {"+.5", nullptr, 0.5f},
        {"1D+3", nullptr, 1000.0f},
        {"abc", kNotANumber, std::nullopt},
        {"-", kNotANumber, std::nullopt},
        {"-0", kNotANumber, std::nullopt},
        {"1e", kNotANumber, std::nullopt},
        {"0x10", kNotANumber, std::nullopt},
        {"1.#INF", kNotANumber, std::nullopt},
        {"1e-400", kNotANumber, std::nullopt},
        {"0", kOutOfRange, 0.0f},
        {"0e-400", kOutOfRange, 0.0f},
        {"-5", kOutOfRange, -5.0f},
        {"1e-50", kOutOfRange, 0.0f},
        {"1e39", kOutOfRange, inf},
        {"1.0000001e12", kOutOfRange, 1000000126976.0f},
        {"9.99999999e-13", nullptr, std::bit_cast<float>(0x2B8CBCCCu)},
        {"1" + std::string(30, ' ') + "x", nullptr, 1.0f}, // only the first 31 characters count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        m_dialog.emplace(&ShowAboutBox);
        PasteValue("7");
        PasteValue(c.text);
        if (c.message) {
            Step([this, &c] {
                EXPECT_EQ(MessageText(), c.message);
                m_host.Press(VK_RETURN);
            });
            Step([this] {
                EXPECT_EQ(GetFocus(), Item(IDC_VALUE));
                const int length = static_cast<int>(Text(IDC_VALUE).size());
                EXPECT_EQ(Selected(IDC_VALUE), (std::pair{0, length}));
            });
        }
        Step([this, &c] {
            EXPECT_FALSE(MessageBoxUp());
            EXPECT_EQ(Text(IDC_VALUE), c.text); // the box keeps what was typed
            const float expected = c.value.value_or(7.0f);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Dlg().m_fValue), std::bit_cast<std::uint32_t>(expected));
            EXPECT_EQ(Dlg().m_dResult, 0.0); // not read back on a failure before it
        });
        Run();
    }
}

TEST_F(ConverterTest, TypingZeroPointFiveReportsTheRangeAtTheZeroAndTheNextKeyReplacesIt)
{
    Step([this] { m_host.PressAlt('e'); });
    Step([this] { m_host.Type("0"); });
    ExpectMessage(kOutOfRange);
    Step([this] {
        EXPECT_EQ(Selected(IDC_VALUE), (std::pair{0, 1}));
        m_host.Type("5");
    });
    Step([this] {
        EXPECT_EQ(Text(IDC_VALUE), "5");
        EXPECT_EQ(Dlg().m_fValue, 5.0f);
    });
    Run();
}

TEST_F(ConverterTest, CalculateAfterARejectedTextConvertsThePreviousValueAndShowsIt)
{
    Step([this] { m_host.Click(Item(IDC_WEIGHT)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 1); // Kilograms
    ChooseUnitByMouse(IDC_TO_UNIT, 0);   // Grams
    PasteValue("2");
    PasteValue("two");
    ExpectMessage(kNotANumber);
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    ExpectMessage(kNotANumber); // Calculate's own exchange tells again, then goes on
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "2000");
        EXPECT_EQ(Text(IDC_VALUE), "2"); // the load replaced the rejected text
    });
    Run();
    EXPECT_EQ(m_messages, 2);
}

TEST_F(ConverterTest, TheProgramsOwnWritesDoNotReachTheChangeHandler)
{
    // "1e-50" reads as zero: one message when pasted and one from Calculate's
    // exchange. Calculate's load then writes "0" into the box; were that
    // write to reach the change handler, a third message would follow.
    PasteValue("1e-50");
    ExpectMessage(kOutOfRange);
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    ExpectMessage(kOutOfRange);
    Step([this] {
        EXPECT_FALSE(MessageBoxUp());
        EXPECT_EQ(Text(IDC_VALUE), "0");
    });
    Run();
    EXPECT_EQ(m_messages, 2);
}

TEST_F(ConverterTest, AnInfiniteResultBlocksEveryExchangeAtTheResultUntilAFiniteCalculate)
{
    Step([this] { m_host.Click(Item(IDC_DISTANCE)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 3); // Kilometers
    ChooseUnitByMouse(IDC_TO_UNIT, 4);   // Meters
    PasteValue("1e39");
    ExpectMessage(kOutOfRange);
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    ExpectMessage(kOutOfRange);
    Step([this] {
        EXPECT_EQ(Text(IDC_VALUE), "1.#INF");
        EXPECT_EQ(Text(IDC_RESULT), "1.#INF");
    });
    // An accepted value now fails at the result box, which takes the focus.
    PasteValue("3");
    ExpectMessage(kNotANumber);
    Step([this] {
        EXPECT_EQ(GetFocus(), Item(IDC_RESULT));
        EXPECT_EQ(Dlg().m_fValue, 3.0f);
        m_host.Click(Item(IDC_EXIT)); // its closing exchange fails the same way
    });
    ExpectMessage(kNotANumber);
    Step([this] {
        EXPECT_EQ(Text(IDC_VALUE), "1");
        m_host.Click(Item(IDC_CALCULATE)); // fails too, then converts 1 and writes 1000
    });
    ExpectMessage(kNotANumber);
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "1000");
        m_host.Click(Item(IDC_EXIT));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_closedByScript);
    EXPECT_EQ(m_messages, 5);
}

TEST_F(ConverterTest, ALoadRoundsTheValueAndTheNextSaveKeepsTheRoundedNumber)
{
    Step([this] { m_host.Click(Item(IDC_AREA)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 0);
    ChooseUnitByMouse(IDC_TO_UNIT, 1);
    PasteValue("1234567");
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    Step([this] {
        EXPECT_EQ(Text(IDC_VALUE), "1.23457e+006");
        EXPECT_EQ(Dlg().m_fValue, 1234567.0f); // the load does not change the member
        m_host.Click(Item(IDC_CALCULATE));
    });
    Step([this] { EXPECT_EQ(Dlg().m_fValue, 1234570.0f); });
    Run();
}

} // namespace

namespace {

// After a rejected text the box holds it selected, by the program's doing;
// each way the user then selects its text offers it as the desktop's
// selection of the moment.
TEST_F(ConverterTest, WhatTheUserSelectsAfterAMessageBoxIsTheDesktopsSelection)
{
    struct Way {
        const char* name;
        std::vector<std::function<void(ConverterTest&)>> steps;
        const char* offered;
    };
    const Way ways[] = {
        // Select All is greyed while all is selected already.
        {"Select All of the box's menu",
         {[](ConverterTest& t) { t.m_host.PressShift(VK_LEFT); },
          [](ConverterTest& t) { t.m_host.RightClick(t.Item(IDC_VALUE)); },
          [](ConverterTest& t) { t.m_host.Type("a"); }},
         "ab cd"},
        {"Ctrl+A", {[](ConverterTest& t) { t.m_host.PressCtrl('a'); }}, "ab cd"},
        {"Shift+Left", {[](ConverterTest& t) { t.m_host.PressShift(VK_LEFT); }}, "ab c"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        m_dialog.emplace(&ShowAboutBox);
        PasteValue("ab cd");
        ExpectMessage(kNotANumber);
        Step([this] {
            EXPECT_EQ(Selected(IDC_VALUE), (std::pair{0, 5}));
            m_host.SetClipboardText("another program's", ClipboardKind::Primary);
        });
        for (const auto& step : way.steps)
            Step([this, step] { step(*this); });
        Step([this, &way] { EXPECT_EQ(m_host.GetClipboardText(ClipboardKind::Primary), way.offered); });
        Run();
    }
}

} // namespace
