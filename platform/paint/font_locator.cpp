/*
 * Asks fontconfig for the requested family, then for each fallback, and returns the first match
 * that carries the name asked for. The first substitute seen is kept aside and used when no
 * candidate matches by name. The configuration is loaded once and shared by the lookups, while
 * each lookup owns its patterns and copies strings out of them before they are freed.
 */
#include "platform/paint/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// One configuration for the whole process: loading it reads the font cache,
// which is the slow part of a lookup.
FcConfig* Configuration()
{
    struct Holder {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Holder()
        {
            if (config)
                FcConfigDestroy(config);
        }
    };
    static Holder holder;
    return holder.config;
}

const FcChar8* AsFcString(const std::string& text)
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

std::string StringOf(const FcPattern* pattern, const char* object, int index = 0)
{
    // The string belongs to the pattern, so it is copied to outlive it. An empty result stands for
    // a missing value, which is how HasFamily finds the end of the names.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(value);
}

PatternPtr Match(FcConfig* config, const std::string& family, bool bold)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFcString(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the configuration's rules edit the request,
    // then the defaults fill in what is still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(config, pattern.get(), &result));
}

// A face can carry several family names (for instance a localised one).
bool HasFamily(const FcPattern* match, const std::string& family)
{
    for (int i = 0;; ++i) {
        const std::string name = StringOf(match, FC_FAMILY, i);
        if (name.empty())
            return false;
        if (strcasecmp(name.c_str(), family.c_str()) == 0)
            return true;
    }
}

std::optional<FontFile> ToFontFile(const FcPattern* match)
{
    FontFile file;
    file.path = StringOf(match, FC_FILE);
    if (file.path.empty())
        return std::nullopt;
    FcPatternGetInteger(match, FC_INDEX, 0, &file.faceIndex);
    file.family = StringOf(match, FC_FAMILY);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // A semi-bold face already counts as bold, and a face that reports no weight counts as
    // regular.
    file.bold = weight >= FC_WEIGHT_DEMIBOLD;
    return file;
}

} // namespace

std::optional<FontFile> LocateFont(std::string_view family, bool bold)
{
    FcConfig* config = Configuration();
    if (!config)
        return std::nullopt;

    std::string candidates[1 + kFallbackFamilies.size()] = {std::string(family)};
    for (std::size_t i = 0; i < kFallbackFamilies.size(); ++i)
        candidates[i + 1] = kFallbackFamilies[i];

    PatternPtr firstMatch;
    for (const std::string& candidate : candidates) {
        PatternPtr match = Match(config, candidate, bold);
        if (!match)
            continue;
        // If "MS Sans Serif" yields a DejaVu Sans face, the names differ, so that face is only
        // remembered and "Liberation Sans" is tried next.
        if (HasFamily(match.get(), candidate))
            return ToFontFile(match.get());
        if (!firstMatch)
            firstMatch = std::move(match);
    }
    if (!firstMatch)
        return std::nullopt;
    return ToFontFile(firstMatch.get());
}
