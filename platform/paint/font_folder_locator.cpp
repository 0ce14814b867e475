// The font locator where there is no fontconfig (Windows): the faces are
// files of known names in the folders that the program named, searched in
// order. The program ships the faces it is laid out and tested with, so
// that it draws the same pixels on every system; a system's own copy of
// them, and last its Arial, which has their metrics, stand in for a
// program folder that lost them.

#include "platform/paint/font_locator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

struct KnownFace {
    std::string_view family;
    bool bold;
    std::string_view file;
};

constexpr KnownFace kKnownFaces[] = {
    {"Liberation Sans", false, "LiberationSans-Regular.ttf"},
    {"Liberation Sans", true, "LiberationSans-Bold.ttf"},
    {"DejaVu Sans", false, "DejaVuSans.ttf"},
    {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
    {"Arial", false, "arial.ttf"},
    {"Arial", true, "arialbd.ttf"},
};

// The family that every system's fonts folder has, when no fallback is found.
constexpr std::string_view kLastResortFamily = "Arial";

std::vector<std::string>& Folders()
{
    static std::vector<std::string> folders;
    return folders;
}

bool SameFamily(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The face of the family at that weight in the first folder that has it.
std::optional<FontFile> Find(const std::vector<std::string>& folders, std::string_view family, bool bold)
{
    for (const KnownFace& face : kKnownFaces) {
        if (!SameFamily(face.family, family) || face.bold != bold)
            continue;
        for (const std::string& folder : folders) {
            const std::string path = folder + "/" + std::string(face.file);
            std::error_code error;
            if (std::filesystem::is_regular_file(PathOf(path), error))
                return FontFile{path, 0, std::string(face.family), face.bold};
        }
    }
    return std::nullopt;
}

// The face at the weight asked for, else the family's regular face, which
// is then made bold by the painter.
std::optional<FontFile> FindFamily(const std::vector<std::string>& folders, std::string_view family, bool bold)
{
    if (std::optional<FontFile> file = Find(folders, family, bold))
        return file;
    return bold ? Find(folders, family, false) : std::nullopt;
}

} // namespace

void SetFontFolders(std::vector<std::string> folders) { Folders() = std::move(folders); }

std::optional<FontFile> LocateFont(std::string_view family, bool bold)
{
    const std::vector<std::string>& folders = Folders();
    if (std::optional<FontFile> file = FindFamily(folders, family, bold))
        return file;
    for (const std::string_view fallback : kFallbackFamilies)
        if (std::optional<FontFile> file = FindFamily(folders, fallback, bold))
            return file;
    return FindFamily(folders, kLastResortFamily, bold);
}

// The folders' lookups keep nothing open between them.
FontLookupSession::FontLookupSession() = default;
FontLookupSession::~FontLookupSession() = default;
