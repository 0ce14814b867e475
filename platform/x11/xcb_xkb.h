#pragma once

// XCB's XKB header names a structure member `explicit`, a keyword of C++;
// it is renamed while the header is read. Include this instead of it.

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
