#include "platform/paint/font_file_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file whose every byte tells where it is, larger than the stream's
// blocks together.
class FontFileStreamTest : public ::testing::Test {
protected:
    static constexpr unsigned long kSize = 40000;

    void SetUp() override
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("font-file-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bin");
        std::ofstream out(m_path, std::ios::binary);
        for (unsigned long i = 0; i < kSize; ++i)
            out.put(static_cast<char>(ByteAt(i)));
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    static unsigned char ByteAt(unsigned long i) { return static_cast<unsigned char>(i * 7 + i / 251); }

    // What a read of `count` at `offset` gives, as FreeType sees it.
    static std::vector<unsigned char> Read(FT_Stream stream, unsigned long offset, unsigned long count)
    {
        std::vector<unsigned char> bytes(count);
        bytes.resize(stream->read(stream, offset, bytes.data(), count));
        return bytes;
    }
    static std::vector<unsigned char> Expected(unsigned long offset, unsigned long count)
    {
        std::vector<unsigned char> bytes;
        for (unsigned long i = offset; i < offset + count && i < kSize; ++i)
            bytes.push_back(ByteAt(i));
        return bytes;
    }

    std::filesystem::path m_path;
};

TEST_F(FontFileStreamTest, ReadsWhatTheFileHoldsWhereverAReadFalls)
{
    const auto file = FontFileStream::Open(m_path.string());
    ASSERT_TRUE(file);
    FT_Stream stream = file->Stream();
    EXPECT_EQ(stream->size, kSize);
    // Small reads in one block and across two, reads of a block and more,
    // the file's end, and reads that hop among more regions than there are
    // blocks and come back, so that a block read for one place is not
    // served for another.
    const struct {
        unsigned long offset, count;
    } reads[] = {{0, 12},     {4090, 12},  {4096, 4096}, {100, 9000},  {8190, 4},    {30000, 2},
                 {20000, 4}, {12000, 30}, {30002, 6},   {2, 10},      {16390, 100}, {4094, 4},
                 {39990, 10}, {39995, 20}, {kSize, 1},  {0, kSize},   {12010, 40},  {0, 1}};
    for (const auto& r : reads) {
        SCOPED_TRACE("offset " + std::to_string(r.offset) + ", count " + std::to_string(r.count));
        EXPECT_EQ(Read(stream, r.offset, r.count), Expected(r.offset, r.count));
    }
}

TEST_F(FontFileStreamTest, SeeksWithinTheFileOnly)
{
    const auto file = FontFileStream::Open(m_path.string());
    ASSERT_TRUE(file);
    FT_Stream stream = file->Stream();
    unsigned char none = 0;
    EXPECT_EQ(stream->read(stream, 0, &none, 0), 0u);
    EXPECT_EQ(stream->read(stream, kSize, &none, 0), 0u);
    EXPECT_NE(stream->read(stream, kSize + 1, &none, 0), 0u);
    EXPECT_EQ(stream->read(stream, kSize + 1, &none, 1), 0u);
}

TEST_F(FontFileStreamTest, AFileThatCannotBeOpenedGivesNoStream)
{
    EXPECT_FALSE(FontFileStream::Open((m_path.parent_path() / "no-such-font-file.ttf").string()));
    const std::filesystem::path empty = m_path.string() + ".empty";
    std::ofstream(empty).close();
    EXPECT_FALSE(FontFileStream::Open(empty.string()));
    std::filesystem::remove(empty);
}

} // namespace
