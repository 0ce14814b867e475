/*
 * Carries a program from start to exit. Constructing the application object registers it,
 * AfxWinMain finds it through AfxGetApp, fills in its names and command line, and then calls
 * InitApplication, InitInstance and Run in that order. Once an object is found, a failed start
 * also ends in ExitInstance, whose value becomes the exit code.
 */
#include "platform/framework/cwinapp.h"

#include "platform/dialog/message_box.h"
#include "platform/framework/framework_strings.h"
#include "platform/win/message.h"
#include "platform/win/pump.h"
#include "platform/win/window.h"

CWinApp::CWinApp(const char* appName)
{
    if (appName)
        m_pszAppName = appName;
    SetApplicationObject(this);
}

CWinApp::~CWinApp()
{
    // Another object may have registered since, and its registration has to stay.
    if (ApplicationObject() == this)
        SetApplicationObject(nullptr);
}

int CWinApp::Run()
{
    // Messages of the main window and the windows inside it pass its
    // PreTranslateMessage first.
    const MessageFilter mainWindowFirst = [](MSG& msg, void* self) {
        CWnd* main = static_cast<CWinApp*>(self)->m_pMainWnd;
        // IsChild does not count the main window itself, hence the separate comparison.
        return main && main->m_hWnd && (msg.hwnd == main->m_hWnd || IsChild(main->m_hWnd, msg.hwnd)) &&
               main->PreTranslateMessage(&msg);
    };
    MSG msg;
    while (PumpMessage(msg, mainWindowFirst, this) != PumpResult::Quit) {
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() { return static_cast<CWinApp*>(ApplicationObject()); }
CWnd* AfxGetMainWnd() { return AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr; }

std::string ExecutableNameFromPath(std::string_view path)
{
    // The directory goes first, so that a full stop in a directory's name
    // is not taken for the start of an extension.
    const auto slash = path.find_last_of("/\\:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // "/opt/v1.2/tool.exe" has become "tool.exe" here and ends as "tool". A leading dot is kept,
    // so ".profile" stays whole.
    const auto dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_pszExeName = ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "");
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            app->m_lpCmdLine += ' ';
        app->m_lpCmdLine += argv[i];
    }
    // A name given to the constructor wins, then the string table's title, then the executable's
    // name.
    if (app->m_pszAppName.empty()) {
        const std::string_view title = LoadResourceString(AFX_IDS_APP_TITLE);
        app->m_pszAppName = title.empty() ? app->m_pszExeName : std::string(title);
    }
    if (!app->InitApplication())
        return app->ExitInstance();
    if (!app->InitInstance()) {
        // InitInstance may have made the main window before it failed.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

void AfxEnableControlContainer() {}

BOOL Enable3dControlsStatic() { return TRUE; }

int AfxMessageBox(std::string_view text, UINT type)
{
    // A type of plain MB_OK gains the icon; MB_YESNO, or a type with an icon of its own, passes
    // unchanged.
    if ((type & MB_ICONMASK) == 0 && (type & MB_TYPEMASK) == MB_OK)
        type |= MB_ICONEXCLAMATION;
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    if (!owner)
        owner = GetActiveWindow();
    const CWinApp* app = AfxGetApp();
    return MessageBox(owner, text, app ? app->m_pszAppName : std::string(), type);
}
