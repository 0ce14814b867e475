#pragma once

// One step of a message loop, the same in every loop of the program: the
// modal run of dialogs and message boxes, the menus, moving and sizing, the
// application's own loop and the headless host's pump.

#include "platform/win/win_types.h"

// Sees each message before it is dispatched; true when it handled the
// message itself, which is then neither translated nor dispatched.
using MessageFilter = bool (*)(MSG& msg, void* context);

enum class PumpResult {
    Dispatched, // a message was taken, and filtered or dispatched
    Idle,       // nothing was waiting (only when not waiting)
    Quit,       // WM_QUIT came: it is posted again for the loop outside this one
};

// Takes the next message, waiting on the host for one if `wait`, passes it
// to `filter` (if any), and translates and dispatches it unless the filter
// handled it. `msg` receives the message taken.
PumpResult PumpMessage(MSG& msg, MessageFilter filter = nullptr, void* context = nullptr, bool wait = true);

// The keyboard interface of dialogs, for a loop that pumps for a dialog of
// its own rather than through the dialog's modal run: the dialog manager
// installs it when its class is registered.
using DialogMessageHandler = BOOL (*)(HWND dialog, MSG* msg);
void SetDialogMessageHandler(DialogMessageHandler handler);
// FALSE when no handler is installed or it left the message alone.
BOOL HandleDialogMessage(HWND dialog, MSG* msg);
