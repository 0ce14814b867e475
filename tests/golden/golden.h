#pragma once

// Golden images: a framebuffer compared pixel for pixel with a PNG checked
// into the source tree.
//
// After an intended change to the look, regenerate the images with
//   QUANTARO_UPDATE_GOLDEN=1 ctest --preset default
// and look at every changed PNG before committing it. A failing comparison
// writes what was drawn next to the test binary as <name>.actual.png.

#include "platform/paint/font_cache.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Goldens are drawn with Liberation Sans, the dialog font's first fallback;
// a system that finds another face cannot match them.
inline bool GoldenFontAvailable() { return FontCache::DialogFont().FamilyName() == "Liberation Sans"; }

inline void ExpectMatchesGolden(const Framebuffer& drawn, const std::string& directory, const std::string& name)
{
    const std::string path = directory + "/" + name + ".png";
    if (const char* update = std::getenv("QUANTARO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(drawn, path)) << path;
        return;
    }
    const std::optional<Framebuffer> golden = ReadPng(path);
    ASSERT_TRUE(golden) << "cannot read " << path << " (QUANTARO_UPDATE_GOLDEN=1 makes it)";
    if (*golden == drawn)
        return;
    WritePng(drawn, name + ".actual.png");
    if (golden->GetSize() != drawn.GetSize()) {
        FAIL() << name << ": drawn " << drawn.Width() << "x" << drawn.Height() << ", golden " << golden->Width()
               << "x" << golden->Height();
    }
    int differing = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            differing += drawn.At(x, y) == golden->At(x, y) ? 0 : 1;
    FAIL() << name << " differs from " << path << " in " << differing << " pixels; see " << name << ".actual.png";
}
