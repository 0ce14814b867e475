/*
 * Writes a framebuffer to a temporary PNG file and reads it back, then checks that unreadable
 * input and an unwritable path are reported as failures.
 */
#include "platform/paint/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class PngFile : public ::testing::Test {
protected:
    // Both tests use the same path within a process, and the second expects no file there at
    // first.
    void TearDown() override { std::remove(m_path.c_str()); }

    const std::string m_path =
        ::testing::TempDir() + "quantaro_png_test_" + std::to_string(getpid()) + ".png";
};

TEST_F(PngFile, WriteThenReadGivesEveryPixelBack)
{
    Framebuffer written(7, 3);
    // The largest products are 222, 182 and 156, so nothing wraps, and alpha falls from 255 to 75.
    for (int y = 0; y < written.Height(); ++y)
        for (int x = 0; x < written.Width(); ++x)
            written.Set(x, y,
                        {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 91),
                         static_cast<std::uint8_t>(x * y * 13),
                         static_cast<std::uint8_t>(255 - x * 30)});
    ASSERT_TRUE(WritePng(written, m_path));
    const auto read = ReadPng(m_path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, written);
}

TEST_F(PngFile, ReadingSomethingElseGivesNothing)
{
    EXPECT_FALSE(ReadPng(m_path)); // not there yet
    std::ofstream(m_path) << "not a picture";
    EXPECT_FALSE(ReadPng(m_path));
    EXPECT_FALSE(WritePng(Framebuffer(2, 2), ::testing::TempDir() + "no/such/folder/x.png"));
}

} // namespace
