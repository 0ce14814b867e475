// A step of the Windows build: writes the program file's icon group
// (quantaro.ico: the two images of IDI_APP, 16 colours with a mask) and its
// version data (version.rc) from the program's own resources, into the
// current folder, for the resource compiler. The program file's name
// (quantaro.exe) is its original file name.
//
// Usage: write_resources PROGRAM_FILE_NAME

#include "resources/app_icon.h"
#include "resources/version.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An icon file: its directory, one entry an image, then the images.
std::optional<std::vector<std::uint8_t>> IconFile(const std::vector<const Icon*>& images)
{
    std::vector<std::vector<std::uint8_t>> dibs;
    for (const Icon* image : images) {
        std::optional<std::vector<std::uint8_t>> dib = image->ToDib();
        if (!dib)
            return std::nullopt;
        dibs.push_back(std::move(*dib));
    }
    std::vector<std::uint8_t> out;
    Put(out, 0, 2); // reserved
    Put(out, 1, 2); // an icon
    Put(out, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        Put(out, static_cast<std::uint32_t>(images[i]->Width()), 1);
        Put(out, static_cast<std::uint32_t>(images[i]->Height()), 1);
        Put(out, 16, 1); // colours
        Put(out, 0, 1);
        Put(out, 1, 2); // planes
        Put(out, 4, 2); // bits per pixel
        Put(out, static_cast<std::uint32_t>(dibs[i].size()), 4);
        Put(out, offset, 4);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const std::vector<std::uint8_t>& dib : dibs)
        out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// A text as the resource compiler reads a quoted string.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Numbers(const std::array<std::uint16_t, 4>& version)
{
    return std::to_string(version[0]) + "," + std::to_string(version[1]) + "," + std::to_string(version[2]) + "," +
           std::to_string(version[3]);
}

// Resource 1, English (United States), code page 1200: the program's version
// data, with the program file's name as its original name.
std::string VersionResource(std::string_view programFile)
{
    std::string rc = "1 VERSIONINFO\n";
    rc += "FILEVERSION " + Numbers(kFileVersion) + "\n";
    rc += "PRODUCTVERSION " + Numbers(kProductVersion) + "\n";
    rc += "FILEFLAGSMASK 0x3F\nFILEFLAGS 0x0\n";
    rc += "FILEOS 0x4\n";   // 32-bit Windows
    rc += "FILETYPE 0x1\n"; // an application
    rc += "FILESUBTYPE 0x0\n";
    rc += "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904B0\"\n    BEGIN\n";
    for (const VersionText& text : kVersionTexts) {
        const std::string_view value = text.key == "OriginalFilename" ? programFile : text.value;
        rc += "      VALUE " + Quoted(text.key) + ", " + Quoted(value) + "\n";
    }
    rc += "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x409, 1200\n  END\nEND\n";
    return rc;
}

bool Write(const char* name, const void* data, std::size_t size)
{
    std::ofstream file(name, std::ios::binary);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_resources PROGRAM_FILE_NAME\n");
        return 2;
    }
    const std::optional<std::vector<std::uint8_t>> icon = IconFile({&AppIconLarge(), &AppIconSmall()});
    if (!icon) {
        std::fprintf(stderr, "write_resources: an image of the icon is not on the 16-colour palette\n");
        return 1;
    }
    const std::string version = VersionResource(argv[1]);
    if (!Write("quantaro.ico", icon->data(), icon->size()) || !Write("version.rc", version.data(), version.size())) {
        std::fprintf(stderr, "write_resources: cannot write quantaro.ico and version.rc here\n");
        return 1;
    }
    return 0;
}
