/*
 * Holds the warning icon as rows of text, one character a pixel, and turns them into an Icon once,
 * on the first call.
 */
#include "platform/paint/warning_icon.h"

#include <array>
#include <string_view>

namespace {

// A yellow (B) triangle with a black (0) outline and exclamation mark and a
// dark grey (8) shadow; '.' is transparent.
constexpr std::array<std::string_view, 32> kWarningRows = {
    "................................",
    "...............00...............",
    "...............0088.............",
    "..............0BB08.............",
    "..............0BB088............",
    ".............0BBBB08............",
    ".............0BBBB088...........",
    "............0BBBBBB08...........",
    "............0BBBBBB088..........",
    "...........0BBB00BBB08..........",
    "...........0BB0000BB088.........",
    "..........0BBB0000BBB08.........",
    "..........0BBB0000BBB088........",
    ".........0BBBB0000BBBB08........",
    ".........0BBBB0000BBBB088.......",
    "........0BBBBB0000BBBBB08.......",
    "........0BBBBBB00BBBBBB088......",
    ".......0BBBBBBB00BBBBBBB08......",
    ".......0BBBBBBB00BBBBBBB088.....",
    "......0BBBBBBBB00BBBBBBBB08.....",
    "......0BBBBBBBB00BBBBBBBB088....",
    ".....0BBBBBBBBBBBBBBBBBBBB08....",
    ".....0BBBBBBBBBBBBBBBBBBBB088...",
    "....0BBBBBBBBBB00BBBBBBBBBB08...",
    "....0BBBBBBBBB0000BBBBBBBBB088..",
    "...0BBBBBBBBBBB00BBBBBBBBBBB08..",
    "...0BBBBBBBBBBBBBBBBBBBBBBBB088.",
    "..0BBBBBBBBBBBBBBBBBBBBBBBBBB08.",
    "..000000000000000000000000000088",
    "...88888888888888888888888888888",
    "...88888888888888888888888888888",
    "................................",
};

} // namespace

// Each call returns the same icon, and the reference stays good until static objects are destroyed
// at exit, so callers need not copy it.
const Icon &WarningIcon()
{
    // Built by the first call; C++ makes other threads that arrive meanwhile wait until it is
    // done. The row views point at string literals, which last as long as the program.
    static const Icon icon = Icon::FromRows(kWarningRows);
    return icon;
}
