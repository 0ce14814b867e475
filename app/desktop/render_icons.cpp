// Writes the program's icon for the desktop's icon theme, as a hicolor
// tree named by the application id:
//   render_icons <directory> <size>...
// makes <directory>/<N>x<N>/apps/<id>.png for every size N, as the desktop
// shows the icon at that size, and <directory>/scalable/apps/<id>.svg, the
// large image as a picture that is crisp at any size.

#include "app/desktop/icon_svg.h"
#include "platform/paint/png_file.h"
#include "resources/app_icon.h"
#include "resources/application_id.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path IconPath(const std::filesystem::path& theme, const std::string& sizeDirectory,
                               const char* extension)
{
    const std::filesystem::path directory = theme / sizeDirectory / "apps";
    std::filesystem::create_directories(directory);
    return directory / (std::string(kApplicationId) + extension);
}

bool WriteText(const std::string& text, const std::filesystem::path& path)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_icons <directory> <size>...\n");
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "render_icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path path = IconPath(theme, name, ".png");
        if (!WritePng(AppIconImage(size, AppIconUse::Desktop).Pixels(), path.string())) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::filesystem::path svg = IconPath(theme, "scalable", ".svg");
    if (!WriteText(IconSvg(AppIconLarge()), svg)) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", svg.c_str());
        return 1;
    }
    return 0;
}
