#pragma once

// What a key press or release means to the model, as the back end hands it
// over: a key down with the single-byte character it typed, a key up, or a
// character that arrived without a key of its own (the end of a compose
// sequence).

#include "platform/win/key_listener.h"
#include "platform/win/win_types.h"

#include <vector>

struct KeyInput {
    enum class Kind { Down, Up, Character };
    Kind kind = Kind::Down;
    UINT virtualKey = 0;
    char character = 0; // Down: the character the key typed, or 0
    // Down and Up: the key as the desktop names it, for listeners outside
    // the program (a screen reader), which the model only passes on.
    DesktopKey desktop;

    // Alike when the model does the same with them.
    friend bool operator==(const KeyInput& a, const KeyInput& b)
    {
        return a.kind == b.kind && a.virtualKey == b.virtualKey && a.character == b.character;
    }
};

// Hands one key input to the window model (platform/win/input.h).
void DeliverKeyInput(const KeyInput& input);
void DeliverKeyInputs(const std::vector<KeyInput>& inputs);
