#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/cwnd.h"

#include <string>

// The application: one static instance per program. AfxWinMain starts the
// framework, calls InitInstance, and runs the message loop only if
// InitInstance returns true.
class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    virtual int Run();

    // The caption of the framework's message boxes.
    std::string m_pszAppName;
    // The program file's name without directory and extension.
    std::string m_pszExeName;
    CWnd* m_pMainWnd = nullptr;
    std::string m_lpCmdLine;
    int m_nCmdShow = 1;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The framework's main routine: argv[0] names the program file.
int AfxWinMain(int argc, char** argv);

// The program file's name without its directory and without its extension.
std::string ExecutableNameFromPath(std::string_view path);

// Both are kept for programs written against them; on this platform the
// dialogs need neither to look and work as they should.
void AfxEnableControlContainer();
BOOL Enable3dControlsStatic();

// A message box over the main window, captioned with the application name.
// A box asking for OK alone gets the exclamation icon.
int AfxMessageBox(std::string_view text, UINT type = MB_OK);
