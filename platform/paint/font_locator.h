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

// Finds a scalable face of the family, else of the first fallback family
// installed: the best of that family's own faces for the weight. fontconfig
// would substitute some face for any name, so a family counts only where an
// installed face names it; if no candidate is installed, whatever fontconfig
// offers for the request is taken. Empty only when the system has no font at
// all. What is found is kept for the process: a font asked for again, at
// another density say, needs no lookup.
std::optional<FontFile> LocateFont(std::string_view family, bool bold);

#if defined(_WIN32)
// Windows has no fontconfig: fonts are files in folders (UTF-8 paths) that
// the program names at start-up, in order, its own folder of fonts first.
// The faces are known by their files' names: those of the fallback
// families, and last the system's own Arial, which has their metrics.
void SetFontFolders(std::vector<std::string> folders);
#endif

// While one lives, lookups share one fontconfig configuration, loaded at the
// first of them; when the last goes, the configuration goes, and with it the
// font caches it maps (megabytes on a desktop with thousands of fonts), which
// a program that has opened its fonts never reads again. Outside one, each
// lookup loads a configuration and releases it. Where there is no
// fontconfig (Windows), a lookup loads nothing that a session could keep.
class FontLookupSession {
public:
    FontLookupSession();
    ~FontLookupSession();
    FontLookupSession(const FontLookupSession&) = delete;
    FontLookupSession& operator=(const FontLookupSession&) = delete;
};
