// The layer's part of Windows beyond the windows: the wait and dispatch,
// the clipboard, the display's work area and density, the program's
// folders and its lines for the user.

#include "platform/windows/win32_internal.h"

#include <windows.h>

#include <algorithm>

namespace win32 {

namespace {

// Owns what the program puts on the clipboard; it is never shown.
HWND g_clipboardOwner = nullptr;

// The longest text taken from the clipboard, in UTF-16 units: far more than
// any box of the program holds, and a bound on what another program can
// make it copy.
constexpr std::size_t kLongestClipboardText = std::size_t{1} << 20;

bool HasStandardError()
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return error && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN;
}

} // namespace

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

void Start(Events& events)
{
    StartWindows(events);
    g_clipboardOwner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void Stop()
{
    if (g_clipboardOwner)
        DestroyWindow(g_clipboardOwner);
    g_clipboardOwner = nullptr;
    StopWindows();
}

// ---- The wait ---------------------------------------------------------------------

bool DispatchPending()
{
    bool any = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        any = true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return any;
}

WaitEnd Wait(std::span<const std::intptr_t> handles, std::optional<int> timeoutMs, bool orMessage)
{
    if (handles.size() > kMostWaitHandles)
        return {WaitEnd::Failed, kMostWaitHandles};
    const DWORD timeout = timeoutMs ? static_cast<DWORD>(std::max(*timeoutMs, 0)) : INFINITE;
    if (handles.empty() && !orMessage) {
        if (!timeoutMs)
            return {WaitEnd::Failed, 0};
        Sleep(timeout);
        return {WaitEnd::Timeout, 0};
    }
    HANDLE waited[kMostWaitHandles];
    for (std::size_t i = 0; i < handles.size(); ++i)
        waited[i] = reinterpret_cast<HANDLE>(handles[i]);
    const auto count = static_cast<DWORD>(handles.size());
    // MWMO_INPUTAVAILABLE: messages that came before the wait, and were
    // seen but not taken, end it too.
    const DWORD result = orMessage ? MsgWaitForMultipleObjectsEx(count, waited, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE)
                                   : WaitForMultipleObjects(count, waited, FALSE, timeout);
    if (result == WAIT_TIMEOUT)
        return {WaitEnd::Timeout, 0};
    if (result < WAIT_OBJECT_0 + count)
        return {WaitEnd::Handle, result - WAIT_OBJECT_0};
    if (orMessage && result == WAIT_OBJECT_0 + count)
        return {WaitEnd::Message, 0};
    // An abandoned mutex is the mutex's, given to the waiter: signalled.
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
        return {WaitEnd::Handle, result - WAIT_ABANDONED_0};
    // The wait does not say which handle it could not wait on: each is
    // asked alone.
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (WaitForSingleObject(waited[i], 0) == WAIT_FAILED)
            return {WaitEnd::Failed, i};
    return {WaitEnd::Failed, handles.size()};
}

// ---- The clipboard -------------------------------------------------------------------

std::optional<std::string> ClipboardText(bool& busy)
{
    busy = false;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return std::nullopt;
    if (!OpenClipboard(g_clipboardOwner)) {
        busy = true;
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT))
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The text ends at its first zero, within the memory it has.
            const std::size_t room = std::min(GlobalSize(data) / sizeof(wchar_t), kLongestClipboardText);
            const std::wstring_view all(units, room);
            text = Utf8(all.substr(0, std::min(all.find(L'\0'), all.size())));
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

bool ClipboardHasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT); }

bool SetClipboardText(std::string_view utf8)
{
    if (!OpenClipboard(g_clipboardOwner))
        return false;
    const std::wstring wide = Wide(utf8);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) {
        CloseClipboard();
        return true;
    }
    if (auto* to = static_cast<wchar_t*>(GlobalLock(memory))) {
        std::copy(wide.begin(), wide.end(), to);
        to[wide.size()] = L'\0';
        GlobalUnlock(memory);
    }
    EmptyClipboard();
    // The clipboard owns the memory from here on; kept by nobody else, it
    // is freed here.
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
    return true;
}

// ---- The display ---------------------------------------------------------------------

Rect WorkArea()
{
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {area.left, area.top, area.right, area.bottom};
}

int SystemDpi()
{
    // GetDpiForSystem came with Windows 10; before it, the screen's device
    // context tells the same.
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    if (const HMODULE user = GetModuleHandleW(L"user32.dll"))
        if (const auto get = reinterpret_cast<GetDpiForSystemFunction>(
                reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForSystem"))))
            return static_cast<int>(get());
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

Point LargeIconSize() { return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }
Point SmallIconSize() { return {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}; }

// ---- The program ---------------------------------------------------------------------

std::string ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Utf8(std::wstring_view(path).substr(0, path.find_last_of(L"\\/")));
}

std::string SystemFontsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return Utf8(std::wstring_view(folder, length)) + "\\Fonts";
}

void TellUser(std::string_view caption, std::string_view line, bool orBox)
{
    // A program of the Windows subsystem started from a console has none of
    // its own: the line goes to the one it was started from.
    if (!HasStandardError() && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE)
            SetStdHandle(STD_ERROR_HANDLE, console);
    }
    if (HasStandardError()) {
        const std::string text = std::string(caption) + ": " + std::string(line) + "\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else if (orBox) {
        MessageBoxW(nullptr, Wide(line).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
    }
}

} // namespace win32
