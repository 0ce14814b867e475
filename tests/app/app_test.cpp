// The program from start to end, and the data of its resources.

#include "platform/win/mnemonic.h"
#include "resources/app_icon.h"
#include "resources/dialog_templates.h"
#include "resources/version.h"
#include "tests/window/converter_fixture.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using AppTest = ConverterTest;

TEST_F(AppTest, StartsTheConverterIgnoresItsArgumentsAndEndsWhenItCloses)
{
    // The application name, and so every message box's caption, is the
    // program file's name without directory and extension.
    CUnitsApp app;
    // Emptied so that the name checked at the end must have been set during AfxWinMain.
    app.m_pszAppName.clear();
    PasteValue("-");
    // A lone minus sign is no number, hence the message box. Return dismisses it before the next
    // step sends Alt+X.
    Step([this] {
        EXPECT_EQ(GetWindowText(GetActiveWindow()), "unit-conv");
        EXPECT_EQ(MessageText(), "Please enter a number.");
        m_host.Press(VK_RETURN);
    });
    Step([this] { m_host.PressAlt('x'); });
    // The dot in the directory matters: cutting at the last dot before removing the directory
    // would leave "tools" instead of "unit-conv".
    char program[] = "/opt/tools.d/unit-conv";
    char argument[] = "--help";
    char* argv[] = {program, argument};
    AfxWinMain(2, argv);
    EXPECT_EQ(app.m_pszAppName, "unit-conv");
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_TRUE(m_host.ScriptFinished());
}

TEST(Resources, TheVersionDataAgreesWithTheBuild)
{
    const std::string version = std::to_string(kFileVersion[0]) + "." + std::to_string(kFileVersion[1]) + "." +
                                std::to_string(kFileVersion[2]) + "." + std::to_string(kFileVersion[3]);
    EXPECT_EQ(version, QUANTARO_PROJECT_VERSION);
    EXPECT_EQ(kProductVersion, kFileVersion);
}

TEST(Resources, TheMainFormsTabOrderAndMnemonicsAreAsTheUserMeetsThem)
{
    ASSERT_EQ(kMainDialog.items.size(), kMainDialog.cDlgItems);
    EXPECT_EQ(kMainDialog.cDlgItems, 20);
    std::vector<int> tabStops;
    // Preloaded so that a control claiming a menu letter fails just like two controls sharing one.
    std::set<char> mnemonics = {'f', 'h'}; // the menu bar's
    for (const DialogItemTemplate& item : kMainDialog.items) {
        if (item.style & WS_TABSTOP)
            tabStops.push_back(item.id);
        // A zero result means the text has no mnemonic. For a letter already in the set, insert
        // reports false in second.
        if (const char m = MnemonicOf(item.text)) {
            EXPECT_TRUE(mnemonics.insert(m).second) << "mnemonic " << m << " of " << item.text << " is taken";
        }
        EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << item.id;
        // The button type is a number in the low style bits, not a flag, so it is masked out
        // before the comparison.
        EXPECT_NE(item.style & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "no default button";
    }
    // The items were visited in template order, which is the order the Tab key follows.
    EXPECT_EQ(tabStops, (std::vector<int>{IDC_FROM_UNIT, IDC_TO_UNIT, IDC_VALUE, IDC_RESULT, IDC_CALCULATE, IDC_EXIT}));
    EXPECT_EQ(mnemonics.size(), 2u + 7 + 4 + 2);

    EXPECT_EQ(kAboutDialog.cDlgItems, 5);
    int aboutTabStops = 0;
    for (const DialogItemTemplate& item : kAboutDialog.items)
        aboutTabStops += (item.style & WS_TABSTOP) ? 1 : 0;
    EXPECT_EQ(aboutTabStops, 1);
}

TEST(Resources, TheIconAtEachSizeComesFromTheImageThatFitsIt)
{
    // As the program file's icon group holds them: 16 colours and a mask.
    EXPECT_EQ(AppIconLarge().ToDib().value_or(std::vector<std::uint8_t>{}).size(), 744u);
    EXPECT_EQ(AppIconSmall().ToDib().value_or(std::vector<std::uint8_t>{}).size(), 296u);
    const Framebuffer& large = AppIconLarge().Pixels();
    EXPECT_EQ(AppIconImage(16, AppIconUse::Desktop).Pixels(), AppIconSmall().Pixels());
    EXPECT_EQ(AppIconImage(32, AppIconUse::Desktop).Pixels(), large);
    // The window's small icon is the large image, as its frame draws it.
    EXPECT_EQ(AppIconImage(16, AppIconUse::Window).Pixels(), AppIconLarge().ScaledTo({16, 16}).Pixels());
    for (const int size : {64, 128, 256}) {
        const Framebuffer pixels = AppIconImage(size, AppIconUse::Desktop).Pixels();
        ASSERT_EQ(pixels.GetSize(), (Size{size, size}));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(pixels.At(x, y), large.At(x * 32 / size, y * 32 / size)) << size << ": " << x << "," << y;
    }
    // Between whole factors the picture keeps its share of the square.
    const auto coverage = [](const Framebuffer& pixels) {
        double alpha = 0;
        for (const Color c : pixels.Pixels())
            alpha += c.a;
        return alpha / (255.0 * pixels.Width() * pixels.Height());
    };
    for (const int size : {24, 48}) {
        const Framebuffer pixels = AppIconImage(size, AppIconUse::Desktop).Pixels();
        ASSERT_EQ(pixels.GetSize(), (Size{size, size}));
        EXPECT_NEAR(coverage(pixels), coverage(large), 0.005) << size;
    }
}

} // namespace
