#include "platform/paint/font_file_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Close-on-exec where the system has it: the file is the font's alone.
#ifdef _WIN32
constexpr char kReadMode[] = "rb";
#else
constexpr char kReadMode[] = "rbe";
#endif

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
    // The blocks are this stream's buffer; stdio's would copy everything
    // once more.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_stream.descriptor.pointer = this;
    m_stream.read = Read;
}

FontFileStream::~FontFileStream()
{
    std::fclose(m_file);
}

// FreeType's reader: `count` bytes at `offset`, or with no count a seek,
// for which 0 is success.
unsigned long FontFileStream::Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* self = static_cast<FontFileStream*>(stream->descriptor.pointer);
    if (offset > stream->size)
        return count == 0 ? 1 : 0;
    count = std::min(count, stream->size - offset);
    // A table read whole goes straight to the caller.
    if (count >= 2 * kBlockSize)
        return self->ReadFile(offset, buffer, count);
    unsigned long done = 0;
    while (done < count) {
        const unsigned long at = offset + done;
        const Block& block = self->BlockAt(at / kBlockSize * kBlockSize);
        const unsigned long inBlock = at - block.offset;
        if (block.length <= inBlock)
            break;
        const unsigned long n = std::min(count - done, block.length - inBlock);
        std::memcpy(buffer + done, block.bytes.data() + inBlock, n);
        done += n;
    }
    return done;
}

// The block that starts at `offset`, read into the one used longest ago
// unless it is held.
const FontFileStream::Block& FontFileStream::BlockAt(unsigned long offset)
{
    Block* chosen = &m_blocks[0];
    for (Block& block : m_blocks) {
        if (block.length > 0 && block.offset == offset) {
            chosen = &block;
            break;
        }
        if (block.lastUse < chosen->lastUse)
            chosen = &block;
    }
    if (chosen->length == 0 || chosen->offset != offset) {
        chosen->offset = offset;
        chosen->length = ReadFile(offset, chosen->bytes.data(), kBlockSize);
    }
    chosen->lastUse = ++m_uses;
    return *chosen;
}

unsigned long FontFileStream::ReadFile(unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0)
        return 0;
    return static_cast<unsigned long>(std::fread(buffer, 1, count, m_file));
}
