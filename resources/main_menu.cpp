/*
 * Describes the menu bar and its popups as one flat array, each popup followed by its items.
 */
#include "resources/main_menu.h"

#include "resources/resource_ids.h"

namespace {

// MF_END closes a level: Exit ends File, "&Help" ends the bar, and About ends Help.
constexpr MenuTemplateItem kItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_END, ID_FILE_EXIT, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_END, ID_HELP_ABOUT, "&About"},
};

} // namespace

const MenuTemplate kMainMenu{0, 0, kItems, std::size(kItems)};
