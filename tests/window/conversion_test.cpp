// A conversion from end to end, by mouse and by keyboard, and what
// Calculate does when there is nothing to convert.

#include "tests/window/converter_fixture.h"

#include <bit>

namespace {

TEST_F(ConverterTest, ConvertsChosenByMouse)
{
    Step([this] { m_host.Click(Item(IDC_DISTANCE)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 4); // Meters
    ChooseUnitByMouse(IDC_TO_UNIT, 0);   // Centimeters
    Step([this] {
        EXPECT_EQ(Items(IDC_FROM_UNIT).size(), 7u);
        EXPECT_EQ(Text(IDC_FROM_UNIT), "Meters");
        EXPECT_EQ(Text(IDC_TO_UNIT), "Centimeters");
        m_host.PressAlt('e'); // the focus handler selects the whole text
    });
    Step([this] {
        EXPECT_EQ(Selected(IDC_VALUE), (std::pair{0, 1}));
        m_host.Type("0.1"); // "0" alone is out of range
    });
    ExpectMessage("Please enter a number between 1e-012 and 1e+012.");
    Step([this] { m_host.Type("12.5"); }); // the message left "0" selected: typing replaces it
    Step([this] {
        EXPECT_EQ(Dlg().m_fValue, 12.5f);
        EXPECT_EQ(Text(IDC_RESULT), "0"); // choosing units does not convert
        m_host.Click(Item(IDC_CALCULATE));
    });
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "1250");
        EXPECT_EQ(Dlg().m_dResult, 1250.0);
        EXPECT_EQ(Text(IDC_VALUE), "12.5");
    });
    Run();
    EXPECT_EQ(m_messages, 1);
}

TEST_F(ConverterTest, ConvertsChosenByKeyboard)
{
    // Alt+T checks Temperature; Alt+O and Alt+U reach the lists, F4 opens
    // one (refilled), Down picks, Enter chooses; Alt+E the value; Alt+C
    // calculates.
    Step([this] { m_host.PressAlt('t'); });
    Step([this] {
        EXPECT_TRUE(Checked(IDC_TEMPERATURE));
        m_host.PressAlt('o');
        m_host.Press(VK_F4);
    });
    Step([this] {
        EXPECT_EQ(Items(IDC_FROM_UNIT),
                  (std::vector<std::string>{"Degrees Celsius", "Degrees Fahrenheit", "Degrees Kelvin"}));
        m_host.Press(VK_DOWN);
        m_host.Press(VK_DOWN);
        m_host.Press(VK_RETURN); // closes the list, not the dialog
    });
    Step([this] {
        m_host.PressAlt('u');
        m_host.Press(VK_F4);
    });
    Step([this] {
        m_host.Press(VK_DOWN);
        m_host.Press(VK_RETURN);
    });
    PasteValue("98.6");
    Step([this] {
        EXPECT_EQ(Selection(IDC_FROM_UNIT), 1); // Fahrenheit
        EXPECT_EQ(Selection(IDC_TO_UNIT), 0);   // Celsius
        m_host.PressAlt('c');
    });
    Step([this] {
        EXPECT_EQ(Dlg().m_dResult, 36.999999152289497);
        EXPECT_EQ(Text(IDC_RESULT), "36.9999991522895");
    });
    Run();
}

TEST_F(ConverterTest, APastedNumberBetweenTabsConverts)
{
    Step([this] { m_host.PressAlt('d'); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 4); // Meters
    ChooseUnitByMouse(IDC_TO_UNIT, 0);   // Centimeters
    PasteValue("\t12.5\t");
    Step([this] {
        EXPECT_FALSE(MessageBoxUp());
        m_host.PressAlt('c');
    });
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "1250");
        EXPECT_EQ(Text(IDC_VALUE), "12.5");
    });
    Run();
}

TEST_F(ConverterTest, CalculateWithNothingToConvertKeepsTheResult)
{
    // At start: the value 0 is out of range (message), and both lists are
    // empty, so nothing converts.
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    ExpectMessage("Please enter a number between 1e-012 and 1e+012.");
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "0");
        EXPECT_EQ(Text(IDC_VALUE), "0");
    });
    // 1 Meters to Centimeters sets 100; then Meters to Meters keeps it.
    Step([this] { m_host.Click(Item(IDC_DISTANCE)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 4);
    ChooseUnitByMouse(IDC_TO_UNIT, 0);
    PasteValue("1");
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    Step([this] { EXPECT_EQ(Text(IDC_RESULT), "100"); });
    ChooseUnitByMouse(IDC_TO_UNIT, 4);
    PasteValue("5");
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    Step([this] {
        EXPECT_EQ(Text(IDC_RESULT), "100");
        EXPECT_EQ(Dlg().m_dResult, 100.0);
        // A category click, even on the checked one, empties both lists.
        m_host.Click(Item(IDC_DISTANCE));
    });
    Step([this] {
        EXPECT_EQ(Count(IDC_FROM_UNIT), 0);
        EXPECT_EQ(Count(IDC_TO_UNIT), 0);
        EXPECT_EQ(Dlg().m_nCategory, 1); // a click does not update it
        m_host.Click(Item(IDC_CALCULATE));
    });
    Step([this] { EXPECT_EQ(Text(IDC_RESULT), "100"); });
    Run();
    EXPECT_EQ(m_messages, 1);
}

TEST_F(ConverterTest, OpeningAListRebuildsItAndDropsItsSelectionLeavingTheOtherAlone)
{
    Step([this] { m_host.Click(Item(IDC_VOLUME)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 4);
    Step([this] {
        EXPECT_EQ(Text(IDC_FROM_UNIT), "Ounces (US Fluid)");
        EXPECT_EQ(Items(IDC_FROM_UNIT)[5], "Pints (US)");
        EXPECT_EQ(Count(IDC_TO_UNIT), 0); // untouched until it is opened
        m_host.Click(Item(IDC_FROM_UNIT));
    });
    Step([this] {
        EXPECT_EQ(Selection(IDC_FROM_UNIT), -1);
        EXPECT_EQ(Count(IDC_FROM_UNIT), 9);
        m_host.Click(Item(IDC_CLOCK)); // a click outside closes it without a choice
    });
    Step([this] { EXPECT_EQ(Selection(IDC_FROM_UNIT), -1); });
    Run();
}

} // namespace
