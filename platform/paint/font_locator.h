#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A font file found for a requested family.
struct FontFile {
    std::string path;
    int faceIndex = 0;
    std::string family; // the family of the face actually found
    bool bold = false;  // whether the face itself is bold
};

// The families tried, in this order, when the requested one is not installed.
// Liberation Sans has the metrics of the usual dialog faces; DejaVu Sans is
// on nearly every Linux system.
inline constexpr std::array<std::string_view, 2> kFallbackFamilies = {"Liberation Sans",
                                                                      "DejaVu Sans"};

// Finds a face of the family, else of the first fallback family installed.
// fontconfig substitutes some face for any name, so a match counts only when
// its family is the one asked for; if no candidate is installed, whatever
// fontconfig offers for the request is taken. Empty only when the system has
// no font at all.
std::optional<FontFile> LocateFont(std::string_view family, bool bold);

#if defined(_WIN32)
// Windows has no fontconfig: fonts are files in folders (UTF-8 paths) that
// the program names at start-up, in order, its own folder of fonts first.
// The faces are known by their files' names: those of the fallback
// families, and last the system's own Arial, which has their metrics.
void SetFontFolders(std::vector<std::string> folders);
#endif
