#pragma once

#include "platform/dialog/dialog_template.h"
#include "platform/win/window_extra.h"

#include <string>
#include <utility>
#include <vector>

// What the dialog manager keeps for each dialog window.
struct DialogData : WindowExtra {
    DLGPROC proc = nullptr;
    LRESULT msgResult = 0;
    INT_PTR result = 0;
    bool ended = false;
    HWND focusSave = nullptr;
    SIZE baseUnits{6, 13};
    // The template's font, to measure the dialog units again when the
    // display's density changes.
    DialogFont font;
    std::string fontFace;
    int defaultId = 0;
    // The template's rectangles in dialog units, the dialog's own and each
    // control's that was made from it, and the density they were last laid
    // out at: a change of density lays them out anew, as the dialog would
    // be made at the new one.
    RECT templateRect;
    std::vector<std::pair<HWND, RECT>> templateItems;
    int dpi = 96;
};

inline DialogData* DialogDataOf(HWND dialog) { return WindowExtraOf<DialogData>(dialog); }
