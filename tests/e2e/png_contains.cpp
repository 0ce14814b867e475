// Whether a picture holds another one exactly, pixel for pixel, somewhere:
// a screenshot of a whole compositor's output and a window's painted frame.
//
// Usage: png_contains PICTURE PART [ROWS]
// Prints "X Y", where PART's top left lies in PICTURE, and exits 0; exits 1
// when PART is nowhere in it, 2 when either cannot be read. With ROWS, only
// PART's first ROWS rows need to match: the rest may be changing.

#include "platform/paint/png_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool RowsMatch(const Framebuffer& picture, const Framebuffer& part, int rows, int x, int y)
{
    for (int row = 0; row < rows; ++row)
        if (std::memcmp(picture.Row(y + row) + x, part.Row(row), static_cast<std::size_t>(part.Width()) * sizeof(Color)) != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: png_contains PICTURE PART [ROWS]\n");
        return 2;
    }
    const auto picture = ReadPng(argv[1]);
    const auto part = ReadPng(argv[2]);
    if (!picture || !part) {
        std::fprintf(stderr, "png_contains: cannot read %s\n", !picture ? argv[1] : argv[2]);
        return 2;
    }
    const int rows = argc == 4 ? std::clamp(std::atoi(argv[3]), 1, part->Height()) : part->Height();
    for (int y = 0; y + part->Height() <= picture->Height(); ++y)
        for (int x = 0; x + part->Width() <= picture->Width(); ++x)
            if (picture->Row(y)[x] == part->Row(0)[0] && RowsMatch(*picture, *part, rows, x, y)) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
    return 1;
}
