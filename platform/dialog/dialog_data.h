#pragma once

#include "platform/dialog/dialog_template.h"
#include "platform/win/window_extra.h"

#include <string>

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
};

inline DialogData* DialogDataOf(HWND dialog) { return WindowExtraOf<DialogData>(dialog); }
