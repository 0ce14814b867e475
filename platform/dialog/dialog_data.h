#pragma once

#include "platform/win/window_extra.h"

// What the dialog manager keeps for each dialog window.
struct DialogData : WindowExtra {
    DLGPROC proc = nullptr;
    LRESULT msgResult = 0;
    INT_PTR result = 0;
    bool ended = false;
    HWND focusSave = nullptr;
    SIZE baseUnits{6, 13};
    int defaultId = 0;
};

inline DialogData* DialogDataOf(HWND dialog) { return WindowExtraOf<DialogData>(dialog); }
