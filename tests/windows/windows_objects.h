#pragma once

// Windows' own objects for the host's tests, made apart from the model's
// names as the host's layer is (windows_objects.cpp includes <windows.h>).

#include <cstdint>
#include <thread>

namespace test_win32 {

// An event that a wait may wait on: signalled by Signal, until it is
// waited on (an auto-reset one).
std::intptr_t MakeEvent();
void Signal(std::intptr_t event);
void Close(std::intptr_t handle);

// Queues a message for the calling thread, which stays queued until the
// thread next takes its messages.
void QueueMessage();

// Opens the clipboard on a thread of its own, as another program may, and
// keeps it open for `ms` milliseconds: it is open when this returns.
std::thread HoldClipboard(int ms);

} // namespace test_win32
