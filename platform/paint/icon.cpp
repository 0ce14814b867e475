#include "platform/paint/icon.h"

#include "platform/paint/standard_palette.h"

#include <algorithm>
#include <array>

namespace {

constexpr Color kTransparent = {0, 0, 0, 0};

// Only upper-case hex digits count; '.', a lower-case 'a' or other characters give no index, and
// FromRows leaves that pixel transparent.
std::optional<int> PaletteIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    // Starts at the last byte, which is the most significant: 28 00 00 00 in hex gives 40. The
    // caller must have checked that the bytes exist.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

// How much of source pixel `from` lies under target pixel `to` along one
// axis, when `sourceLength` pixels are laid over `targetLength`: both are
// measured in units of 1/targetLength of a source pixel, so source pixel i
// spans [i*targetLength, (i+1)*targetLength) and target pixel j spans
// [j*sourceLength, (j+1)*sourceLength).
unsigned Overlap(int from, int to, int sourceLength, int targetLength)
{
    // Shrinking 3 pixels to 2, source pixel 1 spans [2, 4) and target pixel 0 spans [0, 3), so
    // they share 1 unit; target pixel 1 spans [3, 6) and gets the other.
    const int begin = std::max(from * targetLength, to * sourceLength);
    const int end = std::min((from + 1) * targetLength, (to + 1) * sourceLength);
    return end > begin ? static_cast<unsigned>(end - begin) : 0u;
}

} // namespace

Icon Icon::FromRows(std::span<const std::string_view> rows)
{
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    Framebuffer pixels(width, static_cast<int>(rows.size()), kTransparent);
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        // The first row sets the width: a shorter row leaves its tail transparent, and a longer
        // one is cut off.
        for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
            if (const auto index = PaletteIndex(row[static_cast<std::size_t>(x)]))
                pixels.Set(x, y, kStandardPalette[static_cast<std::size_t>(*index)]);
        }
    }
    return Icon(std::move(pixels));
}

std::optional<Icon> Icon::FromDib(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kHeaderSize = 40;
    constexpr std::size_t kPaletteSize = 16 * 4;
    // The length test comes first so that the header reads below stay inside the data.
    if (data.size() < kHeaderSize || ReadLittleEndian(data, 0, 4) != kHeaderSize)
        return std::nullopt;
    const auto width = static_cast<int>(ReadLittleEndian(data, 4, 4));
    const auto doubledHeight = static_cast<int>(ReadLittleEndian(data, 8, 4));
    const auto bitsPerPixel = ReadLittleEndian(data, 14, 2);
    const auto compression = ReadLittleEndian(data, 16, 4);
    // Stored values too large for an int turn negative in the cast and are refused here. The upper
    // limits keep the stride and offset sums below small enough not to overflow.
    if (width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight > 512 ||
        doubledHeight % 2 != 0 || bitsPerPixel != 4 || compression != 0)
        return std::nullopt;
    const int height = doubledHeight / 2;

    // Rows are rounded up to whole 32-bit units: at width 20 a picture row has 80 bits and takes
    // 12 bytes, and a mask row has 20 bits and takes 4.
    const auto pictureStride = static_cast<std::size_t>((width * 4 + 31) / 32 * 4);
    const auto maskStride = static_cast<std::size_t>((width + 31) / 32 * 4);
    const std::size_t pictureStart = kHeaderSize + kPaletteSize;
    const std::size_t maskStart = pictureStart + pictureStride * static_cast<std::size_t>(height);
    // This one check covers every picture and mask read in the loops below; longer data is
    // accepted and the rest ignored.
    if (data.size() < maskStart + maskStride * static_cast<std::size_t>(height))
        return std::nullopt;

    std::array<Color, 16> palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t entry = kHeaderSize + 4 * i; // blue, green, red, unused
        palette[i] = {data[entry + 2], data[entry + 1], data[entry], 255};
    }

    Framebuffer pixels(width, height, kTransparent);
    for (int y = 0; y < height; ++y) {
        // The bottom row is stored first, so in a 32-row icon the top row is read from stored row
        // 31.
        const auto storedRow = static_cast<std::size_t>(height - 1 - y);
        const std::size_t picture = pictureStart + storedRow * pictureStride;
        const std::size_t mask = maskStart + storedRow * maskStride;
        for (int x = 0; x < width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            // The leftmost pixel is the highest bit of its mask byte; column 10 is tested with
            // 0x20 in the second byte.
            if (data[mask + column / 8] & (0x80u >> (column % 8)))
                continue;
            const std::uint8_t pair = data[picture + column / 2];
            // Two pixels share a byte, the left one in the high half.
            const unsigned index = (column % 2 == 0) ? (pair >> 4) : (pair & 0x0Fu);
            pixels.Set(x, y, palette[index]);
        }
    }
    return Icon(std::move(pixels));
}

std::optional<std::vector<std::uint8_t>> Icon::ToDib() const
{
    constexpr std::size_t kHeaderSize = 40;
    constexpr std::size_t kPaletteSize = 16 * 4;
    const int width = Width(), height = Height();
    const auto pictureStride = static_cast<std::size_t>((width * 4 + 31) / 32 * 4);
    const auto maskStride = static_cast<std::size_t>((width + 31) / 32 * 4);
    const std::size_t pictureStart = kHeaderSize + kPaletteSize;
    const std::size_t maskStart = pictureStart + pictureStride * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> dib;
    const auto put = [&dib](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            dib.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::size_t size = maskStart + maskStride * static_cast<std::size_t>(height);
    put(kHeaderSize, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(2 * height), 4); // picture and mask
    put(1, 2);                                      // planes
    put(4, 2);                                      // bits per pixel
    put(0, 4);                                      // no compression
    put(static_cast<std::uint32_t>(size - pictureStart), 4);
    dib.resize(kHeaderSize, 0);                     // no resolution, the palette's own size
    for (const Color c : kStandardPalette)          // blue, green, red, unused
        dib.insert(dib.end(), {c.b, c.g, c.r, 0});
    dib.resize(size, 0);
    for (int y = 0; y < height; ++y) {
        const auto storedRow = static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const Color c = m_pixels.At(x, y);
            if (c.a == 0) {
                dib[maskStart + storedRow * maskStride + column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
                continue;
            }
            const auto found = std::find(kStandardPalette.begin(), kStandardPalette.end(), c);
            if (found == kStandardPalette.end())
                return std::nullopt;
            const auto index = static_cast<unsigned>(found - kStandardPalette.begin());
            dib[pictureStart + storedRow * pictureStride + column / 2] |=
                static_cast<std::uint8_t>(column % 2 == 0 ? index << 4 : index);
        }
    }
    return dib;
}

Icon Icon::ScaledTo(Size size) const
{
    if (size == GetSize())
        return *this;
    Framebuffer scaled(size.width, size.height, kTransparent);
    if (size.width <= 0 || size.height <= 0 || Width() <= 0 || Height() <= 0)
        return Icon(std::move(scaled));

    // 32x32 to 16x16 passes with factor 2. 32x32 to 16x8 fails because the factors differ, and
    // enlarging fails because the remainder is not zero; both then pick single pixels.
    const bool wholeFactor = Width() % size.width == 0 && Height() % size.height == 0 &&
                             Width() / size.width == Height() / size.height;
    if (!wholeFactor) {
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                scaled.Set(x, y, m_pixels.At(x * Width() / size.width, y * Height() / size.height));
        return Icon(std::move(scaled));
    }

    // Colours are weighted by alpha, so transparent pixels lend no colour.
    const int factor = Width() / size.width;
    const unsigned count = static_cast<unsigned>(factor * factor);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Color c = m_pixels.At(x * factor + dx, y * factor + dy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            if (a == 0)
                continue;
            const auto average = [a](unsigned sum) {
                // Adding half the divisor rounds to nearest. With one opaque pixel of red 200 and
                // three transparent ones, red stays 200 while alpha becomes (255 + 2) / 4 = 64.
                return static_cast<std::uint8_t>((sum + a / 2) / a);
            };
            scaled.Set(x, y,
                       {average(r), average(g), average(b),
                        static_cast<std::uint8_t>((a + count / 2) / count)});
        }
    }
    return Icon(std::move(scaled));
}

Icon Icon::ResampledTo(Size size) const
{
    Framebuffer resampled(size.width, size.height, kTransparent);
    if (size.width <= 0 || size.height <= 0 || Width() <= 0 || Height() <= 0)
        return Icon(std::move(resampled));

    // Every target pixel covers Width() x Height() units of area.
    const std::uint64_t area = static_cast<std::uint64_t>(Width()) * static_cast<std::uint64_t>(Height());
    for (int y = 0; y < size.height; ++y) {
        // The range takes in each source row that the target row touches, even partly. From 3 rows
        // to 2, target row 0 reads rows 0-1 and row 1 reads rows 1-2; Overlap then splits the
        // shared middle row between them.
        const int firstRow = y * Height() / size.height;
        const int lastRow = std::min(Height() - 1, ((y + 1) * Height() - 1) / size.height);
        for (int x = 0; x < size.width; ++x) {
            const int firstColumn = x * Width() / size.width;
            const int lastColumn = std::min(Width() - 1, ((x + 1) * Width() - 1) / size.width);
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = firstRow; sy <= lastRow; ++sy) {
                const unsigned rowWeight = Overlap(sy, y, Height(), size.height);
                for (int sx = firstColumn; sx <= lastColumn; ++sx) {
                    const Color c = m_pixels.At(sx, sy);
                    const std::uint64_t weight =
                        std::uint64_t{rowWeight} * Overlap(sx, x, Width(), size.width) * c.a;
                    r += weight * c.r;
                    g += weight * c.g;
                    b += weight * c.b;
                    a += weight;
                }
            }
            if (a == 0)
                continue;
            const auto average = [](std::uint64_t sum, std::uint64_t count) {
                return static_cast<std::uint8_t>((sum + count / 2) / count);
            };
            // Colours are divided by the summed alpha weights, but alpha by the full area, so
            // transparent parts lower the opacity without darkening the colour.
            resampled.Set(x, y, {average(r, a), average(g, a), average(b, a), average(a, area)});
        }
    }
    return Icon(std::move(resampled));
}
