/*
 * Holds the program's two icon pictures as rows of palette digits and serves them as Icon objects.
 * Each picture is turned into an Icon on the first request and kept in a function-local static, so
 * the references handed out stay valid while the program runs. AppIconImage builds on both
 * accessors and returns an Icon by value, either the small picture or one made from the large.
 */
#include "resources/app_icon.h"

#include <string_view>

namespace {

// The two images of the icon group, as palette indices of the standard
// 16-colour palette ('.' is transparent).

// 32x32: a red hand-drawn Q with a black outline on a transparent background.
constexpr std::string_view kLarge[] = {
    "................................",
    ".........000000000000...........",
    ".......0009999999999000.........",
    "......009999999999999900........",
    ".....00999999999999999900.......",
    "....0099999999999999999900......",
    "....0999999900000099999990......",
    "...0099999900....0099999900.....",
    "...099999000......000999990.....",
    "..00999990..........09999900....",
    "..09999900..........00999990....",
    "..0999990............0999990....",
    "..0999900............0099990....",
    "..099990..............099990....",
    "..099990..............099990....",
    "..099990..............099990....",
    "..099990.......000....099990....",
    "..0999900......0900..0099990....",
    "..0999990......0990..0999990....",
    "..09999900.....0990000999990....",
    "..00999990.....0099909999900....",
    "...099999000....00999999990.....",
    "...0099999900....0999999900.....",
    "....0999999900000099999990......",
    "....00999999999999999999900.....",
    ".....00999999999999999999900....",
    "......00999999999999990999900...",
    ".......0009999999999000009990...",
    ".........000000000000...0099000.",
    ".........................009990.",
    "..........................00990.",
    "...........................0990.",
};

// 16x16, fully opaque: a black bar between two grey panels on white.
constexpr std::string_view kSmall[] = {
    "FFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFF",
    "F88888FFFF88888F",
    "F87778FFFF87778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778000087778F",
    "F87778FFFF87778F",
    "F88888FFFF88888F",
    "FFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFF",
};

} // namespace

const Icon& AppIconLarge()
{
    // Parsed on the first call only; later calls return the same object, and C++ runs the
    // initialisation once even if threads race for it.
    static const Icon icon = Icon::FromRows(kLarge);
    return icon;
}

const Icon& AppIconSmall()
{
    static const Icon icon = Icon::FromRows(kSmall);
    return icon;
}

Icon AppIconImage(int size, AppIconUse use)
{
    // The size is compared with the image's own width, so the choice follows the picture if its
    // rows change.
    if (use == AppIconUse::Desktop && size == AppIconSmall().Width())
        return AppIconSmall();
    // A window asking for 16 ends here and gets the large picture at half size. Size 32 takes this
    // path too, with no case of its own.
    return AppIconLarge().ResampledTo({size, size});
}
