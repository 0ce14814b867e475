#include "platform/win/resources.h"

namespace {
const ResourceModule* g_module = nullptr;
}

void SetResourceModule(const ResourceModule* module) { g_module = module; }

std::string_view LoadResourceString(UINT id)
{
    return g_module && g_module->loadString ? g_module->loadString(id) : std::string_view();
}

const DialogTemplate* FindDialogResource(UINT id)
{
    return g_module && g_module->findDialog ? g_module->findDialog(id) : nullptr;
}

const MenuTemplate* FindMenuResource(UINT id)
{
    return g_module && g_module->findMenu ? g_module->findMenu(id) : nullptr;
}

const Icon* FindIconResource(UINT id)
{
    return g_module && g_module->findIcon ? g_module->findIcon(id) : nullptr;
}
