#pragma once

// A font file as FreeType reads it: the tables and glyphs it asks for are
// read when it asks, rather than the whole file mapped into the program.
// A face reads its tables once and then only the outlines of glyphs not
// rendered yet, while a mapped file is resident in the large pieces the
// kernel maps around every page that is read.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <memory>
#include <string>

class FontFileStream {
public:
    // Nothing when the file cannot be opened.
    static std::unique_ptr<FontFileStream> Open(const std::string& path);
    ~FontFileStream();
    FontFileStream(const FontFileStream&) = delete;
    FontFileStream& operator=(const FontFileStream&) = delete;

    // For FT_Open_Face with FT_OPEN_STREAM. The stream must outlive the face.
    FT_Stream Stream() { return &m_stream; }

private:
    explicit FontFileStream(std::FILE* file);
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);
    unsigned long ReadFile(unsigned long offset, unsigned char* buffer, unsigned long count);

    // FreeType counts in unsigned long, which is 32 bits on Windows.
    static constexpr unsigned long kBlockSize = 4096;
    struct Block {
        unsigned long offset = 0;
        unsigned long length = 0; // 0: holds nothing
        unsigned long lastUse = 0;
        std::array<unsigned char, kBlockSize> bytes{};
    };
    const Block& BlockAt(unsigned long offset);

    std::FILE* m_file;
    FT_StreamRec m_stream{};
    // FreeType reads a face's table directory and headers a few bytes at a
    // time, and each glyph as its outline and then its metrics, which lie
    // in other tables: small reads are served from the last few blocks of
    // the file read, whole and aligned.
    std::array<Block, 4> m_blocks{};
    unsigned long m_uses = 0;
};
