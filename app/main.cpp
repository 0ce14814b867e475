// The program: the one application object, made before main runs, and the
// framework's main routine on the desktop.

#include "app/run_on_display.h"
#include "app/units_app.h"
#include "platform/win/resources.h"
#include "resources/program_resources.h"

CUnitsApp theApp;

int main(int argc, char** argv)
{
    SetResourceModule(&ProgramResources());
    return RunOnDisplay(argc, argv);
}
