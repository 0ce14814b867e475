#include "platform/xkb/key_places.h"

#include <linux/input-event-codes.h>

#include <array>

namespace {

// X11 and Wayland number keys as the kernel does, plus this offset.
constexpr xkb_keycode_t kEvdevOffset = 8;

struct KeyPlace {
    unsigned evdevCode;
    UINT vk;
};

constexpr KeyPlace kPlaces[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'},
    {KEY_Y, 'Y'}, {KEY_U, 'U'}, {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'},
    {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'},
    {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'}, {KEY_L, 'L'},
    {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'},
    {KEY_N, 'N'}, {KEY_M, 'M'},
    {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'}, {KEY_4, '4'}, {KEY_5, '5'},
    {KEY_6, '6'}, {KEY_7, '7'}, {KEY_8, '8'}, {KEY_9, '9'}, {KEY_0, '0'},
    {KEY_MINUS, 0xBD},      // VK_OEM_MINUS
    {KEY_EQUAL, 0xBB},      // VK_OEM_PLUS
    {KEY_LEFTBRACE, 0xDB},  // VK_OEM_4
    {KEY_RIGHTBRACE, 0xDD}, // VK_OEM_6
    {KEY_BACKSLASH, 0xDC},  // VK_OEM_5, also the key beside Enter on ISO keyboards
    {KEY_SEMICOLON, 0xBA},  // VK_OEM_1
    {KEY_APOSTROPHE, 0xDE}, // VK_OEM_7
    {KEY_GRAVE, 0xC0},      // VK_OEM_3
    {KEY_COMMA, 0xBC},      // VK_OEM_COMMA
    {KEY_DOT, 0xBE},        // VK_OEM_PERIOD
    {KEY_SLASH, 0xBF},      // VK_OEM_2
    {KEY_102ND, 0xE2},      // VK_OEM_102, the extra key beside the left Shift
};

constexpr std::array<xkb_keycode_t, 26> LetterBlock()
{
    std::array<xkb_keycode_t, 26> keycodes{};
    std::size_t n = 0;
    for (const KeyPlace& place : kPlaces)
        if (place.vk >= 'A' && place.vk <= 'Z')
            keycodes[n++] = place.evdevCode + kEvdevOffset;
    return keycodes;
}

constexpr std::array<xkb_keycode_t, 26> kLetterBlock = LetterBlock();

} // namespace

UINT VirtualKeyByPlace(xkb_keycode_t keycode)
{
    for (const KeyPlace& place : kPlaces)
        if (place.evdevCode + kEvdevOffset == keycode)
            return place.vk;
    return 0;
}

std::span<const xkb_keycode_t> LetterBlockKeycodes() { return kLetterBlock; }
