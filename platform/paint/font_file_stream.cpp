#include "platform/paint/font_file_stream.h"

namespace {

// Close-on-exec where the system has it: the file is the font's alone.
#ifdef _WIN32
constexpr char kReadMode[] = "rb";
#else
constexpr char kReadMode[] = "rbe";
#endif

// FreeType's reader: `count` bytes at `offset`, or with no count a seek,
// for which 0 is success.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
    if (offset > stream->size || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return count == 0 ? 1 : 0;
    if (count == 0)
        return 0;
    return std::fread(buffer, 1, count, file);
}

} // namespace

std::unique_ptr<FontFileStream> FontFileStream::Open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), kReadMode);
    if (!file)
        return nullptr;
    std::unique_ptr<FontFileStream> stream(new FontFileStream(file));
    if (std::fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    const long size = std::ftell(file);
    if (size <= 0)
        return nullptr;
    stream->m_stream.size = static_cast<unsigned long>(size);
    return stream;
}

FontFileStream::FontFileStream(std::FILE* file)
    : m_file(file)
{
    // FreeType reads whole tables and glyphs at a time: a buffer of stdio's
    // own would only copy them once more.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_stream.descriptor.pointer = m_file;
    m_stream.read = ReadAt;
}

FontFileStream::~FontFileStream()
{
    std::fclose(m_file);
}
