/*
 * Compares the complete SVG text for a tiny icon.
 */
#include "app/desktop/icon_svg.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

TEST(IconSvg, DrawsEachRunOfPixelsAsOneRectangleOverTheMostCommonColour)
{
    // Black runs unbroken beneath the red pixel, which is painted later, so row "090" needs two
    // rectangles, not three.
    const std::array<std::string_view, 2> rows = {"00.", "090"};
    EXPECT_EQ(IconSvg(Icon::FromRows(rows)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\" viewBox=\"0 0 3 2\">\n"
              "<path fill=\"#000000\" d=\"M0 0h2v1h-2zM0 1h3v1h-3z\"/>\n"
              "<path fill=\"#ff0000\" d=\"M1 1h1v1h-1z\"/>\n"
              "</svg>\n");
}

} // namespace
