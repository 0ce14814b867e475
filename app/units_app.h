#pragma once

#include "platform/framework/cwinapp.h"

// The application: runs the converter dialog as its main window, and ends
// when the dialog has closed. There is exactly one, with static storage.
class CUnitsApp : public CWinApp {
public:
    CUnitsApp() = default;
    BOOL InitInstance() override;
};
