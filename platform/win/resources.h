#pragma once

// Where the platform finds the program's resources by number: strings,
// dialog templates, menus and icons. The program installs its own module at
// start-up; tests install theirs.

#include "platform/win/win_types.h"

#include <cstdint>
#include <string_view>

struct DialogTemplate;
struct MenuTemplate;
class Icon;

struct ResourceModule {
    std::string_view (*loadString)(UINT id) = nullptr;           // empty text when missing
    const DialogTemplate* (*findDialog)(UINT id) = nullptr;      // null when missing
    const MenuTemplate* (*findMenu)(UINT id) = nullptr;          // null when missing
    const Icon* (*findIcon)(UINT id) = nullptr;                  // the large image; null when missing
};

void SetResourceModule(const ResourceModule* module);

// The handle that stands for the program's own resources.
inline HINSTANCE ProgramInstance() { return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}); }

// The text of string resource `id`, empty when the program has none.
std::string_view LoadResourceString(UINT id);
const DialogTemplate* FindDialogResource(UINT id);
const MenuTemplate* FindMenuResource(UINT id);
const Icon* FindIconResource(UINT id);
