#pragma once

// Owning handles for xkbcommon's reference-counted objects: a handle holds
// one reference and gives it back when it goes.

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

template <auto Unref>
struct XkbUnref {
    template <typename Object>
    void operator()(Object* object) const
    {
        Unref(object);
    }
};

using XkbContextHandle = std::unique_ptr<xkb_context, XkbUnref<xkb_context_unref>>;
using XkbKeymapHandle = std::unique_ptr<xkb_keymap, XkbUnref<xkb_keymap_unref>>;
using XkbStateHandle = std::unique_ptr<xkb_state, XkbUnref<xkb_state_unref>>;
using XkbComposeTableHandle = std::unique_ptr<xkb_compose_table, XkbUnref<xkb_compose_table_unref>>;
using XkbComposeStateHandle = std::unique_ptr<xkb_compose_state, XkbUnref<xkb_compose_state_unref>>;
