/*
 * Runs one message through the filter, translation and dispatch, and tells the loop what became of
 * it. A quit is posted again at each level, so nested loops end one after another. Dialog keys go
 * to a handler held in the shared state, which may be absent.
 */
#include "platform/win/pump.h"

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

PumpResult PumpMessage(MSG& msg, MessageFilter filter, void* context, bool wait)
{
    if (wait) {
        if (!GetMessage(&msg)) {
            // Every loop ends on WM_QUIT and leaves it for the loop outside
            // it, so that the quit reaches the program's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return PumpResult::Quit;
        }
    } else {
        if (!PeekMessage(&msg, PM_REMOVE))
            return PumpResult::Idle;
        // PeekMessage reports WM_QUIT like any other message, where GetMessage returns 0 for it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return PumpResult::Quit;
        }
    }
    if (filter && filter(msg, context))
        return PumpResult::Dispatched;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return PumpResult::Dispatched;
}

void SetDialogMessageHandler(DialogMessageHandler handler) { State().dialogMessageHandler = handler; }

BOOL HandleDialogMessage(HWND dialog, MSG* msg)
{
    const DialogMessageHandler handler = State().dialogMessageHandler;
    return handler && dialog && IsWindow(dialog) ? handler(dialog, msg) : FALSE;
}
