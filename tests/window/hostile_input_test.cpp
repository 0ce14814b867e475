// Input meant to break the value box: a huge paste, characters it cannot
// hold, control characters, a clipboard without text.

#include "tests/window/converter_fixture.h"

namespace {

// All of the box's text is selected when the paste arrives, so if even part of the 1,048,576
// sevens were taken, the box would no longer read 12.
TEST_F(ConverterTest, AMebibytePasteIsRefusedWholeAndTheBoxKeepsItsValue)
{
    PasteValue("12");
    Step([this] {
        m_host.SetClipboardText(std::string(1 << 20, '7'));
        m_host.PressAlt('e');
        m_host.PressCtrl('v');
    });
    Step([this] {
        EXPECT_FALSE(MessageBoxUp());
        EXPECT_EQ(Text(IDC_VALUE), "12");
        EXPECT_EQ(Dlg().m_fValue, 12.0f);
    });
    Run();
}

TEST_F(ConverterTest, CharactersTheBoxCannotHoldAreRefusedAndOthersAreJudged)
{
    struct Case {
        const char* name;
        std::function<void(ConverterTest&)> put;
        std::string shown;
        bool message;
    };
    const Case cases[] = {
        {"control character", [](ConverterTest& t) { t.m_host.Type("\x01"); }, "0", false},
        {"delete character", [](ConverterTest& t) { t.m_host.Type("\x7f"); }, "0", false},
        {"arrow from the clipboard",
         [](ConverterTest& t) {
             t.m_host.SetClipboardText("5\xE2\x86\x92"); // "5→": not in the single-byte set
             t.m_host.PressCtrl('v');
         },
         "0", false},
        {"line break from the clipboard",
         [](ConverterTest& t) {
             t.m_host.SetClipboardText("42\nrest");
             t.m_host.PressCtrl('v');
         },
         "42", false},
        {"tabs around a number from the clipboard",
         [](ConverterTest& t) {
             t.m_host.SetClipboardText("\t12.5\t");
             t.m_host.PressCtrl('v');
         },
         "\t12.5\t", false},
        {"euro sign from the clipboard",
         [](ConverterTest& t) {
             t.m_host.SetClipboardText("\xE2\x82\xAC"); // "€" is in the single-byte set, but no number
             t.m_host.PressCtrl('v');
         },
         "\x80", true},
        {"empty clipboard",
         [](ConverterTest& t) {
             t.m_host.ClearClipboard();
             t.m_host.PressCtrl('v');
         },
         "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.emplace(&ShowAboutBox);
        m_messages = 0;
        Step([this] { m_host.PressAlt('e'); });
        Step([this, &c] { c.put(*this); });
        if (c.message)
            ExpectMessage("Please enter a number.");
        Step([this, &c] {
            EXPECT_FALSE(MessageBoxUp());
            EXPECT_EQ(Text(IDC_VALUE), c.shown);
        });
        Run();
        EXPECT_EQ(m_messages, c.message ? 1 : 0);
    }
}

} // namespace
