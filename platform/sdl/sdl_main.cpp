/*
 * Brings the program up in a fixed order, display host, dialog fonts, the caller's adjustments,
 * window classes, then AfxWinMain; failing at either of the first two returns 1 before `prepare`
 * is called.
 */
#include "platform/controls/standard_classes.h"
#include "platform/sdl/sdl_main.h"

#include "platform/dialog/dialog.h"
#include "platform/framework/cwinapp.h"
#include "platform/paint/font_cache.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/x11_errors.h"
#include "platform/win/window.h"

#include <cstdio>

int SdlWinMain(int argc, char** argv, const std::function<void(SdlHost&)>& prepare)
{
    std::string error;
    const std::unique_ptr<SdlHost> host = SdlHost::Open(error);
    if (!host) {
        // argc can be 0 and argv[0] null, so an empty path stands in for them.
        const std::string program = ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "");
        std::fprintf(stderr, "%s: no display to open a window on (%s)\n", program.c_str(), error.c_str());
        return 1;
    }
    ExitOneLineWhenTheDisplayIsLost(ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "").c_str());
    // A value here means failure and holds the reason; an empty optional lets startup go on.
    if (const std::optional<std::string> fontError = FontCache::OpenDialogFonts()) {
        const std::string program = ExecutableNameFromPath(argc > 0 && argv[0] ? argv[0] : "");
        std::fprintf(stderr, "%s: no usable font was found (%s)\n", program.c_str(), fontError->c_str());
        return 1;
    }
    // Calling an empty std::function, the default argument, would throw.
    if (prepare)
        prepare(*host);
    RegisterStandardClasses();
    // The code is held, not returned at once, because `host` is destroyed on return.
    const int exitCode = AfxWinMain(argc, argv);
    // Windows that outlived the program go while the host can still hear of it.
    ResetWindowing();
    return exitCode;
}
