// The start of every test program of the Windows build: the fonts are
// those beside it, as the program's own are beside it, then GoogleTest runs.

#include "platform/paint/font_locator.h"
#include "platform/windows/win32.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    SetFontFolders({win32::ProgramFolder() + "\\fonts"});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
