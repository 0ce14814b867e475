#pragma once

#include "platform/win/menu.h"

// IDR_MAIN_MENU: File > Exit, Help > About.
extern const MenuTemplate kMainMenu;
