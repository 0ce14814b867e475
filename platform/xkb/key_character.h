#pragma once

// The single-byte character that a key down carries, following the
// platform's keyboard translation.

#include "platform/win/win_types.h"

// A character the layout typed as the code page's byte; 0 for a control
// character or one that the code page cannot hold (Cyrillic, say): then
// nothing is typed, though the key still goes down.
char CodePageCharacter(char32_t typed);

// The character of a key down, given its virtual key, what it typed in the
// code page (0: nothing) and the modifiers held:
// - Enter, Backspace, Escape and Tab carry their own control characters;
// - Ctrl with a letter is that letter's control code (Ctrl+C is 0x03), on
//   every layout since the virtual key is a Latin letter; Ctrl with anything
//   else, and Ctrl+Alt, carry none;
// - Alt makes the key a shortcut: a letter key carries its Latin letter,
//   which the dialog manager and the menu bar match against mnemonics, even
//   where the layout types another alphabet; any other key carries what it
//   typed, or the digit it is named by;
// - otherwise the key carries what it typed.
char KeyDownCharacter(UINT virtualKey, char typed, bool control, bool alt);
