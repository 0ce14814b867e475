#include "platform/paint/font_cache.h"

#include "platform/paint/display_scale.h"
#include "platform/paint/font_locator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <stdexcept>

namespace {

class FontStore {
public:
    FontStore()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            throw std::runtime_error("cannot start FreeType");
    }

    ~FontStore()
    {
        // The faces belong to the library, so they go first.
        m_fonts.clear();
        FT_Done_FreeType(m_library);
    }

    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    const Font& Get(const FontRequest& request)
    {
        auto found = m_fonts.find(request);
        // The font is built before anything enters the map, so when its constructor throws, no
        // entry is left behind and the next identical request tries again.
        if (found == m_fonts.end())
            found = m_fonts.emplace(request, std::make_unique<Font>(m_library, request)).first;
        return *found->second;
    }

private:
    FT_Library m_library = nullptr;
    std::map<FontRequest, std::unique_ptr<Font>> m_fonts;
};

FontStore& Store()
{
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static FontStore store;
    return store;
}

} // namespace

const Font& FontCache::Get(const FontRequest& request)
{
    return Store().Get(request);
}

const Font& FontCache::DialogFont(int dpi)
{
    return Get({.family = "MS Sans Serif", .points = 8, .dpi = dpi, .bold = false});
}

const Font& FontCache::CaptionFont(int dpi)
{
    return Get({.family = "MS Sans Serif", .points = 8, .dpi = dpi, .bold = true});
}

const Font& FontCache::DialogFont()
{
    return DialogFont(DisplayScale::Dpi());
}

const Font& FontCache::CaptionFont()
{
    return CaptionFont(DisplayScale::Dpi());
}

std::optional<std::string> FontCache::OpenDialogFonts()
{
    // Both are found with one fontconfig configuration, which goes once
    // they are open.
    const FontLookupSession lookups;
    try {
        DialogFont();
        CaptionFont();
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}
