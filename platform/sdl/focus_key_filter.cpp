#include "platform/sdl/focus_key_filter.h"

namespace {

bool IsWindowEvent(const SDL_Event& e, Uint8 which)
{
    return e.type == SDL_WINDOWEVENT && e.window.event == which;
}

bool IsKey(const SDL_Event& e, Uint32 type, Uint32 windowId)
{
    return e.type == type && e.key.windowID == windowId && !e.key.repeat;
}

} // namespace

void DropFocusKeyResets(std::vector<SDL_Event>& events)
{
    std::vector<bool> drop(events.size(), false);
    for (std::size_t lost = 0; lost < events.size(); ++lost) {
        if (!IsWindowEvent(events[lost], SDL_WINDOWEVENT_FOCUS_LOST))
            continue;
        // The releases that SDL sends just before it reports the loss.
        std::size_t firstRelease = lost;
        while (firstRelease > 0 && IsKey(events[firstRelease - 1], SDL_KEYUP, events[lost].window.windowID))
            --firstRelease;
        // The focus must go straight to another window of ours, with
        // nothing but window events between.
        std::size_t gained = lost + 1;
        while (gained < events.size() && events[gained].type == SDL_WINDOWEVENT &&
               !IsWindowEvent(events[gained], SDL_WINDOWEVENT_FOCUS_GAINED))
            ++gained;
        if (gained == events.size() || !IsWindowEvent(events[gained], SDL_WINDOWEVENT_FOCUS_GAINED))
            continue;
        // The presses that SDL sends just after, for keys still held: each
        // cancels the release of the same key.
        const Uint32 newWindow = events[gained].window.windowID;
        for (std::size_t press = gained + 1; press < events.size() && IsKey(events[press], SDL_KEYDOWN, newWindow);
             ++press) {
            std::size_t release = firstRelease;
            while (release < lost &&
                   (drop[release] || events[release].key.keysym.scancode != events[press].key.keysym.scancode))
                ++release;
            if (release == lost)
                break; // a key the user pressed after the focus came
            drop[release] = true;
            drop[press] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!drop[i])
            events[kept++] = events[i];
    events.resize(kept);
}
