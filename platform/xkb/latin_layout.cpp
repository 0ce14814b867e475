/*
 * Reads keysyms straight from the keymap, without any keyboard state, and tests the unshifted
 * letter block of each layout in turn until one is mostly Latin.
 */
#include "platform/xkb/latin_layout.h"

#include "platform/xkb/key_places.h"

namespace {

bool IsLatinLetter(xkb_keysym_t keysym)
{
    return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) || (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z);
}

} // namespace

xkb_keysym_t KeysymAt(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout, xkb_level_index_t level)
{
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    // A key with no layouts must leave here: the modulo below would divide by zero.
    if (layouts == 0)
        return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    // Exactly one keysym counts. A level the key lacks gives 0, and a level with several keysyms
    // has no single name.
    if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout % layouts, level, &syms) != 1)
        return XKB_KEY_NoSymbol;
    return syms[0];
}

std::optional<xkb_layout_index_t> FirstLatinLayout(xkb_keymap* keymap)
{
    // Most, not all: Latin layouts put accented letters or punctuation on a
    // few of these keys (AZERTY's M place types a comma).
    const auto letterBlock = LetterBlockKeycodes();
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap); ++layout) {
        std::size_t latin = 0;
        for (const xkb_keycode_t keycode : letterBlock)
            if (IsLatinLetter(KeysymAt(keymap, keycode, layout, 0)))
                ++latin;
        // A strict majority: of 26 keys, 13 Latin letters fail and 14 pass.
        if (latin * 2 > letterBlock.size())
            return layout;
    }
    return std::nullopt;
}
