/*
 * Maps resource numbers to the program's constant data through four lookup functions, bundled into
 * one ResourceModule that is built on the first call.
 */
#include "resources/program_resources.h"

#include "resources/app_icon.h"
#include "resources/dialog_templates.h"
#include "resources/main_menu.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

std::string_view LoadString(UINT id) { return LookupString(id); }

const DialogTemplate* FindDialog(UINT id)
{
    switch (id) {
    case IDD_MAIN: return &kMainDialog;
    case IDD_ABOUT: return &kAboutDialog;
    }
    // An unknown number gives null, as in the menu and icon lookups; an unknown string gives an
    // empty view.
    return nullptr;
}

const MenuTemplate* FindMenu(UINT id) { return id == IDR_MAIN_MENU ? &kMainMenu : nullptr; }

const Icon* FindIcon(UINT id) { return id == IDI_APP ? &AppIconLarge() : nullptr; }

} // namespace

const ResourceModule& ProgramResources()
{
    static const ResourceModule module{&LoadString, &FindDialog, &FindMenu, &FindIcon};
    return module;
}
