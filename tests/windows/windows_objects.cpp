#include "tests/windows/windows_objects.h"

#include <windows.h>

#include <future>

namespace test_win32 {

std::intptr_t MakeEvent() { return reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

void Signal(std::intptr_t event) { SetEvent(reinterpret_cast<HANDLE>(event)); }

void Close(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

void QueueMessage() { PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0); }

std::thread HoldClipboard(int ms)
{
    std::promise<void> open;
    std::future<void> opened = open.get_future();
    std::thread holder([ms, &open] {
        while (!OpenClipboard(nullptr))
            Sleep(1);
        open.set_value();
        Sleep(static_cast<DWORD>(ms));
        CloseClipboard();
    });
    opened.wait();
    return holder;
}

} // namespace test_win32
