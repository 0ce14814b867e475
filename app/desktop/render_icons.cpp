// Writes the program's icon as PNG images at the hicolor theme's sizes, for
// the desktop: `render_icons <directory>` makes <directory>/<N>x<N>.png.
// 16 is the icon group's small image; the others are the large image,
// shrunk or enlarged by whole pixels so that its hand-drawn edges stay crisp.

#include "platform/paint/png_file.h"
#include "resources/app_icon.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons <directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const Icon icon = size == 16 ? AppIconSmall() : AppIconLarge().ScaledTo({size, size});
        const std::string path = directory + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!WritePng(icon.Pixels(), path)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
