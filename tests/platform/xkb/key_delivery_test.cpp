// The keyboard's input delivered to the window model: a dialog's mnemonics
// work with Alt on every layout, Cyrillic included.

#include "tests/platform/test_dialog.h"
#include "tests/platform/xkb/test_keyboard.h"

namespace {

using KeyDeliveryTest = DialogTest;

// Alt and a key, pressed and released as the server reports them: the key
// of Alt goes down, then the server's state shows Alt held.
std::vector<KeyInput> AltWith(TestKeyboard& keyboard, unsigned key, xkb_layout_index_t layout)
{
    std::vector<KeyInput> inputs;
    const auto add = [&inputs](const std::vector<KeyInput>& more) { inputs.insert(inputs.end(), more.begin(), more.end()); };
    keyboard.Hold(kNone, layout);
    add(keyboard.Press(KEY_LEFTALT));
    keyboard.Hold(kAlt, layout);
    add(keyboard.Press(key));
    add(keyboard.Release(key));
    add(keyboard.Release(KEY_LEFTALT));
    keyboard.Hold(kNone, layout);
    return inputs;
}

TEST_F(KeyDeliveryTest, AltWithTheKeyOfALabelsLetterFocusesTheControlItLabels)
{
    struct Case {
        const char* layout;
        xkb_layout_index_t activeLayout;
    };
    // The label is "&Label:"; on ru the key of L types a Cyrillic letter.
    const Case cases[] = {{"us", 0}, {"ru", 0}, {"us,ru", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Open();
        ASSERT_NE(GetFocus(), Item(IDC_TARGET));
        TestKeyboard keyboard(c.layout);
        DeliverKeyInputs(AltWith(keyboard, KEY_L, c.activeLayout));
        Pump();
        EXPECT_EQ(GetFocus(), Item(IDC_TARGET));
        DestroyWindow(m_dialog);
    }
}

} // namespace
