#include "platform/paint/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <malloc.h>
#include <map>
#include <memory>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The configuration while lookups use it, with the installed faces of each
// family asked for so far (they belong to the configuration's font sets).
struct Lookups {
    FcConfig* config = nullptr;
    int sessions = 0;
    std::map<std::string, std::vector<FcPattern*>, std::less<>> faces;
};

Lookups& State()
{
    static Lookups lookups;
    return lookups;
}

// Found faces outlive the configuration: by family asked for and weight.
std::map<std::pair<std::string, bool>, std::optional<FontFile>>& Found()
{
    static std::map<std::pair<std::string, bool>, std::optional<FontFile>> found;
    return found;
}

void Acquire()
{
    Lookups& s = State();
    if (s.sessions++ == 0)
        s.config = FcInitLoadConfigAndFonts();
}

void Release()
{
    Lookups& s = State();
    if (--s.sessions > 0)
        return;
    s.faces.clear();
    if (s.config)
        FcConfigDestroy(s.config);
    s.config = nullptr;
    // The configuration's parsed files lay in the heap among what stays:
    // the pages they leave whole go back to the system, not to the heap's
    // free lists.
    malloc_trim(0);
}

const FcChar8* AsFcString(std::string_view text, std::string& storage)
{
    storage.assign(text);
    return reinterpret_cast<const FcChar8*>(storage.c_str());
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

// A face can carry several family names (for instance a localised one).
bool HasFamily(const FcPattern* face, std::string_view family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string_view found(reinterpret_cast<const char*>(name));
        if (found.size() == family.size() && strncasecmp(found.data(), family.data(), family.size()) == 0)
            return true;
    }
    return false;
}

// The scalable faces that name the family. Listing them reads each face's
// names once; a match over all faces would score every one of them.
const std::vector<FcPattern*>& InstalledFaces(std::string_view family)
{
    Lookups& s = State();
    if (const auto known = s.faces.find(family); known != s.faces.end())
        return known->second;
    std::vector<FcPattern*> faces;
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(s.config, setName);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcBool scalable = FcFalse;
            if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
                HasFamily(set->fonts[i], family))
                faces.push_back(set->fonts[i]);
        }
    }
    return s.faces.emplace(std::string(family), std::move(faces)).first->second;
}

PatternPtr Request(std::string_view family, bool bold)
{
    std::string name;
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFcString(family, name));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(State().config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The best of the given faces for the request, as fontconfig ranks them.
PatternPtr MatchAmong(const std::vector<FcPattern*>& faces, FcPattern* request)
{
    FontSetPtr set(FcFontSetCreate());
    for (FcPattern* face : faces) {
        FcPatternReference(face);
        FcFontSetAdd(set.get(), face);
    }
    FcFontSet* sets[] = {set.get()};
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontSetMatch(State().config, sets, 1, request, &result));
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

std::optional<FontFile> Lookup(std::string_view family, bool bold)
{
    if (!State().config)
        return std::nullopt;
    std::string_view candidates[1 + kFallbackFamilies.size()] = {family};
    for (std::size_t i = 0; i < kFallbackFamilies.size(); ++i)
        candidates[i + 1] = kFallbackFamilies[i];
    for (const std::string_view candidate : candidates) {
        const std::vector<FcPattern*>& faces = InstalledFaces(candidate);
        if (faces.empty())
            continue;
        const PatternPtr request = Request(candidate, bold);
        if (const PatternPtr match = MatchAmong(faces, request.get()))
            return ToFontFile(match.get());
    }
    // None of them is installed: fontconfig's own choice for the request.
    const PatternPtr request = Request(family, bold);
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(State().config, request.get(), &result));
    if (!match)
        return std::nullopt;
    return ToFontFile(match.get());
}

} // namespace

FontLookupSession::FontLookupSession() { Acquire(); }

FontLookupSession::~FontLookupSession() { Release(); }

std::optional<FontFile> LocateFont(std::string_view family, bool bold)
{
    auto& found = Found();
    const auto key = std::make_pair(std::string(family), bold);
    if (const auto known = found.find(key); known != found.end())
        return known->second;
    const FontLookupSession session;
    return found.emplace(key, Lookup(family, bold)).first->second;
}
