// The program: the one application object, made before main runs, and the
// framework's main routine on the display.

#include "app/units_app.h"
#include "platform/sdl/sdl_main.h"
#include "platform/win/resources.h"
#include "resources/program_resources.h"

CUnitsApp theApp;

int main(int argc, char** argv)
{
    SetResourceModule(&ProgramResources());
    return SdlWinMain(argc, argv);
}
