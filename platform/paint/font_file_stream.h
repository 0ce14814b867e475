#pragma once

// A font file as FreeType reads it: the tables and glyphs it asks for are
// read when it asks, rather than the whole file mapped into the program.
// A face reads its tables once and then only the outlines of glyphs not
// rendered yet, a few kilobytes in all, while a mapped file is resident in
// the large pieces the kernel maps around every page that is read.

#include <ft2build.h>
#include FT_FREETYPE_H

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

    std::FILE* m_file;
    FT_StreamRec m_stream{};
};
