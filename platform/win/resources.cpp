/*
 * Forwards each lookup to the installed module's function, giving empty text or null when there is
 * no module or it lacks that function.
 */
#include "platform/win/resources.h"

#include "platform/win/window_state.h"

namespace {
const ResourceModule* Module() { return State().resources; }
} // namespace

// Keeps only the pointer, so the module must outlive its use here.
void SetResourceModule(const ResourceModule* module) { State().resources = module; }

std::string_view LoadResourceString(UINT id)
{
    return Module() && Module()->loadString ? Module()->loadString(id) : std::string_view();
}

const DialogTemplate* FindDialogResource(UINT id)
{
    return Module() && Module()->findDialog ? Module()->findDialog(id) : nullptr;
}

const MenuTemplate* FindMenuResource(UINT id)
{
    return Module() && Module()->findMenu ? Module()->findMenu(id) : nullptr;
}

const Icon* FindIconResource(UINT id)
{
    return Module() && Module()->findIcon ? Module()->findIcon(id) : nullptr;
}
